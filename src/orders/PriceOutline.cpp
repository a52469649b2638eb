/*
 * Keeps a two-level list of companies and stores in a grid, with a parallel set of lists holding
 * what the grid does not: hidden, collapsed, selected and register key. layoutGrid empties both
 * sides and must run before load, which appends to both in step. The tag switches between the
 * outline ("VIEW") and search results ("FIND"), and toggle works in the first alone. Selected rows
 * are independent of visibility, and update writes a price for them one transaction at a time.
 */
#include "orders/PriceOutline.h"

#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Money.h"
#include "orders/SetPriceRules.h"
#include "records/fdCustData.h"
#include "records/fdxxCODE.h"

#include <QHash>
#include <QStringList>
#include <utility>

using namespace SetPriceRules;

PriceOutline::PriceOutline(GridModel& grid) : m_grid(grid) { }

// Setting the row count to the fixed rows drops the old data rows, so the per-row lists have to be
// cleared in the same call or index would point at stale entries.
void PriceOutline::layoutGrid()
{
    m_tag = QStringLiteral("VIEW");
    m_grid.setTag(m_tag);
    m_grid.setFixedRows(1);
    m_grid.setRows(1);
    m_grid.setFormatString(gridFormat());
    m_grid.setFixedCols(0);
    m_grid.setColAlignment(ColName, GridModel::AlignLeft);
    m_grid.setColAlignment(ColPrice, GridModel::AlignRight);
    m_grid.setFixedAlignment(ColName, GridModel::AlignCenter);
    m_grid.setFixedAlignment(ColPrice, GridModel::AlignCenter);
    m_grid.setColHidden(ColKey, true);
    m_grid.setColHidden(ColCompany, true);
    m_hidden.clear();
    m_collapsed.clear();
    m_selected.clear();
    m_keys.clear();
}

// Both queries must open before the first row is added, so a failed read leaves the grid and the
// lists as they were.
bool PriceOutline::load(DbConnection& conn)
{
    // The stores first, by company, so the outline needs no read per company.
    // Each read of the distinct companies may spell a company its own way
    // when its stores differ in letter case: the stores go by the name.
    QHash<QString, QList<std::pair<QString, qint64>>> stores;
    {
        RecordSet rs = conn.query(storesSql());
        if (!rs.isOpen()) {
            ErrMsg(QStringLiteral("Form1_InitForm"));
            return false;
        }
        // Stores are appended in the order of the query, and that is the order they take under
        // their company.
        for (; !rs.eof(); rs.moveNext())
            stores[NameKey(rs.text(0))].append({rs.text(1), rs.value(2).toLongLong()});
    }
    RecordSet rs = conn.query(companiesSql());
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("Form1_InitForm"));
        return false;
    }
    m_grid.setRedraw(false);
    for (; !rs.eof(); rs.moveNext()) {
        const QString corp = rs.text(0);
        // The last argument is the row data that isStore tests. Each addRow must be matched by one
        // append to each of the four lists, otherwise later rows would read their neighbour's
        // state.
        m_grid.addRow({corp, QString(), rowKey(corp, QString()), QString()}, 0);
        m_hidden << false;
        m_collapsed << true;
        m_selected << false;
        m_keys << 0;
        for (const auto& [cust, key] : stores.value(NameKey(corp))) {
            m_grid.addRow({storeRowText(cust), QString(), rowKey(corp, cust), corp}, 1);
            // Stores start hidden because their company row starts collapsed.
            m_hidden << true;
            m_collapsed << false;
            m_selected << false;
            m_keys << key;
        }
    }
    m_grid.setRedraw(true);
    return true;
}

// With one fixed row, grid row 1 is entry 0 and the heading row gives -1. The size of m_hidden
// stands for all four lists, which are kept equally long.
int PriceOutline::index(int row) const
{
    const int i = row - m_grid.fixedRows();
    return (i >= 0 && i < m_hidden.size()) ? i : -1;
}

int PriceOutline::dataRows() const
{
    return m_grid.rows() - m_grid.fixedRows();
}

bool PriceOutline::isStore(int row) const
{
    return m_grid.rowData(row) == 1;
}

// On a store row the name column holds the store, so the company has to come from its own hidden
// column.
QString PriceOutline::companyOf(int row) const
{
    return NameIn(m_grid, row, isStore(row) ? ColCompany : ColName);
}

QString PriceOutline::storeOf(int row) const
{
    return isStore(row) ? NameIn(m_grid, row, ColName) : QString();
}

QString PriceOutline::tag() const
{
    return m_tag;
}

bool PriceOutline::hidden(int row) const
{
    const int i = index(row);
    return i >= 0 && m_hidden[i];
}

bool PriceOutline::collapsed(int companyRow) const
{
    const int i = index(companyRow);
    return i >= 0 && m_collapsed[i];
}

// Ignored on store rows and during a search, where a row's visibility comes from the match and not
// from its company.
void PriceOutline::toggle(int companyRow)
{
    const int i = index(companyRow);
    if (i < 0 || isStore(companyRow) || m_tag != QLatin1String("VIEW"))
        return;
    m_collapsed[i] = !m_collapsed[i];
    // The company's stores are the unbroken run of store rows below it; the next company row or
    // the end of the list stops the loop.
    for (int r = companyRow + 1; index(r) >= 0 && isStore(r); ++r)
        m_hidden[index(r)] = m_collapsed[i];
}

// Overwrites the hidden flags of all data rows but leaves the collapsed flags and the selection
// alone. A company row is matched with an empty store name.
void PriceOutline::find(const QString& text)
{
    m_tag = QStringLiteral("FIND");
    m_grid.setTag(m_tag);
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        const QString corp = companyOf(r);
        m_hidden[index(r)] = !matches(corp, storeOf(r), text);
    }
}

// Companies that were open before the search are not reopened; both flags are set afresh from the
// kind of row.
void PriceOutline::viewAll()
{
    m_tag = QStringLiteral("VIEW");
    m_grid.setTag(m_tag);
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        const int i = index(r);
        m_collapsed[i] = !isStore(r);
        m_hidden[i] = isStore(r);
    }
}

bool PriceOutline::selected(int row) const
{
    const int i = index(row);
    return i >= 0 && m_selected[i];
}

void PriceOutline::setSelected(int row, bool on)
{
    const int i = index(row);
    if (i >= 0)
        m_selected[i] = on;
}

void PriceOutline::toggleSelected(int row)
{
    setSelected(row, !selected(row));
}

// The result holds grid rows in ascending order, not list positions, so it can be passed straight
// to companyOf and storeOf.
QList<int> PriceOutline::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_selected.size(); ++i)
        if (m_selected[i])
            rows << i + m_grid.fixedRows();
    return rows;
}

void PriceOutline::clearPrices()
{
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
        m_grid.setTextMatrix(r, ColPrice, QString());
}

void PriceOutline::showPrices(DbConnection& conn, const QString& stkNo)
{
    clearPrices();
    if (stkNo.isEmpty())
        return;
    RecordSet rs = conn.query(productPricesSql(stkNo));
    if (!rs.isOpen())
        return; // the column stays empty
    // A price stored under a company or store spelled in another letter case
    // is that company's or store's.
    QHash<QString, int> rowOfKey;
    for (int r = m_grid.rows() - 1; r >= m_grid.fixedRows(); --r)
        rowOfKey.insert(NameKey(m_grid.textMatrix(r, ColKey)), r); // the first row of a key wins
    for (; !rs.eof(); rs.moveNext()) {
        // Columns 0 and 2 of the result are the company and store, and column 1 is the price. A
        // price whose names match no row gets -1 and is skipped; data rows begin at 1, below the
        // heading.
        const int row = rowOfKey.value(NameKey(rowKey(rs.text(0), rs.text(2))), -1);
        if (row > 0)
            m_grid.setTextMatrix(row, ColPrice, Money::fromText(rs.text(1)).plainText());
    }
}

// Rows committed before a stop stay saved, and count tells how many there were. The selection is
// read once at the start, and rows without a company name are passed over.
PriceOutline::Updated PriceOutline::update(DbConnection& conn, const QString& stkNo, const QString& priceText)
{
    Updated out;
    const Money price = Money::fromText(priceText);
    // A blank price counts as 0, so the stored price is removed and the cell is left empty.
    const QString shown = priceText.trimmed().isEmpty() ? QString() : price.plainText();
    const QList<int> rows = selectedRows();
    for (int n = 0; n < rows.size(); ++n) {
        const int row = rows[n];
        const QString corp = companyOf(row);
        if (corp.isEmpty())
            continue;
        const QString cust = storeOf(row);
        // The old price and the new one go together or not at all, and only
        // under names the register still holds: another console may have
        // renamed or deleted the store since the outline was read, and a
        // price under its old names would be no store's (a rename in
        // progress is waited for, at READ COMMITTED).
        if (!conn.beginReadCommitted()) {
            ErrMsg(QStringLiteral("fmSetPrice_cmdUPD_Click"));
            out.ok = false;
            return out;
        }
        // A store by the key read with the outline: another store may have
        // taken its names since.
        const StoreHeld held = HoldFormStore(conn, corp, cust, m_keys.value(index(row)), cust.isEmpty());
        // The transaction is already open here, so each exit from this point to the commit has to
        // roll back.
        if (held != StoreHeld::Held) {
            if (held == StoreHeld::Failed)
                ErrMsg(QStringLiteral("fmSetPrice_cmdUPD_Click"));
            conn.rollback();
            out.ok = false;
            if (held == StoreHeld::Gone) {
                out.goneCorp = corp;
                out.goneCust = cust;
                // The count starts after the row that stopped the update and leaves out rows
                // without a company name, since the loop would have skipped those too.
                for (int later = n + 1; later < rows.size(); ++later)
                    if (!companyOf(rows[later]).isEmpty())
                        ++out.notReached;
            }
            return out;
        }
        // The old row is deleted even when no new one follows, which is how a price of 0 clears a
        // special price.
        if (!conn.execute(deleteSql(corp, stkNo, cust))) {
            ErrMsg(QStringLiteral("fmSetPrice_cmdUPD_Click"));
            conn.rollback();
            out.ok = false;
            return out;
        }
        if (price > Money(0)) {
            // A company row has an empty store name, so its Remark is empty, and that is what
            // marks a company-wide price in OrderRules::specialPriceSql.
            xxCODERec r;
            r.CodeType = corp;
            r.Code = stkNo;
            r.Dscp = price.plainText();
            r.Remark = cust;
            // A failed insert is not reported here as the other failures are; insertFailed passes
            // it to the caller.
            if (!ADD_xxCODE(r, conn)) {
                conn.rollback();
                out.ok = false;
                out.insertFailed = true;
                return out;
            }
        }
        if (!conn.commit()) {
            ErrMsg(QStringLiteral("fmSetPrice_cmdUPD_Click"));
            conn.rollback();
            out.ok = false;
            return out;
        }
        // The cell changes after the commit, so the grid does not show a price that was rolled
        // back.
        m_grid.setTextMatrix(row, ColPrice, shown);
        ++out.count;
    }
    return out;
}
