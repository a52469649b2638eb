// The store grid of a company with 5,000 stores, every one with a
// back-office row, loaded from PostgreSQL: the time per load.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "console/StoreRegister.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ScriptedUi ui;
    if (!TestDb::pgAvailable()) {
        std::printf("bench_register: no PostgreSQL cluster, skipped\n");
        return 0;
    }
    ScratchDb db(ScratchDb::PostgreSQL, {QStringLiteral("db/postgresql/central.sql"),
                                         QStringLiteral("db/postgresql/backoffice.sql")});
    if (!db.ok()) {
        std::printf("bench_register: %s\n", qPrintable(db.error()));
        return 1;
    }
    auto conn = db.connect();
    SetDBType(conn.get());
    constexpr int kStores = 5000;
    const bool seeded =
        conn->execute(QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, PWD, TEL1, Contact, MCDateE, MCAmt, "
            "EMail, ADSL, Remark, VNCPWD, AP7CID, FileDate) "
            "SELECT '大型連鎖', '分店' || g, g, 'C' || g, '10.0.' || (g / 250) || '.' || (g % 250), 'pw' || g, "
            "'02-' || g, '店長' || g, timestamp '2020-01-01' + (g || ' days')::interval, "
            "CASE WHEN g % 3 = 0 THEN '[B]1200' ELSE '1200' END, 'a' || g || '@x.tw', '', '', 'v', 'AP', "
            "timestamp '2015-01-01' + (g || ' days')::interval FROM generate_series(1, %1) g").arg(kStores))
        && conn->execute(QStringLiteral(
            "INSERT INTO cust (custno, csales, bno1, bno2) SELECT 'C' || g, 'S' || (g % 20), "
            "lpad(g::text, 8, '0'), '' FROM generate_series(1, %1) g").arg(kStores));
    if (!seeded) {
        std::printf("bench_register: seeding failed\n");
        return 1;
    }
    GridModel corp, ip, list;
    StoreRegister reg(corp, ip, list);
    reg.SetupGrids();
    const QDate today = QDate::currentDate();
    constexpr int kLoads = 5;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kLoads; ++i) {
        const StoreRegister::LoadResult r =
            reg.GetCustList(*conn, QStringLiteral("大型連鎖"), QString(), db.connText(), today);
        if (!r.ok || r.count != kStores || ip.textMatrix(1, 16).isEmpty()) {
            std::printf("bench_register: load failed\n");
            return 1;
        }
    }
    const double ms = double(t.elapsed()) / kLoads;
    std::printf("bench_register: %d stores with back-office columns from PostgreSQL: %.1f ms per load\n", kStores, ms);
    return 0;
}
