// The data page's files: any bytes as a data file and as a ticket-number
// file. Every row has the header's cells; a file without the writer's mark
// joins no lines; a header or row the checks pass holds only names and
// literals; a ticket line gives at most five cells.
#include "FuzzSupport.h"
#include "remote/DataFile.h"
#include "sqlconsole/DataRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = DataRows::ReadLines(Fuzz::bytes(data, size));
    DataRows::DataFileRows rows;
    if (DataRows::ParseDataFile(lines, &rows)) {
        FUZZ_CHECK(rows.rows.size() == rows.lines.size());
        if (!DataFile::IsMark(lines.first())) {
            for (const QString& line : rows.lines)
                FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
        }
        const bool namesOk = DataRows::HeaderProblem(rows.headerLine).isEmpty();
        for (const QStringList& cells : rows.rows) {
            FUZZ_CHECK(cells.size() == rows.header.size());
            if (!namesOk || !DataRows::RowProblem(cells).isEmpty())
                continue;
            for (const QString& c : cells)
                FUZZ_CHECK(DataRows::LiteralProblem(c).isEmpty());
            for (bool datesAsText : {false, true}) {
                const QStringList sent = DataRows::CellsForStore(cells, datesAsText, true);
                FUZZ_CHECK(sent.size() == cells.size());
                FUZZ_CHECK(DataRows::RowProblem(sent).isEmpty());
            }
            DataRows::InsertStatement(QStringLiteral("T"), rows.headerLine, cells);
            DataRows::UpdateStatement(QStringLiteral("T"), rows.header, cells);
        }
    }
    for (const QString& line : lines) {
        const QStringList cells = DataRows::SplitTicketLine(line);
        FUZZ_CHECK(cells.size() <= 5);
        DataRows::SplitDataLine(line);
        DataRows::CycleQuote(line);
        if (!cells.isEmpty())
            DataRows::IsTicketErrorRow(cells.first(), cells.value(1), cells.value(2));
    }
    return 0;
}
