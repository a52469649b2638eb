#include "console/StoreRegister.h"

#include "app/Globals.h"
#include "console/MainWindowRules.h"
#include "console/StoreList.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/GridRows.h"
#include "core/SqlText.h"
#include "records/fdCustData.h"

#include <memory>

using namespace StoreList;

StoreRegister::StoreRegister(GridModel& fgCorp, GridModel& fgIP, GridModel& fgCustList)
    : m_corp(fgCorp), m_ip(fgIP), m_list(fgCustList)
{
}

StoreRegister::~StoreRegister() = default;

void StoreRegister::CloseBackOffice()
{
    m_backOffice.reset();
    m_backOfficeText.clear();
}

void StoreRegister::KeepBackOffice(const QString& connText, std::unique_ptr<DbConnection> conn)
{
    CloseBackOffice();
    if (!conn || connText.isEmpty())
        return;
    m_backOffice = std::move(conn);
    m_backOfficeText = connText;
}

void StoreRegister::SetupGrids()
{
    m_corp.clearRows();
    m_corp.setFixedRows(1);
    m_corp.setFormatString(QString::fromUtf8(MainWindow::kFgCorpFormat));
    m_corp.setRows(1);
    m_corp.setFixedAlignment(0, GridModel::AlignCenter);
    m_corp.setColAlignment(0, GridModel::AlignLeft);
    m_corp.setEditable(true);

    m_ip.clearRows();
    m_ip.setFixedRows(1);
    m_ip.setFormatString(QString::fromUtf8(MainWindow::kFgIPFormat));
    m_ip.setRows(1);
    for (int c = 0; c < ColCount; ++c) {
        m_ip.setColWidth(c, MainWindow::kFgIPWidths[c]);
        m_ip.setFixedAlignment(c, GridModel::AlignCenter);
        m_ip.setColAlignment(c, GridModel::AlignLeft);
    }
    m_ip.setColHidden(ColRNo, true);
    m_ip.setFrozenCols(3);
    m_ip.setEditable(true);

    m_list.clearRows();
    m_list.setFixedRows(1);
    m_list.setFormatString(QString::fromUtf8(MainWindow::kFgCustListFormat));
    m_list.setRows(1);
    m_list.setColHidden(0, true);
}

bool StoreRegister::LoadCustDataFromDB(DbConnection& conn)
{
    m_corp.setRows(1);
    QString sql = SQL_LoadCustData();
    RecordSet rs = conn.query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_LoadCustDataFromDB"));
        return false;
    }
    if (rs.eof())
        return true;
    m_corp.setRedraw(false);
    for (; !rs.eof(); rs.moveNext())
        m_corp.addRow({rs.text(0)});
    m_corp.addRow({RecentCorp()});
    m_corp.setRedraw(true);
    return true;
}

namespace {
// A field of the list and how its cells read, decided once per result: a
// date is shown as CellText shows date values, anything else as its text.
struct ListField {
    int f = -1;
    bool date = false;
    bool number = false; // shown as NumberText shows it
    ListField() = default;
    ListField(const RecordSet& rs, const char* name)
        : f(rs.fieldIndex(QLatin1String(name))), date(IsDateType(rs.fieldType(f)))
    {
    }
    static ListField numberOf(const RecordSet& rs, const char* name)
    {
        ListField l(rs, name);
        l.number = true;
        return l;
    }
    static ListField plain(int field)
    {
        ListField l;
        l.f = field;
        return l;
    }
    void appendCell(const RecordSet& rs, QString& out) const
    {
        if (!date) {
            rs.appendText(f, out);
            return;
        }
        if (rs.appendStoredDate(f, out, RecordSet::DateLayout::DayAndTimeUnlessMidnight))
            return;
        QDate day;
        QTime at;
        if (rs.dateTime(f, &day, &at))
            out += DateTimeCellText(day, at);
        else
            out += CellText(rs.value(f));
    }
};

// A date cell's text and the day it stands for, each read once per row.
QString dateCellOf(const RecordSet& rs, int f, QDate* day)
{
    QTime at;
    if (rs.dateTime(f, day, &at))
        return DateTimeCellText(*day, at);
    const QVariant v = rs.value(f);
    QDateTime stamp;
    *day = (!v.isNull() && ReadsAsDate(v, &stamp)) ? stamp.date() : QDate();
    return CellText(v);
}

// A store row read from the list. Its cells up to the back office's go into
// the load's one text of rows (each but the first after its TAB), so a row
// costs no text of its own until its back-office cells are known; the row
// starts there at `at`, and its cells' ends count from that start. Beside
// them, what the rest of the load looks at and the days its colours depend
// on (invalid when the value reads as no date).
struct StoreRow {
    qsizetype at = 0;
    quint32 ends[ColSales];
    qint64 rno = 0;
    int boSlot = -1; // in the back-office slots, -1 when not asked for
    QDate mcEnd;
    QDate fileDay;

    QStringView cell(const QString& text, int col) const
    {
        const quint32 start = col == 0 ? 0 : ends[col - 1] + 1;
        return QStringView(text).sliced(at + start, ends[col] - start);
    }

    // The field's cell, read straight into the text.
    void add(const RecordSet& rs, const ListField& field, int col, QString& text)
    {
        if (col > 0 && !field.date) {
            rs.appendText(field.f, text, u'\t');
        } else {
            if (col > 0)
                text += QLatin1Char('\t');
            field.appendCell(rs, text);
        }
        ends[col] = quint32(text.size() - at);
    }

    // A date cell, and the day it stands for.
    void addDate(const RecordSet& rs, int f, int col, QDate* day, QString& text)
    {
        if (col > 0)
            text += QLatin1Char('\t');
        if (!rs.appendStoredDate(f, text, RecordSet::DateLayout::DayAndTimeUnlessMidnight, day))
            text += dateCellOf(rs, f, day);
        ends[col] = quint32(text.size() - at);
    }

    // The fields' cells from col on: in one step where each reads as its
    // text (no date, and each number a whole number the server sent as
    // such), else one by one. The last number field's number.
    qint64 addRun(const RecordSet& rs, std::initializer_list<const ListField*> fields, int col, QString& text)
    {
        int f[ColSales];
        int n = 0;
        qint64 number = 0;
        bool oneStep = true;
        for (const ListField* field : fields) {
            f[n++] = field->f;
            if (field->number ? !rs.integer(field->f, &number) : field->date)
                oneStep = false;
        }
        if (oneStep) {
            rs.appendTexts(f, n, text, at, col, ends);
            return number;
        }
        for (const ListField* field : fields) {
            if (field->number)
                number = addNumber(rs, field->f, col, text);
            else
                add(rs, *field, col, text);
            ++col;
        }
        return number;
    }

    // A whole-number cell as NumberText shows it; its number.
    qint64 addNumber(const RecordSet& rs, int f, int col, QString& text)
    {
        qint64 n = 0;
        if (rs.integer(f, &n)) {
            // The server's text of a whole number is already that text.
            add(rs, ListField::plain(f), col, text);
            return n;
        }
        const QString t = NumberText(rs.text(f));
        if (col > 0)
            text += QLatin1Char('\t');
        text += t;
        ends[col] = quint32(text.size() - at);
        return t.toLongLong();
    }
};

// The day of a date field; invalid when the value reads as no date.
QDate fileDayOf(const RecordSet& rs, int f)
{
    QDate day;
    QTime at;
    if (rs.dateTime(f, &day, &at))
        return day;
    (void)dateCellOf(rs, f, &day);
    return day;
}

// A customer number as the back office's answers are matched by. The
// numbers are a few characters: a plain multiplicative hash, worked out
// once per key and kept with it, and an inline comparison cost less per
// lookup than the library's hash of a text, which took as long as the rest
// of the lookups; a lookup looks at a key's text only when the hashes agree.
struct CustKey {
    QStringView text;
    size_t hash = 0;
    CustKey() = default;
    explicit CustKey(QStringView t) : text(t), hash(hashOf(t)) { }
    CustKey(QStringView t, size_t h) : text(t), hash(h) { }
    static size_t hashOf(QStringView t)
    {
        quint64 h = quint64(t.size());
        for (const QChar c : t)
            h = h * 31 + c.unicode();
        // Numbers that differ in one place spread over the table.
        h ^= h >> 31;
        h *= 0x9E3779B97F4A7C15ull;
        return size_t(h ^ (h >> 29));
    }
    friend bool operator==(const CustKey& a, const CustKey& b)
    {
        return a.hash == b.hash && a.text.size() == b.text.size()
            && std::equal(a.text.begin(), a.text.end(), b.text.begin());
    }
    friend size_t qHash(const CustKey& k, size_t seed = 0) { return k.hash ^ seed; }
};

// The back office's columns of the listed customer numbers, by the slot
// each key (BackOfficeKey) has in the list. The numbers are views of the
// load's text of rows, which stays as it is meanwhile; the keys are views
// of one small text of their own, so matching the answers looks at a few
// kilobytes, not at the whole load. An answer's three cells are read
// straight into one text for all answers (a TAB between them); unanswered
// slots are not found.
struct BackOfficeSlots {
    struct Answer {
        quint32 at = 0;
        quint32 ends[3] = {}; // from at
        bool found = false;
    };
    QHash<CustKey, int> slotOf;
    QString keys; // made at its size before the first key
    QList<QStringView> custNos; // by slot
    QString text;
    QList<Answer> answers;
    void clearAnswers()
    {
        text.clear();
        answers.fill(Answer(), custNos.size());
    }
    const Answer* answerOf(int slot) const
    {
        return slot >= 0 && slot < answers.size() && answers.at(slot).found ? &answers.at(slot) : nullptr;
    }
};

// One statement per chunk of customer numbers; the back office answers
// with at most one row per number (its key), and the first one counts. A
// chunk that fails leaves its stores without the columns and the others go
// on; false when any chunk failed (Err() holds the first failure).
bool fetchBackOffice(DbConnection& bo, BackOfficeSlots& map)
{
    map.clearAnswers();
    bool allOk = true;
    ErrObject first;
    QString key; // each answer's number, in one text the answers share
    for (const QString& sql : SQL_BackOfficeCols(map.custNos)) {
        RecordSet rs = bo.query(sql);
        if (!rs.isOpen()) {
            if (allOk)
                first = Err();
            allOk = false;
            continue;
        }
        for (; !rs.eof(); rs.moveNext()) {
            key.resize(0);
            rs.appendText(0, key);
            const auto it = map.slotOf.constFind(CustKey(BackOfficeKey(key)));
            if (it == map.slotOf.constEnd() || map.answers.at(*it).found)
                continue;
            BackOfficeSlots::Answer& a = map.answers[*it];
            a.found = true;
            a.at = quint32(map.text.size());
            static constexpr int kCols[] = {1, 2, 3};
            rs.appendTexts(kCols, 3, map.text, a.at, 0, a.ends);
        }
    }
    if (!allOk)
        Err() = first;
    return allOk;
}
}

StoreRegister::LoadResult StoreRegister::GetCustList(DbConnection& conn, const QString& company, const QString& filter,
                                                     const QString& gavoConnText, const QDate& today)
{
    LoadResult result;
    m_ip.setTag(company);

    // The connection of the last load serves while its text is the same; a
    // failure to open goes to the error file only.
    bool reused = false;
    if (gavoConnText.isEmpty() || gavoConnText != m_backOfficeText)
        CloseBackOffice();
    if (m_backOffice) {
        reused = true;
    } else if (!gavoConnText.isEmpty()) {
        if (ConnectADO(gavoConnText, m_backOffice))
            m_backOfficeText = gavoConnText;
        else
            CloseBackOffice();
    }
    const bool boUsable = m_backOffice != nullptr;

    m_ip.setRows(1);
    QString sql = SQL_GetCustList(company, company.isEmpty() ? filter : QString(), today, conn.dialect());
    RecordSet rs = conn.query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_GetCustList"));
        return result;
    }
    if (rs.eof()) {
        result.ok = true;
        return result;
    }

    // The fields by name, so the order of the select list is the only one
    // that matters.
    const ListField fCorp(rs, "CorpName");
    const ListField fList = ListField::numberOf(rs, "ListNo");
    const ListField fCustNo(rs, "CustNo");
    const ListField fCust(rs, "CustName");
    const ListField fIP(rs, "IPAddr");
    const ListField fPWD(rs, "PWD");
    const ListField fTel(rs, "TEL1");
    const ListField fContact(rs, "Contact");
    const ListField fMCDateE(rs, "MCDateE");
    const ListField fMCAmt(rs, "MCAmt");
    const ListField fEMail(rs, "EMail");
    const ListField fADSL(rs, "ADSL");
    const ListField fRemark(rs, "Remark");
    const ListField fRNo = ListField::numberOf(rs, "RNo");
    const ListField fVNC(rs, "vncpwd");
    const ListField fFileDate(rs, "FileDate");
    const ListField fAP7(rs, "AP7CID");

    QList<StoreRow> rows;
    QString text; // the rows' cells up to the back office's
    if (rs.size() > 0) {
        rows.reserve(rs.size());
        text.reserve(qsizetype(rs.size()) * 128);
    }
    for (; !rs.eof(); rs.moveNext()) {
        StoreRow& r = rows.emplace_back();
        r.at = text.size();
        r.addRun(rs, {&fCorp, &fList, &fCust, &fIP, &fTel, &fContact}, ColCorpName, text);
        // Each date is read from the driver once per row.
        r.addDate(rs, fMCDateE.f, ColMCDateE, &r.mcEnd, text);
        r.rno
            = r.addRun(rs, {&fMCAmt, &fCustNo, &fEMail, &fAP7, &fADSL, &fRemark, &fPWD, &fVNC, &fRNo}, ColMCAmt, text);
        r.fileDay = fileDayOf(rs, fFileDate.f);
    }
    rs.close();

    // From here on the text stays as it is: the back office's keys are views of it.
    BackOfficeSlots bom;
    if (boUsable) {
        bom.slotOf.reserve(rows.size());
        qsizetype keyRoom = 0;
        for (const StoreRow& r : rows)
            keyRoom += r.cell(text, ColCustNo).size();
        bom.keys.reserve(keyRoom);
        for (StoreRow& r : rows) {
            const QStringView custNo = r.cell(text, ColCustNo);
            if (custNo.isEmpty())
                continue;
            const CustKey key(BackOfficeKey(custNo));
            auto it = bom.slotOf.constFind(key);
            if (it == bom.slotOf.constEnd()) {
                const qsizetype at = bom.keys.size();
                bom.keys += key.text;
                const CustKey kept(QStringView(bom.keys).sliced(at), key.hash);
                it = bom.slotOf.insert(kept, int(bom.custNos.size()));
                bom.custNos << custNo;
            }
            r.boSlot = *it;
        }
    }

    // A failing back office costs its columns, never the register's rows.
    bool boFailed = boUsable && !bom.custNos.isEmpty() && !fetchBackOffice(*m_backOffice, bom);
    // A kept connection the server has dropped since is opened afresh once.
    if (boFailed && reused) {
        CloseBackOffice();
        if (ConnectADO(gavoConnText, m_backOffice)) {
            m_backOfficeText = gavoConnText;
            boFailed = !fetchBackOffice(*m_backOffice, bom);
        }
    }
    if (boFailed)
        CloseBackOffice();

    // Each row's own text, made once at its size: its cells from the load's
    // text, then the back office's three (empty when unanswered).
    GridRows add(ColCount);
    add.reserve(rows.size());
    QList<QColor> back, fore;
    back.reserve(rows.size());
    fore.reserve(rows.size());
    const QColor old = OldStoreColor();
    const QStringView noAnswer(u"\t\t");
    quint32 ends[ColCount];
    for (const StoreRow& r : rows) {
        const BackOfficeSlots::Answer* a = bom.answerOf(r.boSlot);
        const QStringView head = QStringView(text).sliced(r.at, r.ends[ColRNo]);
        const QStringView tail = a ? QStringView(bom.text).sliced(a->at, a->ends[2]) : noAnswer;
        QString row(head.size() + 1 + tail.size(), Qt::Uninitialized);
        QChar* p = std::copy(head.begin(), head.end(), row.data());
        *p++ = QLatin1Char('\t');
        std::copy(tail.begin(), tail.end(), p);
        std::copy(r.ends, r.ends + ColSales, ends);
        const quint32 base = quint32(head.size()) + 1;
        for (int c = 0; c < 3; ++c)
            ends[ColSales + c] = base + (a ? a->ends[c] : quint32(c));
        add.appendLaidOut(std::move(row), ends);
        back << ContractBackColor(r.mcEnd, r.cell(text, ColMCAmt), today);
        fore << (IsOldStore(r.fileDay, today) ? old : QColor());
    }
    m_ip.setRedraw(false);
    const int first = m_ip.addRows(add);
    m_ip.setRowColors(first, back, fore);
    if (!m_marked.isEmpty()) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (m_marked.contains(rows.at(i).rno))
                paintMark(first + int(i));
    }
    result.count = int(rows.size());
    m_ip.setRedraw(true);
    if (boFailed) {
        ErrMsg(QStringLiteral("fmTOV_GetCustList"));
        return result;
    }
    result.ok = true;
    return result;
}

bool StoreRegister::CheckCust(DbConnection& conn, const QString& company, const QString& store)
{
    QString sql = SQL_CheckCust(company, store);
    RecordSet rs = conn.query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_CheckCust"));
        return false;
    }
    return !rs.eof();
}

StoreHeld StoreRegister::CheckRowStore(DbConnection& conn, int fgIPRow) const
{
    if (fgIPRow < m_ip.fixedRows() || fgIPRow >= m_ip.rows())
        return StoreHeld::Gone;
    return FindStoreRow(conn, NameIn(m_ip, fgIPRow, ColCorpName), NameIn(m_ip, fgIPRow, ColCustName), keyOf(fgIPRow));
}

// ---- batch marks ------------------------------------------------------------

qint64 StoreRegister::keyOf(int fgIPRow) const
{
    return m_ip.textMatrix(fgIPRow, ColRNo).toLongLong();
}

bool StoreRegister::isMarked(int fgIPRow) const
{
    return fgIPRow >= m_ip.fixedRows() && fgIPRow < m_ip.rows() && m_marked.contains(keyOf(fgIPRow));
}

void StoreRegister::paintMark(int row)
{
    const bool on = m_marked.contains(keyOf(row));
    m_ip.setCellBackColor(row, 0, row, 0, on ? MarkBackColor() : UnmarkBackColor());
    m_ip.setCellForeColor(row, 0, row, 0, on ? MarkForeColor() : UnmarkForeColor());
}

int StoreRegister::listRowOf(qint64 rno) const
{
    if (m_list.rows() <= m_list.fixedRows())
        return -1;
    return m_list.findRow(QString::number(rno), 0, m_list.fixedRows());
}

void StoreRegister::ToggleMarks(int firstRow, int count)
{
    for (int i = firstRow; i < firstRow + count; ++i) {
        if (i < m_ip.fixedRows() || i >= m_ip.rows())
            continue;
        const qint64 key = keyOf(i);
        const QString addr = m_ip.textMatrix(i, ColIPAddr);
        const QString pwd = m_ip.textMatrix(i, ColPWD);
        const int found = listRowOf(key);
        if (m_marked.contains(key)) {
            m_marked.remove(key);
            paintMark(i);
            if (found >= 0)
                m_list.removeItem(found);
        } else {
            m_marked.insert(key);
            paintMark(i);
            if (found < 0)
                m_list.addRow({QString::number(key), NameIn(m_ip, i, ColCorpName), NameIn(m_ip, i, ColCustName), addr,
                               pwd, QString()});
            else
                m_list.setTextMatrix(found, 3, addr);
        }
    }
}

void StoreRegister::ClearMarks()
{
    m_list.setRows(m_list.fixedRows());
    m_marked.clear();
    for (int r = m_ip.fixedRows(); r < m_ip.rows(); ++r) {
        m_ip.setCellBackColor(r, 0, r, 0, UnmarkBackColor());
        m_ip.setCellForeColor(r, 0, r, 0, UnmarkForeColor());
    }
}

bool StoreRegister::RemoveListRow(int row)
{
    if (m_list.rows() <= m_list.fixedRows() || row < m_list.fixedRows() || row >= m_list.rows())
        return false;
    return m_list.removeItem(row);
}

void StoreRegister::ClearListStatus()
{
    for (int r = m_list.fixedRows(); r < m_list.rows(); ++r)
        m_list.setTextMatrix(r, 5, QString());
}

bool StoreRegister::IsClosedStore(const QString& custName, const QString& remark)
{
    return custName.contains(QStringLiteral("閉")) || remark.contains(QStringLiteral("閉"));
}
