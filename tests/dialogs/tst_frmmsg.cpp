/*
 * Checks a notice that counts ticks, beeps on the way and closes itself, or closes early on a key
 * or a click. The helper show() puts up a real notice without blocking and notes its tick count
 * when it finishes; the tests then let the event loop run and watch the notice disappear. The tick
 * length is a static setting shared by the tests: 5 ms lets a notice run out quickly, 1000 ms
 * keeps ticks out of the way of the key and click tests. A ScriptedUi records the beeps, notice
 * requests and warnings that would otherwise go to the user.
 */
#include "core/Ui.h"
#include "dialogs/frmMsg.h"
#include "ScriptedUi.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

// The timed notice: beeps and closing time, early close by key or click,
// and the request it sends.
class TestFrmMsg : public QObject {
    Q_OBJECT

    struct Shown {
        // Turns null by itself when the notice is deleted, which is how the tests see that closing
        // also unloads it.
        QPointer<frmMsg> notice;
        // Stays -1 until finished is emitted, so a notice that never finished cannot pass for one
        // closed at tick 0.
        int ticksAtClose = -1;
    };
    // The lambda keeps a reference to s, so s has to outlive the notice. The count is copied when
    // finished is emitted, since the notice can no longer be asked once it has been deleted.
    static void show(Shown& s, const QString& msg, int seconds)
    {
        s.notice = new frmMsg;
        QObject::connect(s.notice.data(), &QDialog::finished, s.notice.data(),
                         [&s] { s.ticksAtClose = s.notice->ticks(); });
        s.notice->prepare(msg, seconds);
        s.notice->show();
    }

private Q_SLOTS:
    void initTestCase() { frmMsg::setTickInterval(5); }

    void beepsAndClosingTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("closedAtTick");
        // With 3 seconds, ticks 1 and 2 beep and tick 3 closes silently: one beep fewer than the
        // seconds.
        QTest::newRow("default 3") << 3 << 2 << 3;
        QTest::newRow("10") << 10 << 9 << 10;
        QTest::newRow("1") << 1 << 0 << 1;
        // Zero and negative values do not close at once: the notice still waits for its first
        // tick, then closes without a beep.
        QTest::newRow("0") << 0 << 0 << 1;
        QTest::newRow("negative") << -4 << 0 << 1;
    }
    void beepsAndClosingTime()
    {
        QFETCH(int, seconds);
        QFETCH(int, beeps);
        QFETCH(int, closedAtTick);
        // Created before the notice so that the first beep is already recorded.
        ScriptedUi ui;
        Shown s;
        show(s, QStringLiteral("作業完成"), seconds);
        QCOMPARE(s.notice->txtMsg()->toPlainText(), QStringLiteral("作業完成"));
        QVERIFY(s.notice->timerActive());
        // Closing unloads the notice.
        QTRY_VERIFY_WITH_TIMEOUT(s.notice.isNull(), 5000);
        QCOMPARE(s.ticksAtClose, closedAtTick);
        QCOMPARE(ui.count(QStringLiteral("beep")), beeps);
    }

    void omittedSecondsAreThree()
    {
        int s = 0;
        QVERIFY(frmMsg::SecondsOf(QVariant(), &s));
        QCOMPARE(s, 3);
        QVERIFY(frmMsg::SecondsOf(10, &s));
        QCOMPARE(s, 10);
        // 40000 is above 32767, the largest signed 16-bit value, so it is refused; text that is no
        // number is refused as well. The return value tells this, not the output variable.
        QVERIFY(!frmMsg::SecondsOf(40000, &s));
        QVERIFY(!frmMsg::SecondsOf(QStringLiteral("abc"), &s));
    }

    void characterKeysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        // The rule is whether the key produces a character. Enter and Escape carry control
        // characters and so close the notice like a letter does; arrows and function keys carry no
        // text and leave it open.
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString(QChar(27)) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << false;
        QTest::newRow("F5") << int(Qt::Key_F5) << "" << false;
    }
    void characterKeysClose()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        ScriptedUi ui;
        // One-second ticks, so the key is handled well before the first tick and the count at
        // closing can be expected to be 0.
        frmMsg::setTickInterval(1000);
        Shown s;
        show(s, QStringLiteral("m"), 3);
        // Built by hand so that the event carries exactly the text of the row. It is sent to the
        // text field, which means that the notice has to react to keys its child receives.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(s.notice->txtMsg(), &press);
        if (closes) {
            QTRY_VERIFY(s.notice.isNull());
            QCOMPARE(s.ticksAtClose, 0); // before any beep
            QCOMPARE(ui.count(QStringLiteral("beep")), 0);
        } else {
            // Gives a delayed close time to happen before the notice is declared still open.
            QTest::qWait(20);
            QVERIFY(!s.notice.isNull() && s.notice->isVisible());
            // Nothing has closed this notice, so it is deleted here, before s, which its finished
            // handler refers to, goes out of scope.
            delete s.notice;
        }
        // Puts the short tick back for the tests that follow.
        frmMsg::setTickInterval(5);
    }

    void clicksClose()
    {
        frmMsg::setTickInterval(1000);
        {
            Shown s;
            show(s, QStringLiteral("m"), 3);
            // A scrolling text widget receives its mouse events on the viewport, so the click is
            // sent there and not to the widget itself.
            QTest::mouseClick(s.notice->txtMsg()->viewport(), Qt::LeftButton);
            QTRY_VERIFY(s.notice.isNull());
        }
        {
            Shown s;
            show(s, QStringLiteral("m"), 3);
            QTest::mouseClick(s.notice->background(), Qt::LeftButton, {}, QPoint(3, 3));
            QTRY_VERIFY(s.notice.isNull());
        }
        {
            // The picture and the labels do nothing.
            Shown s;
            show(s, QStringLiteral("m"), 3);
            QTest::mouseClick(s.notice->imgLogo(), Qt::LeftButton);
            QTest::mouseClick(s.notice->lblCustName(), Qt::LeftButton);
            QTest::qWait(20);
            QVERIFY(!s.notice.isNull());
            delete s.notice;
        }
        frmMsg::setTickInterval(5);
    }

    void showTwiceStartsAfresh()
    {
        ScriptedUi ui;
        Shown a;
        show(a, QStringLiteral("first"), 2);
        QTRY_VERIFY(a.notice.isNull());
        Shown b;
        show(b, QStringLiteral("second"), 2);
        // The second notice starts at 0 and does not go on from the 2 ticks of the first.
        QCOMPARE(b.notice->ticks(), 0);
        QCOMPARE(b.notice->txtMsg()->toPlainText(), QStringLiteral("second"));
        QTRY_VERIFY(b.notice.isNull());
        QCOMPARE(b.ticksAtClose, 2);
        // Each notice of 2 seconds beeps once, at tick 1, so the two together make 2.
        QCOMPARE(ui.count(QStringLiteral("beep")), 2);
    }

    void requestThroughTheSeam()
    {
        ScriptedUi ui;
        // SHOWMSG sends a request and builds no notice here, so the arguments can be read back
        // from the scripted UI. The second call leaves the seconds out and must send 3.
        frmMsg::SHOWMSG(QStringLiteral("該客戶沒有叫過耗材"), 10);
        frmMsg::SHOWMSG(QStringLiteral("作業完成"));
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 2);
        const auto r = ui.requestsOf(QStringLiteral("frmMsg"));
        QCOMPARE(r[0].args.value("msg").toString(), QStringLiteral("該客戶沒有叫過耗材"));
        QCOMPARE(r[0].args.value("seconds").toInt(), 10);
        QCOMPARE(r[1].args.value("seconds").toInt(), 3);
        // A seconds value beyond 16 bits is reported and nothing is shown.
        ui.clear();
        frmMsg::SHOWMSG(QStringLiteral("x"), 70000);
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // The warning has to name the routine that refused the value.
        QVERIFY(ui.requestsOf(QStringLiteral("warning"))[0].args.value("text").toString().contains("frmMsg_ShowMsg"));
    }
};

// Makes the QApplication that widgets need and runs the private slots as tests. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmMsg)
#include "tst_frmmsg.moc"
