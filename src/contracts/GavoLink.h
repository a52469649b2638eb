#pragma once
// The back-office customer link of one store: its customer number and the
// mailing data the payment slips print (recipient, postcode, two address
// lines, title), read from and written to its CustData row, and filled from
// the back office's customer master by number.
#include <QString>

class DbConnection;

namespace GavoLink {

struct Mailing {
    QString custNo;
    QString receiver; // MailReceiver
    QString zip;
    QString addr1;
    QString addr2;
    QString title; // CustTitle
};

QString storeSql(const QString& corpName, const QString& custName);
QString lookupSql(const QString& custNo);
QString saveSql(const QString& corpName, const QString& custName, const Mailing& m);
// "無法找到此客戶的資料:" + company + "-" + store.
QString notFoundText(const QString& corpName, const QString& custName);

enum class Found { Yes, No, Failed };
// The store's first row; Failed after the failure was reported
// ("fmGAVOInput_ShowForm").
Found loadStore(DbConnection& conn, const QString& corpName, const QString& custName, Mailing* m);
// The back office's customer of that number overwrites the recipient (its
// Title), postcode and address lines; the customer title stays. True when
// the customer was found. Nothing is asked for a blank number.
bool lookUp(DbConnection& backOffice, const QString& custNo, Mailing* m);
// The rows the save changed; -1 after the failure was reported
// ("fmGAVOInput_cmdSave_Click").
int save(DbConnection& conn, const QString& corpName, const QString& custName, const Mailing& m);

} // namespace GavoLink
