// The main window on a 1024 x 768 screen with the day's bulletin note in its
// title: whatever the note holds, the window stays on the screen with the
// date, KX測試 and Z結束 in sight, and the note reads in the title, whole
// where it fits and in the title's tool tip where it does not.
#include "OffscreenScreen.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "console/Bulletin.h"
#include "console/TitleLabel.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/UserSettings.h"
#include "dialogs/FormConventions.h"
#include "sqlconsole/SqlConsole.h"
#include "console/PageTabs.h"
#include "console/MainWindowRules.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <ctime>

namespace {
QString repeated(const QString& piece, int length)
{
    QString s;
    while (s.size() < length)
        s += piece;
    s.truncate(length);
    return s;
}
} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void noteInTheTitle_data();
    void noteInTheTitle();
    void fontSizeLeavesTheSettingsInReach_data();
    void fontSizeLeavesTheSettingsInReach();

private:
    // The main window shown and laid out; ending the program does nothing.
    void makeWindow();
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

void TestScreenFit::init()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    gUserID = QStringLiteral("tester");
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite,
                                {QStringLiteral("db/sqlite/central.sql"), QStringLiteral("db/sqlite/seed.sql")}),
             qPrintable(m_env->error()));
    QVERIFY(gConn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD) VALUES "
                                          "('全家', '台北店', 1, '10.1.1.2', 'pw2')")));
}

void TestScreenFit::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_env.reset();
}

void TestScreenFit::makeWindow()
{
    m_w = new fmTOV;
    m_w->setProgramEnder([] {});
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    QCoreApplication::processEvents();
}

void TestScreenFit::noteInTheTitle_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("whole"); // the title shows it whole
    QTest::newRow("no note") << QString() << true;
    QTest::newRow("a 41-character duty note")
        << QStringLiteral("今日值班王小明李大華陳小美，明日值班張志強林美玲黃建國，後日值班吳淑芬與周國華兩位") << true;
    QTest::newRow("a note of two lines") << QStringLiteral("今日值班王小明\n明日值班李大華") << true;
    QTest::newRow("a 3,003-character note") << repeated(QStringLiteral("今日值班王小明李大華陳小美，"), 3003) << false;
    QTest::newRow("a note of 200 lines") << repeated(QStringLiteral("第一行值班\r\n"), 1400) << false;
    QTest::newRow("3,000 letters without a break") << repeated(QStringLiteral("x"), 3000) << false;
    QTest::newRow("a 2,000,000-character note")
        << repeated(QStringLiteral("今日值班王小明李大華陳小美，"), 2000000) << false;
    QTest::newRow("a note that looks like markup") << QStringLiteral("<b>值班</b> & <i>王</i>") << true;
}

void TestScreenFit::noteInTheTitle()
{
    QFETCH(QString, note);
    QFETCH(bool, whole);
    note = note.trimmed(); // as the note is stored
    const QDate today = QDate::currentDate();
    if (!note.isEmpty())
        QCOMPARE(Bulletin::saveDay(*gConn, today, 0, note, QStringLiteral("tst_screenfit")).outcome,
                 Bulletin::DaySaved::Done);
    makeWindow();

    // The window within the screen, and the head's and the band's controls
    // on it, inside the window. The window's least size is what a window
    // system holds it to, maximised or not.
    const QRect screen = m_w->screen()->availableGeometry();
    const QSize least = m_w->minimumSize().expandedTo(m_w->minimumSizeHint());
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QStringLiteral("at least %1x%2").arg(least.width()).arg(least.height())));
    QTRY_VERIFY2(screen.contains(m_w->frameGeometry()),
                 qPrintable(QStringLiteral("window %1x%2 at %3,%4 on a screen of %5x%6")
                                .arg(m_w->frameGeometry().width())
                                .arg(m_w->frameGeometry().height())
                                .arg(m_w->frameGeometry().x())
                                .arg(m_w->frameGeometry().y())
                                .arg(screen.width())
                                .arg(screen.height())));
    for (QWidget* c : {static_cast<QWidget*>(m_w->lblHead[0]), static_cast<QWidget*>(m_w->lblHead[1]),
                       static_cast<QWidget*>(m_w->lblHead[2]), static_cast<QWidget*>(m_w->cmdTestKDU),
                       static_cast<QWidget*>(m_w->cmdExit)}) {
        QVERIFY(c->isVisible());
        const QRect at(c->mapTo(m_w, QPoint(0, 0)), c->size());
        QVERIFY2(m_w->rect().contains(at) && c->width() > 0,
                 qPrintable(c->objectName()
                            + QStringLiteral(" at %1,%2 %3x%4 in %5x%6")
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height())
                                  .arg(m_w->width())
                                  .arg(m_w->height())));
    }
    // The date and the buttons whole.
    QVERIFY(m_w->lblHead[2]->width() >= m_w->lblHead[2]->sizeHint().width());
    QVERIFY(m_w->cmdExit->width() >= m_w->cmdExit->fontMetrics().horizontalAdvance(QStringLiteral("Z結束")));

    // The title holds the note whole, and shows it as its lines: within the
    // label, each line.
    auto* title = qobject_cast<TitleLabel*>(m_w->lblHead[1]);
    QVERIFY(title);
    QCOMPARE(title->text(), note.isEmpty() ? QStringLiteral("遠端資料庫維護") : note);
    const QStringList lines = title->shownLines();
    QVERIFY(!lines.isEmpty() && lines.size() <= TitleLabel::kMaxLines);
    for (const QString& line : lines)
        QVERIFY2(title->fontMetrics().horizontalAdvance(line) <= title->contentsRect().width(), qPrintable(line));
    QCOMPARE(title->showsWhole(), whole);
    QString flat = title->text();
    flat.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QString shown = lines.join(QString());
    if (whole) {
        QCOMPARE(shown, flat);
        QCOMPARE(title->shownToolTip(), title->toolTip());
        return;
    }
    // Cut: the lines show the note's beginning and end in "…".
    const auto beginsTheNote = [&flat](const QStringList& shownLines) {
        QString begun = shownLines.join(QString());
        if (!begun.endsWith(QChar(0x2026)))
            return begun == flat;
        begun.chop(1);
        begun.remove(QLatin1Char(' '));
        return begun.size() > 10 && flat.startsWith(begun);
    };
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(beginsTheNote(lines));
    // The tool tip over the title gives the note, as much of it as the
    // screen holds (cut with "…" where it holds less), then the version: at
    // once, whatever the note's length, and on the screen.
    const QPoint inside = title->rect().center();
    QHelpEvent hover(QEvent::ToolTip, inside, title->mapToGlobal(inside));
    // The time the program itself spent laying the tip out (a note laid out
    // whole kept the processor busy for minutes), not the time on the wall,
    // which a busy machine stretches.
    const std::clock_t before = std::clock();
    QApplication::sendEvent(title, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    const qint64 spentMs = qint64(std::clock() - before) * 1000 / CLOCKS_PER_SEC;
    QVERIFY2(spentMs < 5000, qPrintable(QStringLiteral("shown after %1 ms of processor time").arg(spentMs)));
    QCOMPARE(QToolTip::text(), title->shownToolTip());
    const QStringList tipLines = title->toolTipLines();
    QVERIFY(beginsTheNote(tipLines));
    if (note.size() > 100000) // no screen holds it
        QVERIFY(tipLines.join(QString()).endsWith(QChar(0x2026)));
    QVERIFY(QToolTip::text().endsWith(QStringLiteral("<p>") + title->toolTip() + QStringLiteral("</p>")));
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = w;
    QVERIFY(tip);
    QVERIFY2(
        m_w->screen()->geometry().contains(tip->geometry()),
        qPrintable(
            QStringLiteral("tip %1x%2 at %3,%4").arg(tip->width()).arg(tip->height()).arg(tip->x()).arg(tip->y())));
    QToolTip::hideText();
}

void TestScreenFit::fontSizeLeavesTheSettingsInReach_data()
{
    QTest::addColumn<QString>("stored"); // FontSize
    QTest::addColumn<double>("applied"); // the size the window is laid out in; 0: its own
    QTest::newRow("the largest the font dialog takes") << QString::number(kMostFontPoints) << kMostFontPoints;
    QTest::newRow("the least it takes") << QString::number(kLeastFontPoints) << kLeastFontPoints;
    QTest::newRow("10.5") << "10.5" << 10.5;
    QTest::newRow("105, stored by an earlier version") << "105" << 0.0;
}

// The main window started with the operator's font: at any size the font
// dialog takes, on a 1,024 x 768 screen, every page's tab, 設定's among them,
// and on that page 字型 are within the window and the screen, so the size
// can be chosen again; a size stored that the dialog does not take is not
// applied.
void TestScreenFit::fontSizeLeavesTheSettingsInReach()
{
    QFETCH(QString, stored);
    QFETCH(double, applied);
    QVERIFY(UserSettings::setValue(ProgramSection(), QStringLiteral("txtSQL"), QStringLiteral("FontSize"), stored));
    makeWindow();
    const QRect screen = m_w->screen()->availableGeometry();
    QTRY_VERIFY2(
        screen.contains(m_w->frameGeometry()),
        qPrintable(
            QStringLiteral("window %1x%2").arg(m_w->frameGeometry().width()).arg(m_w->frameGeometry().height())));
    const auto onScreen = [this](QWidget* c, const QRect& r) {
        const QRect at(c->mapTo(m_w, r.topLeft()), r.size());
        return c->isVisible() && m_w->rect().contains(at);
    };
    auto* bar = m_w->tabPage->findChild<QTabBar*>();
    QVERIFY(bar);
    if (applied > 0)
        QCOMPARE(bar->font().pointSizeF(), applied);
    else
        QVERIFY(bar->font().pointSizeF() < 20);
    for (int page = 0; page < bar->count(); ++page)
        QVERIFY2(onScreen(bar, bar->tabRect(page)) && bar->rect().contains(bar->tabRect(page)),
                 qPrintable(bar->tabText(page)
                            + QStringLiteral(" at %1..%2 of a tab bar %3 wide")
                                  .arg(bar->tabRect(page).left())
                                  .arg(bar->tabRect(page).right())
                                  .arg(bar->width())));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::PageSettings).center());
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageSettings));
    QCoreApplication::processEvents();
    QPushButton* font = m_w->console->cmdFont();
    QVERIFY2(onScreen(font, font->rect()),
             qPrintable(QStringLiteral("字型 at %1,%2 in %3x%4")
                            .arg(font->mapTo(m_w, QPoint(0, 0)).x())
                            .arg(font->mapTo(m_w, QPoint(0, 0)).y())
                            .arg(m_w->width())
                            .arg(m_w->height())));
    // And it takes the clicks that change the size back.
    ScriptedUi& ui = m_env->ui();
    ui.answer(QStringLiteral("font"), true,
              {{QStringLiteral("name"), QString()}, {QStringLiteral("size"), QStringLiteral("12")}});
    QTest::mouseClick(font, Qt::LeftButton);
    QCOMPARE(UserSettings::text(ProgramSection(), QStringLiteral("txtSQL"), QStringLiteral("FontSize")),
             QStringLiteral("12"));
    QCOMPARE(bar->font().pointSizeF(), 12.0);
}

// The screen of an office computer of the smaller kind: 1024 x 768 (the
// offscreen platform's own is 800 x 600). Under an X server (-platform xcb)
// the window meets that server's screen.
TOV_TEST_MAIN_ON_SCREEN(TestScreenFit, 1024, 768)
#include "tst_screenfit.moc"
