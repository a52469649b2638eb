/*
 * Checks how passwords are scrambled for storage, from the hex writer up to the full round trip.
 * Encrypt XORs the text with a repeating key, HexOut writes the result as hex digits,
 * CryptPassword joins the two with the key from the user settings, and UnCryptPassword reads the
 * digits back. The settings outlive a single test, so init resets them before each one.
 */
#include "app/Globals.h"
#include "core/Crypt.h"
#include "core/UserSettings.h"
#include "ScriptedUi.h"

#include <QTemporaryDir>
#include <QTest>

class TestCrypt : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private Q_SLOTS:
    // Deletes the stored key as well, since keyIsASetting and emptyKeyIsReported leave theirs
    // behind and the fixed texts of storedForm hold for the default key only.
    void init()
    {
        UserSettings::setBaseFolder(m_dir.filePath(QStringLiteral("conf")));
        UserSettings::remove(QStringLiteral("TOV"), QStringLiteral("Settings"), QStringLiteral("ScramblerKey"));
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
    }

    void hexOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::newRow("abc") << "abc" << "610062006300";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("control and high ASCII") << QString(QChar(0x0A)) + QChar(0x7F) << "0A007F00";
        // Each UTF-16 unit gives four digits, low byte first: U+4E2D becomes 2D, then 4E.
        QTest::newRow("chinese, low byte first") << QStringLiteral("中") << "2D4E";
    }
    void hexOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QCOMPARE(HexOut(text), hex);
    }

    void encryptIsItsOwnInverse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "a";
        QTest::newRow("longer than key") << "password123!";
        QTest::newRow("all printable") << [] {
            QString s;
            for (int c = 32; c < 127; ++c) s += QChar(c);
            return s;
        }();
    }
    void encryptIsItsOwnInverse()
    {
        QFETCH(QString, text);
        const QString once = Encrypt(text, QStringLiteral("RB_LOM"));
        QCOMPARE(once.size(), text.size());
        QCOMPARE(Encrypt(once, QStringLiteral("RB_LOM")), text);
    }

    // Stored forms as the store databases hold them.
    void storedForm_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        // For the first character, 0x61 XOR 0x52 is 0x33, written low byte first as 3300.
        QTest::newRow("abc") << "abc" << "330020003C00";
        QTest::newRow("key itself, then key again from its start")
            << "RB_LOMR" << "0000000000000000000000000000";
        QTest::newRow("empty") << "" << "";
    }
    void storedForm()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QCOMPARE(CryptPassword(password), stored);
        QCOMPARE(UnCryptPassword(stored), password);
    }

    void eightCharacters()
    {
        const QString stored = CryptPassword(QStringLiteral("Ab3$xY9z"));
        QCOMPARE(stored.size(), 32);
        // Both text and key are ASCII, so the high byte of each unit is zero: the last two digits
        // of every group of four.
        for (int i = 0; i < 32; i += 4)
            QCOMPARE(stored.mid(i + 2, 2), QStringLiteral("00"));
        QCOMPARE(UnCryptPassword(stored), QStringLiteral("Ab3$xY9z"));
    }

    // The read-back also takes lower-case digits and a short last group.
    void readBackTolerant()
    {
        QCOMPARE(UnCryptPassword(QStringLiteral("330020003c00")), QStringLiteral("abc"));
        // The last group lacks its high byte, which is read as zero.
        QCOMPARE(UnCryptPassword(QStringLiteral("33002000" "3C")), QStringLiteral("abc"));
    }

    void nonAsciiComesBack()
    {
        const QString pw = QStringLiteral("密碼é1");
        QCOMPARE(UnCryptPassword(CryptPassword(pw)), pw);
    }

    void keyIsASetting()
    {
        const QString withDefault = CryptPassword(QStringLiteral("secret"));
        QVERIFY(UserSettings::setText(UserSettings::kScramblerKey, QStringLiteral("ABCDEF")));
        const QString withOther = CryptPassword(QStringLiteral("secret"));
        QVERIFY(withOther != withDefault);
        // Ties the password path to its two steps, and shows that the key is read at each call,
        // not kept from the first one.
        QCOMPARE(withOther, HexOut(Encrypt(QStringLiteral("secret"), QStringLiteral("ABCDEF"))));
        QCOMPARE(UnCryptPassword(withOther), QStringLiteral("secret"));
    }

    void emptyKeyIsReported()
    {
        // Must exist before the call, as it records the warning that is counted below.
        ScriptedUi ui;
        QCOMPARE(Encrypt(QStringLiteral("abc"), QString()), QString());
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(ui.requestsOf(QStringLiteral("warning")).first().args.value(QStringLiteral("text"))
                    .toString().contains(QLatin1String("Encrypt")));
        // The password path fails quietly.
        QVERIFY(UserSettings::setText(UserSettings::kScramblerKey, QString()));
        ui.clear();
        QCOMPARE(CryptPassword(QStringLiteral("abc")), QString());
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }
};

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
