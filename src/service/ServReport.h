#pragma once
// The two reports of the service-log query window: the printed list of the
// listed logs ("客服記錄表") and the yearly count of logs per month for a
// company and its stores ("客服次數統計表"). Both draw on the shared preview
// form's engine and leave showing the preview to the window.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class DbConnection;
class GridModel;
class frmPrint;
struct Dialect;

namespace ServReport {

// ---- printed list -----------------------------------------------------------

extern const char* const kListTitle; // "客服記錄表"
QString listHeadFormat(); // "<1200|<1300|<2500|<600|<2200|^1200|<800;"
QString listDetailFormat(); // "<1200|<8600;"
QStringList listTitles(); // 客服單號 .. 人員

// The text without the CR and LF characters at its end.
QString cutLineEnds(const QString& text);
// The store's contact as the list prints it: Contact, two blanks, TEL1.
QString storeContact(const QString& contact, const QString& tel1);
// The detail text of one log from its processing remark, follow-up remark,
// the store's contact text and the log's contact.
QString detailText(const QString& processRmk, const QString& followRmk, const QString& storeContactText,
                   const QString& logContact);
// The head line's cells of a list row: number, company, store, system,
// problem type, completion date, staff.
QStringList headCells(const GridModel& list, int row);

// Lays the list's shown data rows out on the form (reset, titles, a head
// line and a detail line per log, mirror rows) and ends the document. The
// rows hidden on screen are skipped. False after a failing statement
// (reported); the document is then left unfinished. Nothing is printed
// for a list without data rows (true).
using RowHidden = std::function<bool(int row)>;
bool printList(frmPrint& form, const GridModel& list, const RowHidden& hidden, DbConnection& central);

// ---- count statistics ---------------------------------------------------------

extern const char* const kStatTitle; // "客服次數統計表"
QString statFormat();
QStringList statTitles(); // 客戶, 一月 .. 十二月, 合計

// The period of a start text: the text itself, or "2018/01/01" when empty,
// to 31 December of its year. ok is false for a start that is no date.
struct Period {
    QString startText;
    QDate start;
    QDate end;
    bool ok = false;
};
Period periodOf(const QString& recDateB);
// The end of the period as its statements write it.
QString endText(const Period& p);

// The month counts of a company, or of one of its stores when store is not
// empty; type empty leaves out the '789' logs.
QString monthCountSql(const Period& p, const QString& company, const QString& store, const QString& type,
                      const Dialect& d);
// The stores of the company with logs in the period.
QString storesSql(const Period& p, const QString& company, const QString& type, const Dialect& d);

struct StatRow {
    QString name;
    std::array<qint64, 12> months{};
    qint64 total = 0;
    QStringList cells() const;
};
// The company row (named after the store when one is given), then one row
// per store of the company with logs in the period when none is given.
bool statRows(DbConnection& central, const Period& p, const QString& company, const QString& store, const QString& type,
              QList<StatRow>& out);

// The report on the form: the heading lines, the titles and the rows; the
// document ended. storeText is the store box as typed.
void printStats(frmPrint& form, const Period& p, const QString& company, const QString& storeText,
                const QList<StatRow>& rows);

} // namespace ServReport
