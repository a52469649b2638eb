/*
 * Turns modes, keys, row numbers and cell texts into answers the frame can act on, without
 * touching a widget or the database. Buttons travel as bits: enabledButtons gives a mask,
 * buttonForKey a single bit, and navigate takes one button and gives back a row or a message key.
 * Grid rows count the header as row 0, so data rows run from 1 to rows - 1. The two layout
 * functions write a grid layout as JSON and read it back, and must agree on its member names.
 */
#include "maintenance/MaintRules.h"

#include "dialogs/KeyCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <numeric>

namespace Maint {

QString modeWord(Mode mode)
{
    switch (mode) {
    case Mode::Init:
        return QStringLiteral("INITMODE");
    case Mode::Browse:
        return QStringLiteral("BROWSEMODE");
    case Mode::AddNew:
        return QStringLiteral("ADDNEWMODE");
    case Mode::Update:
        return QStringLiteral("UPDATEMODE");
    case Mode::PrintCfg:
        return QStringLiteral("PRINTCFGMODE");
    case Mode::None:
        break;
    }
    return QString();
}

// Mode is a scoped enum and Button is not, so a bare AddNew or Update here is the button's bit,
// while Mode::AddNew is the mode. Init gives 1 | 2 = 3; the modes that end in a confirm or a
// cancel give 512 | 1024 = 1536.
unsigned enabledButtons(Mode mode)
{
    switch (mode) {
    case Mode::Init:
        return AddNew | Query;
    case Mode::Browse:
        return AddNew | Query | Update | Delete | Print | First | Previous | Next | Last;
    case Mode::AddNew:
    case Mode::Update:
    case Mode::PrintCfg:
        return Exec | Cancel;
    case Mode::None:
        break;
    }
    return 0;
}

// Takes one button, not a mask: a value with several bits set matches no case and gives an empty
// name.
QString buttonName(Button button)
{
    switch (button) {
    case AddNew:
        return QStringLiteral("cmdAddNew");
    case Query:
        return QStringLiteral("cmdQuery");
    case Update:
        return QStringLiteral("cmdUpdate");
    case Delete:
        return QStringLiteral("cmdDelete");
    case Print:
        return QStringLiteral("cmdPrint");
    case First:
        return QStringLiteral("cmdFirst");
    case Previous:
        return QStringLiteral("cmdPrevious");
    case Next:
        return QStringLiteral("cmdNext");
    case Last:
        return QStringLiteral("cmdLast");
    case Exec:
        return QStringLiteral("cmdExec");
    case Cancel:
        return QStringLiteral("cmdCancel");
    }
    return QString();
}

// The result is a single bit, so it can be tested against the mask of enabledButtons: Home gives
// 32, and 32 & 1536 is 0 in an edit mode.
unsigned buttonForKey(int keyCode)
{
    switch (keyCode) {
    case Key::F2:
        return Exec;
    case Key::F4:
        return Cancel;
    case Key::Home:
        return First;
    case Key::End:
        return Last;
    case Key::PageUp:
        return Previous;
    case Key::PageDown:
        return Next;
    default:
        return 0;
    }
}

QString rowPositionText(int row, int dataRows)
{
    return QStringLiteral("第") + QString::number(row) + QLatin1Char('/') + QString::number(dataRows)
        + QStringLiteral("筆資料");
}

Move navigate(Button button, int currentRow, int rows)
{
    Move m;
    const int last = rows - 1;
    // With the header alone, rows is 1 and last is 0, so the untouched Move goes back: row -1 and
    // no message.
    if (last < 1)
        return m;
    const QString bof = QStringLiteral("RecBOF"), eof = QStringLiteral("RecEOF");
    switch (button) {
    case First:
        if (currentRow == 1)
            m.msgKey = bof;
        else
            m.row = 1;
        break;
    case Previous:
        // Row 0 or -1, where no data row is current, counts as the beginning too.
        if (currentRow <= 1)
            m.msgKey = bof;
        else
            m.row = qMin(currentRow - 1, last);
        // A current row past the end is pulled back: with 4 grid rows and current row 9, the move
        // goes to 3 and not to 8.
        break;
    case Next:
        if (currentRow >= last)
            m.msgKey = eof;
        else
            m.row = qMax(currentRow + 1, 1);
        // From -1 the next number would be 0, the header; qMax lifts it to the first data row.
        break;
    case Last:
        if (currentRow == last)
            m.msgKey = eof;
        else
            m.row = last;
        break;
    default:
        break;
    }
    return m;
}

int rowAfterDelete(int removedRow, int rowsLeft)
{
    const int last = rowsLeft - 1;
    if (last < 1)
        return 0;
    // The rows below move up by one, so the same number now shows the row that followed. With five
    // data rows, deleting row 3 leaves last = 4 and shows 3; deleting row 5 shows 4.
    return qBound(1, removedRow, last);
}

QByteArray layoutToBytes(const GridLayout& layout)
{
    QJsonObject o;
    // layoutFromBytes refuses anything without this exact text, so the two must change together.
    o.insert(QStringLiteral("kind"), QStringLiteral("TOV grid layout"));
    o.insert(QStringLiteral("fixedRows"), layout.fixedRows);
    QJsonArray rows;
    for (const QStringList& r : layout.rows)
        rows.append(QJsonArray::fromStringList(r));
    o.insert(QStringLiteral("rows"), rows);
    QJsonArray order, widths, hidden;
    for (int v : layout.order)
        order.append(v);
    for (int v : layout.widths)
        widths.append(v);
    for (bool v : layout.hidden)
        hidden.append(v);
    o.insert(QStringLiteral("order"), order);
    o.insert(QStringLiteral("widths"), widths);
    o.insert(QStringLiteral("hidden"), hidden);
    o.insert(QStringLiteral("row"), layout.row);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The result is built in a local layout and copied out only after the last check, so on false the
// caller's layout is as it was.
bool layoutFromBytes(const QByteArray& bytes, GridLayout* layout)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("kind")).toString() != QLatin1String("TOV grid layout"))
        return false;
    GridLayout l;
    l.fixedRows = o.value(QStringLiteral("fixedRows")).toInt(1);
    l.row = o.value(QStringLiteral("row")).toInt(-1);
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    // The first row sets the column count that all the later rows and the three column lists must
    // match. Without rows it is 0, and the layout then passes only with empty lists and fixedRows
    // 0.
    const int cols = rows.isEmpty() ? 0 : int(rows.first().toArray().size());
    for (const QJsonValue& r : rows) {
        QStringList cells;
        for (const QJsonValue& c : r.toArray())
            cells.append(c.toString());
        if (cells.size() != cols)
            return false;
        l.rows.append(cells);
    }
    // An entry that is no whole number becomes -1. In the order that fails the check below; in the
    // widths it stands for the grid's default width.
    for (const QJsonValue& v : o.value(QStringLiteral("order")).toArray())
        l.order.append(v.toInt(-1));
    for (const QJsonValue& v : o.value(QStringLiteral("widths")).toArray())
        l.widths.append(v.toInt(-1));
    for (const QJsonValue& v : o.value(QStringLiteral("hidden")).toArray())
        l.hidden.append(v.toBool());
    // The order must name every column once.
    QList<int> sorted = l.order;
    // A sorted copy must equal 0, 1, ... cols - 1. For three columns 2,0,1 passes, while 0,0,2 (a
    // column twice) and 0,1,3 (out of range) fail.
    std::sort(sorted.begin(), sorted.end());
    QList<int> expected(cols);
    std::iota(expected.begin(), expected.end(), 0);
    if (sorted != expected || l.widths.size() != cols || l.hidden.size() != cols || l.fixedRows < 0
        || l.fixedRows > l.rows.size())
        return false;
    *layout = l;
    return true;
}

bool keyOf(const QString& text, qint64* key)
{
    const QString t = text.trimmed();
    // The largest qint64 has 19 digits. Leading zeros count towards the length.
    if (t.isEmpty() || t.size() > 19)
        return false;
    // Tested by character because toLongLong alone would also take a sign, as in "+5".
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Nineteen digits can still overflow, as 9999999999999999999 does, which clears ok; "0" and
    // "000" fail on n < 1.
    if (!ok || n < 1)
        return false;
    *key = n;
    return true;
}

// Gives indexes into cells, not the cells: "10", "abc", "9" ascending gives 2, 0, 1 and descending
// 1, 0, 2.
QList<int> sortedOrder(const QStringList& cells, bool ascending)
{
    QList<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    // Each cell is parsed once before the sort, not at each comparison; keys[i] belongs to
    // cells[i].
    struct Key {
        bool isNumber;
        double number;
    };
    QList<Key> keys;
    keys.reserve(cells.size());
    for (const QString& c : cells) {
        bool ok = false;
        const double n = c.trimmed().toDouble(&ok);
        keys.append({ok, n});
    }
    auto less = [&](int a, int b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        // Numbers and texts must be kept apart, or the order would run in a circle: 9 < 10 by
        // value, but "10" < "5a" < "9" as texts, and std::stable_sort needs a consistent order.
        if (ka.isNumber != kb.isNumber)
            return ka.isNumber;
        if (ka.isNumber)
            return ka.number < kb.number;
        return cells[a] < cells[b];
    };
    // Descending swaps the arguments instead of reversing the result, which would turn equal cells
    // round.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    return order;
}

} // namespace Maint
