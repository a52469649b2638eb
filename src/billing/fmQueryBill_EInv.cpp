// The bill window's page "電子發票作業": the stores due for the e-invoice
// service fee, the two billing runs and the two collection lists.
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/EInvData.h"
#include "billing/EInvRules.h"
#include "billing/fmQueryBill.h"
#include "core/CurrentStore.h"
#include "core/basADODB.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/frmCombo.h"
#include "printing/Code39.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

using namespace EInvRules;

namespace {

void notice(const QString& text, const QString& title = QStringLiteral("訊息視窗"))
{
    // restoreOverrideCursor undoes one level at a time, so the loop runs until none is left;
    // otherwise the message box could come up under a wait cursor. The cursor is not put back
    // afterwards.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    SureMsg(text, title, QStringLiteral("N"));
}

// The list pages' common head: the title and the heading lines.
void listHead(ReportPrinter& vsp, const QStringList& lines)
{
    // The document is left open at font size 14 with the heading's alignment. The caller goes on
    // from CurrentY with its table and total and has to call EndDoc itself.
    vsp.setOrientation(0);
    vsp.setMarginLeft(700);
    vsp.setMarginTop(700);
    vsp.setMarginRight(700);
    vsp.setMarginBottom(700);
    // The callers read these separators back through colSep and rowSep to split their heading
    // strings, so listHead has to run before they parse a heading.
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.StartDoc();
    vsp.setFontSize(16);
    vsp.setTextAlign(7);
    vsp.Paragraph(QStringLiteral("電子發票維護費-收款清單"));
    vsp.setCurrentY(vsp.CurrentY() + 800);
    vsp.setFontSize(14);
    vsp.setTextAlign(6);
    for (const QString& l : lines)
        vsp.Paragraph(l);
}

} // namespace

QDate fmQueryBill::today() const
{
    // An unset m_today is an invalid date, so the clock is read afresh at each call and a window
    // left open overnight moves on to the new day.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void fmQueryBill::buildEInvPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    v->addLayout(g);
    auto box = [page](const char* name, bool centred) {
        QLineEdit* b = NamedBox(page, name);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, VbColor(0x00C0FFFF));
        b->setPalette(p);
        if (centred)
            b->setAlignment(Qt::AlignCenter);
        return b;
    };
    txtBillDateB[0] = box("txtBillDateB_0", true);
    txtBillDateE[0] = box("txtBillDateE_0", true);
    txtEICorpName = box("txtEICorpName", false);
    txtEIUserID = box("txtEIUserID", false);
    txtQueryEI = NamedButton(page, "txtQueryEI", QStringLiteral(" 查詢"));
    cmdPrintEI = NamedButton(page, "cmdPrintEI", QStringLiteral("列印繳費單"));
    cmdPrintList = NamedButton(page, "cmdPrintList", QStringLiteral("列印繳費清單"));
    cmdPrintEIList = NamedButton(page, "cmdPrintEIList", QStringLiteral("補印繳費清單"));
    cmdPrintEIList2 = NamedButton(page, "cmdPrintEIList2", QStringLiteral("分區繳費清單"));
    // These captions are also data: buildRegionList hands the checked button's text to
    // regionPrints to choose the rows, so rewording a caption can change what the regional list
    // prints.
    static const char* const kSales[] = {"台北", "澄岳台中", "澄岳新竹", "澄岳高雄"};
    for (int i = 0; i < 4; ++i) {
        optSales[i] = new QRadioButton(QString::fromUtf8(kSales[i]), page);
        optSales[i]->setObjectName(QStringLiteral("optSales_%1").arg(i));
    }
    // Radio buttons under one parent exclude each other, so with the first one checked here the
    // operator can change the region but not leave it unchosen.
    optSales[0]->setChecked(true);

    g->addWidget(new QLabel(QStringLiteral("收款日期"), page), 0, 0);
    g->addWidget(txtBillDateB[0], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("~至~"), page), 0, 2);
    g->addWidget(txtBillDateE[0], 0, 3);
    g->addWidget(new QLabel(QStringLiteral("客戶名稱"), page), 0, 4);
    g->addWidget(txtEICorpName, 0, 5);
    g->addWidget(txtQueryEI, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("開單人員"), page), 1, 0);
    g->addWidget(txtEIUserID, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrintEI, cmdPrintList, cmdPrintEIList})
        buttons->addWidget(w);
    buttons->addStretch();
    for (QRadioButton* o : optSales)
        buttons->addWidget(o);
    buttons->addWidget(cmdPrintEIList2);
    g->addLayout(buttons, 1, 2, 1, 5);

    // The columns have to be laid out before the grid is fitted below, because autoSize takes its
    // last column from m_einv.cols().
    EInvData::layoutGrid(m_einv);
    fgEInv = NamedGrid(page, "fgEInv", &m_einv);
    fgEInv->setEditable(true);
    v->addWidget(fgEInv, 1);
    fgEInv->autoSize(0, m_einv.cols() - 1);
    // The column order must match the addRow call in buildRegionList: the amount is cell 5 (客戶編號
    // is cell 0), and that cell is read back for the total.
    m_temp.setFormatString(QStringLiteral("客戶編號|客戶名稱|分店別|上線日期|收款日期|收款金額|下次收款日"));
    m_temp.setFixedRows(1);
    fgTemp = NamedGrid(page, "fgTemp", &m_temp);
    fgTemp->setVisible(false);

    attachDateCheck(txtBillDateB[0], QStringLiteral("日期格式錯誤"), true);
    attachDateCheck(txtBillDateE[0], QStringLiteral("日期格式錯誤"), true);
    // With the filter installed the window sees the double clicks and keys of these boxes before
    // the boxes do, which is what lets a pick list replace their usual handling.
    for (QLineEdit* b : {txtBillDateB[0], txtBillDateE[0], txtEICorpName, txtEIUserID})
        b->installEventFilter(this);
    connect(txtQueryEI, &QPushButton::clicked, this, &fmQueryBill::txtQueryEI_Click);
    connect(cmdPrintEI, &QPushButton::clicked, this, &fmQueryBill::cmdPrintEI_Click);
    connect(cmdPrintList, &QPushButton::clicked, this, &fmQueryBill::cmdPrintList_Click);
    connect(cmdPrintEIList, &QPushButton::clicked, this, &fmQueryBill::cmdPrintEIList_Click);
    connect(cmdPrintEIList2, &QPushButton::clicked, this, &fmQueryBill::cmdPrintEIList2_Click);
    connect(fgEInv, &FlexGrid::beforeEdit, this, &fmQueryBill::fgEInv_BeforeEdit);
    connect(fgEInv, &FlexGrid::afterEdit, this, &fmQueryBill::fgEInv_AfterEdit);
}

bool fmQueryBill::einvKey(QLineEdit* box, QEvent* e)
{
    // The cast to QKeyEvent is valid only because the type is tested first; && stops before it for
    // other events.
    const bool f1 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1;
    // A double click opens a pick list for whichever box is passed, while F1 does so for the
    // company name only. False tells the caller that the event was not used.
    if (e->type() != QEvent::MouseButtonDblClick && !(f1 && box == txtEICorpName))
        return false;
    // A box other than txtEICorpName gets the staff names, so a date box must not be passed here
    // with a double click.
    if (box == txtEICorpName)
        pickList(box, QStringLiteral(" Select Distinct CorpName From CustData "));
    else
        frmCombo::ShowPick(SQL_StaffNames(), box);
    return true;
}

void fmQueryBill::fgEInv_BeforeEdit(int, int col, bool& cancel)
{
    // The test is a range, so a column inserted between ColContact and ColAddr2 becomes editable
    // too. What is typed in these cells reaches EInvData::billRow through rowTexts when a run
    // starts.
    if (col < ColContact || col > ColAddr2) {
        showMessage(QStringLiteral("此欄位不可編輯"));
        cancel = true;
    }
}

void fmQueryBill::fgEInv_AfterEdit(int, int)
{
    // Typed text may be wider than its column, so the widths are fitted again after each edit.
    fgEInv->autoSize(0, m_einv.cols() - 1);
}

void fmQueryBill::txtQueryEI_Click()
{
    elaMsg->setCaption(QString());
    const QString refusal
        = rangeCheck(txtBillDateB[0]->text(), txtBillDateE[0]->text(), QStringLiteral("收款日期起迄必需輸入"),
                     QStringLiteral("收款日期-迄必需大於收款日期-起"));
    // Leaving before listDue is called keeps the rows of the previous query in the grid when the
    // dates are refused.
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    BusyWindow busy(this);
    if (EInvData::listDue(m_conn, m_einv, boxDate(txtBillDateB[0]->text()), boxDate(txtBillDateE[0]->text()),
                          NameIn(txtEICorpName)))
        fgEInv->autoSize(0, m_einv.cols() - 1);
}

// Both billing runs share this loop. With slips each stored bill is printed into one document;
// without, the bills are only stored and the preview is the collection list from PrintEIList. A
// missing biller or an empty grid gives null before anything is written.
frmVSPBlank* fmQueryBill::runEI(bool slips)
{
    const QString userID = txtEIUserID->text().trimmed();
    if (userID.isEmpty()) {
        showMessage(QStringLiteral("請輸入開單人員"));
        return nullptr;
    }
    // Row 0 is the heading, so one row means that no store is listed.
    if (m_einv.rows() <= 1)
        return nullptr;
    // The bars come from the barcode library; only a library that cannot
    // draw at all brings the old font notice.
    if (Code39::bars(QStringLiteral("0")).isEmpty())
        notice(QStringLiteral("需安裝條碼字型(Free 3 of 9), 檔案名:FREE3OF9.TTF"), QString());
    BusyWindow busy(this);
    // The due date is worked out once, so the bills of one run share it even when the run passes
    // midnight.
    const QDate due = runDueDate(today());
    std::unique_ptr<DbConnection> gavo;
    frmVSPBlank* preview = nullptr;
    if (slips) {
        // The slip run opens one back office connection for all its rows, and a failed connect
        // does not stop it. The list run leaves gavo null and connects row by row instead, so
        // there a failed connect hands billRow a null pointer.
        ConnectGAVO(gavo);
        preview = new frmVSPBlank(gMainForm);
        // The preview deletes itself when it is closed, so the pointer must not be used after
        // that.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        BillSlip::StartSlipDoc(*preview->vsp);
    }
    int printed = 0;
    int billed = 0;
    QStringList skipped; // the stores left without a bill, named at the end
    for (int r = 1; r < m_einv.rows(); ++r) {
        // A row already marked as billed is passed over, so the same grid row does not give a
        // second bill.
        if (m_einv.rowData(r) == EInvData::kBilledRow)
            continue;
        std::unique_ptr<DbConnection> rowGavo;
        DbConnection* backOffice = gavo.get();
        if (!slips && ConnectGAVO(rowGavo))
            backOffice = rowGavo.get();
        const EInvData::RowResult done = EInvData::billRow(m_conn, m_einv.rowTexts(r), userID, due, backOffice);
        // A store that gets no bill does not end the run: its name is kept for the closing
        // message, the reason is shown at once and the loop goes on.
        if (done.result != EInvData::RowResult::Stored) {
            skipped << m_einv.textMatrix(r, ColCorpName) + QLatin1Char('-') + m_einv.textMatrix(r, ColCustName);
            notice(done.message);
            continue;
        }
        ++billed;
        // The mark is set as soon as the bill is stored and before its slip is printed, so it
        // records the billing and not the printing.
        m_einv.setRowData(r, EInvData::kBilledRow);
        m_einv.setTextMatrix(r, ColBillRNo, QString::number(done.billRNo));
        if (slips) {
            // The break comes before every slip but the first. Three stored bills give two breaks,
            // and a skipped store leaves no blank page because printed counts slips and not grid
            // rows.
            if (printed++ > 0)
                preview->vsp->NewPage();
            BillSlip::PrintBill(*preview->vsp, done.bill);
        }
    }
    if (slips) {
        preview->vsp->EndDoc();
        showMessage(BillSlip::RunDoneMessage(billed, skipped));
        // Only the heading row stays. Skipped stores leave the grid as well, so the operator has
        // to query again to bill them.
        m_einv.setRows(1);
        return preview;
    }
    // The list is read from the database for the dates in the boxes, not gathered from the loop
    // above, so those dates decide what it holds.
    frmVSPBlank* list = PrintEIList();
    // PrintEIList has already shown 列印完成, which the run's own message replaces. When it refuses
    // the date range, that refusal stays on the status line.
    if (list)
        showMessage(BillSlip::RunDoneMessage(billed, skipped));
    m_einv.setRows(1);
    return list;
}

void fmQueryBill::cmdPrintEI_Click()
{
    if (frmVSPBlank* preview = runEI(true))
        ShowPreview(*preview);
}

void fmQueryBill::cmdPrintList_Click()
{
    if (frmVSPBlank* preview = runEI(false))
        ShowPreview(*preview);
}

bool fmQueryBill::listRange(QDate* from, QDate* to)
{
    const QString refusal = rangeCheck(txtBillDateB[0]->text(), txtBillDateE[0]->text(),
                                       QStringLiteral("請輸入帳單日期"), QStringLiteral("帳單日期錯誤"));
    // On a refusal from and to are left unset, so a caller must return without using them.
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return false;
    }
    *from = boxDate(txtBillDateB[0]->text());
    *to = boxDate(txtBillDateE[0]->text());
    return true;
}

frmVSPBlank* fmQueryBill::PrintEIList()
{
    QDate from, to;
    if (!listRange(&from, &to))
        return nullptr;
    const QString corp = NameIn(txtEICorpName);
    QList<EInvData::ListBill> rows;
    if (!EInvData::collectionRows(m_conn, from, to, corp, &rows))
        return nullptr;
    auto* preview = new frmVSPBlank(gMainForm);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    ReportPrinter& vsp = *preview->vsp;
    QStringList lines{QStringLiteral("收費日期:") + txtBillDateB[0]->text().trimmed() + QStringLiteral(" - ")
                      + txtBillDateE[0]->text().trimmed()};
    if (!corp.isEmpty())
        lines << QStringLiteral("客戶名稱:") + corp;
    lines << QStringLiteral("列印日期:") + dayText(today());
    listHead(vsp, lines);
    vsp.setCurrentY(vsp.CurrentY() + 400);
    vsp.setFontSize(12);
    // The table format depends on whether the list is limited to one company.
    const QString format = collectionFormat(!corp.isEmpty());
    const TableRows heading = TableString::parseRows(collectionHeading(), vsp.colSep(), vsp.rowSep());
    vsp.AddTable(format, TableRows(), heading);
    Money total;
    for (const EInvData::ListBill& b : rows) {
        vsp.AddTable(format, heading,
                     TableRows{{b.corpName, b.custName, b.custNo, b.period, MoneyRules::shown(b.amount), b.note}}, 0, 0,
                     true);
        // The total adds the stored amounts themselves; the regional list adds up its printed
        // cells instead.
        total += b.amount;
    }
    vsp.setCurrentY(vsp.CurrentY() + 300);
    vsp.setFontSize(14);
    vsp.Paragraph(QStringLiteral("總收費金額:") + MoneyRules::shown(total));
    vsp.EndDoc();
    showMessage(QStringLiteral("列印完成"));
    return preview;
}

void fmQueryBill::cmdPrintEIList_Click()
{
    frmVSPBlank* preview = nullptr;
    {
        // The inner block ends the busy state before the preview opens, so the operator does not
        // read it under a busy window.
        BusyWindow busy(this);
        preview = PrintEIList();
    }
    if (preview) {
        // The bill window stays disabled until the preview returns and this object goes out of
        // scope.
        DisabledWindow off(this);
        ShowPreview(*preview);
    }
}

frmVSPBlank* fmQueryBill::buildRegionList()
{
    std::unique_ptr<DbConnection> gavo;
    // regionRows needs the back office connection as well as the bill database, so without it no
    // list can be made and the dates are not even checked.
    if (!ConnectGAVO(gavo)) {
        notice(QStringLiteral("無法連線到GAVO系統,不能列印此表"));
        return nullptr;
    }
    QDate from, to;
    if (!listRange(&from, &to))
        return nullptr;
    const QString corp = NameIn(txtEICorpName);
    QList<EInvData::ListBill> rows;
    if (!EInvData::regionRows(m_conn, *gavo, from, to, corp, &rows))
        return nullptr;
    // The work grid still holds the last list's rows, which are dropped here down to the heading.
    m_temp.setRows(1);
    for (int i = 0; i < rows.size(); ++i) {
        const EInvData::ListBill& b = rows.at(i);
        // The row data holds the row's place in the list, whose region it is.
        m_temp.addRow({b.custNo, b.corpName, b.custName, b.openDate, b.period, MoneyRules::shown(b.amount), b.note}, i);
    }
    QString region = optSales[0]->text();
    for (QRadioButton* o : optSales)
        if (o->isChecked()) {
            region = o->text();
            break;
        }

    auto* preview = new frmVSPBlank(gMainForm);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->ResetPage(10);
    ReportPrinter& vsp = *preview->vsp;
    QStringList lines{QStringLiteral("收費日期:") + txtBillDateB[0]->text().trimmed() + QStringLiteral(" - ")
                      + txtBillDateE[0]->text().trimmed()};
    if (!NameIn(txtEICorpName).isEmpty())
        lines << QStringLiteral("客戶名稱:") + NameIn(txtEICorpName);
    lines << QStringLiteral("列印日期:") + dayText(today()) << QStringLiteral("區別:") + region;
    listHead(vsp, lines);
    // From here on each printed line is also given to AddFGLine in the same order: title, heading
    // lines, table heading, rows and total. A line added to only one side makes the two differ.
    preview->AddFGLine(QStringLiteral("電子發票維護費-收款清單"));
    for (const QString& l : lines)
        preview->AddFGLine(l);
    vsp.setCurrentY(vsp.CurrentY() + 400);
    vsp.setFontSize(8);
    const TableRows heading = TableString::parseRows(regionHeading(), vsp.colSep(), vsp.rowSep());
    vsp.AddTable(regionFormat(), TableRows(), heading);
    preview->AddFGLine(heading.value(0));
    Money total;
    for (int r = 1; r < m_temp.rows(); ++r) {
        // The grid has no region column, so the row data leads back to the bill in rows; rows must
        // therefore stay unchanged while this loop runs.
        const EInvData::ListBill& b = rows.at(m_temp.rowData(r));
        if (!regionPrints(region, b.region))
            continue;
        const QStringList cells = m_temp.rowTexts(r);
        vsp.AddTable(regionFormat(), heading, TableRows{cells}, 0, 0, true);
        preview->AddFGLine(cells);
        // Only rows that passed regionPrints are added, and from the shown text of cell 5, so the
        // total agrees with the figures on the page.
        total += MoneyRules::parseShown(cells.value(5));
    }
    vsp.setCurrentY(vsp.CurrentY() + 300);
    vsp.setFontSize(14);
    const QString totalLine = QStringLiteral("總收費金額:") + MoneyRules::shown(total);
    vsp.Paragraph(totalLine);
    preview->AddFGLine(totalLine);
    vsp.EndDoc();
    showMessage(QStringLiteral("列印完成"));
    return preview;
}

void fmQueryBill::cmdPrintEIList2_Click()
{
    // Hiding the button keeps it from being pressed again during the work, and PaintPending lets
    // the change show before the long part starts. It comes back also when there is no list, so no
    // early return may be put in between.
    cmdPrintEIList2->setVisible(false);
    PaintPending();
    if (frmVSPBlank* preview = buildRegionList())
        ShowPreview(*preview);
    cmdPrintEIList2->setVisible(true);
}
