#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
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

    static void type(frmANumKey& pad, const QString& text)
    {
        // Keys go to whatever control has the focus; the keypad sees them first.
        for (QChar c : text) {
            const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pad.cmdEnter(), &press);
        }
    }

private Q_SLOTS:
    void initTestCase() { UserSettings::setBaseFolder(m_settings.path()); }

    void typedKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case to upper, minus ignored") << "ab-1" << "AB1";
        QTest::newRow("colon and question mark") << "1:?" << "1:?";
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
        QCOMPARE(pad.txtDisp()->text(), shown);
        QVERIFY(pad.isVisible());
    }

    void screenKeys()
    {
        frmANumKey pad;
        pad.prepare({{"mode", "ShowInput"}, {"default", "X"}});
        pad.show();
        QCOMPARE(pad.text(), QStringLiteral("X"));
        QTest::mouseClick(pad.alphaKey('Q'), Qt::LeftButton);
        QTest::mouseClick(pad.alphaKey('-'), Qt::LeftButton);
        QTest::mouseClick(pad.numKey("00"), Qt::LeftButton);
        QTest::mouseClick(pad.numKey("7"), Qt::LeftButton);
        QCOMPARE(pad.text(), QStringLiteral("XQ-007"));
        QCOMPARE(pad.focusWidget(), pad.cmdEnter());
        QTest::mouseClick(pad.cmdBack(), Qt::LeftButton);
        QCOMPARE(pad.text(), QStringLiteral("XQ-00"));
        QTest::mouseClick(pad.cmdDel(), Qt::LeftButton);
        QCOMPARE(pad.text(), QString());
        // Back on an empty display changes nothing.
        QTest::mouseClick(pad.cmdBack(), Qt::LeftButton);
        QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(pad.cmdEnter(), &bs);
        QCOMPARE(pad.text(), QString());
    }

    void deleteAndDecimalPointClear_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << "";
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

        pad.prepare({{"mode", "ShowInput"}, {"default", "Z9"}});
        QVERIFY(!pad.confirmed());
        pad.show();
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
        QCOMPARE(pad.windowTitle(), QString());
        QCOMPARE(pad.status(), QStringLiteral("請輸入發票號碼"));
        pad.show();
        type(pad, "c1");
        QCOMPARE(pad.txtDisp()->text(), QStringLiteral("****"));
        QCOMPARE(pad.text(), QStringLiteral("ABC1"));
        pad.prepare({{"mode", "ShowInput"}});
        QCOMPARE(pad.status(), QString());
        QVERIFY(!pad.masked());
    }

    void requestsThroughTheSeam()
    {
        ScriptedUi ui;
        QString out = QStringLiteral("before");
        ui.answer(QStringLiteral("frmANumKey"), false);
        QVERIFY(!frmANumKey::ShowInput2(&out, QStringLiteral("請輸入發票號碼")));
        QCOMPARE(out, QStringLiteral("before"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "AB12345678"}});
        QVERIFY(frmANumKey::ShowInput2(&out, QStringLiteral("請輸入發票號碼")));
        QCOMPARE(out, QStringLiteral("AB12345678"));
        const auto r = ui.requestsOf(QStringLiteral("frmANumKey"));
        QCOMPARE(r[1].args.value("mode").toString(), QStringLiteral("ShowInput2"));
        QCOMPARE(r[1].args.value("header").toString(), QStringLiteral("請輸入發票號碼"));
        QVERIFY(!r[1].args.contains("default"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "X"}});
        QVERIFY(frmANumKey::EnterPWD(&out, QStringLiteral("D")));
        QCOMPARE(ui.requests.last().args.value("mode").toString(), QStringLiteral("EnterPWD"));
        QCOMPARE(ui.requests.last().args.value("default").toString(), QStringLiteral("D"));
    }

    void accessCodeIsTheSetting()
    {
        ScriptedUi ui;
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", AccessCode()}});
        QVERIFY(frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        // The code never travels to the keypad.
        QVERIFY(!ui.requests.last().args.values().contains(AccessCode()));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "0000"}});
        QVERIFY(!frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        ui.answer(QStringLiteral("frmANumKey"), false, {{"text", AccessCode()}});
        QVERIFY(!frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
        UserSettings::setText(UserSettings::kAccessCode, QStringLiteral("A1B2"));
        ui.answer(QStringLiteral("frmANumKey"), true, {{"text", "A1B2"}});
        QVERIFY(frmANumKey::AskAccessCode(QStringLiteral("刪除客戶")));
    }
};

QTEST_MAIN(TestFrmANumKey)
#include "tst_frmanumkey.moc"
