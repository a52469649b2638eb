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

class TestFeatureButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        QCOMPARE(FeatureButtons::pictureAddress(QStringLiteral("pics"), QStringLiteral("42")),
                 QStringLiteral("http://pics:3000/images/42"));
        QCOMPARE(FeatureButtons::smsSignature(QStringLiteral("王")), QStringLiteral("<王傳>"));
        QCOMPARE(FeatureButtons::smsSignature(QString()), QStringLiteral("<傳>"));
        QCOMPARE(FeatureButtons::notificationLink(QStringLiteral("n.example"), QStringLiteral(" ABC "),
                                                  QStringLiteral("A&B #1 ")),
                 QStringLiteral("https://n.example?s=ABCA%26B%20%231"));
        QCOMPARE(FeatureButtons::encodeQueryValue(QStringLiteral("p#1+2%台北-._~")),
                 QStringLiteral("p%231%2B2%25%E5%8F%B0%E5%8C%97-._~"));
        QCOMPARE(FeatureButtons::custMarkSql(QStringLiteral("C'1")),
                 QStringLiteral("Select * From Cust Where CustNo = 'C''1'"));
    }

    void custMark_data() { TestDb::addDatabaseRows(); }
    void custMark()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        {
            auto c = db.connect();
            QVERIFY(c->execute(QStringLiteral("CREATE TABLE cust (custno VARCHAR(20), CustMark VARCHAR(20))")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO cust VALUES ('C1', 'VIP')")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO cust VALUES ('C2', NULL)")));
        }
        QCOMPARE(FeatureButtons::getGAVO_CustMark(db.connText(), QStringLiteral("C1")), QStringLiteral("VIP"));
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
        const QString key = [&] {
            RecordSet rs = c->query(QStringLiteral("SELECT RNo FROM CustData"));
            return rs.text(0);
        }();
        const QStringList lines = FeatureButtons::contractLines({{"A", "S1"}, {"A", "無此店"}});
        QCOMPARE(lines.size(), 1);
        const QStringList f = lines.first().split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 18);
        QCOMPARE(f.mid(0, 6), QStringList({key, "A", "S1", "2025/01/31", "1200", "100"}));
        QCOMPARE(f.last(), QStringLiteral("r"));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).first().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("Error???A-無此店"));
    }
};

QTEST_MAIN(TestFeatureButtons)
#include "tst_featurebuttons.moc"
