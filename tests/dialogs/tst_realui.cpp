// The real seam's file dialogs take the program's "description|pattern"
// filters in Qt's form, so the dialog lists the files they name; its boxes
// show their kind's icon and never the hourglass.
#include "dialogs/RealUi.h"

#include "app/Globals.h"
#include "core/Ui.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    void longTextShowsHeld_data();
    void longTextShowsHeld();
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

void TestRealUi::longTextShowsHeld_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("line"); // repeated to the length; %1 its number
    QTest::addColumn<int>("length");
    constexpr int kStore = 2 * 1024 * 1024;
    const QString store = QStringLiteral("第%1行：資料表 PRODUCT 的欄位 PRODNO 不可為 NULL (SQLState 23000)\r\n");
    const QString unbroken = QStringLiteral("資料表PRODUCT的欄位PRODNO不可為NULL(SQLState23000)");
    // Lines of Chinese a little wider than a box: each takes two lines on screen.
    const QString wide = QString(40, QChar(0x9577)) + QStringLiteral("\r\n");
    QTest::newRow("critical, lines") << "critical" << store << kStore;
    QTest::newRow("critical, one line") << "critical" << unbroken << kStore;
    QTest::newRow("critical, wide lines") << "critical" << wide << kStore;
    QTest::newRow("critical, Chinese only") << "critical" << QString(1000, QChar(0x9577)) << kStore;
    QTest::newRow("warning") << "warning" << store << kStore;
    QTest::newRow("information") << "information" << unbroken << kStore;
    QTest::newRow("question") << "question" << wide << kStore;
    QTest::newRow("frmSure, lines") << "frmSure" << store << kStore;
    QTest::newRow("frmSure, one line") << "frmSure" << unbroken << kStore;
    QTest::newRow("frmSure, wide lines") << "frmSure" << wide << kStore;
    QTest::newRow("frmMsg") << "frmMsg" << store << kStore;
    // A one-line error with nowhere to break it (a store's text of 30,000
    // characters): the box wraps it anywhere rather than grow off the screen.
    const QString noBreak = QStringLiteral("Violation_of_PRIMARY_KEY_constraint_PK_PRODUCT.");
    QTest::newRow("critical, one line, no break") << "critical" << noBreak << 30000;
    QTest::newRow("warning, one line, no break") << "warning" << noBreak << 30000;
    QTest::newRow("information, one line, no break") << "information" << noBreak << 30000;
    QTest::newRow("question, one line, no break") << "question" << noBreak << 30000;
    QTest::newRow("frmSure, one line, no break") << "frmSure" << noBreak << 30000;
}

// A store's long text (2 MB, or one line of 30,000 characters) in each box
// of the real seam: the box shows at once with the beginning of the text and
// the mark that the rest is left out, and it fits a 1024 x 768 screen, its
// buttons on it.
void TestRealUi::longTextShowsHeld()
{
    QFETCH(QString, request);
    QFETCH(QString, line);
    QFETCH(int, length);
    QTemporaryDir dir;
    gErrFile = dir.filePath(QStringLiteral("TOV.ERR"));
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += line.contains(QLatin1String("%1")) ? line.arg(i) : line;
    text.truncate(length);
    const QString key = request.startsWith(QLatin1String("frm")) ? QStringLiteral("msg") : QStringLiteral("text");
    Ui* before = Ui::install(nullptr);
    RealUi::install();
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    QSize size;
    QRect inside;
    QRect buttons;
    QString shown;
    bool readable = false;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll.stop();
        shownAfter = clock.elapsed();
        size = box->frameGeometry().size();
        inside = box->rect();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible())
                buttons |= QRect(b->mapTo(box, QPoint(0, 0)), b->size());
        // The text is laid out whole and shows from its first line; what
        // lies below the place is reached by its scroll bar,
        if (auto* label = box->findChild<QLabel*>(qobject_cast<QMessageBox*>(box) ? QStringLiteral("qt_msgbox_label")
                                                                                  : QStringLiteral("elaMsg"))) {
            const QRect seen = label->visibleRegion().boundingRect();
            auto* area
                = qobject_cast<QScrollArea*>(label->parentWidget() ? label->parentWidget()->parentWidget() : nullptr);
            // and no line runs past the label's right edge.
            readable = label->height() >= label->heightForWidth(label->width()) && seen.top() == 0
                && label->minimumSizeHint().width() <= label->width()
                && (seen.height() == label->height() || (area && area->verticalScrollBar()->isVisible()));
        } else {
            readable = qobject_cast<frmMsg*>(box); // a text box of its own
        }
        if (auto* m = qobject_cast<QMessageBox*>(box)) {
            shown = m->text().remove(QChar(0x200B)); // where a line may break
            m->buttons().last()->click();
        } else if (auto* sure = qobject_cast<frmSure*>(box)) {
            shown = sure->message();
            sure->cmdOK()->click();
        } else if (auto* notice = qobject_cast<frmMsg*>(box)) {
            shown = notice->txtMsg()->toPlainText();
            notice->close();
        }
    });
    poll.start();
    clock.start();
    Ui::instance().run({request, {{QStringLiteral("title"), QStringLiteral("TOV")}, {key, text}}});
    const qint64 answeredAfter = clock.elapsed();
    poll.stop();
    Ui::install(before);
    qInfo("%s with a text of %lld characters: shown after %lld ms, answered after %lld ms, %d x %d",
          qPrintable(request), qint64(text.size()), shownAfter, answeredAfter, size.width(), size.height());
    QVERIFY(shownAfter >= 0);
    QVERIFY2(shownAfter < 5000, qPrintable(QString::number(shownAfter)));
    QVERIFY2(size.width() <= 1024 && size.height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(!buttons.isEmpty() || request == QLatin1String("frmMsg")); // the notice has none
    QVERIFY(buttons.isEmpty() || inside.contains(buttons));
    QVERIFY(readable);
    QCOMPARE(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             BoxText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(shown.endsWith(QStringLiteral("，全文記在錯誤檔 TOV.ERR)")));
}

QTEST_MAIN(TestRealUi)
#include "tst_realui.moc"
