#include "core/Err.h"

#include <QRegularExpression>

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

long RefusalNumber(const QString& databaseText, long fallback)
{
    // The three central schemas raise the first with this text. The second is
    // the unique index on CustData's names, quoted by its whole name (SQL
    // Server 'UQ_CustData_Name', PostgreSQL "uq_custdata_name"), or by its
    // columns as SQLite says them; an index whose name only begins so, or
    // another table's, is some other duplicate.
    static const QRegularExpression registerIndex(
        QStringLiteral("(?:index|constraint) ([\"'])UQ_CustData_Name\\1"
                       "|UNIQUE constraint failed: CustData\\.CorpName, CustData\\.CustName(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption);
    if (databaseText.contains(QLatin1String("STORE_NOT_IN_CUSTDATA")))
        return kErrStoreNotInRegister;
    if (registerIndex.match(databaseText).hasMatch())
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
    default:
        return QString();
    }
}
