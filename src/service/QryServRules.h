#pragma once
// The service-log query window's rules as functions of values: the picker
// lists' statement texts, the date check of its four date boxes, when an
// opening resets the filters, and the result list's layout.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace QryServRules {

// Picker lists, read on the central connection.
QString corpListSql();
QString custListSql(const QString& corpName); // the stores of one company
QString apidListSql();
QString servTypeListSql();
QString processTypeListSql();
QString userListSql();
QString remarkListSql();

// The date check made when a date box is left. strict is the first
// processing date (txtRecDateB), which must also pass DBDateSave (or
// already be in the stored form "YYYY/MM/DD").
struct DateCheck {
    bool ok = false;
    QString text; // what the box shows afterwards when ok
};
DateCheck checkDate(const QString& typed, bool strict);
// The text a calendar pick puts into a date box: the calendar's display
// text when the box's check reads it as the picked day, otherwise the day
// as "YYYY/MM/DD" (a Republic-of-China display text is no date the other
// boxes accept, and a two-digit one would read as another century).
QString pickedDateText(const QString& shown, const QDate& day, bool strict);

// Whether an opening resets the filters: always on the first opening,
// otherwise when any of the three values differs from its box (exactly,
// blanks included).
bool presetChanges(bool firstOpening, const QString& corpName, const QString& custName, const QString& apid,
                   const QString& boxCorpName, const QString& boxCustName, const QString& boxApid);

// The result list: 20 columns under one heading row.
constexpr int kListCols = 20;
constexpr int kColRNo = 0;
constexpr int kColSales = 18;
QStringList listHeadings();
// Columns hidden whatever the settings (the salesperson column aside).
QList<int> hiddenColumns();
// The salesperson column shows only with a back-office connection text.
bool salesColumnShown(const QString& gavoConnStr);

} // namespace QryServRules
