#pragma once
// The store the operator works on: the last store row clicked in the
// register, with the system code chosen beside it. The main window hands it
// to every form it opens.
#include <QString>
#include <QVariantMap>

class GridModel;

struct CurrentStore {
    QString corpName;   // company (CorpName)
    QString custName;   // store (CustName)
    QString systemCode; // the system code box (cboAPID)
    QString host;       // the agent's address (IPAddr)
    QString loginPWD;   // the agent's password (PWD)
    qint64 rNo = 0;     // the store's key in the register (CustData.RNo); 0: not known

    bool isEmpty() const { return corpName.isEmpty() && custName.isEmpty(); }
    bool operator==(const CurrentStore&) const = default;

    // As the arguments of a UI request, and back.
    QVariantMap toArgs() const;
    static CurrentStore fromArgs(const QVariantMap& args);
};

// Company and store names are one name whatever their letter case ("beta"
// and "BETA" are one company), as the central database compares them, and
// whatever blanks they have at either end, as they are written (TrimName).
bool SameName(const QString& a, const QString& b);
// One store's names, company and store each compared so: a form's boxes
// retyped in other letters still name the store the form read.
bool SameStoreNames(const QString& corpA, const QString& custA, const QString& corpB, const QString& custB);
// The spelling two such names share: a key for maps and for sorting.
QString NameKey(const QString& name);

// A company or store name as it is written and looked up: without blanks at
// either end, a blank being every white-space character (QChar::isSpace: tab
// to carriage return, the space, U+0085, the no-break space, U+1680, U+2000
// to U+200A, U+2028, U+2029, U+202F, U+205F and the ideographic space U+3000
// a Chinese input method types). Every writer of a name writes it so, every
// reader that takes a name from a box or a grid cell looks it up so, and the
// central database refuses a name with such a blank at either end.
QString TrimName(const QString& name);

// The company or store name a grid cell holds, as a window takes a name from
// a cell: TrimName of its text. Every name a window reads from a cell or a
// box goes through NameIn (a box's is dialogs/NamedWidgets.h), so a name
// typed or pasted with a blank at either end is the name without it
// wherever it is looked up, compared or written.
QString NameIn(const GridModel& grid, int row, int col);
