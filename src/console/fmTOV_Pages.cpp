// The layouts of the main window's bands and of the pages whose handlers
// belong to other work (pages 1, 3, 4 and 5); pages 0, 2, 6, 7 and 8 build
// themselves. Every page but page 0 is made the first time it is needed.
#include "console/fmTOV.h"

#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/TitleLabel.h"
#include "core/FileUtil.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/Twips.h"
#include "remote/AgentSession.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/DataPage.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/TableListWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

namespace {
// Font for the two script boxes, the SQL page's and the batch page's. The TypeWriter hint asks
// Qt's font matching for a fixed-pitch face where Fixedsys is not installed, so columns in a
// script still line up.
QFont fixedsys()
{
    QFont f(QStringLiteral("Fixedsys"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(12);
    return f;
}
}

QFont fmTOV::windowFont()
{
    QFont font(QStringLiteral("新細明體"));
    font.setPointSize(12);
    return font;
}

// Label 0 gets Times New Roman at 15.75 points, label 1 細明體 at 15.75 and label 2 Times New Roman
// at 18.
QFont fmTOV::headFont(int label)
{
    QFont font(label == 1 ? QStringLiteral("細明體") : QStringLiteral("Times New Roman"));
    // The size goes through setPointSizeF because 15.75 is not whole; setPointSize takes an int
    // and would drop the fraction.
    font.setPointSizeF(label == 2 ? 18 : 15.75);
    return font;
}

QString fmTOV::headCaption(int label)
{
    const QString captions[3]
        = {QStringLiteral("R.230530"), QStringLiteral("遠端資料庫維護"), QStringLiteral("2000/00/00")};
    // The index is not checked: label must be 0, 1 or 2, as anything else reads outside the array.
    return captions[label];
}

// Fonts and captions come from headFont() and headCaption() by the same index as lblHead, so the
// three must keep one order: changing what an index means here means changing it there too.
void fmTOV::buildHead()
{
    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    auto* h = new QHBoxLayout(elaHead);
    const char* names[3] = {"lblHead0", "lblHead1", "lblHead2"};
    for (int i = 0; i < 3; ++i) {
        // The title holds the day's bulletin note, of whatever length.
        lblHead[i] = i == 1 ? new TitleLabel(headCaption(i), elaHead) : new QLabel(headCaption(i), elaHead);
        lblHead[i]->setObjectName(QLatin1String(names[i]));
        // A tag keeps the label's own size when the operator's font is applied.
        lblHead[i]->setProperty("Tag", QStringLiteral("Head"));
        lblHead[i]->setAlignment(Qt::AlignCenter);
    }
    for (int i = 0; i < 3; ++i)
        lblHead[i]->setFont(headFont(i));
    SetBackColor(lblHead[0], kEditBackColor);
    // The palette is a copy, taken after the background call above and changed in WindowText
    // alone, so setting it back keeps the label's other colours.
    QPalette blue = lblHead[0]->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblHead[0]->setPalette(blue);
    lblHead[1]->setFrameShape(QFrame::Box);
    SetBackColor(lblHead[1], 0x0080FFFF);
    SetBackColor(lblHead[2], 0x0080FFFF);
    h->addWidget(lblHead[0]);
    // Only the title has a stretch factor: it takes the spare width, while labels 0 and 2 stay at
    // the width their text needs.
    h->addWidget(lblHead[1], 1);
    h->addWidget(lblHead[2]);
    // The notes of the daily bulletin open from the title and the date.
    lblHead[1]->installEventFilter(this);
    lblHead[2]->installEventFilter(this);
}

// Makes and lays out the buttons only; no click is connected here, so a button added to this row
// does nothing until it is wired elsewhere.
void fmTOV::buildStrip()
{
    elaCustLog = new ElasticPanel(this);
    elaCustLog->setObjectName(QStringLiteral("elaCustLog"));
    auto* h = new QHBoxLayout(elaCustLog);
    h->setContentsMargins(2, 2, 2, 2);
    cmdServInput = NamedButton(elaCustLog, "cmdServInput", QStringLiteral("客服記錄"));
    cmdQryServLog = NamedButton(elaCustLog, "cmdQryServLog", QStringLiteral("查詢客服記錄"));
    cmdPrintCust = NamedButton(elaCustLog, "cmdPrintCust", QStringLiteral("名單列印"));
    cmdUpdOrder = NamedButton(elaCustLog, "cmdUpdOrder", QStringLiteral("耗材訂單"));
    cmdOrder = NamedButton(elaCustLog, "cmdOrder", QStringLiteral("耗材"));
    cmdClearMark = NamedButton(elaCustLog, "cmdClearMark", QStringLiteral("清除標記"));
    cmdMC = NamedButton(elaCustLog, "cmdMC", QStringLiteral("合約設定"));
    cmdPrintBill = NamedButton(elaCustLog, "cmdPrintBill", QStringLiteral("繳費單列印"));
    cmdReprintBilll = NamedButton(elaCustLog, "cmdReprintBilll", QStringLiteral("繳費單查詢"));
    for (QPushButton* b : {cmdServInput, cmdQryServLog, cmdPrintCust, cmdUpdOrder, cmdOrder, cmdClearMark, cmdMC,
                           cmdPrintBill, cmdReprintBilll})
        h->addWidget(b);
    // The stretch at the end takes the spare width, which keeps the buttons together at the left.
    h->addStretch();
}

// The texts of lblMode and lblStatus set here stand until the session's signals, connected in
// wireAgent(), replace them. lblStatus gets no Tag here, so LoginTag() returns an empty string
// until one is set.
void fmTOV::buildStatusBand()
{
    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* h = new QHBoxLayout(elaSBar);
    h->setContentsMargins(2, 2, 2, 2);
    lblMode = new QLabel(QStringLiteral("作業模式"), elaSBar);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setFrameShape(QFrame::Box);
    SetBackColor(lblMode, 0x00FFC0C0);
    lblMode->setMinimumWidth(140);
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaption(QStringLiteral("訊息列"));
    elaMsg->setMinimumHeight(28);
    elaMsg->installEventFilter(this);
    lblStatus = new QLabel(QStringLiteral("連線狀態"), elaSBar);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    // A widget's font cannot be changed in place: it is copied, underlined and set back, which
    // keeps the label's family and size.
    QFont uf = lblStatus->font();
    uf.setUnderline(true);
    lblStatus->setFont(uf);
    lblStatus->setMinimumWidth(160);
    cmdWarranty = NamedButton(elaSBar, "cmdWarranty", QStringLiteral("注意事項"));
    cmdTestKDU = NamedButton(elaSBar, "cmdTestKDU", QStringLiteral("KX測試"));
    cmdExit = NamedButton(elaSBar, "cmdExit", QStringLiteral("&Z結束"));
    for (QPushButton* b : {cmdWarranty, cmdTestKDU, cmdExit}) {
        SetBackColor(b, 0x00C0C0C0);
        // Leaving a field for these buttons does not check the field.
        b->setProperty("CausesValidation", false);
    }
    h->addWidget(lblMode);
    h->addWidget(elaMsg, 1);
    h->addWidget(lblStatus);
    h->addWidget(cmdWarranty);
    h->addWidget(cmdTestKDU);
    h->addWidget(cmdExit);
}

// Runs once, through page1(). The console, the session, mfgResult and the page control must exist
// by then, as all four are used or connected here. The console's own controls are not made here:
// they exist already, and putting them in this page's layouts makes them children of the page.
QWidget* fmTOV::buildPage1()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page1"));
    console->txtSQL()->setFont(fixedsys());
    chkUseMenu = NamedCheck(page, "chkUseMenu", QStringLiteral("主選單資料庫維護"));
    // The box may be made after a login, whose signal then found no box to set; m_useMenuEnabled
    // kept that login's answer for this moment.
    chkUseMenu->setEnabled(m_useMenuEnabled);
    // toggled fires only on a change of state, so the setChecked(false) that follows a login
    // reaches setUseMenu only if the box was checked.
    connect(chkUseMenu, &QCheckBox::toggled, session, &AgentSession::setUseMenu);
    // The grid is a view on the model the session fills, so rows received earlier show at once.
    // The sizing below takes first and last column: 0 to 4 for five columns. With no columns the
    // last would be -1, hence the test.
    fgSQL = NamedGrid(page, "fgSQL", mfgResult);
    // A result that came before the page was made is sized as it would have been.
    if (mfgResult->cols() > 0)
        fgSQL->autoSize(0, mfgResult->cols() - 1);
    cmdFrozenRows = NamedButton(page, "cmdFrozenRows", QStringLiteral("凍結記錄"));
    cmdFrozenCols = NamedButton(page, "cmdFrozenCols", QStringLiteral("凍結欄位"));
    cmdSaveData = NamedButton(page, "cmdSaveData", QStringLiteral("&S 存檔"));

    // The result grid's popup menu and its tools.
    gridMenu = new ResultGridMenu(fgSQL, console->txtSQL(), this);
    pupData = gridMenu->pupData;
    // These callbacks read the window's state each time they are called, not now, so the menu
    // follows later logins, closes and changes of the check box.
    gridMenu->loginTag = [this] { return LoginTag(); };
    // The main-menu box decides whose type counts: checked, the menu database read at login;
    // unchecked, the store's own database.
    gridMenu->targetDBType = [this] { return chkUseMenu->isChecked() ? mvMenuDB : session->storeDB(); };
    // What the schema comparison takes of the main window.
    gridMenu->tableNames = [this] { return console->fgTableName()->tables(); };
    gridMenu->formCaption = [this] { return windowTitle(); };
    gridMenu->systemCode = [this] { return session->apid(); };
    // 0 stands for no login, so a caller that keeps the number can tell that the connection it
    // knew has gone.
    gridMenu->liveConnection = [this] { return session->loggedIn() ? session->connectionId() : quint64(0); };

    auto* top = new QHBoxLayout;
    top->addWidget(console->txtSQL(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(console->fgTableName(), 1);
    right->addWidget(chkUseMenu);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    // The casts give the braced list one element type; with buttons of different classes the
    // compiler could not deduce it.
    for (QWidget* w : {static_cast<QWidget*>(cmdFrozenRows), static_cast<QWidget*>(cmdFrozenCols),
                       static_cast<QWidget*>(console->cmdLoadSQL(0)), static_cast<QWidget*>(console->cmdSaveSQL(0)),
                       static_cast<QWidget*>(console->cmdBatchExec()), static_cast<QWidget*>(console->cmdQryDB()),
                       static_cast<QWidget*>(cmdSaveData)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* v = new QVBoxLayout(page);
    v->addLayout(top, 1);
    v->addLayout(buttons);
    // Stretch 2 against 1 for the upper part: of 300 spare pixels the result grid gets about 200.
    v->addWidget(fgSQL, 2);

    // Tab goes over the page as it reads, the result grid last before the
    // command box, which keeps Tab for itself: a walk by Tab passes every
    // control before it stops there, and Shift+Tab from the box reaches the
    // result grid.
    const QList<QWidget*> order = {console->fgTableName(),
                                   chkUseMenu,
                                   cmdFrozenRows,
                                   cmdFrozenCols,
                                   console->cmdLoadSQL(0),
                                   console->cmdSaveSQL(0),
                                   console->cmdBatchExec(),
                                   console->cmdQryDB(),
                                   cmdSaveData,
                                   fgSQL,
                                   console->txtSQL()};
    // Eleven controls make ten pairs. The pairs must be linked from front to back, as each call
    // places its second control right after its first. It comes after the layouts, because
    // setTabOrder needs both controls in the same window.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    // Where the clerk left no place on the page (the first visit), the keys
    // that come to it go to the command box, not to the page's first control
    // by Tab; afterwards they go back where the clerk left them.
    connect(tabPage, &PageTabs::pageChanged, page, [this, page](int shown) {
        // The order of the two tests matters: turning to another page stops at the first and
        // leaves the flag set, while reaching the SQL page clears it, so the keys are moved once
        // per request.
        if (shown != MainWindow::PageSQL || !std::exchange(m_consoleKeysToBox, false))
            return;
        // The focus moves only if it already came to a control of this page; if it is elsewhere,
        // or nowhere (a null focusWidget gives false), it is left alone.
        if (page->isAncestorOf(QApplication::focusWidget()))
            console->txtSQL()->setFocus(Qt::OtherFocusReason);
    });

    // onAgentClosed() calls these two handlers directly as well, to release a frozen grid before
    // it empties it, so they must also work without a click.
    connect(cmdFrozenCols, &QPushButton::clicked, this, &fmTOV::cmdFrozenCols_Click);
    connect(cmdFrozenRows, &QPushButton::clicked, this, &fmTOV::cmdFrozenRows_Click);
    // The save button is the data-files page's.
    connect(cmdSaveData, &QPushButton::clicked, this, [this] { page2()->dataPage->cmdSaveData_Click(); });
    return page;
}

// Runs once, through page3(). cmdExecBatch_Click() calls page3() before it reads the script box
// and the switch, so a run can start even if the page was never shown.
QWidget* fmTOV::buildPage3()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page3"));
    // Must come before the fitting below, as the list has no view until now. Rows beyond the fixed
    // ones mean at least one store: with one fixed row, a count of 1 skips the fitting and 2 does
    // it.
    fgCustList = NamedGrid(page, "fgCustList", m_batchList);
    // Stores listed before the page was made: fitted as each addition would have.
    if (m_batchList->rows() > m_batchList->fixedRows())
        FitBatchList();
    console->txtSQLBatch()->setFont(fixedsys());
    // Read once, when a run starts, into the script's nextStoreOnFailure; switching it during a
    // run does not change that run.
    chkExecFailure = NamedCheck(page, "chkExecFailure", QStringLiteral("中途失敗時，換下一個客戶"));
    cmdRemoveCust = NamedButton(page, "cmdRemoveCust", QStringLiteral("移除所選擇的客戶"));
    // The handler hides this button while the run lasts and shows it again after, and returns at
    // once if a run is already going.
    cmdExecBatch = NamedButton(page, "cmdExecBatch", QStringLiteral("開始執行"));
    // Index 1 picks the load and save buttons of the batch script; those with index 0 sit on the
    // SQL page.
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(chkExecFailure), static_cast<QWidget*>(cmdRemoveCust),
                       static_cast<QWidget*>(console->cmdLoadSQL(1)), static_cast<QWidget*>(console->cmdSaveSQL(1)),
                       static_cast<QWidget*>(cmdExecBatch)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* h = new QHBoxLayout;
    h->addWidget(fgCustList, 1);
    h->addWidget(console->txtSQLBatch(), 1);
    auto* v = new QVBoxLayout(page);
    v->addLayout(h, 1);
    v->addLayout(buttons);
    connect(cmdRemoveCust, &QPushButton::clicked, this, &fmTOV::cmdRemoveCust_Click);
    connect(cmdExecBatch, &QPushButton::clicked, this, &fmTOV::cmdExecBatch_Click);
    return page;
}

QWidget* fmTOV::buildPage4()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page4"));
    cmdCQuery = NamedButton(page, "cmdCQuery", QStringLiteral("合約查詢"));
    cmdQryBulletin = NamedButton(page, "cmdQryBulletin", QStringLiteral("排班表查詢"));
    auto* pm = new QGroupBox(page);
    cmdQryPM = NamedButton(pm, "cmdQryPM", QStringLiteral("出貨單查詢"));
    cmdOutPM = NamedButton(pm, "cmdOutPM", QStringLiteral("出貨登錄"));
    cmdProdQry = NamedButton(pm, "cmdProdQry", QStringLiteral("耗材報表"));
    cmdSetPrice = NamedButton(pm, "cmdSetPrice", QStringLiteral("特殊價格設定"));
    auto* pmL = new QVBoxLayout(pm);
    for (QPushButton* b : {cmdQryPM, cmdOutPM, cmdProdQry, cmdSetPrice})
        pmL->addWidget(b);
    auto* ip = new QGroupBox(QStringLiteral("轉出IP.TXT ( For QJ62SQ)"), page);
    txtExportDir = NamedViewBox(ip, "txtExportDir");
    txtCorpName = NamedViewBox(ip, "txtCorpName");
    cmdExportIP = NamedButton(ip, "cmdExportIP", QStringLiteral("轉出"));
    auto* ipL = new QGridLayout(ip);
    ipL->addWidget(new QLabel(QStringLiteral("轉出檔案目錄"), ip), 0, 0);
    ipL->addWidget(txtExportDir, 0, 1);
    ipL->addWidget(new QLabel(QStringLiteral("選擇一個客戶"), ip), 1, 0);
    ipL->addWidget(txtCorpName, 1, 1);
    ipL->addWidget(cmdExportIP, 2, 1);
    auto* ei = new QGroupBox(QStringLiteral("電子發票相關作業"), page);
    cmdPrintEICust = NamedButton(ei, "cmdPrintEICust", QStringLiteral("電子發票服務客戶表"));
    chkStopUse = NamedCheck(ei, "chkStopUse", QStringLiteral("包含已停用"));
    cmdPrintEICheck = NamedButton(ei, "cmdPrintEICheck", QStringLiteral("電子發票服務檢查表"));
    auto* eiL = new QVBoxLayout(ei);
    eiL->addWidget(cmdPrintEICust);
    eiL->addWidget(chkStopUse);
    eiL->addWidget(cmdPrintEICheck);
    // Both grids are children of the page but in no layout. Without hide() they would appear with
    // the page, lying over its top left corner.
    fgTemp = NamedGrid(page, "fgTemp");
    fgTemp->hide();
    fgSales = NamedGrid(page, "fgSales");
    fgSales->hide();
    auto* g = new QGridLayout(page);
    g->addWidget(cmdCQuery, 0, 0);
    g->addWidget(cmdQryBulletin, 1, 0);
    // The consumables group spans rows 0 to 2 of column 1. Beside it in column 2 the export group
    // takes rows 0 and 1 and the e-invoice group row 2.
    g->addWidget(pm, 0, 1, 3, 1);
    g->addWidget(ip, 0, 2, 2, 1);
    g->addWidget(ei, 2, 2);
    // Row 3 and column 3 hold nothing; with the only stretch they take all spare space and keep
    // the groups at the top left.
    g->setRowStretch(3, 1);
    g->setColumnStretch(3, 1);
    // The form buttons (cmdCQuery, the consumables group) open through the window's table.
    connect(cmdQryBulletin, &QPushButton::clicked, this, &fmTOV::cmdQryBulletin_Click);
    // The window's eventFilter() sees the events of both boxes before the boxes do.
    for (QLineEdit* box : {txtExportDir, txtCorpName})
        box->installEventFilter(this);
    // The e-invoice reports, through the contracts folder's openers.
    const std::pair<QPushButton*, const char*> reports[]
        = {{cmdPrintEICheck, "fmTOV.cmdPrintEICheck_Click"}, {cmdPrintEICust, "fmTOV.cmdPrintEICust_Click"}};
    // The lambda copies op, but a QLatin1String holds only a pointer to its text. That works here
    // because the names are string literals, which outlive this function and the reports array; a
    // name built at run time would dangle by the first click.
    for (const auto& [b, opener] : reports)
        connect(b, &QPushButton::clicked, this, [this, op = QLatin1String(opener)] {
            // Built at each click, so the check box counts as it stands then, for both reports.
            // The panel travels as a bare QObject pointer: the window keeps ownership, and the
            // receiver must not delete it.
            const QVariantMap extra{{QStringLiteral("stopUse"), chkStopUse->isChecked()},
                                    {QStringLiteral("statusPanel"), QVariant::fromValue<QObject*>(elaMsg)}};
            if (!OpenForm(op, page0->selectedStore(), extra))
                NotAvailable();
        });
    return page;
}

// The file is read while the page is made, which happens once, so a help text changed later shows
// only after the program is started again.
QWidget* fmTOV::buildPage5()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page5"));
    txtHelp = new QPlainTextEdit(page);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    // Without wrapping, each line stays as it is in the file and long ones are scrolled sideways.
    txtHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHelp->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(txtHelp);
    // With an empty gAppPath this path would be relative to the current directory and could find
    // some other TOVHelp.txt, so the test below checks for that first. If the file does not exist
    // or cannot be loaded, the page still comes up, with an empty box and no message from here.
    const QString help = QDir(gAppPath).filePath(QStringLiteral("TOVHelp.txt"));
    QString text;
    if (!gAppPath.isEmpty() && FileExists(help) && LoadText(help, text))
        txtHelp->setPlainText(text);
    return page;
}
