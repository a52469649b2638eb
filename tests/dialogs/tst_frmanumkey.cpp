/*
 * Drives an on-screen keypad window the way a user would and reads the outcome back. Most tests
 * build a pad, hand prepare() a map of named arguments, show it, feed it key events or mouse
 * clicks and then compare text(), confirmed() or status(); that order matters because prepare()
 * sets the starting text and clears the earlier result. The last two tests call the static request
 * functions instead, with a ScriptedUi standing between them and the window and replaying the
 * answer queued just before each call. The access code lives in the user settings, so these are
 * redirected to a temporary folder before the first test.
 */
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/Twips.h"
#include "dialogs/frmANumKey.h"
#include "ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The on-screen keypad: keys typed and clicked, confirm and leave, the
// masked display, and the requests of its show operations.
class TestFrmANumKey : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

    // Sends hand-built press events, without releases, straight to the confirm key, so the window
    // needs neither activation nor real focus. sendEvent() returns after the event is handled,
    // which lets the caller read text() at once.
    static void type(frmANumKey& pad, const QString& text)
    {
        // Keys go to whatever control has the focus; the keypad sees them first.
        for (QChar c : text) {
            // Letters map by their distance from 'A': 'b' becomes 'B', 66 - 65 = 1, so Key_A + 1
            // is Key_B. Other characters use their own code, which works because Qt's key values
            // for printable ASCII equal the character codes. Pass ASCII letters only, as any other
            // letter would give an unrelated key value.
            const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pad.cmdEnter(), &press);
        }
    }

private Q_SLOTS:
    // Must run before a test touches the access code, otherwise the change made in
    // accessCodeIsTheSetting would land in the user's own settings. The folder is removed when the
    // test object is destroyed.
    void initTestCase() { UserSettings::setBaseFolder(m_settings.path()); }

    void typedKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case to upper, minus ignored") << "ab-1" << "AB1";
        QTest::newRow("colon and question mark") << "1:?" << "1:?";
        // The at sign is 0x40, directly below 'A' at 0x41, so this row catches a letter range that
        // starts one too low.
        QTest::newRow("at sign and blank ignored") << "A@ B" << "AB";
        QTest::newRow("digits") << "0123456789" << "0123456789";
    }
    void typedKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput"}});
        pad.show();
        type(pad, typed);
        QCOMPARE(pad.text(), shown);
        // In this mode the display and text() hold the same string; under EnterPWD they differ,
        // see modes().
        QCOMPARE(pad.txtDisp()->text(), shown);
        QVERIFY(pad.isVisible());
    }

    // Typed on the keyboard, whatever key of the pad has the focus: the
    // characters the pad ignores press nothing, and only Enter confirms.
    void typedOverAFocusedKey_data()
    {
        // Holds the object name that findChild() looks up, so renaming a button in the dialog
        // breaks the row at the null check.
        QTest::addColumn<QString>("focused");
        QTest::newRow("確定") << "cmdEnter";
        QTest::newRow("離開") << "cmdExit";
        QTest::newRow("清除") << "cmdDel";
        QTest::newRow("back") << "cmdBack";
        QTest::newRow("letter") << "cmdAlpha_Q";
        QTest::newRow("minus") << "cmdAlpha_-";
        QTest::newRow("digit") << "cmdNum_7";
    }
    void typedOverAFocusedKey()
    {
        QFETCH(QString, focused);
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput2"}, {"header", "請輸入發票號碼"}});
        pad.show();
        // Focus only moves inside an active window. Without this wait focusWidget() could be null
        // and the key clicks below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&pad));
        auto* key = pad.findChild<QPushButton*>(focused);
        QVERIFY(key);
        key->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), key);
        // The target is read again for each character, because handling a key may move the focus.
        // The blank is the critical one: Qt clicks a focused push button on Space, so letting it
        // through would close the pad from 離開 or empty it from 清除. Dropping the minus and the
        // blank from "ab-12 3" leaves AB123.
        for (QChar c : QStringLiteral("ab-12 3")) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QVERIFY2(pad.isVisible(), qPrintable(QStringLiteral("closed at ") + c));
        }
        QCOMPARE(pad.text(), QStringLiteral("AB123"));
        QVERIFY(!pad.confirmed());
        // Pressed once more with a complete text: a Space that reached a focused 確定 would confirm
        // here. The text is compared again at the end, so neither key may add a character.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
        QVERIFY(pad.isVisible());
        // Return confirms whichever key holds the focus. In the 離開 and 清除 rows this proves that it
        // does not act as a click on the focused button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!pad.isVisible());
        QVERIFY(pad.confirmed());
        QCOMPARE(pad.text(), QStringLiteral("AB123"));
    }

    void screenKeys()
    {
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput"}, {"default", "X"}});
        pad.show();
        QCOMPARE(pad.text(), QStringLiteral("X"));
        QTest::mouseClick(pad.alphaKey('Q'), Qt::LeftButton);
        QTest::mouseClick(pad.alphaKey('-'), Qt::LeftButton);
        // One click on this key enters two characters, so X, Q, -, 00 and 7 add up to XQ-007. The
        // minus is accepted from its screen key although the same character typed on the keyboard
        // is ignored.
        QTest::mouseClick(pad.numKey("00"), Qt::LeftButton);
        QTest::mouseClick(pad.numKey("7"), Qt::LeftButton);
        QCOMPARE(pad.text(), QStringLiteral("XQ-007"));
        // Clicking keys leaves the focus on the confirm key. The pad's own focusWidget() is asked,
        // not the application's, so the check holds even while the window is inactive.
        QCOMPARE(pad.focusWidget(), pad.cmdEnter());
        QTest::mouseClick(pad.cmdBack(), Qt::LeftButton);
        QCOMPARE(pad.text(), QStringLiteral("XQ-00"));
        QTest::mouseClick(pad.cmdDel(), Qt::LeftButton);
        QCOMPARE(pad.text(), QString());
        // Back on an empty display changes nothing.
        QTest::mouseClick(pad.cmdBack(), Qt::LeftButton);
        // The event carries the control character "\b" as a real keyboard does, so the comparison
        // also shows that this text is not appended to the display.
        QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(pad.cmdEnter(), &bs);
        QCOMPARE(pad.text(), QString());
    }

    // Every key stands where the layout puts it, whole inside the shown
    // window and above the status bar, and is what a click on it reaches;
    // the status bar lies whole inside the window too.
    void everyKeyShown_data()
    {
        QTest::addColumn<QString>("key");
        // Positions are in twips and go through TwipsToPx before they are compared with pixel
        // geometry.
        QTest::addColumn<QRect>("placeTwips"); // relative to the keypad, empty when not checked
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-");
        for (QChar c : letters)
            QTest::addRow("%s", qPrintable(QString(c))) << QString(c) << QRect();
        for (const char* d : {"7", "8", "9", "4", "5", "6", "1", "2", "3"})
            QTest::addRow("%s", d) << QString::fromLatin1(d) << QRect();
        QTest::newRow("0") << "0" << QRect(5970, 4230, 1000, 1000);
        QTest::newRow("00") << "00" << QRect(7140, 4230, 1000, 1000);
        QTest::newRow("清除") << "cmdDel" << QRect(8310, 4230, 1000, 1000);
        QTest::newRow("back") << "cmdBack" << QRect(9450, 1080, 1000, 1000);
        QTest::newRow("離開") << "cmdExit" << QRect(9450, 2130, 1000, 1000);
        // The confirm key spans two key rows: it starts at 3180 and ends at 3180 + 2055 = 5235,
        // next to the bottom edge of the 0 key at 4230 + 1000 = 5230.
        QTest::newRow("確定") << "cmdEnter" << QRect(9420, 3180, 1035, 2055);
    }
    void everyKeyShown()
    {
        QFETCH(QString, key);
        QFETCH(QRect, placeTwips);
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput2"}, {"header", "請輸入發票號碼"}});
        pad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        // The data column mixes object names such as cmdDel with bare captions such as Q or 00. A
        // caption matches no object name, so the lookup returns null and the first character
        // decides between numKey() and alphaKey().
        QPushButton* b = pad.findChild<QPushButton*>(key);
        if (!b)
            b = key.at(0).isDigit() ? pad.numKey(key) : pad.alphaKey(key.at(0));
        QVERIFY(b);
        auto* bar = pad.findChild<ElasticPanel*>(QStringLiteral("elaSBar"));
        QVERIFY(bar);
        const QRect barRect = bar->geometry();
        QVERIFY(pad.rect().contains(barRect));
        QVERIFY(bar->rect().contains(pad.elaMsg()->geometry()));
        // A key may sit inside a nested panel, so its origin is mapped to pad coordinates, which
        // both the layout values and childAt() use.
        const QRect keyRect(b->mapTo(&pad, QPoint(0, 0)), b->size());
        // A default QRect is null, so the letters and the digits 1 to 9 skip the exact position
        // and get only the containment and overlap checks.
        if (!placeTwips.isNull())
            QCOMPARE(keyRect,
                     QRect(TwipsToPx(placeTwips.x()), TwipsToPx(placeTwips.y()), TwipsToPx(placeTwips.width()),
                           TwipsToPx(placeTwips.height())));
        QVERIFY2(pad.rect().contains(keyRect), qPrintable(key));
        // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1, so
        // strictly less means that key and status bar share no row.
        QVERIFY2(keyRect.bottom() < barRect.top(), qPrintable(key));
        // Nothing lies over any corner of the key.
        for (const QPoint& p : {keyRect.center(), keyRect.topLeft() + QPoint(2, 2), keyRect.topRight() + QPoint(-2, 2),
                                keyRect.bottomLeft() + QPoint(2, -2), keyRect.bottomRight() + QPoint(-2, -2)})
            QCOMPARE(pad.childAt(p), b);
    }

    void deleteAndDecimalPointClear_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << "";
        // This row and the next differ only in the keypad modifier: the keypad's point empties the
        // display, the main keyboard's point leaves AB1 as it was.
        QTest::newRow("keypad point") << int(Qt::Key_Period) << int(Qt::KeypadModifier) << "." << "";
        QTest::newRow("main-keyboard point") << int(Qt::Key_Period) << int(Qt::NoModifier) << "." << "AB1";
    }
    void deleteAndDecimalPointClear()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, left);
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput"}, {"default", "AB1"}});
        pad.show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(pad.cmdEnter(), &press);
        QCOMPARE(pad.text(), left);
    }

    void enterConfirmsEscapeLeaves()
    {
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput"}});
        pad.show();
        type(pad, "z9");
        QTest::keyClick(pad.cmdEnter(), Qt::Key_Return);
        QVERIFY(!pad.isVisible());
        QVERIFY(pad.confirmed());
        QCOMPARE(pad.text(), QStringLiteral("Z9"));

        // The same window is used again after a confirmed round, so prepare() has to drop the old
        // confirmation before anything is shown.
        pad.prepare({{"mode", "ShowInput"}, {"default", "Z9"}});
        QVERIFY(!pad.confirmed());
        pad.show();
        // Escape goes to a letter key this time, as leaving must not depend on which key receives
        // it.
        QTest::keyClick(pad.alphaKey('A'), Qt::Key_Escape);
        QVERIFY(!pad.isVisible());
        QVERIFY(!pad.confirmed());

        pad.prepare({{"mode", "ShowInput"}});
        pad.show();
        QTest::mouseClick(pad.cmdExit(), Qt::LeftButton);
        QVERIFY(!pad.isVisible());
        QVERIFY(!pad.confirmed());
    }

    void modes()
    {
        frmANumKey pad;
        QCOMPARE(pad.status(), frmANumKey::kLoadedStatus);
        pad.prepare({{"mode", "ShowInput2"}, {"header", "請輸入發票號碼"}});
        QCOMPARE(pad.windowTitle(), QStringLiteral("請輸入發票號碼"));
        QCOMPARE(pad.status(), QStringLiteral("請輸入發票號碼"));
        QCOMPARE(pad.txtDisp()->font().pointSize(), 24);
        // EnterPWD keeps the status line and masks the display.
        pad.prepare({{"mode", "EnterPWD"}, {"default", "AB"}});
        // No header was passed, so the title is emptied, while the status text of the preceding
        // ShowInput2 stays.
        QCOMPARE(pad.windowTitle(), QString());
        QCOMPARE(pad.status(), QStringLiteral("請輸入發票號碼"));
        pad.show();
        type(pad, "c1");
        // The default counts too: AB plus the typed c1 gives four characters and therefore four
        // stars, while text() keeps the real value.
        QCOMPARE(pad.txtDisp()->text(), QStringLiteral("****"));
        QCOMPARE(pad.text(), QStringLiteral("ABC1"));
        // Going back to ShowInput has to undo both leftovers of the earlier modes, the status text
        // and the masking.
        pad.prepare({{"mode", "ShowInput"}});
        QCOMPARE(pad.status(), QString());
        QVERIFY(!pad.masked());
    }

    void requestsThroughTheSeam()
    {
        ScriptedUi ui;
        QString out = QStringLiteral("before");
        // A declined request must leave the caller's string alone, which is why out starts with a
        // recognisable value.
        ui.answer(QStringLiteral("frmANumKey"), false);
        QVERIFY(!frmANumKey::ShowInput2(&out, QStringLiteral("請輸入發票號碼")));
        QCOMPARE(out, QStringLiteral("before"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "AB12345678"}});
        QVERIFY(frmANumKey::ShowInput2(&out, QStringLiteral("請輸入發票號碼")));
        QCOMPARE(out, QStringLiteral("AB12345678"));
        const auto r = ui.requestsOf(QStringLiteral("frmANumKey"));
        // Index 1 is the second, accepted request; the declined one is at index 0.
        QCOMPARE(r[1].args.value("mode").toString(), QStringLiteral("ShowInput2"));
        QCOMPARE(r[1].args.value("header").toString(), QStringLiteral("請輸入發票號碼"));
        // An omitted default is left out of the request altogether and is not sent as an empty
        // string.
        QVERIFY(!r[1].args.contains("default"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "X"}});
        QVERIFY(frmANumKey::EnterPWD(&out, QStringLiteral("D")));
        QCOMPARE(ui.requests.last().args.value("mode").toString(), QStringLiteral("EnterPWD"));
        QCOMPARE(ui.requests.last().args.value("default").toString(), QStringLiteral("D"));
    }

    void accessCodeIsTheSetting()
    {
        ScriptedUi ui;
        // The scripted text plays the user's input. Access is granted when the pad was confirmed
        // and its text equals the setting; the two refusals below break one condition each.
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", AccessCode()}});
        QVERIFY(frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        // The code never travels to the keypad.
        QVERIFY(!ui.requests.last().args.values().contains(AccessCode()));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "0000"}});
        QVERIFY(!frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        // The right code without confirmation is still refused, so the ok flag counts and not just
        // the text.
        ui.answer(QStringLiteral("frmANumKey"), false, {{"text", AccessCode()}});
        QVERIFY(!frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        // The new code applies to the very next call, so a value remembered from the earlier calls
        // would fail here.
        UserSettings::setText(UserSettings::kAccessCode, QStringLiteral("A1B2"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "A1B2"}});
        QVERIFY(frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
    }
};

QTEST_MAIN(TestFrmANumKey)
#include "tst_frmanumkey.moc"
