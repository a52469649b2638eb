// The service-log query over 5,000 logs of 1,000 stores on PostgreSQL, with
// the stores' customer numbers in the register and their salespersons in a
// back-office database: the time of one query with the listed rows
// completed in a few statements, next to completing them one statement per
// row, and the printed list's layout. Prints its figures; asserts no times.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"
#include "service/ServReport.h"
#include "TestEnv.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
const int kStores = 1000;
const int kLogs = 5000;
const int kRuns = 3;

// The listed rows completed the way each row asks for itself.
void completeByRow(GridModel& g, DbConnection& c, DbConnection& bo)
{
    for (int r = 1; r < g.rows(); ++r) {
        const QString corp = Quot(g.textMatrix(r, 2));
        const QString cust = Quot(g.textMatrix(r, 3));
        RecordSet rs = c.query(QStringLiteral("Select RecDate  From ServiceLog  where corpname = ") + corp
                               + QStringLiteral(" and custname = ") + cust
                               + QStringLiteral(" and ServType = '601'  order by filedate "));
        g.setTextMatrix(r, 19,
                        rs.isOpen() && !rs.eof() ? DBDateDisp(rs.value(0), QStringLiteral("YYYY/MM/DD")) : QString());
        RecordSet no = c.query(QStringLiteral("Select CustNo From CustData  where corpname = ") + corp
                               + QStringLiteral(" and custname = ") + cust);
        QString sales;
        if (no.isOpen() && !no.eof() && !no.text(0).isEmpty()) {
            RecordSet s = bo.query(QStringLiteral("Select csales from cust where custno = ") + Quot(no.text(0)));
            if (s.isOpen() && !s.eof())
                sales = s.text(0);
        }
        g.setTextMatrix(r, 18, sales);
    }
}

void initList(GridModel& g)
{
    g.setCols(ServQuery::ColCount);
    g.setFixedRows(1);
    g.setRows(1);
}
} // namespace

class BenchServQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void query()
    {
        TOV_REQUIRE_PG();
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::PostgreSQL, TestDb::centralSchema(ScratchDb::PostgreSQL)),
                 qPrintable(env.error()));
        ScratchDb office(ScratchDb::PostgreSQL, {QStringLiteral("db/postgresql/backoffice.sql")});
        QVERIFY2(office.ok(), qPrintable(office.error()));
        DbConnection& c = *env.central();
        auto bo = office.connect();
        QVERIFY(bo);
        QVERIFY(c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo, TEL1, Contact) "
                                         "SELECT 'Corp' || (g % 50), 'Store' || g, 'C' || g, '02-' || g, 'Contact' || "
                                         "g FROM generate_series(1, %1) g")
                              .arg(kStores)));
        QVERIFY(c.execute(
            QStringLiteral(
                "INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, CloseDate, UserID, FileDate, "
                "ProcessRmk, FollowRmk, Contact) "
                "SELECT 'N' || g, 'Corp' || (g % %2 % 50), 'Store' || (g % %2), CASE WHEN g <= %2 THEN '601' ELSE "
                "'101' END, "
                "timestamp '2024-01-01' + (g % 300) * interval '1 day', "
                "CASE WHEN g % 3 = 0 THEN timestamp '2024-12-01' END, 'amy', "
                "timestamp '2024-01-01' + g * interval '1 minute', 'remark ' || g, CASE WHEN g % 4 = 0 THEN 'follow' "
                "ELSE '' END, "
                "'who' FROM generate_series(1, %1) g")
                .arg(kLogs)
                .arg(kStores)));
        QVERIFY(bo->execute(QStringLiteral("INSERT INTO cust (custno, csales) SELECT 'C' || g, 'S' || (g % 20) "
                                           "FROM generate_series(1, %1) g")
                                .arg(kStores)));
        QVERIFY(c.execute(QStringLiteral("ANALYZE")));
        QVERIFY(bo->execute(QStringLiteral("ANALYZE")));

        const ServQuery::Filter f;
        const QDate today(2024, 6, 1);
        qint64 batched = 0, byRow = 0, loadOnly = 0, printed = 0;
        for (int i = 0; i < kRuns; ++i) {
            GridModel g;
            initList(g);
            QElapsedTimer t;
            t.start();
            QCOMPARE(ServQuery::run(g, f, office.connText(), today), kLogs);
            batched += t.elapsed();

            GridModel h;
            initList(h);
            auto boRow = office.connect();
            t.restart();
            QVERIFY(ServQuery::run(h, f, QString(), today) == kLogs);
            const qint64 load = t.elapsed();
            loadOnly += load;
            t.restart();
            completeByRow(h, c, *boRow);
            byRow += load + t.elapsed();
            for (int r = 1; r < g.rows(); r += 97)
                QCOMPARE(h.rowTexts(r), g.rowTexts(r));

            frmPrint form;
            t.restart();
            QVERIFY(ServReport::printList(form, g, {}, c));
            printed += t.elapsed();
            if (i == 0)
                qInfo("printed list: %d pages", form.vsp->PageCount());
        }
        qInfo("query of %d logs of %d stores, completed in a few statements: %lld ms per query", kLogs, kStores,
              batched / kRuns);
        qInfo("the same list completed one statement per row: %lld ms per query (load alone %lld ms)", byRow / kRuns,
              loadOnly / kRuns);
        qInfo("printed list laid out, register read in a few statements: %lld ms", printed / kRuns);
    }
};

QTEST_MAIN(BenchServQuery)
#include "bench_servquery.moc"
