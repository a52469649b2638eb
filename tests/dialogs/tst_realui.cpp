// The real seam's file dialogs take the program's "description|pattern"
// filters in Qt's form, so the dialog lists the files they name; its boxes
// show their kind's icon and never the hourglass.
#include "dialogs/RealUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestRealUi : public QObject {
    Q_OBJECT
private slots:
    void fileDialogFilter_data();
    void fileDialogFilter();
    void boxes_data();
    void boxes();
};

void TestRealUi::fileDialogFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one pair") << "資料檔|*.txt"
                              << "資料檔 (*.txt)";
    QTest::newRow("two pairs, trailing bar") << "資料檔|*.txt|北辰星票號檔|*.csv|"
                                             << "資料檔 (*.txt);;北辰星票號檔 (*.csv)";
    QTest::newRow("several patterns") << "文字檔|*.txt;*.csv"
                                      << "文字檔 (*.txt *.csv)";
    QTest::newRow("Qt form kept") << "csv檔案(*.csv);;所有檔案(*)"
                                  << "csv檔案(*.csv);;所有檔案(*)";
    QTest::newRow("no filter") << ""
                               << "";
}

void TestRealUi::fileDialogFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(RealUi::fileDialogFilter(filter), expected);
}

void TestRealUi::boxes_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("icon");
    QTest::newRow("question") << "question" << int(QMessageBox::Question);
    QTest::newRow("warning") << "warning" << int(QMessageBox::Warning);
    QTest::newRow("critical") << "critical" << int(QMessageBox::Critical);
    QTest::newRow("information") << "information" << int(QMessageBox::Information);
}

// Each box is answered by its last button as soon as it shows; what it
// looked like then is kept.
void TestRealUi::boxes()
{
    QFETCH(QString, request);
    QFETCH(int, icon);
    RealUi real;
    QWidget busy;
    busy.show();
    QVERIFY(QTest::qWaitForWindowActive(&busy));
    busy.setEnabled(false); // a window at work asks
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    int shownIcon = -1;
    bool pointerWhileShown = true;
    bool enabled = false;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shownIcon = int(box->icon());
        pointerWhileShown = QApplication::overrideCursor() != nullptr;
        enabled = box->isEnabled();
        box->buttons().last()->click();
    });
    poll.start();
    real.run({request,
              {{QStringLiteral("title"), QStringLiteral("t")},
               {QStringLiteral("text"), QStringLiteral("是否要選擇列印欄位?")}}});
    poll.stop();
    QCOMPARE(shownIcon, icon);
    QVERIFY(!pointerWhileShown);
    QVERIFY(enabled);
    // Both pointers back, in their order.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestRealUi)
#include "tst_realui.moc"
