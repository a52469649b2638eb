/*
 * Takes the two report buttons from the click to the closed preview. Both runs open the back
 * office, gather all their rows and only then create a preview form, so a cancelled or failed run
 * leaves no form behind. pageSetUp starts the document, a print function draws on it and EndDoc
 * finishes it before it is shown. The print functions get their data and the date as arguments and
 * query nothing.
 */
#include "contracts/EIReports.h"

#include "app/Globals.h"
#include "contracts/EICheckData.h"
#include "contracts/EICustList.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace EIReports {

namespace {

const QString kDay = QStringLiteral("yyyy/MM/dd");
constexpr int kLeft = 6;
constexpr int kCentre = 7;

// The back office of the per-user setting, or none (nothing is said: the
// connection helper notes a failure in the error file).
std::unique_ptr<DbConnection> openBackOffice()
{
    std::unique_ptr<DbConnection> conn;
    const QString text = UserSettings::text(UserSettings::kGAVODB);
    // A failed attempt is reset to null, so callers have one test for "no back office". The
    // customer list then leaves two columns empty; the reconciliation fails once a look-up needs
    // the connection.
    if (text.isEmpty() || !ConnectADO(text, conn))
        conn.reset();
    return conn;
}

void status(ElasticPanel* panel, const QString& text)
{
    gMsg = text;
    if (panel)
        DispElaMsg(*panel, text);
}

// The orientation, margins and separators are set before StartDoc, so the document begins with
// them in place.
void pageSetUp(ReportPrinter& vsp)
{
    vsp.setOrientation(0);
    vsp.setMarginTop(700);
    vsp.setMarginBottom(700);
    vsp.setMarginLeft(350);
    vsp.setMarginRight(350);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.StartDoc();
}

// A new blank preview for the run, shown modally through the UI seam.
void showPreview(frmVSPBlank* form)
{
    // The wait cursor is lifted while the user works in the modal preview. Qt stacks override
    // cursors, so the one taken off here is put back afterwards for the rest of the run.
    QApplication::restoreOverrideCursor();
    ShowPreview(*form);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// The titles are laid down first as a row of their own, so they show even when there is no body.
// The body follows with the same titles as its heading; both calls share one format, which keeps
// the columns in line.
void titledTable(ReportPrinter& vsp, const QString& format, const QStringList& titles, const TableRows& body)
{
    vsp.setFontSize(8);
    vsp.setTextAlign(kCentre);
    vsp.AddTable(format, TableRows(), TableRows{titles});
    if (!body.isEmpty())
        vsp.AddTable(format, TableRows{titles}, body, 0, 0, true);
}

} // namespace

void printCheck(ReportPrinter& vsp, const EICheck::Period& period, const QList<EICheck::Page>& pages,
                const QDate& today)
{
    // Eight columns, which must agree in number and order with the titles below and with what
    // reportCells returns.
    const QString format = QStringLiteral("<1000|<1100|<3200~|<1000|<1000|<1000|<1000|<1500;");
    const QStringList titles
        = QStringLiteral("統編|客戶代號|客戶名稱|啟用日|收款日|停用日|收款金額|狀態").split(QLatin1Char('|'));
    bool firstPage = true;
    for (const EICheck::Page& p : pages) {
        // StartDoc has already begun the first page, so a break comes only between pages: three
        // pages take two breaks.
        if (!firstPage)
            vsp.NewPage();
        firstPage = false;
        vsp.setFontSize(16);
        vsp.setTextAlign(kCentre);
        vsp.Paragraph(QStringLiteral("電子發票服務檢查表"));
        vsp.setFontSize(12);
        vsp.setTextAlign(kLeft);
        vsp.Paragraph(QStringLiteral("列印日期:") + today.toString(kDay));
        vsp.Paragraph(QStringLiteral("帳務日期:") + period.first.toString(kDay) + QStringLiteral(" - ")
                      + period.last.toString(kDay));
        // The last page has an empty sales text, so the flag, not the text, decides that 異常 is
        // printed.
        vsp.Paragraph(QStringLiteral("業務:") + (p.unassigned ? QStringLiteral("異常") : p.sales));
        vsp.setCurrentY(vsp.CurrentY() + 400);
        // The body goes on a part at a time (the rows of a table laid on
        // after it are laid out alike), so its cells are never all held at
        // once beside the drawn pages.
        constexpr qsizetype kPart = 512;
        // The empty body draws the title row alone, once per page; a page without rows ends there,
        // as the loop below does not run.
        titledTable(vsp, format, titles, TableRows());
        TableRows body;
        // With 1100 rows the parts are 0 to 511, 512 to 1023 and 1024 to 1099; std::min cuts the
        // last one short.
        for (qsizetype from = 0; from < p.rows.size(); from += kPart) {
            body.clear();
            for (qsizetype i = from; i < std::min(from + kPart, p.rows.size()); ++i)
                body.append(EICheck::reportCells(p.rows.at(i)));
            vsp.AddTable(format, TableRows{titles}, body, 0, 0, true);
        }
    }
}

void printCustList(ReportPrinter& vsp, const QList<QStringList>& rows, const QDate& today)
{
    vsp.setFontSize(16);
    vsp.setTextAlign(kCentre);
    vsp.Paragraph(QStringLiteral("電子發票服務客戶表"));
    vsp.Paragraph(QStringLiteral("列印日期:") + today.toString(kDay));
    vsp.setCurrentY(vsp.CurrentY() + 400);
    TableRows body;
    for (const QStringList& r : rows)
        body.append(r);
    // The list goes on as one table, not in parts as in printCheck, so all its cells are held
    // together while it is drawn.
    titledTable(vsp, EICustList::tableFormat(), EICustList::titles(), body);
}

bool cmdPrintEICheck_Click(bool stopUse, ElasticPanel* panel)
{
    // The guard lives until the function returns, so it covers the file dialog, the early returns
    // and the modal preview.
    BusyWindow guard(gMainForm);
    // Must outlive the run below: the look-ups built there hold the bare pointer.
    const std::unique_ptr<DbConnection> backOffice = openBackOffice();
    const QString path = AskOpenFileName(QStringLiteral("雲帆收款檔"), QString(), QStringLiteral("收款檔|*.csv"));
    if (path.isEmpty()) {
        status(panel, QStringLiteral("未指定檔名"));
        return false;
    }
    EICheck::Period period;
    // The month comes from the file's name, so a badly named file is turned away before any store
    // is read.
    if (!EICheck::periodOf(path, &period)) {
        status(panel, QStringLiteral("收款檔檔名格式錯誤"));
        return false;
    }
    QList<EICheck::Page> pages;
    if (!gConn || !EICheckData::run(*gConn, backOffice.get(), period, path, stopUse, &pages))
        return false;
    auto* form = new frmVSPBlank(gMainForm);
    pageSetUp(*form->vsp);
    printCheck(*form->vsp, period, pages, QDate::currentDate());
    form->vsp->EndDoc();
    status(panel, QStringLiteral("列印完成"));
    showPreview(form);
    // The modal preview has returned by now; deleteLater leaves the deletion to the event loop, so
    // events still queued for the form do not meet a freed object.
    form->deleteLater();
    return true;
}

bool cmdPrintEICust_Click(bool stopUse, ElasticPanel* panel)
{
    BusyWindow guard(gMainForm);
    const std::unique_ptr<DbConnection> backOffice = openBackOffice();
    QList<QStringList> rows;
    // The rows are complete before the form is made, and back-office queries end here; drawing
    // needs no connection.
    if (!gConn || !EICustList::collect(*gConn, backOffice.get(), stopUse, &rows))
        return false;
    auto* form = new frmVSPBlank(gMainForm);
    pageSetUp(*form->vsp);
    printCustList(*form->vsp, rows, QDate::currentDate());
    form->vsp->EndDoc();
    status(panel, QStringLiteral("列印完成"));
    showPreview(form);
    form->deleteLater();
    return true;
}

} // namespace EIReports
