#include "contracts/EICheck.h"

#include "app/Cp950.h"
#include "core/FileUtil.h"

#include <QRegularExpression>
#include <cmath>

namespace EICheck {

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

QString businessNo(const QString& item)
{
    // The leading number of the item, as the partner writes it.
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = lead.match(item);
    const double v = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    const qint64 n = std::llround(v);
    const QString digits = QStringLiteral("%1").arg(n < 0 ? -n : n, 8, 10, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digits : digits;
}

bool readReceipts(const QByteArray& bytes, QList<Receipt>* receipts, int* badLine)
{
    receipts->clear();
    *badLine = 0;
    QStringList lines = Cp950::decode(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end
    for (int i = 3; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList items = line.split(QLatin1Char(','));
        if (items.size() < 6) {
            *badLine = i + 1;
            return false;
        }
        receipts->append({items[1], businessNo(items[2]), items[5]});
    }
    return true;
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
    if (row.cells[9] == QLatin1String("E"))
        s += QStringLiteral("已停用");
    return s;
}

QStringList reportCells(const Row& row)
{
    QStringList cells;
    for (int c = 0; c <= 5; ++c)
        cells << row.cells[c];
    cells << row.cells[6] + QLatin1Char('/') + row.cells[7] << statusText(row);
    return cells;
}

QString reportLine(const Row& row)
{
    return reportCells(row).join(QLatin1Char('|')) + QLatin1Char(';');
}

Reconciler::Reconciler(const Period& period, CustomerOfStore customerOfStore, CustomerOfNumber customerOfNumber,
                       TermsOfCustomer termsOfCustomer)
    : m_period(period), m_customerOfStore(std::move(customerOfStore)), m_customerOfNumber(std::move(customerOfNumber)),
      m_termsOfCustomer(std::move(termsOfCustomer))
{
}

bool Reconciler::endedBefore(const QDateTime& endAt) const
{
    return endAt.isValid() && endAt.date() < m_period.first;
}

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
    r.code = QStringLiteral("CX");
    if (store.custNo.isEmpty()) {
        r.cells[2] = store.corpName + QLatin1Char('-') + store.custName;
    } else {
        Customer c;
        const Found f = m_customerOfStore(store.custNo, &c);
        if (f == Found::Failed)
            return false;
        if (f == Found::Yes) {
            r.cells[2] = c.shortName;
            r.cells[0] = c.bno2;
            r.cells[8] = c.sales;
            addSales(c.sales);
        }
    }
    if (!m_firstRow.contains(r.cells[0]))
        m_firstRow.insert(r.cells[0], int(m_rows.size()));
    m_rows.append(r);
    return true;
}

bool Reconciler::addReceipt(const Receipt& receipt)
{
    const auto hit = m_firstRow.constFind(receipt.bno);
    if (hit != m_firstRow.constEnd()) {
        Row& r = m_rows[*hit];
        r.cells[7] = receipt.amount;
        r.code.clear();
        if (endedBefore(r.endAt))
            r.cells[9] = QStringLiteral("E");
        return true;
    }
    Row r;
    r.code = QStringLiteral("XX");
    r.cells[7] = receipt.amount;
    r.cells[2] = receipt.name;
    r.cells[0] = receipt.bno;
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
    if (!m_firstRow.contains(r.cells[0]))
        m_firstRow.insert(r.cells[0], int(m_rows.size()));
    m_rows.append(r);
    return true;
}

QList<Page> Reconciler::pages(bool stopUse) const
{
    QList<Row> left;
    for (const Row& r : m_rows) {
        if (!(r.code.isEmpty() && r.cells[9].isEmpty()))
            left << r;
    }
    QList<Page> out;
    for (const QString& sales : m_sales) {
        if (sales.isEmpty())
            continue;
        Page p;
        p.sales = sales;
        QList<Row> rest;
        for (const Row& r : left)
            (r.cells[8] == sales ? p.rows : rest) << r;
        if (p.rows.isEmpty())
            continue;
        out << p;
        left = rest;
    }
    if (!left.isEmpty()) {
        Page p;
        p.unassigned = true;
        const QDateTime first(m_period.first, QTime(0, 0));
        for (const Row& r : left) {
            if (stopUse || r.cells[5].isEmpty() || r.endAt > first)
                p.rows << r;
        }
        out << p;
    }
    return out;
}

} // namespace EICheck
