// The service-log query over 20,000 and then 200,000 logs of 2,000 stores on
// PostgreSQL, every filter empty, as the query window runs it: the list
// loaded into the window's grid, completed with the installation dates, the
// register and the back office's salespersons, and its columns sized to
// their contents. Next to it, in the same run, libpq fetching the same
// statements on one connection per database and converting nothing; prints
// both times and their ratio for each size, so the growth shows.
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "service/ServQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>

namespace {
const int kStores = 2000;

PGconn* libpqConnect(const QString& connText)
{
    PGconn* pg = PQconnectdb(TestDb::libpqConnInfo(connText).toUtf8().constData());
    if (PQstatus(pg) != CONNECTION_OK) {
        std::printf("bench_servquery: libpq: %s\n", PQerrorMessage(pg));
        PQfinish(pg);
        return nullptr;
    }
    PQclear(PQexec(pg, "SET client_encoding TO 'UTF8'"));
    return pg;
}

// The statements the window sends, each with the database it goes to.
struct Statement {
    QByteArray sql;
    bool backOffice = false;
};

QList<Statement> windowStatements(const GridModel& g, DbConnection& central, const ServQuery::Filter& f,
                                  const QDate& today)
{
    QList<Statement> out;
    out.append({ServQuery::selectSql(f, today, central.dialect()).toUtf8(), false});
    const QList<ServQuery::StoreKey> stores = ServQuery::listedStores(g);
    for (const QString& s : ServQuery::installDateSql(stores, central.dialect()))
        out.append({s.toUtf8(), false});
    for (const QString& s : ServQuery::registerSql(stores))
        out.append({s.toUtf8(), false});
    QHash<ServQuery::StoreKey, ServQuery::RegisterEntry> reg;
    ServQuery::fetchRegister(central, stores, reg);
    QStringList custNos;
    for (const ServQuery::RegisterEntry& e : std::as_const(reg))
        if (!e.custNo.isEmpty())
            custNos << ServQuery::trimBlanks(e.custNo);
    custNos.removeDuplicates();
    for (const QString& s : ServQuery::salesSql(custNos))
        out.append({s.toUtf8(), true});
    return out;
}

// Every statement's whole result fetched and dropped; the rows fetched, -1
// when one failed.
qint64 fetchAll(PGconn* central, PGconn* backOffice, const QList<Statement>& statements)
{
    qint64 rows = 0;
    for (const Statement& s : statements) {
        PGresult* r = PQexec(s.backOffice ? backOffice : central, s.sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        rows += PQntuples(r);
        PQclear(r);
        if (!ok)
            return -1;
    }
    return rows;
}

bool seed(DbConnection& c, DbConnection& bo, int logs)
{
    return c.execute(QStringLiteral("DELETE FROM ServiceLog"))
        && c.execute(
            QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, CloseDate, UserID, "
                           "FileDate, ProcessRmk, FollowRmk, Contact) "
                           "SELECT 'N' || g, 'Corp' || (g % %2 % 50), 'Store' || (g % %2), CASE WHEN g <= %2 THEN "
                           "'601' ELSE '101' END, timestamp '2024-01-01' + (g % 300) * interval '1 day', "
                           "CASE WHEN g % 3 = 0 THEN timestamp '2024-12-01' END, 'amy', "
                           "timestamp '2024-01-01' + g * interval '1 second', '發票機無法列印 ' || g, "
                           "CASE WHEN g % 4 = 0 THEN 'follow' ELSE '' END, 'who' FROM generate_series(1, %1) g")
                .arg(logs)
                .arg(kStores))
        && c.execute(QStringLiteral("ANALYZE")) && bo.execute(QStringLiteral("ANALYZE"));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!TestDb::pgAvailable()) {
        std::printf("bench_servquery: no PostgreSQL cluster, skipped\n");
        return 0;
    }
    TestEnv env;
    if (!env.openCentral(ScratchDb::PostgreSQL, TestDb::centralSchema(ScratchDb::PostgreSQL))) {
        std::printf("bench_servquery: %s\n", qPrintable(env.error()));
        return 1;
    }
    ScratchDb office(ScratchDb::PostgreSQL, {QStringLiteral("db/postgresql/backoffice.sql")});
    auto bo = office.ok() ? office.connect() : nullptr;
    DbConnection& c = *env.central();
    // The register: the 2,000 stores the logs name, Store0 to Store1999.
    const bool seeded = bo
        && c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo, TEL1, Contact) "
                                    "SELECT 'Corp' || (g % 50), 'Store' || (g % %1), 'C' || g, '02-' || g, "
                                    "'Contact' || g FROM generate_series(1, %1) g")
                         .arg(kStores))
        && bo->execute(QStringLiteral("INSERT INTO cust (custno, csales) SELECT 'C' || g, 'S' || (g % 20) "
                                      "FROM generate_series(1, %1) g")
                           .arg(kStores));
    if (!seeded) {
        std::printf("bench_servquery: seeding failed\n");
        return 1;
    }
    PGconn* pgCentral = libpqConnect(env.centralConnText());
    PGconn* pgOffice = libpqConnect(office.connText());
    if (!pgCentral || !pgOffice)
        return 1;

    const ServQuery::Filter f;
    const QDate today(2024, 6, 1);
    int failed = 0;
    for (const int logs : {20000, 200000}) {
        // Each log's store is looked up as it is written: the larger seed
        // takes longer than a console's statement may.
        const int timeout = c.commandTimeout();
        c.setCommandTimeout(0);
        const bool seededLogs = seed(c, *bo, logs);
        c.setCommandTimeout(timeout);
        if (!seededLogs) {
            std::printf("bench_servquery: seeding %d logs failed\n", logs);
            ++failed;
            break;
        }
        // The larger list is queried fewer times, to keep the run short.
        const int runs = logs > 50000 ? 2 : 4;
        double best = 1e18, pqBest = 1e18, loadBest = 1e18;
        QList<Statement> statements;
        qint64 pqRows = 0;
        for (int i = 0; i < runs; ++i) {
            // The window's grid: a fresh one per query, as the window's
            // list is emptied before it loads.
            GridModel g;
            g.setCols(ServQuery::ColCount);
            g.setFixedRows(1);
            g.setRows(1);
            FlexGrid grid(&g);
            QElapsedTimer t;
            t.start();
            const int listed = ServQuery::run(g, f, office.connText(), today);
            const double loadMs = t.nsecsElapsed() / 1e6;
            grid.autoSize(0, g.cols() - 1);
            const double ms = t.nsecsElapsed() / 1e6;
            if (listed != logs) {
                std::printf("bench_servquery: %d logs listed of %d\n", listed, logs);
                ++failed;
                break;
            }
            best = std::min(best, ms);
            loadBest = std::min(loadBest, loadMs);
            if (statements.isEmpty())
                statements = windowStatements(g, c, f, today);

            t.restart();
            pqRows = fetchAll(pgCentral, pgOffice, statements);
            pqBest = std::min(pqBest, t.nsecsElapsed() / 1e6);
            if (pqRows < logs) {
                std::printf("bench_servquery: libpq fetch failed\n");
                ++failed;
                break;
            }
        }
        std::printf("bench_servquery: %d logs of %d stores, %lld statements: %.0f ms per query with the grid and "
                    "its column sizing (query alone %.0f ms; best of %d)\n",
                    logs, kStores, static_cast<long long>(statements.size()), best, loadBest, runs);
        std::printf("  libpq fetching the same statements, converting nothing: %.0f ms; ratio %.2fx\n", pqBest,
                    best / pqBest);
    }
    PQfinish(pgCentral);
    PQfinish(pgOffice);
    return failed ? 1 : 0;
}
