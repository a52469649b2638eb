// The service-log window's tools offscreen on SQLite: the history panel
// (switch, lists by store and type, the selected log's texts, the row
// change), the viewer launches through a stand-in viewer, the picture page,
// the staff notice handed to the SMS dialog and the main window's printer
// handed to the repair slip.
#include "OpenedLinks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ExtProgram.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "core/ViewerLaunch.h"
#include "core/VncPassword.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "service/RepairSlip.h"
#include "service/ServLogExtras.h"
#include "service/fmServLog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QUrl>

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The process remark and the contact can be chosen here, so a test can recognise a log by its
// text; the remark is always rem and the staff are Bob and Amy. No ServNo is set.
void addLog(const QString& corp, const QString& cust, const QString& type, const QString& recDate,
            const QString& closeDate, const QString& rmk, const QString& contact = QString())
{
    // An open log needs a real NULL, so the quotes are part of the value and not of the statement.
    const QString close = closeDate.isEmpty() ? QStringLiteral("NULL") : Quot(closeDate);
    QVERIFY(TestDb::addStores(*gConn, {{corp, cust}}));
    QVERIFY(gConn->execute(
        QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, ServType, RecDate, CloseDate, ProcessRmk, "
                       "FollowRmk, Remark, Contact, UserID, ServiceUser) VALUES (%1, %2, %3, %4, %5, %6, 'f', "
                       "'rem', %7, 'Bob', 'Amy')")
            .arg(Quot(corp), Quot(cust), Quot(type), Quot(recDate), close, Quot(rmk), Quot(contact))));
}
} // namespace


class TestServLogTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void history();
    void historyByType();
    void historyByTypeKeepsTheKeys_data();
    void historyByTypeKeepsTheKeys();
    void copy();
    void viewer();
    void picture();
    void remoteTool();
    void notice();
    void slipPrinter();

private:
    // The defaults name the store that init() adds; only notice() asks for another one.
    fmServLog* window(const QString& corp = u("A"), const QString& cust = u("S1"));
    std::unique_ptr<TestEnv> m_env;
};

// Unlike the tests without the window, each test here needs the database, so it is opened once for
// all of them and on SQLite only.
void TestServLogTools::init()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    gAppName = QStringLiteral("TOV");
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)),
             qPrintable(m_env->error()));
    QVERIFY(TestDb::addStores(*gConn, {{u("A"), u("S1")}})); // the window's store
}

// The window goes first, while the database and the scripted answers it works with still exist.
// This also clears up after a test that stopped halfway.
void TestServLogTools::cleanup()
{
    delete fmServLog::current();
    ReportPrinter::setInstalledPrinters(std::nullopt);
    qunsetenv("TOV_STANDIN_RECORD");
    m_env.reset();
}

// Returns the one shared window, loaded with a new log of the store. It is shown because the tests
// check isVisible(), which is false for the children of a hidden window. cleanup() deletes it, not
// the caller.
fmServLog* TestServLogTools::window(const QString& corp, const QString& cust)
{
    fmServLog* w = fmServLog::instance();
    w->loadNew(corp, cust, u("QJ62"));
    w->show();
    return w;
}

void TestServLogTools::history()
{
    addLog(u("A"), u("S1"), u("799"), u("2024/01/03"), QString(), u("first"), u(" Ann "));
    addLog(u("A"), u("S1"), u("601"), u("2024/01/01"), u("2024/01/02"), u("second"));
    addLog(u("B"), u("S2"), u("799"), u("2024/01/05"), QString(), u("other store"));
    fmServLog* w = window();
    // The tests work on the grid's model directly: setRow() and setCol() move the current cell as
    // a user would, and the window reacts to that.
    GridModel& list = *w->fgList->grid();

    QTest::mouseClick(w->cmdSwith, Qt::LeftButton);
    // Mode, Tag, caption and the visible panel have to change together, as each of them tells
    // which side is showing.
    QCOMPARE(w->mvViewMode, u("VIEW"));
    QCOMPARE(w->cmdSwith->property("Tag").toString(), u("VIEW"));
    QCOMPARE(w->cmdSwith->text(), u("客服記錄"));
    QVERIFY(w->vsElastic2->isVisible());
    QVERIFY(!w->vsElastic1->isVisible());
    // The heading and the two logs of A/S1. The log of B/S2 is newer and would be first if the
    // store were not filtered.
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.rowBackColor(1), VbColor(0x0000FFFF));
    QCOMPARE(list.rowBackColor(2), VbColor(0x00FFFFFF));
    // The first row's texts.
    QCOMPARE(w->txtPMark->toPlainText(), u("first"));
    // The contact is stored as " Ann " but shown without blanks. noteText() itself keeps them, so
    // they are cut off before it is called.
    QCOMPARE(w->txtNote->text(), u("rem  聯絡人:Ann"));
    QCOMPARE(w->txtUserID2->text(), u("Amy"));
    QCOMPARE(w->txtRecDate2->text(), u("2024/01/03"));
    QCOMPARE(w->txtCloseDate2->text(), QString());

    // Another row shows its log; another column of the same row reloads nothing.
    list.setRow(2);
    QCOMPARE(w->txtPMark->toPlainText(), u("second"));
    QCOMPARE(w->txtNote->text(), u("rem"));
    QCOMPARE(w->txtCloseDate2->text(), u("2024/01/02"));
    // Changes the stored text behind the window's back. If moving to column 3 read the log again,
    // the box would say changed and not second.
    QVERIFY(gConn->execute(u("UPDATE ServiceLog SET ProcessRmk = 'changed'")));
    list.setCol(3);
    QCOMPARE(w->txtPMark->toPlainText(), u("second"));

    // A log removed meanwhile: every detail box empty.
    QVERIFY(gConn->execute(u("DELETE FROM ServiceLog WHERE ProcessRmk = 'changed' AND CloseDate IS NULL")));
    list.setRow(1);
    // The grid still lists the removed log, because only the details are read on a row change. The
    // boxes must be emptied, or they would go on showing the texts of row 2.
    for (QLineEdit* b : {w->txtUserID2, w->txtRecDate2, w->txtCloseDate2, w->txtNote})
        QCOMPARE(b->text(), QString());
    QCOMPARE(w->txtPMark->toPlainText(), QString());

    // "取消" in the history panel goes back; a new log keeps previous and next hidden.
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QCOMPARE(w->mvViewMode, u("SERVLOG"));
    QCOMPARE(w->cmdSwith->text(), u("檢視過往記錄"));
    QVERIFY(w->vsElastic1->isVisible());
    // Checked after the return to the entry panel, where a mere switch of panels could have
    // brought both buttons back.
    QVERIFY(!w->cmdPrev->isVisible() && !w->cmdNext->isVisible());
    // In the history panel the button only leaves the panel; the window itself must survive.
    QVERIFY(fmServLog::current());
}

// Button 0 lists by category and button 1 by type, the same indexes that typeFor() takes.
void TestServLogTools::historyByType()
{
    addLog(u("A"), u("S1"), u("799"), u("2024/01/03"), QString(), u("a"));
    addLog(u("B"), u("S2"), u("791"), u("2024/01/05"), QString(), u("b"));
    addLog(u("C"), u("S3"), u("601"), u("2024/01/04"), QString(), u("c"));
    fmServLog* w = window();
    GridModel& list = *w->fgList->grid();

    // An empty type does nothing, in either panel.
    w->txtServType->setText(u("  "));
    QTest::mouseClick(w->cmdSwitchByType[1], Qt::LeftButton);
    QCOMPARE(w->mvViewMode, u("SERVLOG"));
    // The window has to be usable after the early way out as well as after a full query.
    QVERIFY(w->isEnabled());

    // By category from the entry panel: the panels switch, every "79" log.
    w->txtServType->setText(u("799"));
    QTest::mouseClick(w->cmdSwitchByType[0], Qt::LeftButton);
    QCOMPARE(w->mvViewMode, u("VIEW"));
    // Category 79 takes in 799 and 791 from two stores but not 601: the heading and two logs. The
    // newest, 01/05, is the 791 of store B.
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.textMatrix(1, ServLogHistory::ColRecDate), u("2024/01/05"));
    QVERIFY(w->isEnabled());
    // By type from the history panel: only "799".
    QTest::mouseClick(w->cmdSwitchByType[1], Qt::LeftButton);
    // Only the 799 log remains, and its text is loaded as the new first row.
    QCOMPARE(list.rows(), 2);
    QCOMPARE(w->txtPMark->toPlainText(), u("a"));
    w->txtServType->setText(QString());
    QTest::mouseClick(w->cmdSwitchByType[0], Qt::LeftButton);
    // The box is empty now, so the list from the click before stays as it is.
    QCOMPARE(list.rows(), 2);

    // A stored log's window gets previous and next back.
    w->setWindowTitle(u("客服記錄"));
    w->cmdSwith_Click();
    // isVisibleTo() asks whether the buttons would show within the window, whatever the state of
    // the window itself.
    QVERIFY(w->cmdPrev->isVisibleTo(w) && w->cmdNext->isVisibleTo(w));
}

// 依類別檢視 and 依類型檢視 pressed with Enter keep the keys: the button
// still has the focus, Enter presses it again and Tab goes on from it.
void TestServLogTools::historyByTypeKeepsTheKeys_data()
{
    // The index picks the button and also decides how many logs are expected.
    QTest::addColumn<int>("index");
    QTest::newRow("依類別檢視") << 0;
    QTest::newRow("依類型檢視") << 1;
}

void TestServLogTools::historyByTypeKeepsTheKeys()
{
    QFETCH(int, index);
    addLog(u("A"), u("S1"), u("799"), u("2024/01/03"), QString(), u("a"));
    addLog(u("B"), u("S2"), u("791"), u("2024/01/05"), QString(), u("b"));
    fmServLog* w = window();
    w->activateWindow();
    // Only an active window has a focus widget, so the checks below would mean nothing without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtServType->setText(u("799"));
    QPushButton* button = w->cmdSwitchByType[index];
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    // The key goes to whatever holds the focus and not straight to the button, as it does for a
    // user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w->mvViewMode, u("VIEW"));
    // By category both logs match, which gives three rows with the heading; by type only the 799
    // one does, which gives two.
    QCOMPARE(w->fgList->grid()->rows(), index == 0 ? 3 : 2);
    // The click switches panels and runs a query; neither may take the focus away from the button.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tested first, because the lines below call a method on the focus widget.
    QVERIFY(QApplication::focusWidget());
    QVERIFY(QApplication::focusWidget() != button);
    // Tab has to move on to another control but stay within this window.
    QCOMPARE(QApplication::focusWidget()->window(), static_cast<QWidget*>(w));
}

void TestServLogTools::copy()
{
    fmServLog* w = window();
    // The window is made to look like a stored log, with number and key, so that a copy which
    // wrongly took these over could be noticed.
    w->txtServNo->setText(u("S-1"));
    w->txtRno->setText(u("5"));
    w->txtServType->setText(u("799"));
    w->txtServTypeD->setText(u("未歸類問題"));
    w->txtUser->setText(u("Bob"));
    w->txtServiceUser->setText(u("Amy"));
    w->txtCloseDate->setText(u("2024/03/06"));
    // Off in the window but Y in the copies; the last checks make sure that the box itself was not
    // changed on the way.
    w->chkFollowFlag->setChecked(false);
    QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
    QCOMPARE(w->elaMsg->caption(), u("成功複製此客服紀錄"));
    QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
    // Two open follow-up logs taken by the handling staff member, two numbers;
    // the window stays on its log.
    RecordSet rs
        = gConn->query(u("Select ServNo, FollowFlag, ServiceUser, UserID, CloseDate From ServiceLog Order by RNo"));
    QStringList numbers;
    // The column numbers follow the Select list: 0 is the number, 1 the follow-up flag, 2 and 3
    // the two staff names, 4 the close date.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        numbers << rs.text(0);
        QCOMPARE(rs.text(1), u("Y"));
        QCOMPARE(rs.text(2), u("Bob"));
        QCOMPARE(rs.text(3), u("Bob"));
        QVERIFY(rs.isNull(4));
    }
    // Also guards the index access in the next line, and catches a query that failed to open,
    // since the loop would then be skipped in silence.
    QCOMPARE(numbers.size(), 2);
    QVERIFY(numbers[0] != numbers[1] && !numbers.contains(u("S-1")));
    QCOMPARE(w->txtServNo->text(), u("S-1"));
    QCOMPARE(w->txtRno->text(), u("5"));
    QVERIFY(!w->chkFollowFlag->isChecked());
    // Asked under today's key. Both numbers now belong to saved logs, so none may remain reserved.
    QVERIFY(ServLogCopy::reservation(ServLogCopy::dayKey(QDate::currentDate())).isEmpty());
}

void TestServLogTools::viewer()
{
    const QString standin = TestDb::binaryDir() + u("/tests/support/support_helper_standin");
    QVERIFY2(QFile::exists(standin), "build support_helper_standin first");
    const QString record = m_env->filePath(u("viewer.jsonl"));
    qputenv("TOV_STANDIN_RECORD", record.toLocal8Bit());
    // The three placeholders are filled in at each launch. The password travels in a file, and
    // only the file's path is an argument.
    QVERIFY(UserSettings::setText(ViewerLaunch::kViewerCommand, standin + u(" -passwd {passwordfile} {host}::{port}")));
    fmServLog* w = window();
    w->mvIPAddr = u("10.0.0.9");
    w->mvVNCPWD = QString();
    ScriptedUi& ui = m_env->ui();

    // Cancelled: nothing starts.
    ui.answer(u("frmInput"), false);
    w->cmdVNC_Click();
    // value(0) gives an empty request if none was made, so a missing question shows up as a failed
    // comparison and not as an access beyond the list.
    const UiRequest ask = ui.requestsOf(u("frmInput")).value(0);
    QCOMPARE(ask.args.value(u("prompt")).toString(), u("請輸入連接埠"));
    QCOMPARE(ask.args.value(u("default")).toString(), u("5901"));
    QCOMPARE(ask.args.value(u("title")).toString(), u("VNC連線"));
    // Two launches with two ports: each port stands in for the missing password.
    ui.answer(u("frmInput"), true, {{u("text"), u("5901")}});
    w->cmdVNC_Click();
    QTRY_COMPARE(w->viewers->running(), 0);
    ui.answer(u("frmInput"), true, {{u("text"), u("5902")}});
    w->cmdVNC_Click();
    QTRY_COMPARE(w->viewers->running(), 0);
    // The port is used as password for that one launch only. If it were kept, the second launch
    // would send 5901 again instead of 5902.
    QCOMPARE(w->mvVNCPWD, QString());
    // A stored password, never on the command line.
    w->mvVNCPWD = u("secret");
    ui.answer(u("frmInput"), true, {{u("text"), u("5903")}});
    w->cmdVNC_Click();
    QTRY_COMPARE(w->viewers->running(), 0);
    // An address taken for an option starts nothing.
    w->mvIPAddr = u("-x");
    ui.answer(u("frmInput"), true, {{u("text"), u("5904")}});
    w->cmdVNC_Click();
    // Compared at once and without waiting, because no process may have been started.
    QCOMPARE(w->viewers->running(), 0);
    // A viewer that is not installed is named, with its setting.
    w->mvIPAddr = u("10.0.0.9");
    QVERIFY(UserSettings::setText(ViewerLaunch::kViewerCommand, u("no-such-viewer {host}::{port}")));
    ui.answer(u("frmInput"), true, {{u("text"), u("5905")}});
    w->cmdVNC_Click();
    // The message names the program alone, without the arguments of the setting, and appears in
    // the window's message line; the check after it makes sure that no warning box came up as
    // well.
    QCOMPARE(w->elaMsg->caption(),
             u("找不到程式 no-such-viewer，請安裝此程式，或在設定值 ViewerCommand 指定要執行的程式"));
    QCOMPARE(ui.count(u("warning")), 0);

    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    // Six attempts but three lines: the cancelled one, the refused address and the missing program
    // have left no record.
    QCOMPARE(lines.size(), 3);
    const struct {
        const char* target;
        const char* password;
    } expected[] = {{"10.0.0.9::5901", "5901"}, {"10.0.0.9::5902", "5902"}, {"10.0.0.9::5903", "secret"}};
    // The arguments are the option, the password file and the target, so the target is at index 2.
    // The file's content is recorded as hex and compared with the bytes that PasswordFileBytes()
    // gives for the expected password.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject r = QJsonDocument::fromJson(lines[i]).object();
        const QJsonArray args = r.value("args").toArray();
        QCOMPARE(args.at(0).toString(), u("-passwd"));
        QCOMPARE(args.at(2).toString(), u(expected[i].target));
        QCOMPARE(r.value("passwd").toString(),
                 QString::fromLatin1(Vnc::PasswordFileBytes(u(expected[i].password)).toHex()));
        // Index 1 is the path of the password file; the password must not show in its name either.
        QVERIFY(!args.at(1).toString().contains(u("secret")));
    }
}

void TestServLogTools::picture()
{
    // Takes the place of the browser: with the handler set, http addresses are handed to this
    // object's open slot and collected there.
    OpenedLinks links;
    QDesktopServices::setUrlHandler(u("http"), &links, "open");
    fmServLog* w = window();
    // Without the picture host nothing opens, and the setting is named.
    QVERIFY(UserSettings::setText(kPictureHost, QString()));
    // A number is present, so the missing host is the only reason for not opening the page.
    w->txtServNo->setText(u("240305-001"));
    QTest::mouseClick(w->cmdPic, Qt::LeftButton);
    QCOMPARE(w->elaMsg->caption(), u("圖片主機未設定(設定值 PictureHost)，無法開啟圖片"));
    QVERIFY(UserSettings::setText(kPictureHost, u("pics.local")));
    w->txtServNo->clear();
    QTest::mouseClick(w->cmdPic, Qt::LeftButton); // a new log without a number
    // Covers both clicks so far, the one without a host and the one without a number.
    QCOMPARE(links.opened.size(), 0);
    w->txtServNo->setText(u("240305-001"));
    QTest::mouseClick(w->cmdPic, Qt::LeftButton);
    // The handler is registered for the whole process, so it is removed before links goes out of
    // scope, and ahead of the comparison, which leaves the function if it fails.
    QDesktopServices::unsetUrlHandler(u("http"));
    QCOMPARE(links.opened, QList<QUrl>({QUrl(u("http://pics.local:3000/images/240305-001"))}));
}

void TestServLogTools::remoteTool()
{
    fmServLog* w = window();
    // The connection number is the run of digits after tv: and is offered as the default, so it
    // has to end at the blank before pwd:.
    w->txtRemark->setText(u("x tv:123456789 pwd:4321"));
    m_env->ui().answer(u("frmInput"), false);
    QTest::mouseClick(w->cmdRemark, Qt::LeftButton);
    const QList<UiRequest> asked = m_env->ui().requestsOf(u("frmInput"));
    // Cancelling the first question ends the action; no second one may follow.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].args.value(u("prompt")).toString(), u("TV6連線ID:"));
    QCOMPARE(asked[0].args.value(u("default")).toString(), u("123456789"));
}

void TestServLogTools::notice()
{
    // The number is found through the name in Dscp, which is the text that the user box holds.
    QVERIFY(
        gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('UserID', 'U1', 'Bob', '0912')")));
    fmServLog* w = window(u("A"), u("B"));
    ScriptedUi& ui = m_env->ui();
    w->txtContact->setText(u("C"));
    w->txtProcessRmk->setPlainText(u("描述"));
    w->txtServiceUser->setText(u("D"));
    w->txtUser->setText(u("Bob"));
    // The dialog is not really opened: the request to open it is recorded with its arguments, and
    // both requests are examined at the end.
    QTest::mouseClick(w->cmdSMS, Qt::LeftButton);
    // A staff member not in the table: no number, the dialog still opens.
    w->txtUser->setText(u("Nobody"));
    w->txtContact->clear();
    w->txtServiceUser->clear();
    QTest::mouseClick(w->cmdSMS, Qt::LeftButton);
    const QList<UiRequest> forms = ui.requestsOf(u("openForm"));
    QCOMPARE(forms.size(), 2);
    QCOMPARE(forms[0].args.value(u("form")).toString(), u("fmSMS.ShowSMS"));
    QCOMPARE(forms[0].args.value(u("numbers")).toString(), u("0912"));
    QCOMPARE(forms[0].args.value(u("text")).toString(), u("[A-B-C] 描述<D傳>"));
    // An unknown name gives an empty number, and the emptied boxes leave their separators in the
    // text: the contact is missing after the second dash and the sender before its closing mark.
    QCOMPARE(forms[1].args.value(u("numbers")).toString(), QString());
    QCOMPARE(forms[1].args.value(u("text")).toString(), u("[A-B-] 描述<傳>"));
}

void TestServLogTools::slipPrinter()
{
    ReportPrinter::setInstalledPrinters(QStringList{u("Laser"), u("Slip")});
    QVERIFY(UserSettings::setText(RepairSlip::kSlipPrinter, u("Slip")));
    // A bare widget plays the main window. The slip needs no more of it than a child with the
    // object name txtPrinter.
    QWidget main;
    // Belongs to main through its parent and is destroyed with it.
    auto* printerBox = new QLineEdit(&main);
    printerBox->setObjectName(u("txtPrinter"));
    printerBox->setText(u("Laser"));
    // The global pointer is put back before main leaves the scope, or later code would follow it
    // to a destroyed widget.
    QWidget* before = gMainForm;
    gMainForm = &main;
    fmServLog* w = window();
    w->txtProcessRmk->setPlainText(u("a|b;c"));
    // The choice among printers is tst_servlogextras' table; here the
    // window hands over the main window's printer and its own texts.
    frmVSPBlank* form = w->prepareSlip();
    // Slip is stored and installed as well, so Laser can only have come from the box of the main
    // window.
    QCOMPARE(form->vsp->Device(), u("Laser"));
    QVERIFY(form->vsp->pageTexts(1).contains(u("a|b;c")));
    gMainForm = before;
    // prepareSlip() hands the form over to the caller, who has to delete it.
    delete form;
}

// A program of its own, separate from the tests without the window. As widgets are used, the
// generated main() creates a QApplication.
QTEST_MAIN(TestServLogTools)
#include "tst_servlogtools.moc"
