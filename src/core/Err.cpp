#include "core/Err.h"

#include <QRegularExpression>

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

namespace {
// PostgreSQL's unique_violation, the SQLSTATE its driver gives as the
// failure's number whatever the server's language.
constexpr long kPgUniqueViolation = 23505;

// The register's unique index on CustData's names among the duplicates a
// database reports.
bool registerIndexNamed(const QString& databaseText, long number)
{
    // PostgreSQL words the message in the server's language (lc_messages)
    // and quotes the index's name as that language quotes ("…", »…«,
    // « … », 「…」), so the name is looked for as a whole word of the
    // message's first line: "uq_custdata_name_custno" or "uq_custdata_name2"
    // is another index, and the lines after it (DETAIL) hold the duplicate
    // values, which are anybody's text.
    if (number == kPgUniqueViolation) {
        static const QRegularExpression pgIndex(QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}_$])UQ_CustData_Name"
                                                               "(?![\\p{L}\\p{M}\\p{N}_$])"),
                                                QRegularExpression::CaseInsensitiveOption);
        const qsizetype lineEnd = databaseText.indexOf(QLatin1Char('\n'));
        return pgIndex.match(lineEnd < 0 ? databaseText : databaseText.left(lineEnd)).hasMatch();
    }
    // SQL Server quotes it by its whole name ('UQ_CustData_Name'), SQLite
    // names it so or by its columns; an index whose name only begins so, or
    // another table's, is some other duplicate.
    static const QRegularExpression registerIndex(
        QStringLiteral("(?:index|constraint) ([\"'])UQ_CustData_Name\\1"
                       "|UNIQUE constraint failed: CustData\\.CorpName, CustData\\.CustName(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption);
    return registerIndex.match(databaseText).hasMatch();
}
}

long RefusalNumber(const QString& databaseText, long fallback)
{
    // The three central schemas raise the first with this text.
    if (databaseText.contains(QLatin1String("STORE_NOT_IN_CUSTDATA")))
        return kErrStoreNotInRegister;
    if (registerIndexNamed(databaseText, fallback))
        return kErrStoreNamesTaken;
    return fallback;
}

QString RefusalText(long number)
{
    switch (number) {
    case kErrStoreNotInRegister:
        return QStringLiteral("找不到此客戶(名稱可能已被他人修改或已刪除),資料未存檔,請重新開啟此視窗");
    case kErrStoreNamesTaken:
        return QStringLiteral("此客戶已建檔");
    case kErrRowGone:
        return QStringLiteral("找不到此筆資料(可能已被他人刪除),資料未存檔,請重新查詢");
    case kErrRowChanged:
        return QStringLiteral("此筆資料已被他人修改,資料未存檔,請重新查詢");
    default:
        return QString();
    }
}
