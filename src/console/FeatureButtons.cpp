/*
 * Prepares the texts behind several feature buttons: the message signature, the notification link,
 * the customer mark and the contract list. The link joins company and store name and escapes what
 * would break it. The mark is read over a back-office connection opened for that one call, while
 * contract lines are read store by store over the global gConn and returned as tab-separated rows.
 */
#include "console/FeatureButtons.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "records/fdCustData.h"

#include <memory>

namespace FeatureButtons {

const UserSettings::Key kNotifyHost{"TOV", "Settings", "NotifyHost", ""};

// For the user name A1 the result is <A1傳>.
QString smsSignature(const QString& userName)
{
    return QStringLiteral("<") + userName + QStringLiteral("傳>");
}

namespace {
// A character that would end the link where it is read (a white space of any
// kind, a control or format character, one an address may not hold), start
// another query value ('&', '+' read as a blank, '#', '?') or an escape of
// its own ('%').
bool breaksLink(char32_t c)
{
    // Other ASCII characters, such as letters, digits, '/' and '=', pass unescaped. The cast to
    // char is exact because c is below 0x80 here.
    if (c < 0x80)
        return c <= 0x20 || c == 0x7F || QByteArrayView("\"#%&'+<>?[\\]^`{|}").contains(char(c));
    // Catches spaces beyond ASCII too, such as the ideographic space U+3000, which the encoder
    // turns into %E3%80%80.
    if (QChar::isSpace(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}
} // namespace

// Escapes only what breaksLink names, so Chinese names stay readable: "A&B 店" becomes "A%26B%20店".
QString encodeQueryValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype start = i;
        char32_t c = value.at(i++).unicode();
        // A surrogate pair is joined into one code point; taken singly, each half would count as a
        // surrogate and be escaped on its own.
        if (QChar::isHighSurrogate(c) && i < value.size() && value.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), value.at(i++).unicode());
        const QStringView piece = QStringView(value).mid(start, i - start);
        if (!breaksLink(c)) {
            out += piece;
            continue;
        }
        // The uchar cast keeps bytes from 0x80 up from turning negative, and the padding gives two
        // digits, so a tab becomes %09.
        for (const char byte : piece.toUtf8())
            out += QLatin1Char('%') + QString::number(uchar(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString notificationLink(const QString& host, const QString& corpName, const QString& custName)
{
    return QStringLiteral("https://") + host + QStringLiteral("?s=")
        + encodeQueryValue(TrimName(corpName) + TrimName(custName));
}

QString custMarkSql(const QString& custNo)
{
    return QStringLiteral("Select * From Cust") + QStringLiteral(" Where CustNo = ") + Quot(custNo);
}

// Returns "N/A" when there is no connection text, the connection or the query fails, or no such
// customer exists. Of these, only the failed query is reported here.
QString getGAVO_CustMark(const QString& gavoConnText, const QString& custNo)
{
    QString mark = QStringLiteral("N/A");
    if (gavoConnText.isEmpty())
        return mark;
    std::unique_ptr<DbConnection> link;
    if (!ConnectADO(gavoConnText, link, 0) || !link)
        return mark;
    RecordSet rs = link->query(custMarkSql(custNo));
    if (!rs.isOpen())
        ErrMsg(QStringLiteral("fmTOV_getGAVO_CustMark"));
    else if (!rs.eof())
        mark = rs.text(QStringLiteral("CustMark"));
    rs.close();
    link->close();
    return mark;
}

QString contractStoreSql(const QString& corpName, const QString& custName, qint64 rno)
{
    return SQL_StoreRow(corpName, custName, rno);
}

QString contractLine(const RecordSet& row, const QString& corpName, const QString& custName)
{
    // The contract's end as a date text in the display format, whatever the
    // database hands back for the column.
    const int dateField = row.fieldIndex(QStringLiteral("MCDateE"));
    QString dateE = row.text(QStringLiteral("MCDateE"));
    // A missing column, a null or a column that is not a date type keeps the plain text read
    // above.
    if (dateField >= 0 && !row.isNull(dateField) && IsDateType(FieldTypeOf(row, dateField)))
        dateE = DBDateDisp(row.value(dateField));
    QStringList f{row.text(QStringLiteral("RNo")), corpName, custName, dateE, row.text(QStringLiteral("MCAmt"))};
    // Gives M01 to M12. With the five fields before and the remark after, a line has 18 fields.
    for (int m = 1; m <= 12; ++m)
        f << row.text(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
    f << row.text(QStringLiteral("Remark"));
    return f.join(QLatin1Char('\t'));
}

// Keeps the order of the stores given, but a store whose query fails or finds no row is reported
// and left out, so the result can be shorter than the input. Callers must not match lines to
// stores by position.
QStringList contractLines(const QList<StoreName>& stores)
{
    QStringList lines;
    if (!gConn)
        return lines;
    for (const StoreName& s : stores) {
        RecordSet rs = gConn->query(contractStoreSql(s.corpName, s.custName, s.rNo));
        if (!rs.isOpen()) {
            ErrMsg(QStringLiteral("fmTOV_cmdMC_Click"));
            continue;
        }
        if (rs.eof()) {
            SureMsg(QStringLiteral("Error???") + s.corpName + QStringLiteral("-") + s.custName, QString(),
                    QStringLiteral("N"));
            continue;
        }
        lines << contractLine(rs, s.corpName, s.custName);
    }
    return lines;
}

} // namespace FeatureButtons
