// The console's widgets offscreen: the command box keys and drops, the
// execute path, script files, settings, the table list's requests and the
// macro editor.
#include "FakeSender.h"
#include "QueuedClicks.h"
#include "ScriptedUi.h"
#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/UserSettings.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlConsole.h"
#include "sqlconsole/TableListWidget.h"
#include "sqlconsole/fmSetMacro.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/RealUi.h"
#include "GridClicks.h"
#include "WindowSystemKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <QTimer>
#include <QVBoxLayout>

class FakeHost : public SqlConsoleHost {
public:
    QStringList status, notices;
    int updates = 0, fonts = 0;
    void DispElaMsg(const QString& t) override { status << t; }
    bool UpdateQJTCPSrv() override { ++updates; return true; }
    void ApplyFont() override { ++fonts; }
    void ShowNotice(const QString& t) override { notices << t; }
    QString CorpName() const override { return QStringLiteral("全家"); }
    QString CustName() const override { return QStringLiteral("台北店"); }
};

static QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandBoxKeys();
    void commandBoxDrops();
    void executePath_data();
    void executePath();
    void executeTakesTheSelection();
    void macroCommentEndsWithItsText_data();
    void macroCommentEndsWithItsText();
    void updateKeyword();
    void batchKeepsItsButtonsHidden();
    void scriptFiles();
    void scriptFileNamedAsTyped();
    void autoSave();
    void foldersAndFont();
    void settingsBeforeTheirControls();
    void tableListRequests();
    void tableListKeys_data();
    void tableListKeys();
    void tableListTabLeavesAtItsEnds_data();
    void tableListTabLeavesAtItsEnds();
    void macroEditorEdits();
    void macroEditorClosedWhileEditing();
    void macroEditorRows();
    void macroEditorTypedWithEnter();
    void macroEditorCellScrolledAway_data();
    void macroEditorCellScrolledAway();
    void macroEditorNameRefusedOnTab();
    void macroEditorOkWaitsForARefusedName_data();
    void macroEditorOkWaitsForARefusedName();
    void macroEditorCancelGivesUpARefusedName_data();
    void macroEditorCancelGivesUpARefusedName();
    void macroEditorSaves();
    void macroLinesTheReaderCannotTake();
    void macroSaveKeepsRefusedLinesRefused();
    void macroEditorNamesCompareInAnyLetters();
    void macroEditorTextPastedOverLines_data();
    void macroEditorTextPastedOverLines();
    void macroEditorOpenedCellKeepsALongText();
    void macroEditorTabStaysAtTheEnds_data();
    void macroEditorTabStaysAtTheEnds();
    void macroDeletedIsTheOneDrawnChosen();
    void setMacroReloadsTheConsole();
    void macroOverLinesStaysInItsComment_data();
    void macroOverLinesStaysInItsComment();
    void longMacroSaysTheLimit();

private:
    QTemporaryDir* m_dir = nullptr;
    QWidget* m_window = nullptr;
    FakeHost* m_host = nullptr;
    FakeSender* m_sender = nullptr;
    SqlConsole* m_console = nullptr;
    ScriptedUi* m_ui = nullptr;
};

void TestWidgets::init()
{
    m_dir = new QTemporaryDir;
    gAppPath = m_dir->path();
    gAppName = QStringLiteral("TOV");
    UserSettings::setBaseFolder(m_dir->filePath("settings"));
    m_ui = new ScriptedUi;
    m_window = new QWidget;
    m_host = new FakeHost;
    m_sender = new FakeSender;
    m_console = new SqlConsole(*m_host, m_window);
    m_console->setSender(m_sender);
    m_console->InitConsole();
}

void TestWidgets::cleanup()
{
    delete m_window; // owns the console
    delete m_sender;
    delete m_host;
    delete m_ui;
    UserSettings::setBaseFolder(QString());
    delete m_dir;
}

void TestWidgets::commandBoxKeys()
{
    SqlCommandBox box;
    QSignalSpy save(&box, &SqlCommandBox::saveRequested);
    QSignalSpy load(&box, &SqlCommandBox::loadRequested);
    QTest::keyClick(&box, Qt::Key_F3);
    QTest::keyClick(&box, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_F4);
    QCOMPARE(save.count(), 2);
    QCOMPARE(load.count(), 1);
    QVERIFY(box.text().isEmpty()); // the keys type nothing

    box.setText("select *\r\nfrom T");
    QCOMPARE(box.text(), QString("select *\r\nfrom T"));
    QTest::mouseDClick(box.viewport(), Qt::LeftButton);
    QCOMPARE(box.selectedText(), QString("select *\r\nfrom T"));

    box.putInFront("Select a,b From T");
    QCOMPARE(box.text(), QString("Select a,b From T\r\n\r\nselect *\r\nfrom T"));
    QCOMPARE(box.selectedText(), QString("Select a,b From T"));

    // A script's tabs are its own: Tab in the console's command box types
    // one, where it moves on in every other multi-line box of the program.
    QWidget page;
    auto* command = new SqlCommandBox(&page);
    auto* other = new QPlainTextEdit(&page);
    auto* next = new QLineEdit(&page);
    auto* v = new QVBoxLayout(&page);
    for (QWidget* w : {static_cast<QWidget*>(command), static_cast<QWidget*>(other), static_cast<QWidget*>(next)})
        v->addWidget(w);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::mouseClick(command->viewport(), Qt::LeftButton);
    QVERIFY(command->hasFocus());
    QTest::keyClicks(command, "select");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "a");
    QCOMPARE(command->text(), QString("select\ta"));
    QVERIFY(command->hasFocus());
    QTest::mouseClick(other->viewport(), Qt::LeftButton);
    QTest::keyClicks(other, "note");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(other->toPlainText(), QString("note"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
}

void TestWidgets::commandBoxDrops()
{
    SqlCommandBox* box = m_console->txtSQL();
    box->setText("Q");
    QSignalSpy dropped(box, &SqlCommandBox::tableDropped);

    QMimeData text;
    text.setText("DROP TABLE X");
    QDropEvent foreign(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &foreign);
    QVERIFY(!foreign.isAccepted());
    QCOMPARE(box->text(), QString("Q"));
    QCOMPARE(dropped.count(), 0);

    QMimeData own;
    own.setData(TableListWidget::kMimeType, "T");
    QVERIFY(SqlCommandBox::isOwnTableDrag(&own, m_console->fgTableName()));
    QVERIFY(!SqlCommandBox::isOwnTableDrag(&own, nullptr));  // from another program
    QVERIFY(!SqlCommandBox::isOwnTableDrag(&text, m_console->fgTableName()));
}

void TestWidgets::executePath_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("lastStatus");
    QTest::newRow("two lines") << "select *\r\nfrom T" << "select * from T " << "執行中....";
    QTest::newRow("macro") << "[t1] where 1=1" << "SELECT * FROM CUSTDATA where 1=1 " << "執行中....";
    QTest::newRow("unknown name") << "select * from [NOSUCH]" << "select * from [NOSUCH] " << "執行中....";
    QTest::newRow("GOODS kept") << "update T set\r\nGOODS = 1\r\nGO" << "update T set GOODS = 1 " << "執行中....";
    QTest::newRow("empty") << "   " << "" << "請輸入SQL指令";
    QTest::newRow("comments and GO only") << "-- x\r\nGO\r\n" << "" << "請輸入SQL指令";
    QTest::newRow("self-naming macro") << "[A]" << "" << "巨集展開超過上限，請檢查巨集是否引用自己：[A]";
}

void TestWidgets::executePath()
{
    QFETCH(QString, box);
    QFETCH(QString, sent);
    QFETCH(QString, lastStatus);
    m_console->setMacros({{"[T1]", "SELECT * FROM CUSTDATA"}, {"[A]", "X [A]"}});
    m_console->txtSQL()->setText(box);
    m_console->cmdQryDB_Click();
    QCOMPARE(m_sender->prepared, 1); // the grid's tag is emptied whether or not anything is sent
    QCOMPARE(m_sender->execs, sent.isEmpty() ? QStringList{} : QStringList{sent});
    QCOMPARE(m_host->status.last(), lastStatus);
    QVERIFY(!m_console->cmdQryDB()->isHidden());
    QVERIFY(!m_console->cmdBatchExec()->isHidden());
}

// A "--" comment a macro's text ends in ends where that text ends: what the
// clerk types after the macro's name is sent, by 執行 and by 批次執行 alike.
// Where the name stands inside a typed text or comment, the macro's "--"
// is part of that and goes as it was (baseline rows).
void TestWidgets::macroCommentEndsWithItsText_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    const QString where = QStringLiteral(" WHERE PRODNO='A001'");
    const QString deleteOne = QStringLiteral("DELETE FROM PRODUCT WHERE PRODNO='A001' ");
    const struct {
        const char* tag;
        QString typed;
        QString sent;
    } rows[] = {
        {"comment after the text", "[J]" + where, deleteOne},
        {"name in other letters, no blank before the comment", "[j2]" + where, deleteOne},
        {"a macro that is only a comment", "[NOTE] DELETE FROM PRODUCT" + where, deleteOne},
        {"through another macro", "[DEL1]", deleteOne},
        {"typed on the next line too", "[J]" + where + "\r\nAND PRICE>0",
         "DELETE FROM PRODUCT WHERE PRODNO='A001' AND PRICE>0 "},
        {"baseline: inside a typed text", "DELETE FROM PRODUCT WHERE NOTE LIKE '[P]'",
         "DELETE FROM PRODUCT WHERE NOTE LIKE '%--%' "},
        {"baseline: inside a typed block comment", "DELETE FROM PRODUCT /* [J] */" + where,
         "DELETE FROM PRODUCT /* DELETE FROM PRODUCT -- CAREFUL */ WHERE PRODNO='A001' "},
        {"baseline: inside the macro's own text", "[S] AND PRODNO='A001'",
         "SELECT * FROM PRODUCT WHERE NOTE='A--B' AND PRODNO='A001' "},
    };
    for (bool batch : {false, true}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", batch ? "B 批次執行" : "E 執行", row.tag) << batch << row.typed << row.sent;
    }
}

void TestWidgets::macroCommentEndsWithItsText()
{
    QFETCH(bool, batch);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    m_console->setMacros({{"[J]", "DELETE FROM PRODUCT -- CAREFUL"},
                          {"[J2]", "DELETE FROM PRODUCT--ALL ROWS"},
                          {"[NOTE]", "-- ONE ROW ONLY"},
                          {"[DEL1]", "[J] WHERE PRODNO='A001'"},
                          {"[P]", "%--%"},
                          {"[S]", "SELECT * FROM PRODUCT WHERE NOTE='A--B'"}});
    if (batch) {
        m_console->txtSQL()->setText(typed + "\r\nGO");
        m_console->cmdBatchExec_Click();
        QCOMPARE(m_sender->sent.size(), 1);
        QCOMPARE(m_sender->sent[0].text, sent);
    } else {
        m_console->txtSQL()->setText(typed);
        m_console->cmdQryDB_Click();
        QCOMPARE(m_sender->execs, QStringList{sent});
    }
}

void TestWidgets::executeTakesTheSelection()
{
    m_console->txtSQL()->setText("select 1\r\nselect *\r\nfrom T");
    QTextCursor c = m_console->txtSQL()->textCursor();
    c.setPosition(9);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_console->txtSQL()->setTextCursor(c);
    m_console->cmdQryDB_Click();
    QCOMPARE(m_sender->execs, QStringList{"select * from T "});
}

void TestWidgets::updateKeyword()
{
    m_console->setMacros({{"[U]", "UPDQJTCPSRV"}});
    m_console->txtSQL()->setText("  updqjtcpsrv ");
    m_console->cmdQryDB_Click();
    m_console->txtSQL()->setText("[u]");
    m_console->cmdQryDB_Click();
    QCOMPARE(m_host->updates, 2);
    QVERIFY(m_sender->execs.isEmpty());
    m_console->txtSQL()->setText("UPDQJTCPSRV now");
    m_console->cmdQryDB_Click();
    QCOMPARE(m_host->updates, 2);
    QCOMPARE(m_sender->execs, QStringList{"UPDQJTCPSRV now "}); // ExecSQL refuses the word
}

void TestWidgets::batchKeepsItsButtonsHidden()
{
    // Each reply shows the buttons again; while the batch runs they stay
    // hidden, and a press during a wait starts no second run.
    m_console->txtSQL()->setText("select 1\r\nGO\r\nselect 2\r\nGO");
    int waits = 0;
    bool hiddenDuringWait = true;
    m_sender->duringWait = [&] {
        ++waits;
        m_console->ShowConsoleButtons();
        hiddenDuringWait
            = hiddenDuringWait && m_console->cmdQryDB()->isHidden() && m_console->cmdBatchExec()->isHidden();
        if (waits == 1) {
            m_console->cmdBatchExec_Click();
            m_console->cmdQryDB_Click();
        }
    };
    m_console->cmdBatchExec_Click();
    QVERIFY(hiddenDuringWait);
    QCOMPARE(m_sender->sent.size(), 2);
    QCOMPARE(m_sender->batchModes, (QList<bool>{true, false}));
    QVERIFY(m_sender->execs.isEmpty());
    QCOMPARE(m_host->status.last(), QString("執行完成"));
    QVERIFY(!m_console->cmdQryDB()->isHidden());
    QVERIFY(!m_console->cmdBatchExec()->isHidden());
}

void TestWidgets::scriptFiles()
{
    const QString file = m_dir->filePath("a.SQL");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Cp950::encode(QStringLiteral("select 名稱\r\nfrom 客戶\r\nGO\r\n")));
    f.close();
    m_console->txtSQLPath()->setText(m_dir->path());
    m_console->txtSQLBatch()->setText("batch");

    // F4 opens into the command box, never the batch box.
    m_ui->answer("openFile", true, {{"path", file}});
    QTest::keyClick(m_console->txtSQL(), Qt::Key_F4);
    QCOMPARE(m_console->txtSQL()->text(), QStringLiteral("select 名稱\r\nfrom 客戶\r\nGO\r\n"));
    QCOMPARE(m_console->txtSQLBatch()->text(), QString("batch"));
    const UiRequest req = m_ui->requestsOf("openFile").last();
    QCOMPARE(req.args.value("title").toString(), QString("開啟SQL指令檔"));
    QCOMPARE(req.args.value("filter").toString(), QString("指令檔|*.SQL"));
    QCOMPARE(req.args.value("dir").toString(), m_dir->path());

    // The batch page's button loads into the batch box.
    m_ui->answer("openFile", true, {{"path", file}});
    m_console->cmdLoadSQL(1)->click();
    QCOMPARE(m_console->txtSQLBatch()->text(), m_console->txtSQL()->text());

    // A folder that does not exist leaves the dialog's own start.
    m_console->txtSQLPath()->setText(m_dir->filePath("none"));
    m_ui->answer("openFile", false);
    m_console->cmdLoadSQL_Click(0);
    QCOMPARE(m_ui->requestsOf("openFile").last().args.value("dir").toString(), QString());
    QCOMPARE(m_host->status.last(), QString("未指定檔名"));
    m_ui->answer("openFile", true, {{"path", m_dir->filePath("missing.SQL")}});
    m_console->cmdLoadSQL_Click(0);
    QCOMPARE(m_host->status.last(), QString("無法開啟SQL指令檔"));

    // F3 saves the command box: its text and one CR LF.
    const QString out = m_dir->filePath("out.SQL");
    m_ui->answer("saveFile", true, {{"path", out}});
    QTest::keyClick(m_console->txtSQL(), Qt::Key_F3);
    QCOMPARE(m_ui->requestsOf("saveFile").last().args.value("title").toString(), QString("SQL指令存檔"));
    QCOMPARE(readAll(out), Cp950::encode(QStringLiteral("select 名稱\r\nfrom 客戶\r\nGO\r\n\r\n")));

    m_console->txtSQL()->setText(QString());
    m_ui->answer("saveFile", true, {{"path", m_dir->filePath("empty.SQL")}});
    m_console->cmdSaveSQL_Click(0);
    QCOMPARE(m_host->status.last(), QString("SQL指令存檔失敗"));
    QVERIFY(!QFile::exists(m_dir->filePath("empty.SQL")));
}

namespace {
// The real file dialog as the clerk works it: the name typed over what the
// name box holds, then Enter.
bool typeInFileDialog(const QString& name, const std::function<void()>& open)
{
    RealUi real;
    Ui* previous = Ui::install(&real);
    bool typed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (typed || !dialog || !dialog->isVisible())
            return;
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!box)
            return;
        typed = true;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, name);
        QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Return); });
    });
    poll.start();
    open();
    poll.stop();
    Ui::install(previous);
    return typed;
}
} // namespace

// The script dialogs take the name typed: F3 with "t1" writes t1, which F4
// with "t1" opens; no file type's extension is put on it.
void TestWidgets::scriptFileNamedAsTyped()
{
    m_console->txtSQLPath()->setText(m_dir->path());
    m_console->txtSQL()->setText(QStringLiteral("select 1"));
    QVERIFY(typeInFileDialog(QStringLiteral("t1"), [this] { QTest::keyClick(m_console->txtSQL(), Qt::Key_F3); }));
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("t1*")}, QDir::Files), QStringList{QStringLiteral("t1")});
    QCOMPARE(readAll(m_dir->filePath("t1")), QByteArray("select 1\r\n"));
    // The batch page's button likewise.
    m_console->txtSQLBatch()->setText(QStringLiteral("select 2"));
    QVERIFY(typeInFileDialog(QStringLiteral("b1"), [this] { m_console->cmdSaveSQL(1)->click(); }));
    QCOMPARE(readAll(m_dir->filePath("b1")), QByteArray("select 2\r\n"));

    m_console->txtSQL()->setText(QString());
    QVERIFY(typeInFileDialog(QStringLiteral("t1"), [this] { QTest::keyClick(m_console->txtSQL(), Qt::Key_F4); }));
    QCOMPARE(m_console->txtSQL()->text(), QStringLiteral("select 1\r\n"));
    QVERIFY(!m_host->status.contains(QStringLiteral("無法開啟SQL指令檔")));
}

void TestWidgets::autoSave()
{
    QVERIFY(!m_console->chkSaveCustName()->isEnabled());
    m_console->chkAutoSaveSQL()->click();
    QVERIFY(m_console->chkSaveCustName()->isEnabled());
    m_console->txtSQLPath()->setText(m_dir->path());

    QVERIFY(m_console->AutoSaveSQL("select * from T "));
    m_console->chkSaveCustName()->click();
    QVERIFY(m_console->AutoSaveSQL("select 1 "));
    const QString file = m_dir->filePath(QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QCOMPARE(readAll(file), QByteArray("\r\n\r\nselect * from T \r\n\r\n--")
                                + Cp950::encode(QStringLiteral("全家台北店")) + "\r\nselect 1 \r\n");

    // Unticking leaves the name switch as it was, disabled.
    m_console->chkAutoSaveSQL()->click();
    QVERIFY(!m_console->chkSaveCustName()->isEnabled());
    QVERIFY(m_console->chkSaveCustName()->isChecked());
    QVERIFY(!m_console->AutoSaveSQL("select 2 "));

    // A folder that cannot be written: reported, false.
    m_console->txtSQLPath()->setText(m_dir->filePath("no/such"));
    QVERIFY(!m_console->SaveSQLFile("select 3 "));
    QCOMPARE(m_ui->count("warning"), 1);
}

// The folders and switches read at start-up serve before their page is
// made, and the controls made later show them.
void TestWidgets::settingsBeforeTheirControls()
{
    const QString sqlFolder = m_dir->filePath("sql");
    QVERIFY(QDir().mkpath(sqlFolder));
    QVERIFY(SetConsoleFolderSetting("SQLPath", sqlFolder));
    QVERIFY(SetConsoleFolderSetting("CSVPath", "/data/csv"));
    auto* owner = new QWidget(m_window);
    SqlConsole console(*m_host, owner);
    console.InitConsole();
    QVERIFY(owner->findChildren<QWidget*>().isEmpty());
    QCOMPARE(console.CSVPath(), QString("/data/csv"));
    QVERIFY(!console.AutoSaveSQL("select 1 "));
    QVERIFY(console.SaveSQLFile("select 2 "));
    QVERIFY(QFile::exists(QDir(sqlFolder).filePath(QDate::currentDate().toString("yyyyMMdd") + ".txt")));
    console.cmdSetting_Click();
    QCOMPARE(UserSettings::text("DUnMere", "TOV", "CSVPath"), QString("/data/csv"));
    QVERIFY(owner->findChildren<QWidget*>().isEmpty());

    QCOMPARE(console.txtSQLPath()->text(), sqlFolder);
    QCOMPARE(console.txtCSVPath()->text(), QString("/data/csv"));
    QVERIFY(!console.chkAutoSaveSQL()->isChecked());
    QVERIFY(!console.chkSaveCustName()->isChecked());
    QVERIFY(!console.chkSaveCustName()->isEnabled());
    // Made once: the box is the console's folder from now on.
    console.txtCSVPath()->setText("/data/other");
    QCOMPARE(console.CSVPath(), QString("/data/other"));
    QCOMPARE(owner->findChildren<QLineEdit*>().size(), 2);
}

void TestWidgets::foldersAndFont()
{
    QCOMPARE(m_console->txtSQLPath()->text(), m_dir->path()); // nothing stored: the program's folder
    m_console->txtSQLPath()->setText("/data/sql");
    m_console->txtCSVPath()->setText("/data/csv");
    m_console->cmdSetting()->click();
    QCOMPARE(UserSettings::text("DUnMere", "TOV", "SQLPath"), QString("/data/sql"));
    QCOMPARE(UserSettings::text("DUnMere", "TOV", "CSVPath"), QString("/data/csv"));
    m_console->InitConsole();
    QCOMPARE(m_console->txtSQLPath()->text(), QString("/data/sql"));

    m_ui->answer("font", true, {{"name", "Noto Sans Mono CJK TC"}, {"size", 10.5}});
    m_console->cmdFont()->click();
    QCOMPARE(UserSettings::text("TOV", "txtSQL", "FontName"), QString("Noto Sans Mono CJK TC"));
    QCOMPARE(UserSettings::text("TOV", "txtSQL", "FontSize"), QString("10.5"));
    QCOMPARE(m_host->fonts, 1);
    QCOMPARE(m_host->notices.last(), QString("字型設為 Noto Sans Mono CJK TC\r\n字體大小改為10.5"));

    m_ui->answer("font", true, {{"name", ""}, {"size", 0}});
    m_console->cmdFont_Click();
    QCOMPARE(m_host->notices.last(), QString());
    QCOMPARE(UserSettings::text("TOV", "txtSQL", "FontName"), QString("Noto Sans Mono CJK TC"));
}

void TestWidgets::tableListRequests()
{
    m_console->RequestTableList();
    QCOMPARE(m_sender->sent.size(), 1);
    QCOMPARE(m_sender->sent[0].word, QString("LTable"));
    QCOMPARE(m_sender->sent[0].dbCode, QString("00"));
    QVERIFY(!m_sender->sent[0].waited);

    m_console->ShowTableList({"CUSTDATA", "TK_I", "xxPARAM"});
    QCOMPARE(m_console->fgTableName()->tables(), (QStringList{"CUSTDATA", "TK_I", "xxPARAM"}));

    TableListWidget* list = m_console->fgTableName();
    m_window->resize(300, 300);
    list->setGeometry(0, 0, 200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, row1);
    QCOMPARE(m_console->TableName(), QString("TK_I"));
    QCOMPARE(m_sender->sent.size(), 2);
    QCOMPARE(m_sender->sent[1].word, QString("SCHEMA"));
    QCOMPARE(m_sender->sent[1].dbCode, QString("01"));
    QCOMPARE(m_sender->sent[1].text, QString("TK_I"));
    QVERIFY(m_sender->sent[1].waited);
    QVERIFY(m_sender->log.isEmpty()); // no command-log row

    // Left press: the name is taken, nothing is sent.
    const QPoint row0 = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row0);
    QCOMPARE(m_console->TableName(), QString("CUSTDATA"));
    QCOMPARE(m_sender->sent.size(), 2);

    // The drop asks for the field list of the pressed table.
    emit m_console->txtSQL()->tableDropped();
    QCOMPARE(m_sender->sent.size(), 3);
    QCOMPARE(m_sender->sent[2].word, QString("LField"));
    QCOMPARE(m_sender->sent[2].dbCode, QString("00"));
    QCOMPARE(m_sender->sent[2].text, QString("CUSTDATA"));
    QVERIFY(!m_sender->sent[2].waited);

    // Its reply: the ready SELECT in front of the box and on the clipboard.
    m_console->txtSQL()->setText("Q");
    m_console->ShowFieldList("Select RNo,CorpName From CUSTDATA");
    QCOMPARE(m_console->txtSQL()->text(), QString("Select RNo,CorpName From CUSTDATA\r\n\r\nQ"));
    QCOMPARE(m_console->txtSQL()->selectedText(), QString("Select RNo,CorpName From CUSTDATA"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Select RNo,CorpName From CUSTDATA"));

    // No connection: the drop is reported, not lost in silence.
    m_sender->refuseAll = true;
    emit m_console->txtSQL()->tableDropped();
    QCOMPARE(m_ui->count("warning"), 1);
}

// The table list's requests by the keys, on the current row: the menu key
// or Shift+F10 as the right button, Enter as the drag onto the command box.
void TestWidgets::tableListKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("dbCode");
    QTest::newRow("Enter: field list") << int(Qt::Key_Return) << 0 << "LField"
                                       << "00";
    QTest::newRow("number pad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "LField"
                                      << "00";
    QTest::newRow("menu key: columns") << int(Qt::Key_Menu) << 0 << "SCHEMA"
                                       << "01";
    QTest::newRow("Shift+F10: columns") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "SCHEMA"
                                        << "01";
}

void TestWidgets::tableListKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, word);
    QFETCH(QString, dbCode);
    m_console->ShowTableList({"CUSTDATA", "TK_I", "xxPARAM"});
    TableListWidget* list = m_console->fgTableName();
    m_window->resize(300, 300);
    list->setGeometry(0, 0, 200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(m_sender->sent.size(), 1);
    QCOMPARE(m_sender->sent[0].word, word);
    QCOMPARE(m_sender->sent[0].dbCode, dbCode);
    QCOMPARE(m_sender->sent[0].text, QString("xxPARAM"));
    QCOMPARE(m_console->TableName(), QString("xxPARAM"));
}

// Tab and Shift+Tab go from table to table in the list, and on to the next
// control at its last row and back to the previous one at its first, as in
// every grid; the row they leave stays current and drawn chosen.
void TestWidgets::tableListTabLeavesAtItsEnds_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<int>("from"); // data row, 0 the first
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("tableAfter"); // the list's current table afterwards
    const QStringList three{"CUSTDATA", "TK_I", "xxPARAM"};
    QTest::newRow("Tab: the next table") << three << 0 << false << "fgTableName"
                                         << "TK_I";
    QTest::newRow("Tab at the last table: the next control") << three << 2 << false << "after"
                                                             << "xxPARAM";
    QTest::newRow("Shift+Tab: the table before") << three << 2 << true << "fgTableName"
                                                 << "TK_I";
    QTest::newRow("Shift+Tab at the first table: the control before") << three << 0 << true << "before"
                                                                      << "CUSTDATA";
    QTest::newRow("one table, Tab") << QStringList{"CUSTDATA"} << 0 << false << "after"
                                    << "CUSTDATA";
    QTest::newRow("no table, Tab") << QStringList{} << -1 << false << "after" << QString();
    QTest::newRow("no table, Shift+Tab") << QStringList{} << -1 << true << "before" << QString();
}

void TestWidgets::tableListTabLeavesAtItsEnds()
{
    QFETCH(QStringList, tables);
    QFETCH(int, from);
    QFETCH(bool, back);
    QFETCH(QString, focusAfter);
    QFETCH(QString, tableAfter);
    auto* before = new QLineEdit(m_window);
    before->setObjectName("before");
    TableListWidget* list = m_console->fgTableName();
    auto* after = new QLineEdit(m_window);
    after->setObjectName("after");
    auto* v = new QVBoxLayout(m_window);
    v->addWidget(before);
    v->addWidget(list);
    v->addWidget(after);
    QWidget::setTabOrder(before, list);
    QWidget::setTabOrder(list, after);
    m_console->ShowTableList(tables);
    m_window->resize(300, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    if (from >= 0)
        list->setCurrentIndex(list->model()->index(from, 0));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    const QModelIndex current = list->currentIndex();
    QCOMPARE(current.data().toString(), tableAfter);
    if (!tableAfter.isEmpty())
        QVERIFY(list->selectionModel()->isSelected(current));
}

// The open cell editor (a closed one waits for deletion until then).
static QLineEdit* openEditor(fmSetMacro& dlg)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit* e : dlg.fgList->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            return e;
    }
    return nullptr;
}

static void editCell(fmSetMacro& dlg, int row, int col, const QString& typed)
{
    dlg.fgList->setCurrentCell(row, col);
    dlg.fgList->editItem(dlg.fgList->item(row, col));
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void TestWidgets::macroEditorClosedWhileEditing()
{
    // The editor dies with a cell editor open on a refused name: the edit
    // is dropped, the file stays, and nothing runs on the half-destroyed form.
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}}));
    {
        auto dlg = std::make_unique<fmSetMacro>();
        QVERIFY(dlg->LoadForm());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->fgList->setCurrentCell(0, 0);
        dlg->fgList->editItem(dlg->fgList->item(0, 0));
        QLineEdit* editor = openEditor(*dlg);
        QVERIFY(editor);
        editor->setText("no brackets");
        dlg.reset();
    }
    QApplication::processEvents();
    SqlMacros back;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().name, QString("[T1]"));
}

void TestWidgets::macroEditorEdits()
{
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}, {"[T2]", "SELECT 2"}}));
    fmSetMacro dlg;
    QVERIFY(dlg.LoadForm());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.fgList->rowCount(), 2);

    editCell(dlg, 1, 1, "  select * from custdata ");
    QCOMPARE(dlg.fgList->item(1, 1)->text(), QString("SELECT * FROM CUSTDATA"));
    editCell(dlg, 1, 0, "[t3]");
    QCOMPARE(dlg.fgList->item(1, 0)->text(), QString("[T3]"));
    editCell(dlg, 1, 0, "[T3]"); // its own name again
    QCOMPARE(dlg.statusText(), QString());

    editCell(dlg, 1, 0, "T4");
    QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));
    QCOMPARE(dlg.fgList->item(1, 0)->text(), QString("[T3]"));
    RunQueuedSteps(); // the refused edit opens again on the typed text
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("T4"));
    editor->setText("[t1]");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(dlg.statusText(), QString("巨集名稱重複"));
    QCOMPARE(dlg.fgList->item(1, 0)->text(), QString("[T3]"));

    QCOMPARE(ValidateMacroEdit({"[A]"}, 1, 0, "", nullptr), QString("巨集名稱錯誤，要使用中括號"));
}

void TestWidgets::macroEditorRows()
{
    fmSetMacro dlg;
    QVERIFY(dlg.LoadForm());
    QCOMPARE(dlg.fgList->rowCount(), 0);
    dlg.cmdAddMacro->click();
    dlg.cmdAddMacro->click();
    QCOMPARE(dlg.fgList->rowCount(), 1); // one unnamed row waits at most
    dlg.fgList->item(0, 0)->setText("[A]");
    dlg.cmdAddMacro->click();
    QCOMPARE(dlg.fgList->rowCount(), 2);
    dlg.fgList->setCurrentCell(1, 0);
    dlg.cmdDeleteMacro->click();
    QCOMPARE(dlg.fgList->rowCount(), 1);

    // Enter in the text column of a named last row adds a row and moves on.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.fgList->setCurrentCell(0, 1);
    dlg.fgList->setFocus();
    QTest::keyClick(dlg.fgList, Qt::Key_Return);
    QCOMPARE(dlg.fgList->rowCount(), 2);
    QCOMPARE(dlg.fgList->currentRow(), 1);
    QCOMPARE(dlg.fgList->currentColumn(), 0);
    // Enter in the name column only moves on.
    QTest::keyClick(dlg.fgList, Qt::Key_Return);
    QCOMPARE(dlg.fgList->rowCount(), 2);
    QCOMPARE(dlg.fgList->currentColumn(), 1);
}

// The editor filled from the file, shown and active, as the operator meets it.
static bool showActive(fmSetMacro& dlg)
{
    if (!dlg.LoadForm())
        return false;
    dlg.show();
    dlg.activateWindow();
    return QTest::qWaitForWindowActive(&dlg);
}

// A cell typed as the operator does: a click on it, the text, Enter.
static void typeIntoCell(fmSetMacro& dlg, int row, int col, const QString& text)
{
    // A click on the current cell would open its editor by itself.
    if (dlg.fgList->currentRow() != row || dlg.fgList->currentColumn() != col) {
        const QRect cell = dlg.fgList->visualRect(dlg.fgList->model()->index(row, col));
        QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QTest::keyClicks(dlg.fgList, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RunQueuedSteps();
}

// The first macro's name clicked and typed over, left in its editor: the
// first key opens the editor, the others go to it.
static void typeOverFirstName(fmSetMacro& dlg, const QString& text)
{
    const QRect name = dlg.fgList->visualRect(dlg.fgList->model()->index(0, 0));
    QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {}, name.center());
    QTest::keyClicks(dlg.fgList, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// A new macro typed as the operator does, each cell taken with Enter: every
// edit is checked once (the key moves on to the next cell, and Qt's own
// take of the edit must not come again after it), a refused name stays in
// its editor with its message.
void TestWidgets::macroEditorTypedWithEnter()
{
    QTest::failOnWarning(QRegularExpression("editor that does not belong to this view"));
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}}));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    QTest::mouseClick(dlg.cmdAddMacro, Qt::LeftButton);
    QCOMPARE(dlg.fgList->rowCount(), 2);
    auto typeInto = [&dlg](int row, int col, const QString& text) { typeIntoCell(dlg, row, col, text); };
    typeInto(1, 0, "[t2]");
    QCOMPARE(dlg.fgList->item(1, 0)->text(), QString("[T2]"));
    QCOMPARE(dlg.fgList->currentColumn(), 1);
    typeInto(1, 1, "select 2");
    QCOMPARE(dlg.fgList->item(1, 1)->text(), QString("SELECT 2"));
    QCOMPARE(dlg.fgList->rowCount(), 3);
    QCOMPARE(dlg.statusText(), QString());

    typeInto(2, 0, "t3");
    QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));
    QVERIFY(dlg.fgList->item(2, 0)->text().isEmpty());
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("t3"));
    QCOMPARE(dlg.fgList->currentRow(), 2);
    QCOMPARE(dlg.fgList->currentColumn(), 0);
}

void TestWidgets::macroEditorCellScrolledAway_data()
{
    QTest::addColumn<bool>("longMacro"); // a macro text wider than the list typed in first
    QTest::addColumn<QString>("away"); // the list scrolled "down" or "sideways" to its end, or ""
    QTest::addColumn<QString>("opens"); // "s" typed, "F2", or "選" committed by an input method
    QTest::addColumn<bool>("wheel"); // the wheel turned once the editor is open
    QTest::addColumn<bool>("onLong"); // the long macro's own text, added to at its end (F2, End)
    const auto add = [](const char* name, bool longMacro, const char* away, const char* opens, bool wheel,
                        bool onLong) {
        QTest::newRow(name) << longMacro << QString::fromUtf8(away) << QString::fromUtf8(opens) << wheel << onLong;
    };
    add("typed, scrolled away", false, "down", "s", false, false);
    add("F2, scrolled away", false, "down", "F2", false, false);
    add("input method, scrolled away", false, "down", "選", false, false);
    add("after a long macro, typed", true, "", "s", false, false);
    add("after a long macro, F2", true, "", "F2", false, false);
    add("after a long macro, scrolled sideways, typed", true, "sideways", "s", false, false);
    add("after a long macro, scrolled away, input method", true, "down", "選", false, false);
    add("open, wheel down", false, "", "s", true, false);
    add("after a long macro, open, wheel down", true, "", "F2", true, false);
    add("the long macro, F2, at its end", true, "", "F2", false, true);
    add("the long macro scrolled sideways, F2, at its end", true, "sideways", "F2", false, true);
}

// The clerk chose a macro's text, then scrolled the list until it lies out
// of view, and types (a key, F2, Chinese from an input method): the cell
// comes back into view before its editor opens, and the editor shows its
// text from the start, also in a text column made wider than the list by a
// long macro. An editor left open while the wheel moves the list comes back
// with the next key. What is typed is what 確定 saves.
void TestWidgets::macroEditorCellScrolledAway()
{
    QFETCH(bool, longMacro);
    QFETCH(QString, away);
    QFETCH(QString, opens);
    QFETCH(bool, wheel);
    QFETCH(bool, onLong);
    SqlMacros many;
    for (int i = 1; i <= 40; ++i)
        many.append({QStringLiteral("[M%1]").arg(i), QStringLiteral("SELECT %1").arg(i)});
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), many));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    QTableWidget* list = dlg.fgList;
    const QString longText = QStringLiteral("SELECT CORPNAME, CUSTNAME, IPADDR, TEL1, CONTACT, EMAIL, REMARK FROM "
                                            "CUSTDATA WHERE MCDATEE >= '2024/01/01' ORDER BY LISTNO");
    if (longMacro) {
        typeIntoCell(dlg, 2, 1, longText);
        QCOMPARE(list->item(2, 1)->text(), longText);
        QVERIFY(list->columnWidth(1) > list->viewport()->width());
    }
    // A click on what shows of the macro's text.
    const int row = onLong ? 2 : 1;
    const QModelIndex cell = list->model()->index(row, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      (list->visualRect(cell) & list->viewport()->rect()).center());
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(list->currentColumn(), 1);
    const auto rect = [&] { return list->visualRect(cell); };
    if (away == QStringLiteral("down")) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QVERIFY(!list->viewport()->rect().intersects(rect()));
    } else if (away == QStringLiteral("sideways")) {
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        QVERIFY(rect().left() < 0);
    }
    if (opens == QStringLiteral("F2"))
        WindowKeyClick(&dlg, Qt::Key_F2);
    else if (opens.at(0).unicode() < 128)
        WindowKeyClicks(&dlg, opens);
    else
        WindowInputMethodCommit(opens);
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    // The editor's start where the clerk sees it, and where it types (a
    // line box works out where it shows its text as it paints: the checks
    // wait for that).
    const auto startSeen = [&] {
        const QRect r(editor->mapTo(list->viewport(), QPoint(0, 0)), editor->size());
        const QRect view = list->viewport()->rect();
        const QRect typing = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return view.contains(QRect(r.topLeft(), QSize(std::min(r.width(), view.width() - r.left()), r.height())))
            && view.contains(editor->mapTo(list->viewport(), typing.center()));
    };
    QTRY_VERIFY(startSeen());
    if (wheel)
        QVERIFY(TurnWheelUntil(list, QPoint(0, -120),
                               [&] { return !list->viewport()->rect().intersects(editor->geometry()); }));
    // F2 and an input method's text open the editor on the text chosen whole.
    QString rest = opens == QStringLiteral("s") ? QStringLiteral("elect 99") : QStringLiteral("select 99");
    QString stored = QStringLiteral("SELECT 99");
    if (onLong) {
        WindowKeyClick(&dlg, Qt::Key_End);
        rest = QStringLiteral(" limit 9");
        stored = longText + QStringLiteral(" LIMIT 9");
    }
    WindowKeyClicks(&dlg, rest.left(1));
    QTRY_VERIFY(startSeen());
    QVERIFY(editor->isVisible());
    if (!onLong)
        QCOMPARE(editor->text(), opens == QStringLiteral("s") ? QStringLiteral("se") : QStringLiteral("s"));
    WindowKeyClicks(&dlg, rest.mid(1));
    QTRY_VERIFY(startSeen());
    WindowKeyClick(&dlg, Qt::Key_Return);
    RunQueuedSteps();
    QCOMPARE(list->item(row, 1)->text(), stored);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    SqlMacros saved;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), saved));
    QCOMPARE(saved.value(1).text, onLong ? QStringLiteral("SELECT 2") : stored);
    QCOMPARE(saved.value(2).text, onLong ? stored : longMacro ? longText : QStringLiteral("SELECT 3"));
    QCOMPARE(saved.value(39).text, QStringLiteral("SELECT 40"));
}

// A name refused as Tab leaves it: the name's editor opens again with what
// was typed and the message stays; the next cell, which Tab opened for a
// moment, is not taken as it closes (its text stays as it was).
void TestWidgets::macroEditorNameRefusedOnTab()
{
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "select 1"}}));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    typeOverFirstName(dlg, "t9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    RunQueuedSteps();
    QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));
    QCOMPARE(dlg.fgList->item(0, 0)->text(), QString("[T1]"));
    QCOMPARE(dlg.fgList->item(0, 1)->text(), QString("select 1"));
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("t9"));
    QCOMPARE(dlg.fgList->currentColumn(), 0);
}

// 確定 while a refused name still stands in its editor saves nothing and
// says the refusal again, where it used to save without the new macro (its
// name cell empty). Once the name is mended, or given up with Esc (its
// unnamed row then goes, as unnamed rows do), 確定 saves.
void TestWidgets::macroEditorOkWaitsForARefusedName_data()
{
    QTest::addColumn<bool>("mend");
    QTest::newRow("name mended") << true;
    QTest::newRow("name given up with Esc") << false;
}

void TestWidgets::macroEditorOkWaitsForARefusedName()
{
    QFETCH(bool, mend);
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}}));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    QTest::mouseClick(dlg.cmdAddMacro, Qt::LeftButton);
    auto typeInto = [&dlg](int row, int col, const QString& text) { typeIntoCell(dlg, row, col, text); };
    typeInto(1, 1, "select 2");
    QCOMPARE(dlg.fgList->item(1, 1)->text(), QString("SELECT 2"));
    typeInto(1, 0, "t2");
    QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));

    dlg.elaMsg->clear();
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    RunQueuedSteps();
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));
    QCOMPARE(dlg.fgList->rowCount(), 2);
    SqlMacros back;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QCOMPARE(back.size(), 1);

    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    if (mend) {
        editor->selectAll();
        QTest::keyClicks(editor, "[t2]");
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    RunQueuedSteps();
    QVERIFY(dlg.isVisible());
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QCOMPARE(back.size(), mend ? 2 : 1);
    if (mend) {
        QCOMPARE(back[1].name, QString("[T2]"));
        QCOMPARE(back[1].text, QString("SELECT 2"));
    }
}

// 取消 while a refused name stands (left with Enter or Tab, or still in its
// editor), clicked at once or a little later: the edit is given up and the
// editor hides, as 取消 does in every window, and Macro.csv stays as it was.
void TestWidgets::macroEditorCancelGivesUpARefusedName_data()
{
    QTest::addColumn<int>("leaveKey"); // 0: still in its editor
    QTest::addColumn<int>("ms");
    for (const auto& [key, how] : {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Tab), "Tab"},
                                   std::pair{0, "still in its editor"}})
        for (int ms : {0, 50, 300})
            QTest::addRow("%s, 取消 %d ms later", how, ms) << key << ms;
}

void TestWidgets::macroEditorCancelGivesUpARefusedName()
{
    QFETCH(int, leaveKey);
    QFETCH(int, ms);
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}}));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    typeOverFirstName(dlg, "t9");
    if (leaveKey) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveKey));
        RunQueuedSteps();
        QCOMPARE(dlg.statusText(), QString("巨集名稱錯誤，要使用中括號"));
    }
    QuickClickIn(ms, dlg.cmdCancel);
    QVERIFY(AwaitClicks());
    QVERIFY(dlg.isHidden());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    SqlMacros back;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().name, QString("[T1]"));
    QCOMPARE(back.first().text, QString("SELECT 1"));
}

void TestWidgets::macroEditorSaves()
{
    const QString path = MacroFilePath(gAppPath);
    {
        fmSetMacro dlg;
        QVERIFY(dlg.LoadForm());
        dlg.cmdAddMacro_Click();
        dlg.fgList->item(0, 0)->setText("[ABC]");
        dlg.fgList->item(0, 1)->setText("A,B,C");
        dlg.cmdAddMacro_Click();
        dlg.fgList->item(1, 1)->setText("TEXT WITHOUT NAME");
        dlg.cmdOK_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    SqlMacros m;
    QVERIFY(ReadMacroFile(path, m));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].name, QString("[ABC]"));
    QCOMPARE(m[0].text, QString("A,B,C"));
    {
        fmSetMacro dlg; // cancel after edits writes nothing
        QVERIFY(dlg.LoadForm());
        QCOMPARE(dlg.fgList->item(0, 1)->text(), QString("A,B,C"));
        dlg.fgList->removeRow(0);
        dlg.cmdCancel_Click();
    }
    QVERIFY(ReadMacroFile(path, m));
    QCOMPARE(m.size(), 1);
    {
        fmSetMacro dlg; // OK on an empty grid deletes the file
        QVERIFY(dlg.LoadForm());
        dlg.fgList->setCurrentCell(0, 0);
        dlg.cmdDeleteMacro_Click();
        dlg.cmdOK_Click();
    }
    QVERIFY(!QFile::exists(path));
}

// A hand-edited Macro.csv whose lines the reader cannot take whole: those
// lines give no macro (nothing of them is sent) and are named by number,
// the macros below them still load, 確定 without an edit leaves the file
// as it is, and a save after an edit writes them back after the macros, as
// the quoted texts of records without a name.
void TestWidgets::macroLinesTheReaderCannotTake()
{
    const QByteArray dela = "[DELA],\"DELETE FROM PRODUCT\" WHERE PRODNO='A001'";
    const QByteArray open = "[Q],\"SELECT 'x'";
    const QByteArray file = "[T1],SELECT 1\r\n" + dela + "\r\n" + open + "\r\n[T2],SELECT 2\r\n";
    const QString path = MacroFilePath(gAppPath);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const QString told = QStringLiteral("巨集檔Macro.csv第2、3行格式錯誤，未載入");

    // The console's list, as at start-up.
    m_console->ReloadMacros();
    QCOMPARE(m_ui->count("frmSure"), 1);
    QCOMPARE(m_ui->requestsOf("frmSure").last().args.value("msg").toString(), told);
    QCOMPARE(m_console->macros().size(), 2);
    QCOMPARE(m_console->macros()[1].name, QString("[T2]"));
    m_console->txtSQL()->setText("[dela]");
    m_console->cmdQryDB_Click();
    QCOMPARE(m_sender->execs, QStringList{"[dela] "});

    // 確定 without an edit.
    {
        fmSetMacro dlg;
        QVERIFY(showActive(dlg));
        QCOMPARE(m_ui->requestsOf("frmSure").last().args.value("msg").toString(),
                 told + QStringLiteral("，確定時保留在檔案中，仍不載入"));
        QCOMPARE(dlg.gridMacros().size(), 2);
        QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(readAll(path), file);

    // An edit saved: the two lines go back after the macros.
    {
        fmSetMacro dlg;
        QVERIFY(showActive(dlg));
        typeIntoCell(dlg, 1, 1, "select 3");
        QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(readAll(path),
             "[T1],SELECT 1\r\n[T2],SELECT 3\r\n,\"[DELA],\"\"DELETE FROM PRODUCT\"\" WHERE PRODNO='A001'\"\r\n"
             ",\"[Q],\"\"SELECT 'x'\"\r\n");
}

// 巨集設定 saves an unrelated edit of a file with lines the reader refuses:
// an unclosed quote and a later line's lone quote, kept apart by a macro
// line, and a name written in two letter cases. After the save the refused
// lines stand side by side after the macros; read again, none of them is a
// macro, alone or joined ([DELA] used to become DELETE FROM PRODUCT, [X]
// the DELETE of its twin), and they are named again.
void TestWidgets::macroSaveKeepsRefusedLinesRefused()
{
    const QString path = MacroFilePath(gAppPath);
    const QStringList lines{"[T1],SELECT 1",           "[DELA],\"DELETE FROM PRODUCT", "[T2],SELECT \"2\"", "\"",
                            "[x],DELETE FROM PRODUCT", "[X],SELECT * FROM PRODUCT"};
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
    }
    m_console->ReloadMacros();
    QCOMPARE(m_ui->requestsOf("frmSure").last().args.value("msg").toString(),
             QStringLiteral("巨集檔Macro.csv第2、4、5、6行格式錯誤，未載入"));
    {
        fmSetMacro dlg;
        QVERIFY(showActive(dlg));
        QCOMPARE(dlg.gridMacros().size(), 2);
        typeIntoCell(dlg, 0, 1, "select 3");
        QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    SqlMacros back;
    MacroFileLines refused;
    QVERIFY(ReadMacroFile(path, back, nullptr, &refused));
    QCOMPARE(back, (SqlMacros{{"[T1]", "SELECT 3"}, {"[T2]", "SELECT \"2\""}}));
    QStringList refusedTexts;
    for (const MacroFileLine& line : refused)
        refusedTexts << line.text;
    QCOMPARE(refusedTexts, (QStringList{lines[1], lines[3], lines[4], lines[5]}));

    m_console->ReloadMacros();
    QCOMPARE(m_ui->requestsOf("frmSure").last().args.value("msg").toString(),
             QStringLiteral("巨集檔Macro.csv第3、4、5、6行格式錯誤，未載入"));
    for (const QString typed : {"[DELA]", "[X]", "[x]"}) {
        m_console->txtSQL()->setText(typed);
        m_console->cmdQryDB_Click();
    }
    QCOMPARE(m_sender->execs, (QStringList{"[DELA] ", "[X] ", "[x] "}));
}

// A name typed in other letters than a name the file holds ([t1] written
// by hand) is the same name: the editor refuses it, where it used to save
// both, which the next read refuses.
void TestWidgets::macroEditorNamesCompareInAnyLetters()
{
    const QString path = MacroFilePath(gAppPath);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[t1],SELECT 1\r\n");
    }
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    QTest::mouseClick(dlg.cmdAddMacro, Qt::LeftButton);
    typeIntoCell(dlg, 1, 0, "[T1]");
    QCOMPARE(dlg.statusText(), QString("巨集名稱重複"));
    QVERIFY(dlg.fgList->item(1, 0)->text().isEmpty());
}

// A text pasted over lines into a macro's text: kept as it is when the
// file gives it back so; refused, and 確定 waits, when a line of it begins
// as a macro does, which the file would read as a macro of its own
// ([PRODNO] standing for [PRICE]).
void TestWidgets::macroEditorTextPastedOverLines_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("refusal");
    const QString overLines = QStringLiteral("巨集內容格式錯誤，請寫在一行內");
    QTest::newRow("a line begins as a macro") << "select\r\n[prodno], [price]\r\nfrom product" << overLines;
    // A macro's text is one line: the line end would end a "--" comment
    // the clerk names the macro in, and the rest would be sent.
    QTest::newRow("two lines, LF") << "select [prodno]\nfrom product" << overLines;
    QTest::newRow("two lines, CR LF, a comment first")
        << QString::fromUtf8("-- 停用的清除\r\nDELETE FROM PRODUCT WHERE PRODNO='A003'") << overLines;
    QTest::newRow("two lines, lone CR") << "-- off\rdelete from product" << overLines;
    QTest::newRow("baseline: one line") << "select [prodno] from product -- all" << QString();
    // Held whole: a line box cut what it was given to 32,767 characters.
    QTest::newRow("one line of 40,019 characters")
        << QStringLiteral("select '%1'").arg(QString(40010, QLatin1Char('x'))) << QString();
}

void TestWidgets::macroEditorTextPastedOverLines()
{
    QFETCH(QString, pasted);
    QFETCH(QString, refusal);
    const QString path = MacroFilePath(gAppPath);
    QVERIFY(WriteMacroFile(path, {{"[T1]", "SELECT 1"}}));
    const QByteArray before = readAll(path);
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    const QRect cell = dlg.fgList->visualRect(dlg.fgList->model()->index(0, 1));
    QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {}, cell.center());
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(dlg.fgList, Qt::Key_F2);
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), pasted);
    QTest::keyClick(editor, Qt::Key_Return);
    RunQueuedSteps();
    QCOMPARE(dlg.statusText(), refusal);
    if (!refusal.isEmpty()) {
        // The clerk's text stays in its editor, to be mended.
        editor = openEditor(dlg);
        QVERIFY(editor);
        QCOMPARE(editor->text(), pasted);
    }
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    SqlMacros back;
    QVERIFY(ReadMacroFile(path, back));
    if (refusal.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(back, (SqlMacros{{"[T1]", pasted.toUpper()}}));
    } else {
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.fgList->item(0, 1)->text(), QString("SELECT 1"));
        QCOMPARE(readAll(path), before);
    }
}

// A text longer than a line box held by default (32,767 characters), read
// from Macro.csv: the clerk opens its cell, goes to its end, leaves with Tab
// and presses 確定. Nothing was typed, so the file stays as it is; it used
// to be saved cut, its closing quote gone.
void TestWidgets::macroEditorOpenedCellKeepsALongText()
{
    const QString path = MacroFilePath(gAppPath);
    const QString text = QStringLiteral("SELECT '%1'").arg(QString(40010, QLatin1Char('X')));
    QCOMPARE(text.size(), 40019);
    QVERIFY(WriteMacroFile(path, {{"[T1]", "SELECT 1"}, {"[LONG]", text}}));
    const QByteArray before = readAll(path);
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    const QRect cell = dlg.fgList->visualRect(dlg.fgList->model()->index(1, 1));
    QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(dlg.fgList, Qt::Key_F2);
    QLineEdit* editor = openEditor(dlg);
    QVERIFY(editor);
    QCOMPARE(editor->text(), text);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Tab);
    RunQueuedSteps();
    QCOMPARE(dlg.statusText(), QString());
    QCOMPARE(dlg.fgList->item(1, 1)->text(), text);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(readAll(path) == before);
    SqlMacros back;
    QVERIFY(ReadMacroFile(path, back));
    QCOMPARE(back, (SqlMacros{{"[T1]", "SELECT 1"}, {"[LONG]", text}}));
}

// Tab at the grid's last cell and Shift+Tab at its first, from the grid or
// out of the cell's editor, stay where they are, as 新增/更改記錄's grid
// does: the text typed next goes to that cell, never over the macro at the
// other end.
void TestWidgets::macroEditorTabStaysAtTheEnds_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("typedFirst"); // typed into the cell before the key; empty: none
    QTest::addColumn<QStringList>("saved"); // name=text after "[t9]" is typed and 確定
    const QStringList last{"[T1]=SELECT 1", "[T2]=[T9]"};
    const QStringList first{"[T9]=SELECT 1", "[T2]=SELECT 2"};
    QTest::newRow("Tab at the last cell") << true << QString() << last;
    QTest::newRow("Tab out of the last cell's editor") << true << "select 5" << last;
    QTest::newRow("Shift+Tab at the first cell") << false << QString() << first;
    QTest::newRow("Shift+Tab out of the first cell's editor") << false << "[t8]" << first;
}

void TestWidgets::macroEditorTabStaysAtTheEnds()
{
    QFETCH(bool, forward);
    QFETCH(QString, typedFirst);
    QFETCH(QStringList, saved);
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT 1"}, {"[T2]", "SELECT 2"}}));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    const int row = forward ? 1 : 0;
    const int col = forward ? 1 : 0;
    const QRect cell = dlg.fgList->visualRect(dlg.fgList->model()->index(row, col));
    QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dlg.fgList->currentRow(), row);
    QCOMPARE(dlg.fgList->currentColumn(), col);
    if (!typedFirst.isEmpty()) {
        QTest::keyClicks(dlg.fgList, typedFirst.left(1));
        QTest::keyClicks(QApplication::focusWidget(), typedFirst.mid(1));
        QVERIFY(openEditor(dlg));
    }
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    RunQueuedSteps();
    QCOMPARE(dlg.fgList->currentRow(), row);
    QCOMPARE(dlg.fgList->currentColumn(), col);
    QVERIFY(!openEditor(dlg));
    QCOMPARE(dlg.statusText(), QString());
    // Between edits Tab leaves the grid for the buttons, the cell kept.
    if (typedFirst.isEmpty()) {
        QVERIFY(QApplication::focusWidget() != dlg.fgList);
        dlg.fgList->setFocus();
    }

    QTest::keyClicks(dlg.fgList, "[");
    QTest::keyClicks(QApplication::focusWidget(), "t9]");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RunQueuedSteps();
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    SqlMacros back;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QStringList got;
    for (const SqlMacro& m : back)
        got << m.name + "=" + m.text;
    QCOMPARE(got, saved);
}

// 刪除 removes the macro drawn chosen, and only that one: right after the
// window opens, after a click on a macro and then on the empty space below
// the macros, and after a macro chosen with the arrow keys and 刪除 reached
// with Tab and pressed with Space. 確定 writes the rest.
void TestWidgets::macroDeletedIsTheOneDrawnChosen()
{
    const SqlMacros macros{
        {"[A]", "SELECT 1"}, {"[B]", "SELECT 2"}, {"[C]", "SELECT 3"}, {"[D]", "SELECT 4"}, {"[E]", "SELECT 5"}};
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), macros));
    fmSetMacro dlg;
    QVERIFY(showActive(dlg));
    QStringList left{"[A]", "[B]", "[C]", "[D]", "[E]"};
    const auto names = [&dlg] {
        QStringList out;
        for (int r = 0; r < dlg.fgList->rowCount(); ++r)
            out << dlg.fgList->item(r, 0)->text();
        return out;
    };
    // Right after opening: the macro drawn chosen goes, or none when none is.
    const int drawn = ChosenRow(*dlg.fgList);
    QTest::mouseClick(dlg.cmdDeleteMacro, Qt::LeftButton);
    if (drawn >= 0)
        left.removeAt(drawn);
    QCOMPARE(names(), left);

    // A click on a macro, then below the macros: that macro stays chosen.
    const int c = left.indexOf("[C]");
    QTest::mouseClick(dlg.fgList->viewport(), Qt::LeftButton, {},
                      dlg.fgList->visualRect(dlg.fgList->model()->index(c, 0)).center());
    ClickBelowGridRows(dlg.fgList);
    QCOMPARE(ChosenRow(*dlg.fgList), c);
    QTest::mouseClick(dlg.cmdDeleteMacro, Qt::LeftButton);
    left.removeAt(c);
    QCOMPARE(names(), left);

    // The keys alone: the next macro down, then Tab to 刪除.
    const int from = ChosenRow(*dlg.fgList);
    QVERIFY(from >= 0 && from + 1 < left.size());
    dlg.fgList->setFocus();
    QTest::keyClick(dlg.fgList, Qt::Key_Down);
    QCOMPARE(ChosenRow(*dlg.fgList), from + 1);
    for (int i = 0; i < 8 && QApplication::focusWidget() != dlg.cmdDeleteMacro; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dlg.cmdDeleteMacro);
    QCOMPARE(ChosenRow(*dlg.fgList), from + 1);
    QTest::keyClick(dlg.cmdDeleteMacro, Qt::Key_Space);
    left.removeAt(from + 1);
    QCOMPARE(names(), left);

    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    SqlMacros back;
    QVERIFY(ReadMacroFile(MacroFilePath(gAppPath), back));
    QStringList saved;
    for (const SqlMacro& m : back)
        saved << m.name;
    QCOMPARE(saved, left);
}

void TestWidgets::setMacroReloadsTheConsole()
{
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[T1]", "SELECT * FROM CUSTDATA"}}));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<fmSetMacro*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->fgList->item(0, 1)->setText("SELECT 2");
        dlg->cmdOK_Click();
    });
    m_console->cmdSetMacro_Click();
    QCOMPARE(m_console->macros().size(), 1);
    QCOMPARE(m_console->macros()[0].text, QString("SELECT 2"));
    QCOMPARE(m_console->CheckMacro("[t1]"), QString("SELECT 2"));
}

// A macro whose text runs over two lines, named in a "--" comment, alone
// on its line or after a statement: nothing of it reaches the store by
// 執行 or 批次執行, whether the clerk pasted the text in 巨集設定 (refused
// there, so 確定 saves nothing of it and the clerk gives up with 取消) or
// the file holds it (refused by the reader). Its DELETE used to be sent.
void TestWidgets::macroOverLinesStaysInItsComment_data()
{
    QTest::addColumn<bool>("typed"); // pasted in 巨集設定; else in Macro.csv
    QTest::addColumn<bool>("batch"); // 批次執行; else 執行
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("sent");
    for (const bool typed : {true, false}) {
        for (const bool batch : {false, true}) {
            const char* where = typed ? "typed" : "in the file";
            const char* how = batch ? "批次執行" : "執行";
            QTest::addRow("%s, %s, alone", where, how) << typed << batch << "-- [mc]" << QStringList{};
            QTest::addRow("%s, %s, after a statement", where, how)
                << typed << batch << "SELECT * FROM PRODUCT -- [mc]" << QStringList{"SELECT * FROM PRODUCT "};
        }
    }
}

void TestWidgets::macroOverLinesStaysInItsComment()
{
    QFETCH(bool, typed);
    QFETCH(bool, batch);
    QFETCH(QString, line);
    QFETCH(QStringList, sent);
    const QString text = QString::fromUtf8("-- 停用的清除\r\nDELETE FROM PRODUCT WHERE PRODNO='A003'");
    const QString path = MacroFilePath(gAppPath);
    if (typed) {
        QVERIFY(WriteMacroFile(path, {{"[T1]", "SELECT 1"}}));
        fmSetMacro dlg;
        QVERIFY(showActive(dlg));
        QTest::mouseClick(dlg.cmdAddMacro, Qt::LeftButton);
        typeIntoCell(dlg, 1, 0, "[mc]");
        QCOMPARE(dlg.fgList->currentColumn(), 1);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(dlg.fgList, Qt::Key_F2);
        QLineEdit* editor = openEditor(dlg);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        RunQueuedSteps();
        QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
        if (dlg.isVisible())
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
        QVERIFY(dlg.isHidden());
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Cp950::encode("[T1],SELECT 1\r\n[MC],\"" + text + "\"\r\n"));
    }
    m_console->ReloadMacros(true); // as the console does when 巨集設定 closes

    if (batch) {
        m_console->txtSQL()->setText(line + "\r\nGO");
        m_console->cmdBatchExec_Click();
    } else {
        m_console->txtSQL()->setText(line);
        m_console->cmdQryDB_Click();
    }
    QStringList texts = m_sender->execs;
    for (const FakeSender::Sent& s : m_sender->sent)
        texts << s.text;
    QCOMPARE(texts, sent);
}

// A macro of 1 MB: 巨集設定 loads it and saves it whole, and running it is
// refused with the length limit named (it used to be blamed on the macro
// naming itself), by 執行 on the status line and by 批次執行 in the log.
void TestWidgets::longMacroSaysTheLimit()
{
    const QString big = "SELECT '" + QString(1 << 20, QLatin1Char('X')) + "'";
    const QString path = MacroFilePath(gAppPath);
    QVERIFY(WriteMacroFile(path, {{"[BIG]", big}}));
    {
        fmSetMacro dlg;
        QVERIFY(showActive(dlg));
        QTest::mouseClick(dlg.cmdAddMacro, Qt::LeftButton);
        typeIntoCell(dlg, 1, 0, "[t1]");
        typeIntoCell(dlg, 1, 1, "select 1");
        QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    SqlMacros back;
    QVERIFY(ReadMacroFile(path, back));
    QCOMPARE(back, (SqlMacros{{"[BIG]", big}, {"[T1]", "SELECT 1"}}));

    m_console->ReloadMacros(true);
    const QString limit = QStringLiteral("巨集展開後超過指令長度上限1000000個字元：[BIG]");
    m_console->txtSQL()->setText("[big]");
    m_console->cmdQryDB_Click();
    QVERIFY(m_sender->execs.isEmpty());
    QCOMPARE(m_host->status.last(), limit);

    m_console->txtSQL()->setText("[big]\r\nGO");
    m_console->cmdBatchExec_Click();
    QVERIFY(m_sender->sent.isEmpty());
    QCOMPARE(m_sender->log.size(), 1);
    QCOMPARE(m_sender->log[0].status, QString("Skipped"));
    QCOMPARE(m_sender->log[0].message, limit);
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
