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

// The store's row, by its key too where the store grid handed one.
QString storeSql(const QString& corpName, const QString& custName, qint64 rno = 0);
QString lookupSql(const QString& custNo);
// The save writes the store the window read: its names and, where it read
// the store's key, that key.
QString saveSql(const QString& corpName, const QString& custName, const Mailing& m, qint64 rno = 0);
// "無法找到此客戶的資料:" + company + "-" + store.
QString notFoundText(const QString& corpName, const QString& custName);

enum class Found { Yes, No, Failed };
// The store's first row (of that key, rno > 0), its key into *key; Failed
// after the failure was reported ("fmGAVOInput_ShowForm").
Found loadStore(DbConnection& conn, const QString& corpName, const QString& custName, qint64 rno, Mailing* m,
                qint64* key);
// The back office's customer of that number overwrites the recipient (its
// Title), postcode and address lines; the customer title stays. True when
// the customer was found. Nothing is asked for a blank number.
bool lookUp(DbConnection& backOffice, const QString& custNo, Mailing* m);
// What a save came to. StoreGone: the register no longer has the store the
// window read (renamed or deleted by another console, perhaps its names
// given to another store). Changed: another console changed the store's
// link since the window read it (*read); the clerk was told (ReportStaleRow)
// and the save wrote nothing over it. Failed: reported
// ("fmGAVOInput_cmdSave_Click").
enum class Saved { Done, StoreGone, Changed, Failed };
// The save in one transaction at READ COMMITTED: the store's own row held
// for the write as a rename takes it (HoldStoreToWrite, by the names and
// key read), its link read again and compared with *read, then written by
// saveSql. On Done *read becomes the link as stored, what a later save of
// the same window compares with.
Saved save(DbConnection& conn, const QString& corpName, const QString& custName, qint64 rno, const Mailing& m,
           Mailing* read);

} // namespace GavoLink
