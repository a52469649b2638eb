// The special-price outline over 2,000 companies with 10,000 stores on
// PostgreSQL: the time to load it (two reads), next to reading the stores
// one query per company, and the time of a search over it. Prints its
// figures; asserts no times.
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "orders/PriceOutline.h"
#include "orders/SetPriceRules.h"
#include "TestEnv.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
// The companies exist only as names on store rows, so kStores must be at least kCompanies for all
// of them to appear. These figures give 5 stores to a company.
const int kCompanies = 2000;
const int kStores = 10000;
const int kRuns = 3;

// The outline's rows read the way one query per company does.
int loadPerCompany(DbConnection& c, GridModel& g)
{
    // One read for the companies and one more for each of them, 2,001 queries here against the
    // outline's two.
    RecordSet corps = c.query(SetPriceRules::companiesSql());
    for (; !corps.eof(); corps.moveNext()) {
        const QString corp = corps.text(0);
        g.addRow({corp, QString(), SetPriceRules::rowKey(corp, QString()), QString()}, 0);
        // The descending order has to match the outline's own, since the rows of both grids are
        // compared by position.
        RecordSet rs = c.query(QStringLiteral("Select CustName from custdata ") + QStringLiteral(" Where CorpName = ")
                               + Quot(corp) + QStringLiteral(" order by CustName desc "));
        for (; !rs.eof(); rs.moveNext())
            g.addRow(
                {SetPriceRules::storeRowText(rs.text(0)), QString(), SetPriceRules::rowKey(corp, rs.text(0)), corp}, 1);
    }
    // The heading row is not counted.
    return g.rows() - 1;
}
} // namespace

class BenchSetPrice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outline()
    {
        TOV_REQUIRE_PG();
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::PostgreSQL), qPrintable(env.error()));
        DbConnection& c = *env.central();
        // The first arg fills %1 with the stores and the second %2 with the companies; the single
        // % before %2 stays as the SQL remainder operator.
        QVERIFY(c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) SELECT 'Corp' || (g % %2), "
                                         "'Store' || g FROM generate_series(1, %1) g")
                              .arg(kStores)
                              .arg(kCompanies)));
        QVERIFY(c.execute(QStringLiteral("ANALYZE")));
        // Sums over the runs, divided by kRuns when printed.
        qint64 load = 0, perCompany = 0, search = 0;
        for (int i = 0; i < kRuns; ++i) {
            GridModel g;
            PriceOutline o(g);
            o.layoutGrid();
            QElapsedTimer t;
            t.start();
            QVERIFY(o.load(c));
            load += t.elapsed();
            QCOMPARE(o.dataRows(), kCompanies + kStores);
            t.restart();
            o.find(QStringLiteral("Store12"));
            search += t.elapsed();

            GridModel h;
            PriceOutline other(h);
            other.layoutGrid();
            t.restart();
            QCOMPARE(loadPerCompany(c, h), kCompanies + kStores);
            perCompany += t.elapsed();
            // A company and its stores take 6 rows, and 501 leaves 3 when divided by 6, so the
            // samples fall in turn on a company row and on a store row. That compares 24 of the
            // 12,000 rows, outside the timed parts.
            for (int r = 1; r < g.rows(); r += 501)
                QCOMPARE(h.rowTexts(r), g.rowTexts(r));
        }
        qInfo("outline of %d companies and %d stores in two reads: %lld ms", kCompanies, kStores, load / kRuns);
        qInfo("the same outline read one query per company: %lld ms", perCompany / kRuns);
        qInfo("search over it: %lld ms", search / kRuns);
    }
};

QTEST_MAIN(BenchSetPrice)
#include "bench_setprice.moc"
