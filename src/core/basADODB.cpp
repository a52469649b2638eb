/*
 * Draws series numbers, looks up codes and parameters, and writes application log rows, working
 * through the shared connection gConn. getXXNo asks NumberWayFor which way suits the connection's
 * dialect, then uses getNoNext, getNoMDB or a query of its own. The SQL_ functions only build text
 * from their arguments; the functions that run it test gConn first. Failed draws leave their
 * message in the shared gMsg before it is logged.
 */
#include "core/Dialect.h"
#include "core/basADODB.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"

#include <QThread>

#include <QDateTime>

namespace {
QString nowText()
{
    // This is the local clock of the machine running the program, whereas WriteAPLog lets the
    // database supply its time. MM is the month and mm the minutes.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The number a text holds, read the way the number fields are: its leading
// digits, 0 when there are none.
long leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    // j starts after an optional sign, so j == i means no digit was found: "-" gives 0, while
    // "-12a" stops at the "a" and gives -12.
    int j = i;
    while (j < t.size() && t[j].isDigit())
        ++j;
    if (j == i)
        return 0;
    return t.left(j).toLong();
}

void traceNoNumber(const QString& prefix, const QString& noCode, const QString& noBy)
{
    gMsg = prefix + QStringLiteral("NoCode:") + noCode + QStringLiteral("/NoBy:") + noBy;
}
}

// The order of the tests matters: SQLITE is settled by name before the other dialects are told
// apart by their nowFunc and dateQuote. The comparisons are case-sensitive, so only the exact text
// "now()" gets past the second test.
NumberWay NumberWayFor(const Dialect& d)
{
    // SQLite has no stored procedures: it draws from the number table, as
    // Access does.
    if (d.dbType == QLatin1String("SQLITE"))
        return NumberWay::NumberTable;
    if (d.nowFunc != QLatin1String("now()"))
        return NumberWay::StoredProcedure;
    if (d.dateQuote != QLatin1String("'"))
        return NumberWay::NumberTable;
    return NumberWay::PgFunction;
}

QString NumberText(const QString& noBy, long number)
{
    // With noBy "A", 7 gives "A-007", 999 gives "A-999" and 1000 gives "A1000": the fourth digit
    // takes the place of the dash. arg() works on the "%1" literal alone, so a percent sign in
    // noBy is left as it is.
    if (number > 999)
        return noBy + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    return noBy + QLatin1Char('-') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString SQL_StaffNames()
{
    return QStringLiteral("Select  dscp From xxcode ") + QStringLiteral(" Where codetype = 'UserID' ")
        + NullsFirstOrder(QStringLiteral("   Order by Code "));
}

// getXXNo reads the columns pnonext and pnonextstr from the row this returns.
QString SQL_getnonext(const QString& noCode, const QString& noBy)
{
    return QStringLiteral("Select * From getnonext( ") + Quot(noCode) + QStringLiteral(", ") + Quot(noBy)
        + QStringLiteral(" )");
}

bool getXXNo(const QString& noCode, const QString& noBy, long& number, QString& numberText)
{
    // Without a connection nothing is logged here, though getNoNext and getNoMDB do log it when
    // called directly.
    if (!gConn)
        return false;
    const Dialect& d = gConn->dialect();
    switch (NumberWayFor(d)) {
    case NumberWay::StoredProcedure:
        if (getNoNext(noCode, noBy, numberText, &number))
            return true;
        traceNoNumber(QStringLiteral("SQL編號程序錯誤-"), noCode, noBy);
        WriteLog(QStringLiteral("GetNextXXNo:") + gMsg);
        return false;
    case NumberWay::NumberTable:
        if (getNoMDB(noCode, noBy, number, &numberText))
            return true;
        traceNoNumber(QStringLiteral("編號程序錯誤-"), noCode, noBy);
        // A draw that waited out another console's lock is in the error
        // file; the log row would only wait for the same lock again.
        if (Err().number != kErrCommandTimeout)
            WriteAPLog(gAppName, QStringLiteral("getNoMDB"), gMsg);
        return false;
    case NumberWay::PgFunction: {
        QString sql = SQL_getnonext(noCode, noBy);
        RecordSet rs = gConn->query(sql);
        if (!rs.isOpen()) {
            ErrLog(QStringLiteral("basADODB_getXXNo"));
            return false;
        }
        // An open result without a row also counts as a failed draw, but goes to the application
        // log instead of ErrLog.
        if (rs.eof()) {
            traceNoNumber(QStringLiteral("編號程序錯誤-"), noCode, noBy);
            WriteAPLog(gAppName, QStringLiteral("getNo_PGSQL"), gMsg);
            return false;
        }
        number = leadingNumber(rs.text(QStringLiteral("pnonext")));
        numberText = rs.text(QStringLiteral("pnonextstr"));
        return true;
    }
    }
    return false;
}

bool getNoNext(const QString& noCode, const QString& noBy, QString& numberText, long* number)
{
    // Each output is looked up by its name first; the position key counts only when that name is
    // absent. Position 0 is the return value, so the outputs are "3" and "4".
    QVariantMap out;
    if (!gConn || !gConn->callProcedure(QStringLiteral("getNoNext"), {noCode, noBy}, &out)) {
        ErrLog(QStringLiteral("getNoNext"));
        return false;
    }
    // The driver hands the output parameters back by position: the return
    // value, the two inputs, then @pNoStr and @pNoNext.
    numberText = out.value(QStringLiteral("@pNoStr"), out.value(QStringLiteral("3"))).toString();
    if (number)
        *number = out.value(QStringLiteral("@pNoNext"), out.value(QStringLiteral("4"))).toLongLong();
    return true;
}

bool getNoMDB(const QString& noCode, const QString& noBy, long& number, QString* numberText)
{
    if (!gConn) {
        ErrLog(QStringLiteral("getNoMDB"), 3704, QStringLiteral("no central connection"));
        return false;
    }
    DbConnection& c = *gConn;
    const QString where = QStringLiteral(" Where NoCode = ") + QuotVar(noCode).toString()
        + QStringLiteral("   And NoBy = ") + QuotVar(noBy).toString();
    // Several consoles draw from one series: the read and the write happen in
    // one write transaction (SQLite takes its write lock at its start), the
    // update only succeeds when NoNext is still what was read, and the
    // unique key on (NoCode, NoBy) refuses a second first row. A lost race is
    // tried again; a wait for another console's lock that ran out is not.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Cleared for each attempt, so that a timeout left from earlier work is not taken for one
        // of this attempt and does not end the loop.
        Err().clear();
        if (!c.beginTransaction()) {
            if (Err().number == kErrCommandTimeout)
                break;
            // The waits grow by 20 ms an attempt, from 20 ms to 1 second, about 25 seconds over 50
            // attempts. They block the calling thread.
            QThread::msleep(20 * (attempt + 1));
            continue;
        }
        auto rollback = [&]() { c.rollbackAfterFailure(); };
        QString sql = QStringLiteral("Select * From xxNO") + where;
        RecordSet rs = c.query(sql);
        if (!rs.isOpen()) {
            // The error is copied before the rollback, which uses the same connection and could
            // replace it. A failed read is not tried again.
            const ErrObject e = Err();
            rollback();
            ErrLog(QStringLiteral("getNoMDB"), e.number, e.description);
            return false;
        }
        long drawn = 0;
        bool written = false;
        const QString now = QuotDate(nowText(), c.dialect());
        if (rs.eof()) {
            rs.close();
            // NoNext holds the number to hand out next, so the first draw returns 1 and stores 2.
            drawn = 1;
            written = c.execute(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate) VALUES (")
                                + Quot(noCode) + QStringLiteral(", ") + Quot(noBy) + QStringLiteral(", 2, ") + now
                                + QStringLiteral(", ") + now + QStringLiteral(")"));
        } else {
            // Read before the result is closed, and closed before the update runs on the same
            // connection.
            drawn = leadingNumber(rs.text(QStringLiteral("NoNext")));
            rs.close();
            int rows = 0;
            // If two consoles both read 7, the first stores 8. The second's condition NoNext = 7
            // then matches no row, rows stays 0, and its next attempt reads 8.
            written = c.execute(QStringLiteral("UPDATE xxNO SET NoNext = %1, UpdDate = ").arg(drawn + 1) + now + where
                                    + QStringLiteral(" And NoNext = %1").arg(drawn),
                                &rows)
                && rows == 1;
        }
        // The caller's variables are set only after the commit, so a number that was rolled back
        // is never handed out.
        if (written && c.commit()) {
            number = drawn;
            if (numberText)
                *numberText = NumberText(noBy, drawn);
            return true;
        }
        rollback();
        if (Err().number == kErrCommandTimeout)
            break;
        QThread::msleep(5 * (attempt + 1));
    }
    // A statement can succeed and yet change no row, which may leave no error number; 3219 and the
    // busy text then stand in.
    ErrLog(QStringLiteral("getNoMDB"), Err().number ? Err().number : 3219,
           Err().description.isEmpty() ? QStringLiteral("the number row stayed busy") : Err().description);
    return false;
}

QString SQL_getCodeDscp(const QString& codeType, const QString& code, const QString& dbType)
{
    // For PG_SQL both sides are put in upper case, so the case of the code type does not matter
    // there; Code itself is compared as given.
    const QString typeCond = dbType == QLatin1String("PG_SQL")
        ? QStringLiteral(" WHERE upper(CodeType) = ") + Quot(codeType.toUpper())
        : QStringLiteral(" WHERE CodeType = ") + Quot(codeType);
    return QStringLiteral("Select * ") + QStringLiteral(" from xxCODE ") + typeCond + QStringLiteral("   AND Code = ")
        + Quot(code);
}

QString SQL_getParamValue(const QString& key, const QString& dbType)
{
    const QString keyCond = dbType == QLatin1String("PG_SQL")
        ? QStringLiteral(" WHERE upper(ParamID) = ") + Quot(key.toUpper())
        : QStringLiteral(" WHERE ParamID = ") + Quot(key);
    return QStringLiteral("Select * ") + QStringLiteral(" from xxPARAM") + keyCond;
}

QString SQL_WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg,
                       const QVariant& remark, const QString& userID, const QString& wsName,
                       const QString& nowFunc)
{
    // A valid variant holding an empty or null string still counts as a remark. The same flag
    // governs the column list and the values, which must stay in step.
    const bool withRemark = remark.isValid();
    QString s = QStringLiteral("INSERT INTO xxAPLOG ( ") + QStringLiteral(" UserID, ") + QStringLiteral(" LoginWS, ")
        + QStringLiteral(" ProgID, ") + QStringLiteral(" ActionID, ") + QStringLiteral(" LogMsg, ");
    if (withRemark)
        s += QStringLiteral(" Remark, ");
    s += QStringLiteral(" FileDate ") + QStringLiteral(" ) VALUES ( ");
    QVariantList values{userID, wsName, progID, actionID, logMsg};
    if (withRemark)
        values << remark;
    for (const QVariant& v : values)
        s += QuotVar(v).toString() + QStringLiteral(", ");
    // nowFunc goes in unquoted, as an expression for the database to evaluate, and comes last to
    // match FileDate.
    s += nowFunc + QStringLiteral(") ");
    return s;
}

bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp, QString* remark)
{
    if (!gConn) {
        ErrMsg(QStringLiteral("getCodeDscp"), 3704, QStringLiteral("no central connection"));
        return false;
    }
    QString sql = SQL_getCodeDscp(codeType, code, gConn->dialect().dbType);
    RecordSet rs = gConn->query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("getCodeDscp"));
        return false;
    }
    // An unknown code returns false without a report and leaves dscp and remark untouched.
    if (rs.eof())
        return false;
    dscp = rs.text(QStringLiteral("Dscp"));
    if (remark)
        *remark = rs.text(QStringLiteral("Remark"));
    return true;
}

bool getCodeDscp(const QString& codeType, const QString& code, QVariant& dscp)
{
    QString d;
    // d is a QString, so this calls the overload above and not itself; dscp changes only on
    // success.
    if (!getCodeDscp(codeType, code, d))
        return false;
    dscp = d;
    return true;
}

bool getParamValue(const QString& key, QString& value)
{
    if (!gConn) {
        ErrLog(QStringLiteral("getParamValue"), 3704, QStringLiteral("no central connection"));
        return false;
    }
    QString sql = SQL_getParamValue(key, gConn->dialect().dbType);
    RecordSet rs = gConn->query(sql);
    if (!rs.isOpen()) {
        ErrLog(QStringLiteral("getParamValue"));
        return false;
    }
    if (rs.eof())
        return false;
    value = rs.text(QStringLiteral("ParamValue"));
    // An empty parameter returns false like a missing one, but value has then been overwritten
    // with the empty text.
    return !value.isEmpty();
}

void WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg, const QVariant& remark)
{
    if (!gConn)
        return;
    QString sql = SQL_WriteAPLog(progID, actionID, logMsg, remark, gUserID, gWSName, gConn->dialect().nowFunc);
    // A failed insert goes to ErrLog, since reporting it through WriteAPLog would repeat the same
    // insert.
    if (!gConn->execute(sql))
        ErrLog(QStringLiteral("WriteAPLog"));
}
