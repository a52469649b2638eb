// The real seam's file dialogs take the program's "description|pattern"
// filters in Qt's form, so the dialog lists the files they name; its boxes
// show their kind's icon and never the hourglass.
#include "dialogs/RealUi.h"

#include "core/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestRealUi : public QObject {
    Q_OBJECT
private slots:
    void fileDialogFilter_data();
    void fileDialogFilter();
    void boxes_data();
    void boxes();
    void saveDialogPutsTheChosenTypesExtension_data();
    void saveDialogPutsTheChosenTypesExtension();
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

void TestRealUi::saveDialogPutsTheChosenTypesExtension_data()
{
    QTest::addColumn<bool>("allFiles"); // the second type picked with Down in the type box
    QTest::addColumn<bool>("exists"); // report.csv is there already
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("askedToReplace");
    QTest::newRow("csv type") << false << false << "report.csv" << false;
    QTest::newRow("csv type, file there") << false << true << "report.csv" << true;
    QTest::newRow("all files") << true << false << "report" << false;
}

// The real save dialog: a name typed without an extension is the file of
// the chosen type, and the dialog asks before replacing that file.
void TestRealUi::saveDialogPutsTheChosenTypesExtension()
{
    QFETCH(bool, allFiles);
    QFETCH(bool, exists);
    QFETCH(QString, written);
    QFETCH(bool, askedToReplace);
    QTemporaryDir dir;
    if (exists) {
        QFile f(dir.filePath(QStringLiteral("report.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    RealUi real;
    Ui* previous = Ui::install(&real);
    bool typed = false;
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            asked = true;
            box->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (typed || !dialog || !dialog->isVisible())
            return;
        typed = true;
        if (allFiles)
            QTest::keyClick(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), Qt::Key_Down);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("report"));
        // Pressed after this step, so the poll answers a box it opens.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    poll.start();
    const QString path = AskSaveFileName(QString(), dir.filePath(QStringLiteral("報表輸出TOV")),
                                         QStringLiteral("csv檔案(*.csv);;所有檔案(*)"));
    poll.stop();
    Ui::install(previous);
    QVERIFY(typed);
    QCOMPARE(path, dir.filePath(written));
    QCOMPARE(asked, askedToReplace);
}

QTEST_MAIN(TestRealUi)
#include "tst_realui.moc"
