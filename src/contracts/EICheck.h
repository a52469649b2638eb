#pragma once
// The e-invoice reconciliation of one month: the stores whose service runs
// in the month against the collection partner's receipt lines. Stores and
// receipts that match cleanly drop out; what is left comes out page by
// page, one page per salesperson in order of first appearance, then a page
// of the rows without one. No widgets, no printing, no database: the
// caller hands in the store rows, the receipt lines and three look-ups.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace EICheck {

struct Period {
    QDate first;
    QDate last;
};
// The month in a receipt file's name: the five characters before the
// extension, a Republic-of-China year and a month 01..12. False for any
// other name (the run must not go on with a made-up month).
bool periodOf(const QString& path, Period* period);

// A receipt line's business number: the number it begins with, rounded
// to a whole number and written in at least eight digits with leading zeros
// ("1234567" is "01234567"), however many digits it has. A number longer
// than kMaxBusinessNoDigits digits is kept as written.
constexpr int kMaxBusinessNoDigits = 1024;
QString businessNo(const QString& item);

struct Receipt {
    QString name; // item 1
    QString bno; // item 2, as businessNo gives it
    QString amount; // item 5, as written
};
// The partner's file: code page 950, CR LF, three heading lines, then items
// cut at every ",". It is read a line at a time and each receipt handed to
// take as soon as its line is read, so no more than one line (at most
// kMaxLineBytes) is held. The reading stops at the first line of fewer
// than six items, an empty one included (ShortLine), at a receipt line
// longer than kMaxLineBytes (LongLine), or when take answers false
// (Refused), with *lineNo the line counted from 1; at the end of the file
// *lineNo is 0. A final line end makes no line.
constexpr qint64 kMaxLineBytes = 64 * 1024;
enum class ReadStop { Done, ShortLine, LongLine, Refused };
ReadStop readReceipts(QIODevice& file, const std::function<bool(const Receipt&)>& take, int* lineNo);
// The same over bytes in hand, collecting the receipts. False with *badLine
// at a short or over-long line.
bool readReceipts(const QByteArray& bytes, QList<Receipt>* receipts, int* badLine);

// A store's e-invoice terms as the report shows them.
struct Terms {
    QString openDate;
    QString billDate;
    QString endDate; // "" while the service runs
    QDateTime endAt; // the end date read, invalid when there is none
    QString fee; // plain number, "0" when none is set
};
struct Store {
    QString custNo;
    QString corpName;
    QString custName;
    Terms terms;
};
// A back-office customer.
struct Customer {
    QString custNo;
    QString shortName; // CustSName
    QString bno2;
    QString sales; // csales
};
enum class Found { Yes, No, Failed };

// The ten texts of a row, kept in one string, each after its length, so
// that a row holds a single small allocation however many texts it has:
// a month may bring a great many rows. cells[i] reads a text; on a row
// that may change, cells[i] = text sets one.
class RowCells {
public:
    static constexpr int kCount = 10;
    // One text of a row that may change.
    class Cell {
    public:
        Cell& operator=(const QString& text)
        {
            m_cells->set(m_index, text);
            return *this;
        }
        operator QString() const { return m_cells->at(m_index); }

    private:
        friend class RowCells;
        Cell(RowCells* cells, int index) : m_cells(cells), m_index(index) { }
        RowCells* m_cells;
        int m_index;
    };

    QString operator[](int i) const { return at(i); }
    Cell operator[](int i) { return Cell(this, i); }
    QString at(int i) const { return view(i).toString(); }
    QStringView view(int i) const;
    void set(int i, const QString& text);

private:
    qsizetype lengthAt(qsizetype pos, qsizetype* length) const;
    qsizetype cellAt(int i) const;
    QString m_text; // empty while every text is
};

struct Row {
    RowCells cells;
    QString code; // "CX", "XX", "FX", "RX" or "" (matched)
    QDateTime endAt;
};
// The status of a printed row: by its code, then "已停用" for a service
// ended before the month.
QString statusText(const Row& row);
// "c0|c1|c2|c3|c4|c5|" + fee + "/" + amount + "|" + status + ";".
QString reportLine(const Row& row);
// The cells of the printed table (eight columns).
QStringList reportCells(const Row& row);

struct Page {
    QString sales; // the salesperson; empty for the last page
    bool unassigned = false;
    QList<Row> rows;
};

class Reconciler {
public:
    using CustomerOfStore = std::function<Found(const QString& custNo, Customer* out)>;
    using CustomerOfNumber = std::function<Found(const QString& bno, Customer* out)>;
    using TermsOfCustomer = std::function<Found(const QString& custNo, Terms* out)>;

    Reconciler(const Period& period, CustomerOfStore customerOfStore, CustomerOfNumber customerOfNumber,
               TermsOfCustomer termsOfCustomer);

    // One selected store, in query order; false when a look-up failed.
    bool addStore(const Store& store);
    // One receipt line, in file order; false when a look-up failed.
    bool addReceipt(const Receipt& receipt);
    // The pages, with stopUse governing the last page only.
    QList<Page> pages(bool stopUse) const;
    // The same, the rows moved into the pages: the reconciler is left empty.
    QList<Page> takePages(bool stopUse);

    const QList<Row>& rows() const { return m_rows; }
    const QStringList& salespersons() const { return m_sales; }

private:
    bool endedBefore(const QDateTime& endAt) const;
    void addSales(const QString& sales);

    Period m_period;
    CustomerOfStore m_customerOfStore;
    CustomerOfNumber m_customerOfNumber;
    TermsOfCustomer m_termsOfCustomer;
    QList<Row> m_rows;
    // The first row holding each business number: a receipt matches the
    // first row from the top, rows added for earlier receipts included.
    QHash<QString, int> m_firstRow;
    QStringList m_sales;
    QSet<QString> m_salesSeen;
};

} // namespace EICheck

// A row is moved in memory as it stands (its texts and date are), so a
// growing list of a great many rows is reallocated, not copied row by row.
Q_DECLARE_TYPEINFO(EICheck::RowCells, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EICheck::Row, Q_RELOCATABLE_TYPE);
