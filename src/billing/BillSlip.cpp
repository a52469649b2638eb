/*
 * Issues payment slips and draws them on paper. IssueBill draws a free bill number, builds three
 * barcodes from the due date, the number and the amount, and hands the record to ADD_BILL.
 * ReadBill loads a stored bill through FillBill, and StartSlipDoc followed by PrintBill puts one
 * on the page. The second barcode contains the bill number, so the number must exist before the
 * barcodes, and the barcodes before the row is stored. Places on the slip are in twips, and the
 * drawing helpers share the printer's current position and font, so the order of the drawing calls
 * matters.
 */
#include "billing/BillSlip.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/Money.h"
#include "core/SqlText.h"
#include "core/basADODB.h"
#include "printing/ReportPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace BillSlip {
namespace {

// The collection agent's codes of this company's collecting account.
const QString kCollectCode1 = QStringLiteral("3KR");
const QString kCollectCode2 = QStringLiteral("T382");

// A stuck series or a crowded month must not keep the operator waiting.
constexpr int kMaxDraws = 100;

// The bars are as tall as a 30-point line; a module of 20 twips keeps the
// longest barcode inside the page from the middle.
constexpr double kBarFontPoints = 30;
constexpr double kBarModule = 20;
// Between the payer's stamp box and the payment notes below it.
constexpr double kBelowStamp = 100;

// The smallest paper the slip's fixed places fit on: the sender block
// stands 2000 twips right of the middle and needs some 3200 more; the
// store's part, measured from the bottom, must stay below the cut line's
// part. A4 and Letter have room; a slip printer's roll has not.
constexpr double kSlipMinWidth = 10400;
// At this height the store's stamp box, which starts 2800 above the bottom edge, begins at 12200:
// still below the cut line at 11430 and the store part's first line at 11900.
constexpr double kSlipMinHeight = 15000;

const QString kTextFont = QStringLiteral("新細明體");

} // namespace

// Gives an invalid QDate when no reading works; GetBarCode2 then refuses the bill, and PrintBill
// prints an empty due date.
QDate ReadSlipDate(const QVariant& value)
{
    QDateTime dt;
    // Under the Republic-of-China calendar a text is a display text: its
    // two-digit years must not read as 20YY.
    const bool roc = gCalendar.startsWith(QLatin1Char('C'), Qt::CaseInsensitive);
    // Only texts take this path, since a value that already holds a date carries its full year. A
    // text that cannot be read this way still gets the general reading below.
    if (roc && value.typeId() == QMetaType::QString) {
        const QString saved = DBDateSave(value);
        if (!saved.isEmpty() && ParseDateText(saved, &dt))
            return dt.date();
    }
    if (ReadsAsDate(value, &dt))
        return dt.date();
    return {};
}

namespace {

// Takes the first four and the last two characters: 202405 becomes 2024/05.
QString monthShown(const QString& yyyymm)
{
    return yyyymm.left(4) + QLatin1Char('/') + yyyymm.right(2);
}

} // namespace

// The first key in the table's order whose setting equals the operator id wins, and case counts.
// An empty id or no match gives A0. The settings file is read again for each key tried, so a
// changed setting applies from the next bill.
QString BillPrefix(const QString& userID)
{
    static const char* const kKeys[][2] = {{"BillPrefixA1", "A1"}, {"BillPrefixA2", "A2"}, {"BillPrefixB0", "B0"},
                                           {"BillPrefixC0", "C0"}, {"BillPrefixD0", "D0"}, {"BillPrefixG0", "G0"}};
    if (!userID.isEmpty()) {
        for (const auto& k : kKeys) {
            const QString name = GetIniString(gIniFile, QStringLiteral("PARAM"), QLatin1String(k[0]));
            if (!name.isEmpty() && name == userID)
                return QLatin1String(k[1]);
        }
    }
    return QStringLiteral("A0");
}

QString GetBillNo(DbConnection& conn, const QString& userID)
{
    return GetBillNo(conn, userID, QDate::currentDate());
}

// Draws numbers from the BILL series until one is not yet in the bill table. An empty result means
// failure, already reported through ErrMsg; the day is a parameter, so the caller decides which
// date the number carries.
QString GetBillNo(DbConnection& conn, const QString& userID, const QDate& today)
{
    const QString tag = QStringLiteral("frmPrintBill_GetBillNo");
    const QString prefix = BillPrefix(userID);
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // The series is asked for by month (202405), while the bill number itself carries the full
    // day.
    const QString period = day.left(6);
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        long n = 0;
        QString numberText;
        if (!getXXNo(QStringLiteral("BILL"), period, n, numberText)) {
            ErrMsg(tag, 0, QStringLiteral("編號程序錯誤-BILL-") + period);
            return {};
        }
        // For 7 May 2024, prefix A0 and n = 12 this gives 20240507A00012, the 14 characters
        // GetBarCode2 requires. Four digits is a least width, not a limit: n = 10000 would make 15
        // characters, which GetBarCode2 refuses.
        const QString candidate = day + prefix + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        RecordSet rs
            = conn.query(QStringLiteral("select * from bill ") + QStringLiteral(" where billno = ") + Quot(candidate));
        if (!rs.isOpen()) {
            ErrMsg(tag);
            return {};
        }
        // No row has this number yet. It is only checked here; the row that uses it is written
        // later by ADD_BILL.
        if (rs.eof())
            return candidate;
        // The read ends before the log is written: on SQLite a write on a
        // connection whose read is still open cannot wait for another
        // writer and fails at once ("database is locked").
        rs.close();
        WriteAPLog(QStringLiteral("BILL"), QStringLiteral("GetBillNo"), QStringLiteral("單號編碼重覆:") + candidate);
    }
    // Reached only when kMaxDraws numbers in a row were already taken.
    ErrMsg(tag, 0, QStringLiteral("單號編碼重覆:") + day + prefix);
    return {};
}

// The value one character adds to the check sums, or -1 when it has none. Digits count as
// themselves, and letters run 1 to 9 from A and again from J, but 2 to 9 from S: K is 2, R is 9, T
// is 3. Lower case counts as upper case.
int GetBarCodeValue(const QString& ch)
{
    if (ch.size() != 1)
        return -1;
    const QChar c = ch.at(0).toUpper();
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'I')
        return u - 'A' + 1;
    if (u >= 'J' && u <= 'R')
        return u - 'J' + 1;
    if (u >= 'S' && u <= 'Z')
        return u - 'S' + 2;
    switch (u) {
    case '+':
        return 1;
    case '%':
        return 2;
    case '-':
        return 6;
    case '.':
        return 7;
    case ' ':
        return 9;
    case '$':
        return 9;
    case '/':
        return 0;
    default:
        break;
    }
    WriteLog(QStringLiteral("未知的字元(條碼檢查):") + ch);
    return -1;
}

bool GetBarCode(const QVariant& dueDate, const QString& billNo, QString& payAmt, const QString& billMonthB,
                QString& barCode1, QString& barCode2, QString& barCode3)
{
    return GetBarCode2(dueDate, billNo, payAmt, billMonthB, barCode1, barCode2, barCode3);
}

// Checks the input, then builds the three barcodes and their two check characters. payAmt goes
// both ways: it comes in as amount text and leaves as nine digits with leading zeros. A refused
// input is logged or reported before any output is touched.
bool GetBarCode2(const QVariant& dueDate, const QString& billNo, QString& payAmt, const QString& billMonthB,
                 QString& barCode1, QString& barCode2, QString& barCode3)
{
    auto refuse = [](const char* why) {
        WriteLog(QString::fromUtf8(why));
        return false;
    };
    if (dueDate.isNull() || dueDate.toString().trimmed().isEmpty())
        return refuse("繳費期限為空值");
    if (billNo.isEmpty())
        return refuse("繳費單編號為空值");
    if (billNo.size() != 14)
        return refuse("繳費單編號不足14碼");
    const qint64 amount = Money::fromText(payAmt).roundedUnits();
    if (Money::fromText(payAmt) <= Money(0))
        return refuse("繳費金額小於或等於零");
    // A tenth digit makes the third barcode longer than the stores' scanners read.
    if (amount > 999999999)
        return refuse("繳費金額超過9位數");
    if (billMonthB.isEmpty())
        return refuse("帳單年月為空值");
    const QDate due = ReadSlipDate(dueDate);
    if (!due.isValid()) {
        ErrMsg(QStringLiteral("frmPrintBill_GetBarCode2"), 13, QStringLiteral("型態不符合: ") + dueDate.toString());
        return false;
    }

    // From here on the outputs are overwritten, and the check loop below can still return false,
    // so callers may use them only when the result is true.
    payAmt = QStringLiteral("%1").arg(amount, 9, 10, QLatin1Char('0'));
    // The year is counted from 1911 and keeps its last two digits: 31 May 2024 is year 113, so the
    // first barcode is 1305313KR.
    barCode1 = QString::number(due.year() - 1911).right(2) + due.toString(QStringLiteral("MMdd")) + kCollectCode1;
    // Dropping the century keeps 12 characters of the bill number: 20240507A00012 gives
    // T382240507A00012.
    barCode2 = kCollectCode2 + billNo.mid(2);
    barCode3 = barCode1.left(4) + payAmt;

    int s1 = 0, s2 = 0;
    // Odd and even places are summed apart, and places are counted from 1 afresh in each barcode.
    // The third one is summed in its 13-character form, before the check characters go in.
    for (const QString* code : {&barCode1, &barCode2, &barCode3}) {
        for (int i = 0; i < code->size(); ++i) {
            const int v = GetBarCodeValue(code->mid(i, 1));
            if (v == -1)
                return false;
            ((i + 1) % 2 == 1 ? s1 : s2) += v;
        }
    }
    // With the examples above and an amount of 1500 the third code is 1305000001500. The odd
    // places add up to 16 + 15 + 6 = 37, remainder 4; the even ones to 11 + 23 + 9 = 43, remainder
    // 10. The checks are therefore 4 and Y, and the finished code is 13054Y000001500. Letters
    // stand for 0 and 10 so that each check stays one character wide.
    const int c1 = s1 % 11, c2 = s2 % 11;
    const QString check1 = c1 == 0 ? QStringLiteral("A") : c1 == 10 ? QStringLiteral("B") : QString::number(c1);
    const QString check2 = c2 == 0 ? QStringLiteral("X") : c2 == 10 ? QStringLiteral("Y") : QString::number(c2);
    barCode3 = barCode3.left(4) + check1 + check2 + payAmt;
    return true;
}

bool GetBarCode(BillRec& r)
{
    QString amount = r.PayAmt.plainText();
    const bool ok = GetBarCode(r.DueDate, r.BillNo, amount, r.BillMonthB, r.BarCode1, r.BarCode2, r.BarCode3);
    // The amount comes back rounded to whole units, so the record is set to exactly what the
    // barcode asks for. On failure PayAmt stays as it was, though the barcode fields may have
    // changed.
    if (ok)
        r.PayAmt = Money::fromText(amount);
    return ok;
}

// A failed GetBillNo leaves BillNo empty, which GetBarCode refuses, so that case also ends as
// NoBarcode. ADD_BILL is reached only with complete barcodes.
Issued IssueBill(DbConnection& conn, BillRec& r)
{
    r.BillNo = GetBillNo(conn, r.UserID);
    if (!GetBarCode(r))
        return Issued::NoBarcode;
    return ADD_BILL(r, conn) ? Issued::Stored : Issued::NotStored;
}

QString StoreGoneMessage(const QString& corp, const QString& cust, const QString& whatNext)
{
    return QStringLiteral("找不到客戶(") + corp + QLatin1Char('-') + cust
        + QStringLiteral("),名稱可能已被他人修改或已刪除,未開立帳單,") + whatNext;
}

QString SkippedMessage(const QString& message, const QString& corp, const QString& cust, const QString& why)
{
    QStringList lines{message, QStringLiteral("客戶:") + corp + QLatin1Char('-') + cust};
    if (!why.isEmpty())
        lines << why;
    return lines.join(QStringLiteral("\r\n"));
}

// The count of issued slips is shown only when some store was skipped; otherwise the plain message
// is enough.
QString RunDoneMessage(int billed, const QStringList& skipped)
{
    if (skipped.isEmpty())
        return QStringLiteral("列印完成");
    return QStringLiteral("列印完成:已開立") + QString::number(billed) + QStringLiteral("張繳費單,未開立")
        + QString::number(skipped.size()) + QStringLiteral("家:") + skipped.join(QStringLiteral(", "));
}

// Copies the row the record set stands on and does not move it. Dates are kept as raw values, so
// ReadSlipDate can still tell a real date from a text; the amount goes through its text into
// Money.
void FillBill(const RecordSet& rs, BillRec* r)
{
    auto t = [&rs](const char* name) { return rs.text(QLatin1String(name)); };
    auto v = [&rs](const char* name) { return rs.value(QLatin1String(name)); };
    r->RNo = v("RNo").toLongLong();
    r->BillNo = t("BillNo");
    r->CustNo = t("CustNo");
    r->CorpName = t("CorpName");
    r->CustName = t("CustName");
    r->Contact = t("Contact");
    r->Zip = t("Zip");
    r->BillAddr1 = t("BillAddr1");
    r->BillAddr2 = t("BillAddr2");
    r->BillDate = v("BillDate");
    r->BillMonthB = t("BillMonthB");
    r->BillMonthE = t("BillMonthE");
    r->DueDate = v("DueDate");
    r->PayDate = v("PayDate");
    r->Detail1 = t("Detail1");
    r->Detail2 = t("Detail2");
    r->Detail3 = t("Detail3");
    r->Detail4 = t("Detail4");
    r->Detail5 = t("Detail5");
    r->custTitle = t("custTitle");
    r->BillType = t("BillType");
    r->PayAmt = Money::fromText(t("PayAmt"));
    r->BarCode1 = t("BarCode1");
    r->BarCode2 = t("BarCode2");
    r->BarCode3 = t("BarCode3");
    r->DSchain = t("DSchain");
    r->DSstore = t("DSstore");
    r->DSdate = v("DSdate");
    r->BillFlag = t("BillFlag");
    r->UserID = t("UserID");
    r->Remark = t("Remark");
    r->FileDate = v("FileDate");
    r->UpdDate = v("UpdDate");
    r->WSID = t("WSID");
    r->InvFlag = t("InvFlag");
    r->InvNo = t("InvNo");
    r->InvDate = v("InvDate");
}

// False means either a failed query or no such bill, and r is untouched in both cases. Only the
// failed query is reported, and only when a tag is given, so a caller can pass an empty tag to
// stay silent.
bool ReadBill(DbConnection& conn, const QString& billNo, BillRec* r, const QString& tag)
{
    RecordSet rs
        = conn.query(QStringLiteral("select * from bill ") + QStringLiteral(" where billno = ") + Quot(billNo));
    if (!rs.isOpen()) {
        if (!tag.isEmpty())
            ErrMsg(tag);
        return false;
    }
    if (rs.eof())
        return false;
    FillBill(rs, r);
    return true;
}

// The sheet is turned upright before comparing, so paper reported in landscape is judged by the
// same limits.
bool PaperFitsSlip(const QSizeF& twips)
{
    const QSizeF upright(qMin(twips.width(), twips.height()), qMax(twips.width(), twips.height()));
    return upright.width() >= kSlipMinWidth && upright.height() >= kSlipMinHeight;
}

void StartSlipDoc(ReportPrinter& vsp)
{
    vsp.setOrientation(0);
    // The printer's own paper, where the slip's fixed places fit on it.
    const QPageSize paper = vsp.DevicePaper();
    // A point is 20 twips: A4 is 595 by 842 points, or 11900 by 16840 twips, and fits. Paper that
    // is too small is replaced by A4.
    vsp.setPaper(PaperFitsSlip(paper.size(QPageSize::Point) * 20.0) ? paper : QPageSize(QPageSize::A4));
    vsp.setMarginBottom(0);
    vsp.setMarginLeft(0);
    vsp.setMarginRight(0);
    vsp.setMarginTop(0);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.StartDoc();
}

void DrawBox(ReportPrinter& vsp, double x1, double y1, double x2, double y2)
{
    vsp.DrawLine(x1, y1, x2, y1);
    vsp.DrawLine(x1, y1, x1, y2);
    vsp.DrawLine(x2, y1, x2, y2);
    vsp.DrawLine(x1, y2, x2, y2);
}

namespace {

// Bars where "*" + code + "*" would print in the barcode font; the current
// position then moves as that text would have moved it. An empty code
// draws nothing and keeps its line. False when the code has no bars.
bool printBars(ReportPrinter& vsp, const QString& code, bool endLine)
{
    // The size must be set before lineHeight is read, as that height becomes the height of the
    // bars. It is left at 30 points, so callers set their own size before printing text again.
    vsp.setFontSize(kBarFontPoints);
    const double x = vsp.CurrentX(), y = vsp.CurrentY(), h = vsp.lineHeight();
    const double w = code.isEmpty() ? 0 : vsp.DrawCode39(code, x, y, kBarModule, h);
    // A negative width is DrawCode39's sign of failure; the current position has not been moved
    // yet.
    if (w < 0)
        return false;
    if (endLine) {
        vsp.setCurrentX(vsp.MarginLeft());
        vsp.setCurrentY(y + h);
    } else {
        vsp.setCurrentX(x + w);
    }
    return true;
}

void below(ReportPrinter& vsp, double twips)
{
    vsp.setCurrentY(vsp.CurrentY() + twips);
}

void at(ReportPrinter& vsp, double x, double y)
{
    vsp.setCurrentX(x);
    vsp.setCurrentY(y);
}

} // namespace

// Draws one page in two parts: the payer's copy above the dashed line and the store's copy below
// it. The document must already be started. When a barcode cannot be drawn, the error is reported
// and the rest of the slip is left undrawn.
void PrintBill(ReportPrinter& vsp, const BillRec& r)
{
    const double W = vsp.PageWidth(), H = vsp.PageHeight();
    const int halfW = int(W / 2);
    const QString amount = MoneyRules::shown(r.PayAmt);
    // A void bill is collected nowhere: its slip carries no barcodes, whatever
    // the row still stores from when it was issued.
    const bool payable = r.BillFlag != QStringLiteral("作廢");
    // Blank codes rather than skipped steps: printBars keeps the line for an empty code, so the
    // captions of a void slip stand where they do on any other.
    const QString barCode1 = payable ? r.BarCode1 : QString();
    const QString barCode2 = payable ? r.BarCode2 : QString();
    const QString barCode3 = payable ? r.BarCode3 : QString();

    vsp.setMarginLeft(750);
    vsp.setMarginRight(750);
    const QString logo = QDir(gAppPath).filePath(QStringLiteral("Logo.jpg"));
    // The logo is optional; without the file the corner stays empty.
    if (QFileInfo(logo).isFile())
        vsp.DrawPicture(QImage(logo), W - 2900, 350, W - 700, 850);

    vsp.setFontName(kTextFont);
    vsp.setFontSize(20);
    vsp.setTextAlign(7);
    vsp.setCurrentY(450);
    vsp.setFontBold(true);
    vsp.Paragraph(QStringLiteral(" 繳  費  單 "));
    vsp.setFontBold(false);

    vsp.setFontSize(14);
    vsp.setTextAlign(6);
    vsp.setCurrentY(2200);
    for (const QString& line :
         {r.Zip + QLatin1Char(' ') + r.BillAddr1, r.BillAddr2, r.Contact + QStringLiteral("   收")}) {
        vsp.setCurrentX(1000);
        vsp.Paragraph(line);
    }

    at(vsp, W / 2 + 2000, 2200);
    vsp.setFontSize(16);
    vsp.Paragraph(QStringLiteral("澄岳系統股份有限公司"));
    below(vsp, 50);
    vsp.setFontSize(11);
    vsp.setCurrentX(W / 2 + 2000);
    vsp.Paragraph(QStringLiteral("電話:(02)2903-6100 分機:110"));

    vsp.setTextAlign(6);
    DrawBox(vsp, 750, 3850, W - 750, 5650);
    vsp.setFontSize(11);
    at(vsp, 1000, 3850 + 120);
    vsp.Paragraph(r.Detail1);
    // The first detail line stands at 1000 as a heading, the other four are indented to 1200.
    // Empty ones are still printed.
    for (const QString& d : {r.Detail2, r.Detail3, r.Detail4, r.Detail5}) {
        below(vsp, 60);
        vsp.setCurrentX(1200);
        vsp.Paragraph(d);
    }

    vsp.setFontSize(14);
    at(vsp, W - 4000, 5900);
    vsp.Paragraph(QStringLiteral("本期應繳金額：") + amount);

    vsp.DrawLine(750, 6288, W - 750, 6288);

    vsp.setLineSpacing(100);
    vsp.setFontSize(12);
    vsp.setCurrentY(6688);
    const double stampBottom = 6688 + 2000;
    DrawBox(vsp, W - 3000, 6688, W - 750, stampBottom);
    at(vsp, W - 2600, 6688 + 800);
    vsp.Text(QStringLiteral("超商蓋章處"));

    QString period = monthShown(r.BillMonthB);
    // A bill for a single month has no end month and shows just 2024/05; otherwise the period
    // reads 2024/05 - 2024/06.
    if (!r.BillMonthE.isEmpty())
        period += QStringLiteral(" - ") + monthShown(r.BillMonthE);
    const QString rows[][2] = {
        {QStringLiteral("繳費代號"), r.BillNo},
        {QStringLiteral("帳單期間"), period},
        {QStringLiteral("客戶名稱"), r.CorpName + QLatin1Char('-') + r.CustName},
        {QStringLiteral("帳單金額"), amount},
        {QStringLiteral("繳費期限"), ReadSlipDate(r.DueDate).toString(QStringLiteral("yyyy/MM/dd"))},
        {QStringLiteral("備註說明"), r.Remark},
    };
    at(vsp, vsp.MarginLeft(), 6688);
    for (const auto& row : rows) {
        // The due-date row is recognised by its label, so a change of that label in the table
        // above must be made here too, or the row loses its bold type.
        const bool due = row[0] == QStringLiteral("繳費期限");
        if (due)
            vsp.setFontBold(true);
        // Each row is a table of its own, which lets the font change between rows.
        vsp.AddTable(QStringLiteral("^2000|<6000"), TableRows(), TableRows{{row[0], row[1]}});
        if (due)
            vsp.setFontBold(false);
    }

    // The notes run across the page, so they start below the stamp box that
    // stands beside the shorter data table.
    vsp.setCurrentY(std::max(vsp.CurrentY(), stampBottom + kBelowStamp));
    vsp.setFontSize(11);
    vsp.setTextAlign(6);
    const QString notes = QStringList{
        QStringLiteral("繳費方式說明："),
        QStringLiteral("        您可持本帳單所附之繳款單，至全省下列各單位以現金繳款。"),
        QStringLiteral("        統一超商(7-11)、全家便利超商、萊爾富、OK便利商店"),
        QStringLiteral("        繳款金額須與帳單應繳金額相附，並請保留代收專用繳款證明，以利查詢。"),
        QStringLiteral("        超商繳費繳款人須另付0元手績費        "),
    }.join(QStringLiteral("\r\n"));
    // One column as wide as the page less the two margins of 750: on A4, 11900 wide, the format is
    // <10400. The cast drops any fraction from the width.
    vsp.AddTable(QStringLiteral("<") + QString::number(qint64(W - 1500)), TableRows(), TableRows{{notes}});

    vsp.setFontSize(10);
    vsp.setTextAlign(5);
    vsp.setCurrentY(11200);
    vsp.Paragraph(QStringLiteral("第一聯：繳款人收執聯"));

    vsp.setFontSize(12);
    vsp.setTextAlign(1);
    vsp.setCurrentY(11430);
    // One rule of dashes across the page, however wide the font draws them.
    const bool wrap = vsp.WordWrap();
    vsp.setWordWrap(false);
    vsp.Paragraph(QString(139, QLatin1Char('-')));
    vsp.setWordWrap(wrap);

    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    at(vsp, 750, 11900);
    vsp.Paragraph(r.BillType + QStringLiteral("繳費單-超商收執聯"));

    vsp.setCurrentX(750);
    vsp.Text(QStringLiteral("繳費單號:") + r.BillNo);
    vsp.setCurrentX(halfW);
    // The title stored with the bill takes precedence; company and store name stand in only when
    // it is empty.
    vsp.Paragraph(QStringLiteral("客戶名稱: ")
                  + (!r.custTitle.isEmpty() ? r.custTitle : r.CorpName + QLatin1Char('-') + r.CustName));
    below(vsp, 300);
    vsp.setCurrentX(halfW);
    vsp.Paragraph(QStringLiteral("應繳金額:") + amount + QStringLiteral("元整"));

    auto barsFailed = [](const QString& code) {
        ErrMsg(QStringLiteral("fmPrintBill_PrintBill"), 5, QStringLiteral("條碼無法列印:") + code);
    };
    below(vsp, 50);
    vsp.setCurrentX(1000);
    // The line is left open, so the third barcode prints beside the first at the same height; that
    // one then ends the line.
    if (!printBars(vsp, barCode1, false))
        return barsFailed(barCode1);
    vsp.setCurrentX(halfW);
    if (!printBars(vsp, barCode3, true))
        return barsFailed(barCode3);

    below(vsp, 50);
    vsp.setFontName(kTextFont);
    // printBars left the font at bar size, so the captions need their own size again.
    vsp.setFontSize(12);
    vsp.setCurrentX(1000);
    vsp.Text(barCode1 + QStringLiteral("(條碼一)"));
    vsp.setCurrentX(halfW);
    vsp.Paragraph(barCode3 + QStringLiteral("(條碼三)"));

    below(vsp, 400);
    vsp.setCurrentX(1000);
    // The second barcode has a line to itself, below the captions of the other two.
    if (!printBars(vsp, barCode2, true))
        return barsFailed(barCode2);

    below(vsp, 50);
    // Again back from bar size before the caption.
    vsp.setFontSize(12);
    vsp.setCurrentX(1000);
    vsp.Paragraph(barCode2 + QStringLiteral("(條碼二)"));

    // The same stamp box as the payer's, 2250 wide and 2000 high with its text 800 below the top,
    // but measured from the bottom edge, so it moves with the paper's height.
    at(vsp, W - 2600, H - 2000);
    vsp.Text(QStringLiteral("超商蓋章處"));
    DrawBox(vsp, W - 3000, H - 2800, W - 750, H - 800);

    at(vsp, 1000, H - 600);
    vsp.setFontSize(10);
    vsp.setTextAlign(5);
    vsp.Paragraph(QStringLiteral("第二聯：超商收執聯  "));
}

} // namespace BillSlip
