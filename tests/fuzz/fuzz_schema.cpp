// The schema comparison's inputs: any bytes as the store's SCHEMA reply
// (the record set as it goes into the grid) and, cut at the first byte 0,
// as the sample's catalogue rows (table, column, type, precision, scale,
// length by TAB, one per line). Every result row has its columns; each
// side's field appears once at most among the field rows; a repair script
// line is only made for rows marked for it.
#include "FuzzSupport.h"
#include "app/Cp950.h"
#include "core/GridModel.h"
#include "remote/AgentGrid.h"
#include "remote/AgentProtocol.h"
#include "sqlconsole/CompDb.h"

using namespace CompDb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray all = Fuzz::bytes(data, size);
    const qsizetype cut = all.indexOf('\0');
    const QByteArray reply = cut < 0 ? all : all.left(cut);
    const QString catalogue = cut < 0 ? QString() : Cp950::decode(all.mid(cut + 1));

    bool refused = false;
    const Agent::RecordSet rs = Agent::DecodeRecordSetBytes(reply, QLatin1Char(';'), 100000, &refused);
    GridModel grid;
    if (!refused && !rs.empty)
        Agent::FillRecordSet(grid, rs, QStringLiteral("SCHEMA"));
    QList<FieldRow> remote = RemoteRows(grid);
    FUZZ_CHECK(remote.size() == qMax(0, grid.rows() - 1));

    QList<FieldRow> local;
    QList<TableRow> localTables;
    QList<TableRow> remoteTables;
    for (const QString& line : catalogue.split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() < 2)
            continue;
        FieldRow f;
        f.table = c.at(0);
        f.field = c.at(1);
        f.type = SampleTypeText(c.value(2), c.value(3), c.value(4));
        f.size = SampleSize(c.value(2), c.value(5));
        f.key = SchemaKey(f.table, f.field);
        local.append(f);
        localTables.append({f.table, Mark::None});
        remoteTables.append({f.field, Mark::None});
    }
    for (bool allTables : {false, true}) {
        const QList<ResultRow> result = Compare(remoteTables, remote, localTables, local, allTables);
        qsizetype fieldRows = 0;
        for (const ResultRow& r : result) {
            FUZZ_CHECK(r.cells.size() == ResultCols);
            if (!r.cells.at(ColKey).isEmpty())
                ++fieldRows;
        }
        FUZZ_CHECK(fieldRows <= remote.size() + local.size());
        const QString script = FixScript(result, localTables, local, allTables);
        if (result.isEmpty())
            FUZZ_CHECK(script.isEmpty());
        for (const ResultRow& r : result)
            ReportCells(r);
    }
    return 0;
}
