#pragma once
// The rules of the maintenance forms' frame as functions of values: the five
// modes and the command buttons each one offers, the row position text, the
// record navigation and the row shown after a delete, the keys that stand
// for buttons, and the grid layout kept while print columns are picked.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Maint {

enum class Mode { None, Init, Browse, AddNew, Update, PrintCfg };
// "INITMODE", "BROWSEMODE", "ADDNEWMODE", "UPDATEMODE", "PRINTCFGMODE"; "" for None.
QString modeWord(Mode mode);

// The command buttons whose state follows the mode (cmdExit is always
// enabled, cmdBrowse never).
enum Button : unsigned {
    AddNew = 1u << 0,
    Query = 1u << 1,
    Update = 1u << 2,
    Delete = 1u << 3,
    Print = 1u << 4,
    First = 1u << 5,
    Previous = 1u << 6,
    Next = 1u << 7,
    Last = 1u << 8,
    Exec = 1u << 9,
    Cancel = 1u << 10,
};
constexpr unsigned kAllButtons = (1u << 11) - 1;
unsigned enabledButtons(Mode mode);
// The control name of one button ("cmdAddNew" ...).
QString buttonName(Button button);
// The button a key-down code stands for (F2 Exec, F4 Cancel, Home, End,
// Page Up, Page Down); 0 for any other key.
unsigned buttonForKey(int keyCode);

// "第3/12筆資料".
QString rowPositionText(int row, int dataRows);

// Where a navigation button moves the current row. rows counts the header
// row. No data row: nothing happens (row -1, no message). A move that
// cannot be made gives row -1 and the message key "RecBOF" or "RecEOF".
struct Move {
    int row = -1;
    QString msgKey;
};
Move navigate(Button button, int currentRow, int rows);

// The row shown after the grid row removedRow was deleted, rowsLeft grid
// rows (header included) remaining; 0 when no data row is left.
int rowAfterDelete(int removedRow, int rowsLeft);

// One save of the list grid while print columns are picked: its cells
// (header row first), the columns in the order shown, widths in twips and
// hidden columns.
struct GridLayout {
    int fixedRows = 1;
    QList<QStringList> rows;
    QList<int> order; // logical column at each shown place
    QList<int> widths; // by logical column, -1 for the grid's default
    QList<bool> hidden; // by logical column
    int row = -1; // the current row
    bool operator==(const GridLayout&) const = default;
};
QByteArray layoutToBytes(const GridLayout& layout);
// False when the bytes are not a layout this program wrote.
bool layoutFromBytes(const QByteArray& bytes, GridLayout* layout);

// A record key as a statement may carry it: the text, blanks around it
// dropped, must be a whole number from 1 up written in digits only.
// False for anything else ("1; UPDATE ...", "1e3", "").
bool keyOf(const QString& text, qint64* key);

// What a form's 修正 came to. Refused: nothing was stored, for a reason the
// clerk has been told in the program's words (the row deleted or changed by
// another console since the window read it, a special price's store renamed
// meanwhile); the status line repeats that reason, where a failure asks the
// clerk to check the input.
struct Saved {
    enum Kind { Done, Failed, Refused };
    Kind kind = Failed;
    QString refusal;
};

// Row order of a sort by one column's texts: numbers by value before texts,
// texts as they compare; stable, so equal cells keep their order.
QList<int> sortedOrder(const QStringList& cells, bool ascending);

} // namespace Maint
