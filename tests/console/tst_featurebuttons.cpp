// The feature buttons' own values: the SMS signature, the notification
// link, the picture page and the back office's customer mark.
#include "app/Globals.h"
#include "console/FeatureButtons.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QTest>
#include <QUrl>

// Checks the functions of FeatureButtons in two ways: the text builders are compared with literal
// results, and the lookups run against a database filled by the test itself. Qt Test calls each
// private slot in turn and runs a slot once per row of the _data function that shares its name.
// The database slots take the kind of database from such a row and build their own environment, so
// nothing carries over from one slot or row to the next.
class TestFeatureButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        QCOMPARE(FeatureButtons::pictureAddress(QStringLiteral("pics"), QStringLiteral("42")),
                 QStringLiteral("http://pics:3000/images/42"));
        QCOMPARE(FeatureButtons::smsSignature(QStringLiteral("王")), QStringLiteral("<王傳>"));
        // Without a name the brackets and the suffix remain.
        QCOMPARE(FeatureButtons::smsSignature(QString()), QStringLiteral("<傳>"));
        // Outer blanks go before encoding, otherwise they would show up as %20. "ABC" and "A&B #1"
        // are then joined without a separator, and the inner &, blank and # become %26, %20 and
        // %23.
        QCOMPARE(FeatureButtons::notificationLink(QStringLiteral("n.example"), QStringLiteral(" ABC "),
                                                  QStringLiteral("A&B #1 ")),
                 QStringLiteral("https://n.example?s=ABCA%26B%20%231"));
        // The quote is doubled so that it stays inside the SQL literal instead of ending it.
        QCOMPARE(FeatureButtons::custMarkSql(QStringLiteral("C'1")),
                 QStringLiteral("Select * From Cust Where CustNo = 'C''1'"));
    }

    // A name goes into a link as typed; only what would cut or change the
    // link is percent-encoded (UTF-8).
    void encodeQueryValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("Chinese as it is") << QStringLiteral("全家台北店") << QStringLiteral("全家台北店");
        QTest::newRow("full-width punctuation and digits")
            << QStringLiteral("大同（二店）１號，好") << QStringLiteral("大同（二店）１號，好");
        QTest::newRow("letters, digits and marks an address holds")
            << QStringLiteral("Ab9-._~!$()*,;:@/=") << QStringLiteral("Ab9-._~!$()*,;:@/=");
        // A bare % followed by hex digits would read as an escape, and many servers decode + as a
        // blank.
        QTest::newRow("query marks") << QStringLiteral("p#1+2%3&4?5") << QStringLiteral("p%231%2B2%253%264%3F5");
        QTest::newRow("blank, TAB, line breaks") << QStringLiteral("a b\tc\r\nd") << QStringLiteral("a%20b%09c%0D%0Ad");
        // Escapes are per UTF-8 byte: U+3000 is E3 80 80, so one character becomes nine.
        QTest::newRow("full-width and other blanks")
            << QStringLiteral("大同\u3000店\u00A0x\u2028") << QStringLiteral("大同%E3%80%80店%C2%A0x%E2%80%A8");
        QTest::newRow("controls and invisible marks")
            << QStringLiteral("a\u0001b\u007Fc\u200Bd\uFEFF") << QStringLiteral("a%01b%7Fc%E2%80%8Bd%EF%BB%BF");
        QTest::newRow("quotes and what an address may not hold")
            << QStringLiteral("\"'<>\\^`{|}[]") << QStringLiteral("%22%27%3C%3E%5C%5E%60%7B%7C%7D%5B%5D");
        // This character is a surrogate pair in a QString, so its two halves must be kept
        // together.
        QTest::newRow("a character beyond the first plane") << QStringLiteral("𠀋店") << QStringLiteral("𠀋店");
        QTest::newRow("empty") << QString() << QString();
    }
    void encodeQueryValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(FeatureButtons::encodeQueryValue(value), encoded);
        // The value reads back as it was typed.
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toUtf8()), value);
    }

    // A company and store of 15 Chinese characters: the notification link
    // stays well within one SMS (160 characters), the names readable in it.
    void notificationLinkLength()
    {
        const QString corp = QStringLiteral("台灣全家便利商店股份");
        const QString store = QStringLiteral("新竹光復店");
        const QString link = FeatureButtons::notificationLink(QStringLiteral("notify.example.com.tw"), corp, store);
        QCOMPARE(link, QStringLiteral("https://notify.example.com.tw?s=") + corp + store);
        // The link has 32 characters before the names and 47 with them. Percent-encoded, the 15
        // names' characters would take 135, making 167 and breaking the limit.
        QVERIFY2(link.size() <= 160, qPrintable(QString::number(link.size())));
    }

    void custMark_data() { TestDb::addDatabaseRows(); }
    void custMark()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        // Declared before the scratch database, so it is destroyed after it.
        TestEnv env;
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        {
            // The connection ends with this block, before the lookups open their own from the
            // connection text.
            auto c = db.connect();
            QVERIFY(c->execute(QStringLiteral("CREATE TABLE cust (custno VARCHAR(20), CustMark VARCHAR(20))")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO cust VALUES ('C1', 'VIP')")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO cust VALUES ('C2', NULL)")));
        }
        QCOMPARE(FeatureButtons::getGAVO_CustMark(db.connText(), QStringLiteral("C1")), QStringLiteral("VIP"));
        // A NULL mark reads as empty, which differs from the N/A given for an unknown customer or
        // a failed connection.
        QCOMPARE(FeatureButtons::getGAVO_CustMark(db.connText(), QStringLiteral("C2")), QString());
        QCOMPARE(FeatureButtons::getGAVO_CustMark(db.connText(), QStringLiteral("C9")), QStringLiteral("N/A"));
        QCOMPARE(FeatureButtons::getGAVO_CustMark(QString(), QStringLiteral("C1")), QStringLiteral("N/A"));
        QCOMPARE(FeatureButtons::getGAVO_CustMark(
                     QStringLiteral("Provider=PostgreSQL;SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=p;"),
                     QStringLiteral("C1")),
                 QStringLiteral("N/A"));
    }

    void contractLines_data() { TestDb::addDatabaseRows(); }
    void contractLines()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        ScriptedUi& ui = env.ui();
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, MCDateE, MCAmt, M01, M12, Remark) "
                                          "VALUES ('A', 'S1', '2025/01/31', '1200', '100', '', 'r')")));
        // The database assigns RNo, so the expected key is read back.
        const QString key = [&] {
            RecordSet rs = c->query(QStringLiteral("SELECT RNo FROM CustData"));
            return rs.text(0);
        }();
        const QStringList lines = FeatureButtons::contractLines({{"A", "S1"}, {"A", "無此店"}});
        QCOMPARE(lines.size(), 1);
        const QStringList f = lines.first().split(QLatin1Char('\t'));
        // Key, company, store, date and amount make 5 fields, the months M01 to M12 another 12,
        // and the remark is the 18th.
        QCOMPARE(f.size(), 18);
        QCOMPARE(f.mid(0, 6), QStringList({key, "A", "S1", "2025/01/31", "1200", "100"}));
        QCOMPARE(f.last(), QStringLiteral("r"));
        // The unknown store yields no line but one message, while the known store raises none.
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).first().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("Error???A-無此店"));
    }
};

QTEST_MAIN(TestFeatureButtons)
#include "tst_featurebuttons.moc"
