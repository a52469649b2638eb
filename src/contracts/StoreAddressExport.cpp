/*
 * Writes one company's stores, with their addresses and passwords, to IP.txt as comma-separated
 * text in code page 950. exportStores works in a fixed order: it checks the inputs, asks before
 * replacing a file, reads the stores, tests that all of them can be encoded and only then opens
 * the output, so an early exit leaves an existing file as it was. Its Outcome goes to message,
 * whose text the click handler puts on the status line.
 */
#include "contracts/StoreAddressExport.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/StatusLine.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/frmCombo.h"

#include <QLineEdit>
#include <QSaveFile>

namespace StoreAddressExport {

namespace {
const QString kTag = QStringLiteral("fmTOV_cmdExportIP_Click");

bool askReplace()
{
    return YesNoBox(gAppTitle, QStringLiteral("檔案已存在，是否要繼續？"), true);
}
} // namespace

QString companyListSql()
{
    return QStringLiteral("Select  distinct CorpName From CustData ")
        + NullsFirstOrder(QStringLiteral("   Order by CorpName "));
}

QString storesSql(const QString& corpName)
{
    // exportStores reads these columns by position, and fileBytes and unwritable expect the same
    // order: name, address, password.
    return QStringLiteral("Select CustName , IPAddr , PWD From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corpName) + NullsFirstOrder(QStringLiteral(" Order by ListNo "));
}

QString filePath(const QString& folder)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('\\')))
        dir = AddSep(dir, QStringLiteral("/"));
    return dir + QStringLiteral("IP.txt");
}

QByteArray fileBytes(const QList<QStringList>& stores)
{
    QString text = QStringLiteral("店名,IP Address,密碼,TEL,ADSL,Remark\r\n");
    // Each line carries five commas and so six fields, like the heading: three values, then three
    // left empty.
    for (const QStringList& s : stores)
        text += s.value(0) + QLatin1Char(',') + s.value(1) + QLatin1Char(',') + s.value(2) + QStringLiteral(",,,\r\n");
    return Cp950::encode(text);
}

QStringList unwritable(const QList<QStringList>& stores)
{
    static const QStringList fields{QStringLiteral("店名"), QStringLiteral("IP Address"), QStringLiteral("密碼")};
    QStringList out;
    for (const QStringList& s : stores) {
        QStringList bad;
        // The index serves both the value and its label. If store A's address and password do not
        // fit, its entry is "A (IP Address、密碼)".
        for (int i = 0; i < fields.size(); ++i) {
            bool fits = true;
            Cp950::encode(s.value(i), &fits);
            if (!fits)
                bad << fields.at(i);
        }
        if (!bad.isEmpty())
            out << s.value(0) + QStringLiteral(" (") + bad.join(QStringLiteral("、")) + QLatin1Char(')');
    }
    return out;
}

QString message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoCompany:
        return QStringLiteral("請選擇一個客戶");
    case Outcome::NoFolder:
        return QStringLiteral("請輸入要轉出的目錄");
    case Outcome::FolderMissing:
        return QStringLiteral("要轉出的目錄不存在");
    case Outcome::NoData:
        return QStringLiteral("無資料");
    // Written and Declined need no words, and Failed has already had its box in exportStores, so
    // all three give an empty text.
    case Outcome::Written:
    case Outcome::Declined:
    case Outcome::Failed:
        break;
    }
    return QString();
}

Outcome exportStores(DbConnection& conn, const QString& folder, const QString& corpName)
{
    const QString dir = folder.trimmed();
    if (corpName.isEmpty())
        return Outcome::NoCompany;
    if (dir.isEmpty())
        return Outcome::NoFolder;
    if (!DirExists(dir))
        return Outcome::FolderMissing;
    const QString path = filePath(dir);
    // The old file is only replaced once the new one is complete.
    if (FileExists(path) && !askReplace())
        return Outcome::Declined;
    // The question about replacing comes before this query, so a user may agree and still get
    // NoData; the old file then stays.
    RecordSet rs = conn.query(storesSql(corpName));
    if (!rs.isOpen()) {
        ErrMsg(kTag);
        return Outcome::Failed;
    }
    if (rs.eof())
        return Outcome::NoData;
    QList<QStringList> stores;
    for (; !rs.eof(); rs.moveNext())
        stores.append({rs.text(0), rs.text(1), rs.text(2)});
    rs.close();
    // The tool reads the file in code page 950 only: a line written with
    // "?" in place of a character would name a store nobody has.
    const QStringList bad = unwritable(stores);
    if (!bad.isEmpty()) {
        ErrMsg(kTag, 5,
               QStringLiteral("下列分店的資料無法以 Big5 (字碼頁 950) 寫入 IP.txt，檔案未轉出：\r\n")
                   + bad.join(QStringLiteral("\r\n")));
        return Outcome::Failed;
    }

    // Unbuffered, so a short write (a full disk, a size limit) shows in
    // write()'s count: a buffered flush at commit would let it pass.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ErrMsg(kTag, 75, file.errorString());
        return Outcome::Failed;
    }
    // The rights are set before the passwords are written, not afterwards.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = fileBytes(stores);
    // A short count skips commit, so the incomplete data never takes the place of the file at
    // path.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is copied before cancelWriting, so that call cannot affect the text shown.
        const QString why = file.errorString();
        file.cancelWriting();
        ErrMsg(kTag, 75, why);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

void cmdExportIP_Click(DbConnection& conn, QLineEdit* txtExportDir, QLineEdit* txtCorpName, ElasticPanel* status)
{
    // The trimmed folder is put back in the field, so the user sees the path that is used.
    txtExportDir->setText(txtExportDir->text().trimmed());
    const QString text = message(exportStores(conn, txtExportDir->text(), NameIn(txtCorpName)));
    // Without a status line the text is dropped; the export itself is not affected.
    if (!text.isEmpty() && status)
        DispElaMsg(*status, text);
}

void txtCorpName_DblClick(QLineEdit* txtCorpName)
{
    frmCombo::ShowPick(companyListSql(), txtCorpName);
}

void txtExportDir_DblClick(QWidget* owner, QLineEdit* txtExportDir)
{
    SelectDir(owner, txtExportDir);
}

} // namespace StoreAddressExport
