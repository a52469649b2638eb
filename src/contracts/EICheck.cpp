/*
 * Compares a month's receipts with the registered stores and hands out the rows that need
 * attention as pages by sales. periodOf takes the month from the file name, readReceipts passes
 * the lines one by one to a callback, and Reconciler matches them by the business number that
 * businessNo normalizes. Stores must be added before receipts, because addReceipt searches the
 * index that addStore fills. Each row carries a code for what is missing and ten text cells packed
 * into one string. takePages comes last and empties the reconciler, while pages works on a copy.
 */
#include "contracts/EICheck.h"

#include "app/Cp950.h"
#include "core/FileUtil.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>

namespace EICheck {

// The stem must end in a three-digit year, counted from 1911, and a month. A tail of "11302" gives
// 113 + 1911 = 2024 and month 2, so 2024-02-01 to 2024-02-29. On false, *period is untouched.
bool periodOf(const QString& path, Period* period)
{
    const QString stem = GetFileNameNoExt(path);
    static const QRegularExpression month(QStringLiteral("^\\d{3}(0[1-9]|1[0-2])$"));
    const QString tail = stem.right(5);
    if (!month.match(tail).hasMatch())
        return false;
    const QDate first(tail.left(3).toInt() + 1911, tail.mid(3).toInt(), 1);
    period->first = first;
    period->last = first.addMonths(1).addDays(-1);
    return true;
}

namespace {

// The digits of a non-negative decimal number given as its digits and a
// power of ten (digits x 10^shift), rounded half up to a whole number; ""
// for zero. Longer results than maxDigits are not made.
QString roundedDigits(QString digits, qint64 shift, int maxDigits, bool* tooLong)
{
    *tooLong = false;
    // Leading zeros would count towards maxDigits and show up in the result.
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    digits.remove(0, zeros);
    if (digits.isEmpty())
        return QString();
    if (shift >= 0) {
        // Checked before the zeros are made, so a huge exponent costs no memory. "12" with shift 3
        // becomes "12000".
        if (digits.size() + shift > maxDigits) {
            *tooLong = true;
            return QString();
        }
        return digits + QString(qsizetype(shift), QLatin1Char('0'));
    }
    // "1995" with shift -1 gives cut 3: whole is "199", the next digit 5 rounds up, and the carry
    // makes "200". With cut 0, as for "5" and shift -1, whole is empty and rounding up gives "1".
    const qint64 cut = digits.size() + shift; // digits before the point
    if (cut < 0)
        return QString(); // below 0.1: rounds to 0
    QString whole = digits.left(qsizetype(cut));
    const bool up = digits.at(qsizetype(cut)) >= QLatin1Char('5');
    if (up) {
        // Add one to the whole part, carrying as far as it goes.
        qsizetype i = whole.size() - 1;
        for (; i >= 0 && whole.at(i) == QLatin1Char('9'); --i)
            whole[i] = QLatin1Char('0');
        if (i < 0)
            whole.prepend(QLatin1Char('1'));
        else
            whole[i] = QChar(whole.at(i).unicode() + 1);
    }
    zeros = 0;
    while (zeros < whole.size() && whole.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return whole.mid(zeros);
}

} // namespace

// "1.2345678E+7" has seven decimals and exponent 7, so shift is 0 and the result "12345678";
// "1234567" is padded to "01234567". Text without a leading number gives eight zeros. A number
// that grows too long comes back as written.
QString businessNo(const QString& item)
{
    // The leading number of the item, as the partner writes it, worked on
    // its digits: a number of any length is written out in full.
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?"));
    const QRegularExpressionMatch m = lead.match(item);
    const QString intPart = m.captured(2);
    const QString fracPart = m.captured(3);
    QString digits;
    if (!intPart.isEmpty() || !fracPart.isEmpty()) {
        qint64 shift = -qint64(fracPart.size());
        const QString exponent = m.captured(4);
        if (!exponent.isEmpty()) {
            // Far beyond any length the result is allowed anyway.
            bool ok = false;
            // The pattern admits only digits here, so a failed conversion means overflow, and the
            // sign picks the limit. Clamping keeps the sum in shift from overflowing too.
            const qint64 e = exponent.toLongLong(&ok);
            const qint64 far = exponent.startsWith(QLatin1Char('-')) ? -1000000 : 1000000;
            shift += ok ? std::clamp<qint64>(e, -1000000, 1000000) : far;
        }
        bool tooLong = false;
        digits = roundedDigits(intPart + fracPart, shift, kMaxBusinessNoDigits, &tooLong);
        if (tooLong)
            return m.captured(0).trimmed();
    }
    const QString padded = digits.rightJustified(8, QLatin1Char('0'));
    return m.captured(1) == QLatin1String("-") && !digits.isEmpty() ? QStringLiteral("-") + padded : padded;
}

namespace {

// One line, its line end dropped. A line longer than maxBytes is read to
// its end a piece at a time and dropped, giving *tooLong. False at the end
// of the file.
bool readLine(QIODevice& file, qint64 maxBytes, QByteArray* line, bool* tooLong)
{
    *tooLong = false;
    line->clear();
    if (file.atEnd())
        return false;
    *line = file.readLine(maxBytes + 2);
    // The two extra bytes requested leave room for CR and LF, so a line of exactly maxBytes still
    // arrives whole.
    while (!line->endsWith('\n') && !file.atEnd()) {
        // Cut by the limit: the line goes on.
        *tooLong = true;
        *line = file.readLine(maxBytes + 2);
        // Nothing read although the end is not reached: without this the loop would never finish.
        if (line->isEmpty())
            break;
    }
    // Still true, so the caller counts the line and decides; an overlong heading line does no
    // harm.
    if (*tooLong) {
        line->clear();
        return true;
    }
    if (line->endsWith('\n'))
        line->chop(1);
    if (line->endsWith('\r'))
        line->chop(1);
    return true;
}

} // namespace

// On a stop, *lineNo holds the number of the offending line, counted from 1 with the headings;
// after a full read it is 0.
ReadStop readReceipts(QIODevice& file, const std::function<bool(const Receipt&)>& take, int* lineNo)
{
    *lineNo = 0;
    QByteArray bytes;
    bool tooLong = false;
    while (readLine(file, kMaxLineBytes, &bytes, &tooLong)) {
        ++*lineNo;
        if (*lineNo <= 3)
            continue; // the headings, whatever they hold
        if (tooLong)
            return ReadStop::LongLine;
        const QStringList items = Cp950::decode(bytes).split(QLatin1Char(','));
        // Empty items count, so "a,b,c,,," passes with six. A blank line after the headings is one
        // item and stops the reading.
        if (items.size() < 6)
            return ReadStop::ShortLine;
        if (!take({items[1], businessNo(items[2]), items[5]}))
            return ReadStop::Refused;
    }
    *lineNo = 0;
    return ReadStop::Done;
}

// On failure the receipts before the bad line stay in the list.
bool readReceipts(const QByteArray& bytes, QList<Receipt>* receipts, int* badLine)
{
    receipts->clear();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const ReadStop stop = readReceipts(
        buffer,
        [receipts](const Receipt& r) {
            receipts->append(r);
            return true;
        },
        badLine);
    return stop == ReadStop::Done;
}

// A text's length comes first: one character below 0x8000, else two, the
// first with its top bit set.
qsizetype RowCells::lengthAt(qsizetype pos, qsizetype* length) const
{
    // A length of 70000 is stored as 0x8001 and 0x1170: 1 x 65536 + 4464.
    const char16_t first = m_text.at(pos).unicode();
    if (first < 0x8000) {
        *length = first;
        return 1;
    }
    *length = (qsizetype(first & 0x7fff) << 16) | m_text.at(pos + 1).unicode();
    return 2;
}

// Cells have no fixed place, so the lengths before cell i are walked. The result points at the
// cell's length, not at its text.
qsizetype RowCells::cellAt(int i) const
{
    Q_ASSERT(i >= 0 && i < kCount);
    qsizetype pos = 0;
    for (int c = 0; c < i; ++c) {
        qsizetype length = 0;
        pos += lengthAt(pos, &length);
        pos += length;
    }
    return pos;
}

// The view points into m_text and must not be used after the next set on this row. A row never
// filled has no text at all and reads as empty cells.
QStringView RowCells::view(int i) const
{
    if (m_text.isEmpty())
        return {};
    qsizetype length = 0;
    qsizetype pos = cellAt(i);
    pos += lengthAt(pos, &length);
    return QStringView(m_text).mid(pos, length);
}

void RowCells::set(int i, const QString& text)
{
    if (m_text.isEmpty()) {
        if (text.isEmpty())
            return;
        // Each zero is the length of an empty cell.
        m_text = QString(kCount, QChar(0));
    }
    const qsizetype size = text.size();
    Q_ASSERT(size <= 0x7fffffff);
    const qsizetype pos = cellAt(i);
    qsizetype oldLength = 0;
    const qsizetype oldEnd = pos + lengthAt(pos, &oldLength) + oldLength;
    // Made afresh at its exact size: the row keeps no room to spare.
    QString next;
    next.reserve(m_text.size() - (oldEnd - pos) + 2 + size);
    next.append(QStringView(m_text).left(pos));
    if (size < 0x8000) {
        next.append(QChar(char16_t(size)));
    } else {
        next.append(QChar(char16_t(0x8000 | (size >> 16))));
        next.append(QChar(char16_t(size & 0xffff)));
    }
    next.append(text);
    next.append(QStringView(m_text).mid(oldEnd));
    m_text = std::move(next);
}

QString statusText(const Row& row)
{
    QString s;
    if (row.code == QLatin1String("CX"))
        s = QStringLiteral("雲帆未收。");
    else if (row.code == QLatin1String("FX"))
        s = QStringLiteral("澄岳未收,GAVO未登錄。");
    else if (row.code == QLatin1String("RX"))
        s = QStringLiteral("澄岳未收,TOV未登錄。");
    else if (row.code == QLatin1String("XX"))
        s = QStringLiteral("澄岳未收。");
    // The mark follows the code's sentence, or stands alone on a row whose receipt did arrive.
    if (row.cells.view(9) == QLatin1String("E"))
        s += QStringLiteral("已停用");
    return s;
}

QStringList reportCells(const Row& row)
{
    QStringList cells;
    for (int c = 0; c <= 5; ++c)
        cells << row.cells[c];
    // Fee and amount share a column: "300" and "280" show as "300/280", and a store without a
    // receipt as "300/".
    cells << row.cells[6] + QLatin1Char('/') + row.cells[7] << statusText(row);
    return cells;
}

QString reportLine(const Row& row)
{
    return reportCells(row).join(QLatin1Char('|')) + QLatin1Char(';');
}

// The lookups are kept and called from addStore and addReceipt, so whatever they capture must live
// that long.
Reconciler::Reconciler(const Period& period, CustomerOfStore customerOfStore, CustomerOfNumber customerOfNumber,
                       TermsOfCustomer termsOfCustomer)
    : m_period(period), m_customerOfStore(std::move(customerOfStore)), m_customerOfNumber(std::move(customerOfNumber)),
      m_termsOfCustomer(std::move(termsOfCustomer))
{
}

bool Reconciler::endedBefore(const QDateTime& endAt) const
{
    // With a month starting 2024-02-01, an end on 01-31 counts and one on 02-01 does not. An
    // invalid date means no known end.
    return endAt.isValid() && endAt.date() < m_period.first;
}

// The list keeps the order of first appearance, which becomes the order of the pages.
void Reconciler::addSales(const QString& sales)
{
    if (!m_salesSeen.contains(sales)) {
        m_salesSeen.insert(sales);
        m_sales << sales;
    }
}

bool Reconciler::addStore(const Store& store)
{
    Row r;
    r.cells[4] = store.terms.billDate;
    r.cells[3] = store.terms.openDate;
    r.cells[5] = store.terms.endDate;
    r.cells[6] = store.terms.fee;
    r.cells[1] = store.custNo;
    r.endAt = store.terms.endAt;
    // Assumes no receipt until addReceipt clears the code.
    r.code = QStringLiteral("CX");
    QString bno;
    if (store.custNo.isEmpty()) {
        r.cells[2] = store.corpName + QLatin1Char('-') + store.custName;
    } else {
        Customer c;
        const Found f = m_customerOfStore(store.custNo, &c);
        if (f == Found::Failed)
            return false;
        if (f == Found::Yes) {
            r.cells[2] = c.shortName;
            bno = c.bno2;
            r.cells[0] = bno;
            r.cells[8] = c.sales;
            addSales(c.sales);
        }
    }
    // Only the first row of a number is indexed, so that row takes the receipt.
    if (!m_firstRow.contains(bno))
        m_firstRow.insert(bno, int(m_rows.size()));
    m_rows.append(r);
    return true;
}

bool Reconciler::addReceipt(const Receipt& receipt)
{
    const auto hit = m_firstRow.constFind(receipt.bno);
    if (hit != m_firstRow.constEnd()) {
        Row& r = m_rows[*hit];
        r.cells[7] = receipt.amount;
        // With its code empty the row is left out of the pages, unless the mark in cell 9 keeps
        // it.
        r.code.clear();
        if (endedBefore(r.endAt))
            r.cells[9] = QStringLiteral("E");
        return true;
    }
    Row r;
    // Stands when both customer and terms are found; the lookups below change it to FX without a
    // customer, or RX without terms.
    r.code = QStringLiteral("XX");
    r.cells[7] = receipt.amount;
    r.cells[2] = receipt.name;
    const QString& bno = receipt.bno;
    r.cells[0] = bno;
    Customer c;
    const Found f = m_customerOfNumber(receipt.bno, &c);
    if (f == Found::Failed)
        return false;
    if (f == Found::No) {
        r.code = QStringLiteral("FX");
    } else {
        r.cells[2] = c.shortName;
        r.cells[1] = c.custNo;
        r.cells[8] = c.sales;
        addSales(c.sales);
        Terms t;
        const Found g = m_termsOfCustomer(c.custNo, &t);
        // No row is added, though the sales may already be listed; takePages skips sales without
        // rows.
        if (g == Found::Failed)
            return false;
        if (g == Found::No) {
            r.code = QStringLiteral("RX");
        } else {
            r.cells[5] = t.endDate;
            r.cells[3] = t.openDate;
            r.cells[4] = t.billDate;
            r.cells[6] = t.fee;
            r.endAt = t.endAt;
            if (endedBefore(r.endAt))
                r.cells[9] = QStringLiteral("E");
        }
    }
    if (!m_firstRow.contains(bno))
        m_firstRow.insert(bno, int(m_rows.size()));
    m_rows.append(r);
    return true;
}

// Leaves the reconciler intact, so it can be asked again with the other stopUse, at the cost of a
// second set of rows.
QList<Page> Reconciler::pages(bool stopUse) const
{
    Reconciler copy = *this;
    return copy.takePages(stopUse);
}

QList<Page> Reconciler::takePages(bool stopUse)
{
    // The rows are moved from list to list, never copied, and the lists
    // are thinned in place: a month with a great many receipts holds them
    // about once. The index of business numbers goes first.
    m_firstRow.clear();
    m_firstRow.squeeze();
    QList<Row> left = std::move(m_rows);
    m_rows = QList<Row>();
    left.removeIf([](const Row& r) { return r.code.isEmpty() && r.cells.view(9).isEmpty(); });
    QList<Page> out;
    for (const QString& sales : m_sales) {
        if (sales.isEmpty())
            continue;
        const auto ofSales = [&sales](const Row& r) { return r.cells.view(8) == sales; };
        const qsizetype count = std::count_if(left.cbegin(), left.cend(), ofSales);
        if (count == 0)
            continue;
        Page p;
        p.sales = sales;
        p.rows.reserve(count);
        Row* const rows = left.data();
        qsizetype kept = 0;
        // Rows of this sales go to the page and the others close up in order. For A B A B and
        // sales A, the two B rows move to places 0 and 1, and kept ends at 2.
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (ofSales(rows[i]))
                p.rows.append(std::move(rows[i]));
            else if (kept++ != i)
                rows[kept - 1] = std::move(rows[i]);
        }
        left.resize(kept);
        // Memory is given back only once half is unused, which saves reallocating for each page.
        if (left.size() <= left.capacity() / 2)
            left.squeeze();
        out << std::move(p);
    }
    if (!left.isEmpty()) {
        const QDateTime first(m_period.first, QTime(0, 0));
        // Only the page without sales is filtered: it keeps rows with no end date text or an end
        // later than midnight on the first.
        if (!stopUse)
            left.removeIf([&first](const Row& r) { return !(r.cells.view(5).isEmpty() || r.endAt > first); });
        Page p;
        p.unassigned = true;
        p.rows = std::move(left);
        out << std::move(p);
    }
    return out;
}

} // namespace EICheck
