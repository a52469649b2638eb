// The schema comparison on a large database: 15,000 store fields against
// 15,000 sample fields (325 tables of 50 fields on each side, less the missing ones), with a type
// difference every 7th field, a size difference every 11th, a field missing
// on each side every 13th, and ten tables on one side only. Prints the time
// of the comparison and of the repair script; the partners are found by
// key, so the time grows with the number of fields, not with its square.
// For scale it also times a naive per-row scan on a tenth of the fields.
#include "sqlconsole/CompDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace CompDb;

namespace {

struct Side {
    QList<TableRow> tables;
    QList<FieldRow> fields;
};

Side makeSide(bool store, int tableCount, int fieldsPerTable)
{
    Side s;
    for (int t = 0; t < tableCount; ++t) {
        // Tables 0..4 only on the store, 5..9 only in the sample.
        if ((store && t >= 5 && t < 10) || (!store && t < 5))
            continue;
        const QString table = QStringLiteral("Table%1").arg(t, 3, 10, QLatin1Char('0'));
        s.tables.append({table, Mark::None});
        for (int f = 0; f < fieldsPerTable; ++f) {
            const int n = t * fieldsPerTable + f;
            if (n % 13 == (store ? 1 : 2))
                continue;
            const QString field = store ? QStringLiteral("Field%1").arg(f) : QStringLiteral("FIELD%1").arg(f);
            QString type = QStringLiteral("nvarchar");
            if (store && n % 7 == 0)
                type = QStringLiteral("varchar");
            QString size = QStringLiteral("50");
            if (store && n % 11 == 0)
                size = QStringLiteral("40");
            s.fields.append({table, field, type, size, SchemaKey(table, field), Mark::None});
        }
    }
    return s;
}

// What a scan per row costs: each store field looks through the sample list.
qint64 naiveScan(const QList<FieldRow>& remote, const QList<FieldRow>& local)
{
    qint64 found = 0;
    for (const FieldRow& r : remote)
        for (const FieldRow& l : local)
            if (l.key == r.key) {
                ++found;
                break;
            }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // 330 tables of 50 fields minus the one-sided tables and missing
    // fields: about 15,000 on each side.
    Side store = makeSide(true, 330, 50);
    Side sample = makeSide(false, 330, 50);
    std::printf("store fields %lld, sample fields %lld\n", qlonglong(store.fields.size()),
                qlonglong(sample.fields.size()));

    QElapsedTimer timer;
    timer.start();
    const QList<ResultRow> result = Compare(store.tables, store.fields, sample.tables, sample.fields, true);
    const qint64 compareMs = timer.elapsed();
    int fix = 0;
    for (const ResultRow& r : result)
        fix += r.fix;
    std::printf("comparison: %lld ms, %lld result rows, %d marked for the script\n", compareMs,
                qlonglong(result.size()), fix);

    timer.restart();
    const QString script = FixScript(result, sample.tables, sample.fields, true);
    std::printf("repair script: %lld ms, %lld characters\n", qlonglong(timer.elapsed()), qlonglong(script.size()));

    const QList<FieldRow> tenthStore = store.fields.mid(0, store.fields.size() / 10);
    const QList<FieldRow> tenthSample = sample.fields.mid(0, sample.fields.size() / 10);
    timer.restart();
    const qint64 found = naiveScan(tenthStore, tenthSample);
    std::printf("for scale, a scan per row on a tenth of the fields (%lld x %lld): %lld ms, %lld found\n",
                qlonglong(tenthStore.size()), qlonglong(tenthSample.size()), qlonglong(timer.elapsed()),
                qlonglong(found));
    return result.isEmpty() ? 1 : 0;
}
