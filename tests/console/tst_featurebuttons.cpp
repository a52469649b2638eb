// The feature buttons' own values: the SMS signature, the notification
// link, the picture page and the back office's customer mark.
#include "console/FeatureButtons.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "ScriptedUi.h"
#include "TestDb.h"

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
        QCOMPARE(FeatureButtons::encodeQueryValue(QStringLiteral("p#1+2%台北")), QStringLiteral("p%231%2B2%25台北"));
        QCOMPARE(FeatureButtons::custMarkSql(QStringLiteral("C'1")),
                 QStringLiteral("Select * From Cust Where CustNo = 'C''1'"));
    }

    void custMark_data() { TestDb::addDatabaseRows(); }
    void custMark()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi ui;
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
        QCOMPARE(FeatureButtons::getGAVO_CustMark(QStringLiteral("Provider=PostgreSQL;SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=p;"),
                                                  QStringLiteral("C1")),
                 QStringLiteral("N/A"));
    }
};

QTEST_MAIN(TestFeatureButtons)
#include "tst_featurebuttons.moc"
