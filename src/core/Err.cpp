#include "core/Err.h"

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

long RefusalNumber(const QString& databaseText, long fallback)
{
    // The three central schemas raise the first with this text. The second is
    // the unique index on CustData's names, which SQLite names by its columns.
    if (databaseText.contains(QLatin1String("STORE_NOT_IN_CUSTDATA")))
        return kErrStoreNotInRegister;
    if (databaseText.contains(QLatin1String("UQ_CustData_Name"), Qt::CaseInsensitive)
        || databaseText.contains(QLatin1String("CustData.CorpName, CustData.CustName"), Qt::CaseInsensitive))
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
