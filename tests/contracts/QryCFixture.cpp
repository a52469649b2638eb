/*
 * Fills a test's scratch databases through plain INSERT statements and turns a preview's grid into
 * rows a test can compare. The constructor opens the central database, and store(), log() and
 * code() each add one row to it through conn(). cust() writes to a second database instead, so
 * openBackOffice() has to succeed first. The row writers hand back the result of execute() and
 * leave error() alone; its text is set only when a scratch database fails to open.
 */
#include "QryCFixture.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "printing/PreviewForm.h"

QryCFixture::QryCFixture(int kind) : m_kind(kind)
{
    // A failed open is only recorded, so a test has to check ok() before it calls anything that
    // goes through conn(), which dereferences the central connection.
    m_ok = env.openCentral(ScratchDb::Kind(kind));
    if (!m_ok)
        m_error = env.error();
}

QryCFixture::~QryCFixture()
{
    // The connection goes first, then the scratch database it was opened on.
    m_bo.reset();
    m_office.reset();
}

DbConnection& QryCFixture::conn()
{
    return *env.central();
}

bool QryCFixture::store(const StoreRow& s)
{
    // Names and values are matched by position, so a new column needs its value at the same place
    // in vals.
    QString cols = QStringLiteral("CorpName, CustName, Remark, MCDateE, MCAmt, CustNo, Contact, TEL1, MailReceiver, "
                                  "ZIP, BillAddr1, BillAddr2, CustTitle");
    QString vals = QStringList{Quot(s.corp),
                               Quot(s.cust),
                               s.remark.isNull() ? QStringLiteral("NULL") : Quot(s.remark),
                               s.dateE.isEmpty() ? QStringLiteral("NULL") : QuotDate(s.dateE),
                               Quot(s.amt),
                               Quot(s.custNo),
                               Quot(s.contact),
                               Quot(s.tel)}
                       .join(QStringLiteral(", "));
    // Blanks in the mailing receiver are kept: Quot would trim them.
    vals += QStringLiteral(", '") + QString(s.mailReceiver).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QStringLiteral("', ") + QStringList{Quot(s.zip), Quot(s.addr1), Quot(s.addr2), Quot(s.title)}.join(", ");
    // The month number is padded to two digits: m = 0 writes months[0] to M01, m = 11 writes
    // months[11] to M12.
    for (int m = 0; m < 12; ++m) {
        cols += QStringLiteral(", M%1").arg(m + 1, 2, 10, QLatin1Char('0'));
        vals += QStringLiteral(", ") + Quot(s.months[m]);
    }
    // One arg() call fills both markers in a single pass, so a "%1" inside a store's text is not
    // taken for a marker.
    return conn().execute(QStringLiteral("INSERT INTO CustData (%1) VALUES (%2)").arg(cols, vals));
}

bool QryCFixture::log(const LogRow& l)
{
    auto text = [](const QString& t) {
        // Line ends and trailing blanks are part of the texts under test.
        return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // The first arg() call fills %1 to %8; the two remarks follow together as %9 and %10, so a
    // percent sign in either one stays text.
    const QString sql
        = QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, FileDate, ServiceUser, "
                         "APID, ServType, CloseDate, ProcessRmk, FollowRmk) VALUES (%1, %2, %3, %4, "
                         "%5, %6, %7, %8, %9, %10)")
              .arg(Quot(l.servNo), Quot(l.corp), Quot(l.cust), QuotDate(l.fileDate), Quot(l.user), Quot(l.apid),
                   Quot(l.type), l.closeDate.isEmpty() ? QStringLiteral("NULL") : QuotDate(l.closeDate))
              .arg(text(l.processRmk), text(l.followRmk));
    return conn().execute(sql);
}

bool QryCFixture::code(const QString& type, const QString& code, const QString& dscp)
{
    return conn().execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES (%1, %2, %3)")
                              .arg(Quot(type), Quot(code), Quot(dscp)));
}

bool QryCFixture::openBackOffice()
{
    const bool pg = m_kind == ScratchDb::PostgreSQL;
    // PostgreSQL gets its tables from the script; otherwise the database starts empty and the cust
    // table is created below in SQLite's dialect.
    m_office = std::make_unique<ScratchDb>(
        ScratchDb::Kind(m_kind), pg ? QStringList{QStringLiteral("db/postgresql/backoffice.sql")} : QStringList{});
    if (!m_office->ok()) {
        m_error = m_office->error();
        return false;
    }
    m_bo = m_office->connect();
    if (!m_bo)
        return false;
    if (!pg
        && !m_bo->execute(QStringLiteral("CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno "
                                         "VARCHAR(20) NOT NULL, CustName VARCHAR(100) DEFAULT '', csales VARCHAR(30) "
                                         "DEFAULT '', fmcomid VARCHAR(20) DEFAULT '', Zip VARCHAR(10) DEFAULT '', "
                                         "BillAddr1 VARCHAR(100) DEFAULT '', BillAddr2 VARCHAR(100) DEFAULT '')")))
        return false;
    // Written last, so the setting names the back office only once its table exists.
    return UserSettings::setText(UserSettings::kGAVODB, m_office->connText());
}

bool QryCFixture::cust(const QString& custNo, const QString& sales, const QString& comId, const QString& zip,
                       const QString& addr1, const QString& addr2)
{
    // False when no back office is open. CustName is not in the list and takes the table's
    // default.
    return m_bo
        && m_bo->execute(QStringLiteral("INSERT INTO cust (custno, csales, fmcomid, Zip, BillAddr1, BillAddr2) VALUES "
                                        "(%1, %2, %3, %4, %5, %6)")
                             .arg(Quot(custNo), Quot(sales), Quot(comId), Quot(zip), Quot(addr1), Quot(addr2)));
}

QList<QStringList> mirrorRows(const PreviewForm& f)
{
    QList<QStringList> out;
    const GridModel* m = f.mirror();
    for (int r = m->fixedRows(); r < m->rows(); ++r) {
        QStringList cells = m->rowTexts(r);
        // Only the tail is cut: "A", "", "B", "" becomes "A", "", "B". A wholly blank row stays in
        // the result as an empty list, so row positions still agree with the grid.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells;
    }
    return out;
}
