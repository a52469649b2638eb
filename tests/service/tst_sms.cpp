// The SMS dialog: pieces, numbers, the send order, its messages and log
// lines, against a stand-in HTTP gateway and a recording gateway.
#include "app/Globals.h"
#include "core/FormOpeners.h"
#include "service/ServiceOpeners.h"
#include "service/SmsGateway.h"
#include "service/SmsText.h"
#include "service/TextPieces.h"
#include "service/fmSMS.h"
#include "ScriptedUi.h"
#include "TestSmsGateway.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Counts the calls the dialog makes of a gateway.
struct Recorder {
    // Counts each attempt to connect, a refused one included, so starts can be higher than ends.
    int starts = 0;
    int ends = 0;
    // What startCon answers. Zero means connected; a test sets another value to have the
    // connection refused.
    int startResult = 0;
    // One entry per call in the form number|text, in the order of the calls. An empty number shows
    // as an entry that starts with the bar.
    QStringList sent;
};
// The factory hands each gateway to the dialog as a unique_ptr, so the counts are kept outside in
// a Recorder that can still be read when the gateway is gone. The Recorder must outlive every
// gateway made with it.
class RecordingGateway : public SmsGateway {
public:
    explicit RecordingGateway(Recorder& r) : m_r(r) { }
    int startCon(const QString&, const QString&, const QString&, const QString&) override
    {
        ++m_r.starts;
        return m_r.startResult;
    }
    // Answers 0 each time, so the dialog takes each piece as confirmed and goes on to the next.
    int sendMsg(const QString& number, const QString& text) override
    {
        m_r.sent << number + QLatin1Char('|') + text;
        return 0;
    }
    void endCon() override { ++m_r.ends; }

private:
    Recorder& m_r;
};

QString repeat(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

// The tests share global state: the current directory, gIniFile and the gateway factory. The first
// is changed once for the whole run, the ini path by the tests themselves, and the factory is put
// back before each test.
class TestSms : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCwd;
    // Copied before any test puts a recording factory in its place, so init() has the real one to
    // restore.
    SmsGatewayFactory m_defaultFactory;

    // Writes the settings and points gIniFile at them. The tests call it before they build the
    // form or read the settings. Account and password are left out, so the built-in defaults
    // apply. Extra entries must bring their own line ends.
    void writeIni(quint16 port, const QString& extra = QString())
    {
        QFile f(m_dir.filePath(QStringLiteral("TOV.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[PARAM]\r\nSMSHost=127.0.0.1\r\nSMSPort=%1\r\nSMSTimeout=1\r\n%2")
                    .arg(port)
                    .arg(extra)
                    .toUtf8());
        f.close();
        gIniFile = f.fileName();
    }
    // Returns what follows the first "=> " in each line, so whatever stands before the arrow is
    // not compared. Lines without an arrow are skipped, among them the rest of a message that
    // contains a line break. A missing file gives an empty list, the same as an empty log.
    QStringList logLines()
    {
        QFile f(m_dir.filePath(QStringLiteral("SendMsg.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const int arrow = l.indexOf("=> ");
            if (arrow >= 0)
                lines << QString::fromUtf8(l.mid(arrow + 3)).remove(QLatin1Char('\r'));
        }
        return lines;
    }
    // The texts of the message boxes in the order they were asked for. Requests for other forms
    // are not included.
    QStringList messages(const ScriptedUi& ui)
    {
        QStringList out;
        for (const UiRequest& r : ui.requestsOf(QStringLiteral("frmSure")))
            out << r.args.value(QStringLiteral("msg")).toString();
        return out;
    }

private Q_SLOTS:
    // The log is read back from m_dir, so the current directory is moved there before any dialog
    // can write to it.
    void initTestCase()
    {
        m_oldCwd = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_defaultFactory = smsGatewayFactory();
    }
    // Goes back before m_dir is destroyed, since the directory that is removed should not be the
    // current one.
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }
    // Qt Test runs this before each test and again before each data row. The log is deleted so a
    // row sees only its own lines. The factory is reset because a recording one holds a reference
    // to a local Recorder that is gone once its test returns.
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("SendMsg.log")));
        smsGatewayFactory() = m_defaultFactory;
    }

    // A piece holds at most 66 characters, and the expected lengths are counted in characters, not
    // in UTF-16 units.
    void pieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("66") << repeat(QStringLiteral("字"), 66) << QList<int>{66};
        QTest::newRow("67") << repeat(QStringLiteral("a"), 67) << QList<int>{66, 1};
        // Two full pieces take 132 characters and leave 28 for the last.
        QTest::newRow("160") << repeat(QStringLiteral("b"), 160) << QList<int>{66, 66, 28};
        // The emoji takes two UTF-16 units but is one character, so 65 letters and the emoji fill
        // the first piece exactly. A cut after 66 units would split the pair in half.
        QTest::newRow("non-BMP at 66") << repeat(QStringLiteral("c"), 65) + QStringLiteral("😀") + QStringLiteral("d")
                                       << QList<int>{66, 1};
        // An empty text gives no piece at all, not one empty piece.
        QTest::newRow("empty") << QString() << QList<int>{};
    }
    void pieces()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lengths);
        const QStringList p = SmsText::pieces(text);
        QList<int> got;
        for (const QString& s : p)
            got << CharCount(s);
        QCOMPARE(got, lengths);
        // The pieces joined together must give back the text, so nothing is lost, trimmed or added
        // at a cut.
        QCOMPARE(p.join(QString()), text);
    }

    // The list is split at commas and otherwise left alone: spaces stay part of the number, and a
    // trailing comma gives an empty last number. Only an empty text gives no number.
    void numbers()
    {
        QCOMPARE(SmsText::numbers(QString()), QStringList());
        QCOMPARE(SmsText::numbers(QStringLiteral("0912345678,")), QStringList({"0912345678", ""}));
        QCOMPARE(SmsText::numbers(QStringLiteral(" 1, 2")), QStringList({" 1", " 2"}));
    }

    // The value after &p= in the link is replaced by one star for each character as written, so
    // p%231 becomes five stars and the length stays the same. The masking stops at the line break.
    // A p= outside such a link is left as it is.
    void logMasking()
    {
        const QString text = QStringLiteral("查詢網址: http://h:3580/MQ/MQLogin.php?u=a%26b&p=p%231\r\n<王傳>");
        const QString shown = SmsText::forLog(text);
        QCOMPARE(shown, QStringLiteral("查詢網址: http://h:3580/MQ/MQLogin.php?u=a%26b&p=*****\r\n<王傳>"));
        QCOMPARE(CharCount(shown), CharCount(text));
        QCOMPARE(SmsText::forLog(QStringLiteral("plain p=1")), QStringLiteral("plain p=1"));
    }

    void gatewayTexts()
    {
        // Each value is percent-encoded before it is put into the template. Otherwise the & in the
        // password would start a new parameter and the # in the text would cut off the rest of the
        // address.
        QCOMPARE(HttpSmsGateway::requestUrl(
                     QStringLiteral("http://{host}:{port}/s?a={account}&p={password}&n={number}&t={text}"),
                     QStringLiteral("gw"), QStringLiteral("8000"), QStringLiteral("4061"), QStringLiteral("c3&0"),
                     QStringLiteral("09 1"), QStringLiteral("你好#")),
                 QStringLiteral("http://gw:8000/s?a=4061&p=c3%260&n=09%201&t=%E4%BD%A0%E5%A5%BD%23"));
        QCOMPARE(HttpSmsGateway::resultOf("0"), 0);
        // The number is found behind other text and before a line end. An answer without a number
        // gives -1, the same result as a failed request, so it can't pass for success.
        QCOMPARE(HttpSmsGateway::resultOf("result=16\n"), 16);
        QCOMPARE(HttpSmsGateway::resultOf("ok"), -1);
        // The ini path is cleared before the settings are read, so the built-in defaults come
        // back. It stays empty afterwards, so a test that needs settings has to set its own path.
        const SmsSettings defaults = [] {
            gIniFile.clear();
            return ReadSmsSettings();
        }();
        QCOMPARE(defaults.port, QStringLiteral("8000"));
        QCOMPARE(defaults.account, QStringLiteral("40613857"));
        QCOMPARE(defaults.password, QStringLiteral("c30492be"));
    }

    // Two numbers and two pieces make four requests: all pieces go to the first number before the
    // second number gets any.
    void sendOrder()
    {
        ScriptedUi ui;
        TestSmsGateway gw;
        writeIni(gw.port());
        fmSMS form;
        const QString text = repeat(QStringLiteral("a"), 66) + QStringLiteral("b");
        form.prepare(QStringLiteral("0911,0922"), text);
        // The label counts the whole message in characters, not in pieces.
        QCOMPARE(form.lblTextLen->text(), QStringLiteral("67字"));
        form.show();
        form.cmdOK_Click();
        QVERIFY(form.isHidden());
        QCOMPARE(gw.requests.size(), 4);
        QStringList order;
        for (const auto& r : gw.requests)
            order << r.number + QLatin1Char(':') + QString::number(r.text.size());
        QCOMPARE(order, QStringList({"0911:66", "0911:1", "0922:66", "0922:1"}));
        QCOMPARE(gw.requests.first().password, QStringLiteral("c30492be"));
        // The success message comes once per number, after its last piece, while the log has one
        // line for each piece.
        QCOMPARE(messages(ui), QStringList({"傳訊到:0911成功", "傳訊到:0922成功"}));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).first().args.value(QStringLiteral("return")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(logLines(),
                 QStringList({"SendMSg:0911," + repeat("a", 66), "SendMSg:0911,b", "SendMSg:0922," + repeat("a", 66),
                              "SendMSg:0922,b"}));
        // The gateway's password is never logged.
        for (const QString& l : logLines())
            QVERIFY(!l.contains(QStringLiteral("c30492be")));
    }

    // Tab in the message box goes on to 確定, as in the rest of the window:
    // the clerk types the message, tabs to 確定 and presses Enter; the text
    // sent is the one typed, without a tab, and the keys after Tab type
    // nothing into the message.
    void tabLeavesTheMessage()
    {
        ScriptedUi ui;
        TestSmsGateway gw;
        writeIni(gw.port());
        fmSMS form;
        form.prepare(QStringLiteral("0911"), QString());
        form.show();
        form.activateWindow();
        // Key events and focus need an active window, so the test waits for it before the first
        // click.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A QPlainTextEdit takes mouse events in its viewport, so the click goes there and not to
        // the widget itself.
        QTest::mouseClick(form.txtMsg->viewport(), Qt::LeftButton);
        QVERIFY(form.txtMsg->hasFocus());
        QTest::keyClicks(form.txtMsg, QStringLiteral("Down 9pm"));
        // The key goes to whichever widget has the focus, as from a real keyboard. Sent to txtMsg
        // by name, the later keys would reach the message even after the focus had moved on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.cmdOK));
        QCOMPARE(form.txtMsg->toPlainText(), QStringLiteral("Down 9pm"));
        QCOMPARE(form.lblTextLen->text(), QStringLiteral("8字"));
        // Shift+Tab goes back into the message, Tab on again, neither typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.txtMsg));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.cmdOK));
        // Return must trigger the button that has the focus. The form hides only after a complete
        // send, so the check that follows covers the sending too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(form.isHidden());
        QCOMPARE(gw.requests.size(), 1);
        QCOMPARE(gw.requests.first().text, QStringLiteral("Down 9pm"));
    }

    // Each row gives the gateway's way of answering, the body it returns and the message the clerk
    // sees. Result 16 is the one that adds a second line with advice.
    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("16") << int(TestSmsGateway::Kind::Body) << QByteArray("16")
                            << QStringLiteral(
                                   "傳送訊息失敗:16\r\n訊息中有手機電話號碼無法傳訊, 請在號碼中加上-就可以傳了");
        QTest::newRow("7") << int(TestSmsGateway::Kind::Body) << QByteArray("7") << QStringLiteral("傳送訊息失敗:7");
        // An error status, a dropped connection and a missing reply all end in -1, so the message
        // doesn't tell them apart.
        QTest::newRow("HTTP 500") << int(TestSmsGateway::Kind::HttpError) << QByteArray()
                                  << QStringLiteral("傳送訊息失敗:-1");
        QTest::newRow("dropped") << int(TestSmsGateway::Kind::Drop) << QByteArray()
                                 << QStringLiteral("傳送訊息失敗:-1");
        // The wait ends through the SMSTimeout entry that writeIni sets.
        QTest::newRow("no reply") << int(TestSmsGateway::Kind::Silent) << QByteArray()
                                  << QStringLiteral("傳送訊息失敗:-1");
        // The body begins like a success, but it is too long to be accepted and the result is -1.
        // The leading 0 alone must not confirm the message.
        QTest::newRow("4 MB answer starting 0")
            << int(TestSmsGateway::Kind::Body) << QByteArray("0") + QByteArray(4 * 1024 * 1024, 'x')
            << QStringLiteral("傳送訊息失敗:-1");
    }
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ScriptedUi ui;
        TestSmsGateway gw;
        writeIni(gw.port());
        // The first number goes through; the second fails (a dropped
        // connection is tried again by the HTTP client, and dropped again).
        gw.script = {
            {TestSmsGateway::Kind::Body, "0"}, {TestSmsGateway::Kind(kind), body}, {TestSmsGateway::Kind(kind), body}};
        fmSMS form;
        form.prepare(QStringLiteral("0911,0922"), QStringLiteral("hello"));
        form.show();
        form.cmdOK_Click();
        // After a failure the window stays open with its contents, so the clerk can send again.
        QVERIFY(form.isVisible());
        QCOMPARE(messages(ui), QStringList({"傳訊到:0911成功", message}));
        QCOMPARE(logLines(), QStringList({"SendMSg:0911,hello", "SendMSg:0922,hello"}));
        // A resend goes only to the number the gateway did not confirm.
        ui.clear();
        // An answer that was not used up must not reach the resend. With an empty script the
        // gateway confirms again.
        gw.script.clear();
        const int before = gw.requests.size();
        // No prepare() comes before this click, so the dialog still knows that 0911 was confirmed
        // and makes just one request.
        form.cmdOK_Click();
        QCOMPARE(gw.requests.size(), before + 1);
        QCOMPARE(gw.requests.last().number, QStringLiteral("0922"));
        QCOMPARE(messages(ui), QStringList({"傳訊到:0922成功"}));
        QVERIFY(form.isHidden());
        // Filled again, the dialog sends to every number.
        form.prepare(QStringLiteral("0911"), QStringLiteral("hello"));
        // 0911 was confirmed earlier and is sent to again, which shows that prepare() clears what
        // the dialog remembers.
        form.cmdOK_Click();
        QCOMPARE(gw.requests.last().number, QStringLiteral("0911"));
        QCOMPARE(gw.requests.size(), before + 2);
    }

    // Two pieces with the same text are two sends, not one confirmed twice.
    void repeatedPieces()
    {
        ScriptedUi ui;
        Recorder rec;
        // The lambda holds a reference to a local variable, so this factory must not be used after
        // the test. init() puts the default back.
        smsGatewayFactory() = [&rec] { return std::make_unique<RecordingGateway>(rec); };
        // The ini file has to exist even here, because without it the dialog reports the component
        // as not installed. The recording gateway opens no connection, so the port is never used.
        writeIni(1);
        fmSMS form;
        const QString half = repeat(QStringLiteral("a"), 66);
        // Makes sure the text really splits into two equal pieces, without which the test would
        // show nothing.
        QCOMPARE(SmsText::pieces(half + half), QStringList({half, half}));
        form.prepare(QStringLiteral("0911"), half + half);
        form.cmdOK_Click();
        QCOMPARE(rec.sent, QStringList({"0911|" + half, "0911|" + half}));
    }

    // The answer is read up to its bound and no further.
    void answerBound()
    {
        TestSmsGateway gw;
        writeIni(gw.port());
        // One digit and kMaxAnswerBytes - 1 blanks make an answer of exactly the permitted size.
        // The second answer is one byte longer and must fail, although it also starts with 0.
        const QByteArray atBound = QByteArray("0") + QByteArray(HttpSmsGateway::kMaxAnswerBytes - 1, ' ');
        gw.script = {{TestSmsGateway::Kind::Body, atBound}, {TestSmsGateway::Kind::Body, atBound + ' '}};
        const SmsSettings s = ReadSmsSettings();
        HttpSmsGateway g(s);
        QCOMPARE(g.startCon(s.host, s.port, s.account, s.password), 0);
        QCOMPARE(g.sendMsg(QStringLiteral("1"), QStringLiteral("x")), 0);
        QCOMPARE(g.sendMsg(QStringLiteral("1"), QStringLiteral("x")), -1);
        // Both messages reached the gateway, so the -1 comes from the length of the answer. An
        // answer that is too long is not requested a second time.
        QCOMPARE(gw.requests.size(), 2);
    }

    void emptyAndTrailingNumbers()
    {
        ScriptedUi ui;
        Recorder rec;
        smsGatewayFactory() = [&rec] { return std::make_unique<RecordingGateway>(rec); };
        writeIni(1);
        fmSMS form;
        // Without a number the dialog still connects and disconnects once, sends nothing, shows no
        // message and closes as after a success.
        form.prepare(QString(), QStringLiteral("x"));
        form.show();
        form.cmdOK_Click();
        QVERIFY(form.isHidden());
        QVERIFY(rec.sent.isEmpty());
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QCOMPARE(rec.starts, 1);
        QCOMPARE(rec.ends, 1);

        form.prepare(QStringLiteral("0912345678,"), QStringLiteral("x"));
        form.cmdOK_Click();
        // The empty number behind the comma is not skipped: it gets a send of its own.
        QCOMPARE(rec.sent, QStringList({"0912345678|x", "|x"}));
        QCOMPARE(rec.ends, 2);

        // An empty text connects to nothing.
        form.prepare(QStringLiteral("1"), QString());
        form.show();
        form.cmdOK_Click();
        // Still 2 from the two earlier sends: the empty text is found before the dialog connects.
        QCOMPARE(rec.starts, 2);
        QCOMPARE(messages(ui).last(), QStringLiteral("傳送訊息不可以是空值"));
        QVERIFY(form.isVisible());

        // A refused connection: the message, no send, no end call needed.
        rec.startResult = 3;
        form.prepare(QStringLiteral("1"), QStringLiteral("x"));
        form.cmdOK_Click();
        QCOMPARE(messages(ui).last(), QStringLiteral("無法與簡訊服務主機取得連線"));
        // The count stays at 2, since endCon belongs only to a connection that was opened.
        QCOMPARE(rec.ends, 2);
    }

    void notInstalled()
    {
        ScriptedUi ui;
        // The default factory is in place, so the missing ini file alone leads to the message.
        gIniFile = m_dir.filePath(QStringLiteral("none.ini"));
        fmSMS form;
        form.prepare(QStringLiteral("1"), QStringLiteral("x"));
        form.cmdOK_Click();
        QCOMPARE(messages(ui), QStringList({"未安裝簡訊傳送元件(HiAir.dll)"}));
    }

    // The gateway must get the link unchanged, or the customer could not log in with it. Only the
    // log has the six characters of the password replaced by six stars.
    void mqLinkMaskedInLog()
    {
        ScriptedUi ui;
        TestSmsGateway gw;
        writeIni(gw.port());
        fmSMS form;
        const QString text = QStringLiteral("查詢網址: http://h:3580/MQ/MQLogin.php?u=acct&p=s3cret\r\n<王傳>");
        form.prepare(QStringLiteral("0911"), text);
        form.cmdOK_Click();
        QCOMPARE(gw.requests.size(), 1);
        QCOMPARE(gw.requests.first().text, text);
        // The message has a line break of its own, but only the first line carries the arrow, so
        // one entry comes back.
        QCOMPARE(logLines().size(), 1);
        QVERIFY(logLines().first().contains(QStringLiteral("&p=******")));
        QVERIFY(!logLines().first().contains(QStringLiteral("s3cret")));
    }

    void postForm()
    {
        ScriptedUi ui;
        TestSmsGateway gw;
        // The extra entry switches the request from an address with parameters to a form body. The
        // blank and the & must survive the encoding there as well.
        writeIni(gw.port(), QStringLiteral("SMSMethod=POST\r\n"));
        fmSMS form;
        form.prepare(QStringLiteral("0911"), QStringLiteral("a b&c"));
        form.cmdOK_Click();
        QCOMPARE(gw.requests.size(), 1);
        QCOMPARE(gw.requests.first().method, QStringLiteral("POST"));
        QCOMPARE(gw.requests.first().text, QStringLiteral("a b&c"));
    }

    void openers()
    {
        // The registry is shared by the whole program. It is emptied first so that has() can only
        // find what registerOpeners adds, and again at the end so nothing stays behind.
        FormOpeners::clear();
        Service::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmCustNote.ShowForm")));
        QVERIFY(FormOpeners::has(QStringLiteral("fmSMS.ShowSMS")));
        FormOpeners::clear();
    }

    void staffPick()
    {
        ScriptedUi ui;
        // Compared as exact text, so the runs of spaces are part of what is expected.
        QCOMPARE(SmsText::staffSql(),
                 QStringLiteral("Select dscp, Remark From xxcode  Where codetype = 'UserID'    Order by Code "));
        QCOMPARE(fmSMS::instance().Label2->text(), QStringLiteral("需regsvr32 HiAir.dll(此檔要放在TOV目錄下)"));
    }
};

QTEST_MAIN(TestSms)
#include "tst_sms.moc"
