#include "orders/OrderData.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "core/basADODB.h"
#include "orders/OrderRules.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"
#include "records/fdPM_H.h"
#include "records/fdPM_I.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <utility>

using namespace OrderRules;

namespace {
constexpr quint32 kSpecialPriceColor = 0x000000FF; // red

const QString kOrderApp = QStringLiteral("TOV");
const QString kOrderSection = QStringLiteral("Order");

// One transaction on a connection: rolled back unless committed. A save
// that waits for a lock and then checks what it guards runs at READ
// COMMITTED, so the check reads what the save it waited for committed.
class Transaction {
public:
    enum Isolation { ServerDefault, ReadCommitted };
    explicit Transaction(DbConnection& conn, Isolation isolation = ServerDefault)
        : m_conn(conn), m_isolation(isolation), m_open(start())
    {
    }
    ~Transaction()
    {
        if (m_open)
            m_conn.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return m_open; }
    void rollback()
    {
        if (m_open)
            m_conn.rollback();
        m_open = false;
    }
    // A new transaction after a rollback.
    bool begin()
    {
        if (!m_open)
            m_open = start();
        return m_open;
    }
    bool commit()
    {
        if (!m_open || !m_conn.commit())
            return false;
        m_open = false;
        return true;
    }

private:
    bool start() { return m_isolation == ReadCommitted ? m_conn.beginReadCommitted() : m_conn.beginTransaction(); }
    DbConnection& m_conn;
    Isolation m_isolation;
    bool m_open;
};

// One line as an update compares it: key, product, quantity and amount.
struct LineState {
    qint64 rno = 0;
    QString text;
};

LineState lineState(const QString& rno, const QString& code, const QString& qty, const QString& amount)
{
    return {rno.trimmed().toLongLong(),
            rno + QLatin1Char(':') + code + QLatin1Char(':') + Money::fromText(qty).plainText() + QLatin1Char(':')
                + Money::fromText(amount).plainText()};
}

// What an update compares with the order as it stands: the header's ship
// date and handler, then the lines in key order.
QString orderState(const QVariant& sendDate, const QString& handler, QList<LineState> lines)
{
    QDateTime shipped;
    QString state = (ReadsAsDate(sendDate, &shipped) ? shipped.toString(Qt::ISODate) : QString()) + QLatin1Char('|')
        + handler + QLatin1Char('|');
    std::stable_sort(lines.begin(), lines.end(), [](const LineState& a, const LineState& b) { return a.rno < b.rno; });
    for (const LineState& l : lines)
        state += l.text + QLatin1Char(';');
    return state;
}

// From *no on (drawing first when it is empty), the first number of the
// day's series that no order carries. Each pass draws a fresh number, so
// the search ends while the series gives numbers. Numbers are drawn outside
// any transaction of the caller's: the number table takes its own.
bool firstFreeNumber(DbConnection& conn, const QString& dayKey, QString* no)
{
    for (bool draw = no->isEmpty();; draw = true) {
        if (draw) {
            long n = 0;
            QString drawn;
            if (!getXXNo(QStringLiteral("O"), dayKey, n, drawn) || drawn.isEmpty())
                return false;
            *no = drawn;
        }
        RecordSet rs = conn.query(orderNumberTakenSql(*no));
        if (!rs.isOpen()) {
            ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
            return false;
        }
        if (rs.eof())
            return true;
    }
}
} // namespace

struct OrderData::Line {
    QString code, name;
    qint64 qty = 0;
    Money price, amount;
    qint64 rno = 0;
};

OrderData::OrderData(DbConnection& conn, GridModel& grid) : m_conn(conn), m_grid(grid) { }

void OrderData::layoutGrid()
{
    m_grid.setRedraw(false);
    m_grid.setRows(1);
    m_grid.setFixedRows(1);
    m_grid.setFormatString(gridFormat());
    m_grid.setFixedCols(ColAmt + 1);
    for (int c = 0; c < ColCount; ++c) {
        const bool right = c >= ColUnit;
        m_grid.setColAlignment(c, right ? GridModel::AlignRight : GridModel::AlignLeft);
        m_grid.setFixedAlignment(c, GridModel::AlignCenter);
        if (c != ColRNo)
            m_grid.setColWidth(c, colWidth(c));
    }
    m_grid.setColHidden(ColRNo, true);
    m_grid.setRedraw(true);
    m_listPrices.clear();
    m_rowOfCode.clear();
}

bool OrderData::loadCatalogue()
{
    m_grid.setRedraw(false);
    RecordSet rs = m_conn.query(catalogueSql());
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmOrder_InitForm"));
        m_grid.setRedraw(true);
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(0);
        const QString price = priceText(rs.text(2));
        const int row = m_grid.addRow({QString(), code, rs.text(1), QString(), price, QString(), QString()});
        m_listPrices << price;
        if (!m_rowOfCode.contains(code))
            m_rowOfCode.insert(code, row);
    }
    rs.close();
    RecordSet packs = m_conn.query(packSizeSql());
    if (!packs.isOpen()) {
        ErrMsg(QStringLiteral("fmOrder_InitForm"));
        m_grid.setRedraw(true);
        return false;
    }
    for (; !packs.eof(); packs.moveNext()) {
        const int row = m_rowOfCode.value(packs.text(0), -1);
        if (row > 0)
            m_grid.setTextMatrix(row, ColUnit, Money::fromText(packs.text(1)).plainText());
    }
    m_grid.setRedraw(true);
    return true;
}

Money OrderData::readLimit()
{
    QString value;
    const bool found = getParamValue(QStringLiteral("OrderAmtLimit"), value);
    return amountLimit(found, value);
}

int OrderData::dataRows() const
{
    return m_grid.rows() - m_grid.fixedRows();
}

void OrderData::clearLines()
{
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
        for (int c : {int(ColRNo), int(ColAmt), int(ColQty)})
            m_grid.setTextMatrix(r, c, QString());
}

void OrderData::restoreListPrices()
{
    if (dataRows() <= 0)
        return;
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
        m_grid.setTextMatrix(r, ColPrice, m_listPrices.value(r - m_grid.fixedRows()));
    m_grid.setCellForeColor(m_grid.fixedRows(), ColRNo, m_grid.rows() - 1, ColAmt, QColor());
}

bool OrderData::applySpecialPrices(const QString& corpName, const QString& custName)
{
    if (corpName.isEmpty() || dataRows() <= 0)
        return true;
    RecordSet rs = m_conn.query(specialPriceSql(corpName, custName));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmOrder_CheckSpecialPrice"));
        return false;
    }
    // Company-wide rows first, the store's own after them, so the store's
    // price wins however the server sorted a NULL remark.
    QList<std::pair<int, QString>> companyWide, storeOwn;
    for (; !rs.eof(); rs.moveNext()) {
        const int row = m_rowOfCode.value(rs.text(0), -1);
        const QString price = priceText(rs.text(1));
        if (row <= 0 || Money::fromText(price) <= Money(0))
            continue;
        (rs.text(2).isEmpty() ? companyWide : storeOwn).append({row, price});
    }
    const QColor red = VbColor(kSpecialPriceColor);
    for (const auto& list : {companyWide, storeOwn}) {
        for (const auto& [row, price] : list) {
            m_grid.setTextMatrix(row, ColPrice, price);
            m_grid.setCellForeColor(row, ColRNo, row, ColAmt, red);
        }
    }
    return true;
}

void OrderData::recomputeAmounts()
{
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        if (m_grid.textMatrix(r, ColQty).trimmed().isEmpty())
            continue;
        if (!setQuantity(r, wholeNumber(m_grid.textMatrix(r, ColQty)))) {
            // Past the range at the new price: the line cannot stand.
            m_grid.setTextMatrix(r, ColQty, QString());
            m_grid.setTextMatrix(r, ColAmt, QString());
        }
    }
}

bool OrderData::priceTooFine(int row) const
{
    return finerThanHundredth(m_grid.textMatrix(row, ColPrice));
}

bool OrderData::setQuantity(int row, qint64 quantity, MoneyRules::ColumnFit* why)
{
    if (quantity != 0 && priceTooFine(row))
        return false;
    const Money price = MoneyRules::parseShown(m_grid.textMatrix(row, ColPrice));
    // Only a line above 0 is saved and counted in the net amount.
    QList<Money> saved;
    if (quantity > 0)
        for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
            if (r != row && wholeNumber(m_grid.textMatrix(r, ColQty)) > 0)
                saved << MoneyRules::parseShown(m_grid.textMatrix(r, ColAmt));
    Money amount;
    const MoneyRules::ColumnFit fit = MoneyRules::lineInColumns(price, quantity, saved, &amount);
    if (why)
        *why = fit;
    if (fit != MoneyRules::ColumnFit::Fits)
        return false;
    // The shown (rounded) amount is what is saved and summed.
    m_grid.setTextMatrix(row, ColQty, QString::number(quantity));
    m_grid.setTextMatrix(row, ColAmt, MoneyRules::shown(amount));
    return true;
}

bool OrderData::packClick(int row, MoneyRules::ColumnFit* why)
{
    if (row < m_grid.fixedRows() || row >= m_grid.rows())
        return false;
    const qint64 pack = wholeNumber(m_grid.textMatrix(row, ColUnit));
    if (pack <= 0)
        return false;
    qint64 next = 0;
    if (!packRoundedChecked(wholeNumber(m_grid.textMatrix(row, ColQty)), pack, &next)) {
        if (why)
            *why = MoneyRules::ColumnFit::Quantity;
        return false;
    }
    return setQuantity(row, next, why);
}

Money OrderData::net() const
{
    QList<Money> saved;
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
        if (wholeNumber(m_grid.textMatrix(r, ColQty)) > 0)
            saved << MoneyRules::parseShown(m_grid.textMatrix(r, ColAmt));
    Money sum;
    MoneyRules::sumInRange(saved, &sum); // every quantity was taken only with its net in range
    return sum;
}

OrderData::Line OrderData::lineOf(int row) const
{
    Line l;
    l.code = m_grid.textMatrix(row, ColCode);
    l.name = m_grid.textMatrix(row, ColName);
    l.qty = wholeNumber(m_grid.textMatrix(row, ColQty));
    l.price = MoneyRules::parseShown(m_grid.textMatrix(row, ColPrice));
    l.amount = MoneyRules::parseShown(m_grid.textMatrix(row, ColAmt));
    l.rno = wholeNumber(m_grid.textMatrix(row, ColRNo));
    return l;
}

bool OrderData::readOrder(const QString& orderNo, PM_HRec* h)
{
    RecordSet rs = m_conn.query(orderHeaderSql(orderNo));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmOrder_DispOrder"));
        return false;
    }
    m_readState.clear();
    if (rs.eof())
        return false;
    h->RNo = rs.value(QStringLiteral("RNo")).toLongLong();
    h->OrderNo = orderNo;
    h->CorpName = rs.text(QStringLiteral("CorpName"));
    h->CustName = rs.text(QStringLiteral("CustName"));
    h->RecDate = rs.value(QStringLiteral("RecDate"));
    h->RecTime = rs.text(QStringLiteral("RecTime"));
    h->OrderDate = rs.value(QStringLiteral("OrderDate"));
    h->SendDate = rs.value(QStringLiteral("SendDate"));
    h->CloseFlag = rs.text(QStringLiteral("CloseFlag"));
    h->UserID = rs.text(QStringLiteral("UserID"));
    h->UPDUserID = rs.text(QStringLiteral("UPDUserID"));
    h->Remark = rs.text(QStringLiteral("Remark"));
    h->TotalAmt = Money::fromText(rs.text(QStringLiteral("TotalAmt")));
    h->GAVONo = rs.text(QStringLiteral("GAVONo"));
    h->GAVOTerm = rs.text(QStringLiteral("GAVOTerm"));
    h->GAVOMark = rs.text(QStringLiteral("GAVOMark"));
    rs.close();
    // The order's store, at the moment its names are read.
    takeStore(h->CorpName, h->CustName);
    m_opened = false;
    m_holdStore = m_storeRNo > 0;
    if (!m_holdStore && TrimName(h->CustName).isEmpty()) {
        // An order of the company as a whole is held while the company had a
        // store when it was read (outside a transaction the hold is a read).
        m_holdStore = HoldCompany(m_conn, h->CorpName) == StoreHeld::Held;
    }

    RecordSet lines = m_conn.query(orderLinesSql(orderNo));
    if (!lines.isOpen()) {
        ErrMsg(QStringLiteral("fmOrder_DispOrder"));
        return false;
    }
    // The state an update compares with comes from these very rows: one
    // taken again afterwards could already hold a shipment the form never
    // showed, and the update would write the unshipped order over it.
    QList<LineState> states;
    m_grid.setRedraw(false);
    for (; !lines.eof(); lines.moveNext()) {
        const QString code = lines.text(QStringLiteral("STKNo"));
        const QString rno = lines.text(QStringLiteral("RNo"));
        const QString qty = lines.text(QStringLiteral("Qty"));
        const QString amount = lines.text(QStringLiteral("Amt"));
        states.append(lineState(rno, code, qty, amount));
        const int row = m_rowOfCode.value(code, -1);
        if (row <= 0)
            continue;
        m_grid.setTextMatrix(row, ColQty, QString::number(wholeNumber(qty)));
        m_grid.setTextMatrix(row, ColAmt, MoneyRules::shown(Money::fromText(amount)));
        m_grid.setTextMatrix(row, ColPrice, Money::fromText(lines.text(QStringLiteral("Price"))).plainText());
        m_grid.setTextMatrix(row, ColRNo, rno);
    }
    lines.close();
    m_readState = orderState(h->SendDate, h->UPDUserID, states);
    m_grid.setRedraw(true);
    return true;
}

bool OrderData::snapshot(qint64 headerRNo, const QString& orderNo, QString* state)
{
    state->clear();
    RecordSet head = m_conn.query(orderStateSql(headerRNo));
    if (!head.isOpen())
        return false;
    if (head.eof())
        return true; // gone: an empty state
    const QVariant sendDate = head.value(0);
    const QString handler = head.text(1);
    head.close();
    RecordSet lines = m_conn.query(orderLineStateSql(orderNo));
    if (!lines.isOpen())
        return false;
    QList<LineState> states;
    for (; !lines.eof(); lines.moveNext())
        states.append(lineState(lines.text(0), lines.text(1), lines.text(2), lines.text(3)));
    *state = orderState(sendDate, handler, states);
    return true;
}

namespace {
PM_IRec lineRecord(const PM_HRec& h, int listNo, const QString& code, const QString& name, qint64 qty, Money price,
                   Money amount, qint64 rno)
{
    PM_IRec i;
    i.RNo = rno;
    i.OrderNo = h.OrderNo;
    i.CorpName = h.CorpName;
    i.CustName = h.CustName;
    i.SendDate = h.SendDate;
    i.ListNo = listNo;
    i.STKNo = code;
    i.STKName = name;
    i.Qty = double(qty);
    i.Price = price;
    i.Amt = amount;
    return i;
}
} // namespace

void OrderData::takeStore(const QString& corpName, const QString& custName, qint64 rno)
{
    m_storeCorp = corpName;
    m_storeCust = custName;
    m_storeRNo = rno > 0 || TrimName(custName).isEmpty() ? rno : StoreKey(m_conn, corpName, custName);
    m_holdStore = true;
}

void OrderData::openFor(const QString& corpName, const QString& custName, qint64 rno)
{
    takeStore(corpName, custName, rno);
    m_opened = true;
    m_openedCorp = corpName;
    m_openedCust = custName;
    m_openedRNo = m_storeRNo;
}

qint64 OrderData::heldKey(const PM_HRec& h) const
{
    // The names are the form's boxes; a key belongs to the names it was read
    // with, in whatever letters they are typed.
    const bool asRead = SameStoreNames(h.CorpName, h.CustName, m_storeCorp, m_storeCust);
    return asRead && !TrimName(h.CustName).isEmpty() ? m_storeRNo : 0;
}

bool OrderData::isOpenedStore(const PM_HRec& h) const
{
    return m_opened && SameStoreNames(h.CorpName, h.CustName, m_storeCorp, m_storeCust)
        && SameStoreNames(h.CorpName, h.CustName, m_openedCorp, m_openedCust) && m_storeRNo == m_openedRNo;
}

OrderData::Update OrderData::holdStore(const PM_HRec& h, const char* tag)
{
    const bool asRead = SameStoreNames(h.CorpName, h.CustName, m_storeCorp, m_storeCust);
    if (asRead && !m_holdStore)
        return Update::Written;
    const bool company = TrimName(h.CustName).isEmpty();
    switch (HoldFormStore(m_conn, h.CorpName, h.CustName, heldKey(h), company)) {
    case StoreHeld::Held:
        return Update::Written;
    case StoreHeld::Gone:
        return Update::StoreGone;
    case StoreHeld::Failed:
        break;
    }
    ErrMsg(QLatin1String(tag));
    return Update::Failed;
}

OrderData::Update OrderData::insertOrder(PM_HRec& h, const QString& dayKey)
{
    PM_HRec written = h;
    Transaction t(m_conn, Transaction::ReadCommitted);
    // The reservation is per operator, so another console of the same
    // operator may have saved this number since it was reserved: looked for
    // in the save's own transaction and passed over for the next free one.
    for (;;) {
        if (!t.began()) {
            ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
            return Update::Failed;
        }
        // The store first, as a rename takes it before the store's rows.
        const Update held = holdStore(written, "fmOrder_cmdAddNew_Click");
        if (held != Update::Written)
            return held;
        // Another console's save of the same number waits here until this
        // one ends, so it sees the number taken rather than both finding it free.
        const QString lock
            = KeyLockSQL(m_conn.dialect(), QStringLiteral("PM_H"), QStringLiteral("OrderNo"), Quot(written.OrderNo));
        if (!lock.isEmpty() && !m_conn.execute(lock)) {
            ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
            return Update::Failed;
        }
        RecordSet taken = m_conn.query(orderNumberTakenSql(written.OrderNo));
        if (!taken.isOpen()) {
            ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
            return Update::Failed;
        }
        if (taken.eof())
            break;
        taken.close();
        t.rollback();
        written.OrderNo.clear();
        if (!firstFreeNumber(m_conn, dayKey, &written.OrderNo))
            return Update::Failed;
        UserSettings::setValue(kOrderApp, kOrderSection, dayKey, written.OrderNo);
        t.begin();
    }
    // The number the console handed is the store's it opened the form for;
    // another store's is read under the hold, so that it is the number of
    // the store the order is filed for, whoever has its names by now.
    if (!isOpenedStore(written)) {
        if (!ReadStoreCustNo(m_conn, written.CorpName, written.CustName, heldKey(written), &written.GAVONo)) {
            ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
            return Update::Failed;
        }
        written.GAVOMark = keptMark(QString());
    }
    if (!ADD_PM_H(written, m_conn))
        return Update::Failed;
    QList<std::pair<int, qint64>> keys;
    int listNo = 0;
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        const Line l = lineOf(r);
        if (l.qty <= 0)
            continue;
        PM_IRec i = lineRecord(written, ++listNo, l.code, l.name, l.qty, l.price, l.amount, 0);
        if (!ADD_PM_I(i, m_conn))
            return Update::Failed;
        keys.append({r, i.RNo});
    }
    if (!t.commit()) {
        ErrMsg(QStringLiteral("fmOrder_cmdAddNew_Click"));
        return Update::Failed;
    }
    h.RNo = written.RNo;
    h.OrderNo = written.OrderNo;
    h.GAVONo = written.GAVONo;
    h.GAVOMark = written.GAVOMark;
    for (const auto& [row, key] : keys)
        m_grid.setTextMatrix(row, ColRNo, QString::number(key));
    return Update::Written;
}

OrderData::Update OrderData::updateOrder(PM_HRec& h)
{
    Transaction t(m_conn, Transaction::ReadCommitted);
    if (!t.began()) {
        ErrMsg(QStringLiteral("fmOrder_cmdUPD_Click"));
        return Update::Failed;
    }
    // The store's row is taken before the order's, in the order a rename
    // takes them, so that the two wait for each other and never deadlock.
    const Update held = holdStore(h, "fmOrder_cmdUPD_Click");
    if (held != Update::Written)
        return held;
    // The header row is taken next (a posting that comes after waits for
    // this transaction), then the order is compared with what was read.
    int taken = 0;
    if (!m_conn.execute(lockHeaderSql(h.RNo), &taken)) {
        ErrMsg(QStringLiteral("fmOrder_cmdUPD_Click"));
        return Update::Failed;
    }
    if (taken == 0)
        return Update::Deleted;
    QString now;
    if (!snapshot(h.RNo, h.OrderNo, &now)) {
        ErrMsg(QStringLiteral("fmOrder_cmdUPD_Click"));
        return Update::Failed;
    }
    if (now != m_readState)
        return Update::Changed;
    if (UPD_PM_H(h, m_conn) != RowOutcome::Done)
        return Update::Failed;
    QList<std::pair<int, qint64>> keys; // 0: the line went
    int listNo = 0;
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r) {
        const Line l = lineOf(r);
        if (l.qty <= 0) {
            if (l.rno <= 0)
                continue;
            // The line of this key alone, on this form's connection.
            int affected = 0;
            if (!m_conn.execute(QStringLiteral("DELETE FROM PM_I WHERE RNo = ") + QString::number(l.rno), &affected)
                || affected != 1) {
                ErrMsg(QStringLiteral("DelByRNo"));
                return Update::Failed;
            }
            keys.append({r, 0});
            continue;
        }
        PM_IRec i = lineRecord(h, ++listNo, l.code, l.name, l.qty, l.price, l.amount, l.rno);
        if (l.rno > 0) {
            if (UPD_PM_I(i, m_conn) != RowOutcome::Done)
                return Update::Failed;
        } else {
            if (!ADD_PM_I(i, m_conn))
                return Update::Failed;
            keys.append({r, i.RNo});
        }
    }
    if (!t.commit()) {
        ErrMsg(QStringLiteral("fmOrder_cmdUPD_Click"));
        return Update::Failed;
    }
    for (const auto& [row, key] : keys)
        m_grid.setTextMatrix(row, ColRNo, key > 0 ? QString::number(key) : QString());
    return Update::Written;
}

OrderData::Update OrderData::deleteOrder(const QString& orderNo)
{
    const QString tag = QStringLiteral("fmOrder_cmdDelete_Click");
    Transaction t(m_conn);
    if (!t.began()) {
        ErrMsg(tag);
        return Update::Failed;
    }
    // The header first: none under the number is an order another operator
    // deleted since the form read it, and nothing more is deleted.
    const QStringList steps = deleteOrderSql(orderNo);
    switch (WriteByKey(m_conn, steps.first(), tag)) {
    case RowOutcome::Done:
        break;
    case RowOutcome::Gone:
        return Update::Deleted;
    case RowOutcome::Failed:
        return Update::Failed;
    }
    for (qsizetype i = 1; i < steps.size(); ++i) {
        if (!m_conn.execute(steps.at(i))) {
            ErrMsg(tag);
            return Update::Failed;
        }
    }
    if (!t.commit()) {
        ErrMsg(tag);
        return Update::Failed;
    }
    return Update::Written;
}

QString OrderData::reservation(const QString& dayKey)
{
    return UserSettings::text(kOrderApp, kOrderSection, dayKey);
}

bool OrderData::reserveNumber(DbConnection& conn, const QString& dayKey, QString* number)
{
    QString no = reservation(dayKey);
    if (!firstFreeNumber(conn, dayKey, &no))
        return false;
    UserSettings::setValue(kOrderApp, kOrderSection, dayKey, no);
    *number = no;
    return true;
}

void OrderData::releaseReservation(const QString& dayKey)
{
    UserSettings::remove(kOrderApp, kOrderSection, dayKey);
}
