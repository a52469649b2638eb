// The store grid of a company with 5,000 stores, every one with a
// back-office row, loaded from PostgreSQL: the time per load, next to a
// plain fetch of the same statements through libpq on one connection in the
// same run that converts nothing (the values stay the server's bytes; only
// the back office's IN lists are built from them), and the ratio of the two.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>

namespace {

// "KEY=value;..." of a connection text.
// The back-office statements of the listed customer numbers, built from
// the bytes the server sent: each number quoted, as the program's statements
// quote it, in chunks of the program's size.
QList<QByteArray> backOfficeStatements(const PGresult* list, int custNoField, int chunk)
{
    QList<QByteArray> out;
    const int rows = PQntuples(list);
    for (int from = 0; from < rows; from += chunk) {
        QByteArray sql("Select custno , csales , bno1 , bno2 from cust where custno in (");
        for (int r = from; r < std::min(rows, from + chunk); ++r) {
            if (r > from)
                sql += " , ";
            sql += '\'';
            const char* v = PQgetvalue(list, r, custNoField);
            for (; *v; ++v) {
                if (*v == '\'')
                    sql += '\'';
                sql += *v;
            }
            sql += '\'';
        }
        sql += ')';
        out << sql;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ScriptedUi ui;
    if (!TestDb::pgAvailable()) {
        std::printf("bench_register: no PostgreSQL cluster, skipped\n");
        return 0;
    }
    ScratchDb db(ScratchDb::PostgreSQL,
                 {QStringLiteral("db/postgresql/central.sql"), QStringLiteral("db/postgresql/backoffice.sql")});
    if (!db.ok()) {
        std::printf("bench_register: %s\n", qPrintable(db.error()));
        return 1;
    }
    auto conn = db.connect();
    SetDBType(conn.get());
    constexpr int kStores = 5000;
    const bool seeded
        = conn->execute(
              QStringLiteral(
                  "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, PWD, TEL1, Contact, MCDateE, "
                  "MCAmt, "
                  "EMail, ADSL, Remark, VNCPWD, AP7CID, FileDate) "
                  "SELECT '大型連鎖', '分店' || g, g, 'C' || g, '10.0.' || (g / 250) || '.' || (g % 250), 'pw' || g, "
                  "'02-' || g, '店長' || g, timestamp '2020-01-01' + (g || ' days')::interval, "
                  "CASE WHEN g % 3 = 0 THEN '[B]1200' ELSE '1200' END, 'a' || g || '@x.tw', '', '', 'v', 'AP', "
                  "timestamp '2015-01-01' + (g || ' days')::interval FROM generate_series(1, %1) g")
                  .arg(kStores))
        && conn->execute(
            QStringLiteral("INSERT INTO cust (custno, csales, bno1, bno2) SELECT 'C' || g, 'S' || (g % 20), "
                           "lpad(g::text, 8, '0'), '' FROM generate_series(1, %1) g")
                .arg(kStores));
    if (!seeded) {
        std::printf("bench_register: seeding failed\n");
        return 1;
    }
    const QString company = QStringLiteral("大型連鎖");
    const QDate today = QDate::currentDate();
    // Program and reference take turns, so a busy machine slows both alike.
    constexpr int kLoads = 15;

    PGconn* pg = PQconnectdb(TestDb::libpqConnInfo(db.connText()).toUtf8().constData());
    if (PQstatus(pg) != CONNECTION_OK) {
        std::printf("bench_register: libpq: %s\n", PQerrorMessage(pg));
        PQfinish(pg);
        return 1;
    }
    PQclear(PQexec(pg, "SET client_encoding TO 'UTF8'"));
    const QByteArray listBytes = StoreList::SQL_GetCustList(company, QString(), today, conn->dialect()).toUtf8();

    GridModel corp, ip, list;
    StoreRegister reg(corp, ip, list);
    reg.SetupGrids();
    double best = 1e9, total = 0, pqBest = 1e9;
    for (int i = 0; i < kLoads; ++i) {
        QElapsedTimer t;
        t.start();
        const StoreRegister::LoadResult r = reg.GetCustList(*conn, company, QString(), db.connText(), today);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!r.ok || r.count != kStores || ip.textMatrix(1, 16).isEmpty()) {
            std::printf("bench_register: load failed\n");
            PQfinish(pg);
            return 1;
        }
        best = std::min(best, ms);
        total += ms;

        // The same statements through libpq on one connection; the values
        // stay the bytes the server sent: nothing is converted.
        t.restart();
        PGresult* res = PQexec(pg, listBytes.constData());
        const int rows = PQntuples(res);
        const int custNoField = PQfnumber(res, "custno");
        const QList<QByteArray> boSql = backOfficeStatements(res, custNoField, 500);
        PQclear(res);
        bool ok = rows == kStores && custNoField >= 0;
        for (const QByteArray& sql : boSql) {
            PGresult* bo = PQexec(pg, sql.constData());
            ok = ok && PQresultStatus(bo) == PGRES_TUPLES_OK;
            PQclear(bo);
        }
        pqBest = std::min(pqBest, t.nsecsElapsed() / 1e6);
        if (!ok) {
            std::printf("bench_register: libpq fetch failed (%d stores listed)\n", rows);
            PQfinish(pg);
            return 1;
        }
    }
    PQfinish(pg);

    std::printf("bench_register: %d stores with back-office columns from PostgreSQL: %.1f ms per load (mean of %d, "
                "best %.1f ms)\n",
                kStores, total / kLoads, kLoads, best);
    std::printf("  libpq fetching the same statements on one connection, converting nothing: %.1f ms (best of %d); "
                "ratio %.2fx\n",
                pqBest, kLoads, best / pqBest);
    return 0;
}
