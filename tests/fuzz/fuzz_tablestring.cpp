// The report table strings: any text as a format and as rows, with the
// usual separators and with separators taken from the input.
#include "FuzzSupport.h"
#include "printing/TableString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::utf8(data, size);
    QList<QPair<QChar, QChar>> separators{{QLatin1Char('|'), QLatin1Char(';')}};
    if (text.size() >= 2 && text.at(0) != text.at(1))
        separators.append({text.at(0), text.at(1)});
    for (const auto& [col, row] : separators) {
        for (const TableColumn& c : TableString::parseFormat(text, col, row))
            FUZZ_CHECK(c.width >= 0 && c.hidden == (c.width <= 1));
        const TableRows rows = TableString::parseRows(text, col, row);
        for (const QStringList& cells : rows) {
            FUZZ_CHECK(!cells.isEmpty());
            for (const QString& cell : cells)
                FUZZ_CHECK(!cell.contains(col) && !cell.contains(row));
            // A row written out and read back is the same row.
            FUZZ_CHECK(TableString::splitLine(TableString::joinRow(cells, col, row), col, row) == cells);
        }
        TableString::splitLine(text, col, row);
    }
    return 0;
}
