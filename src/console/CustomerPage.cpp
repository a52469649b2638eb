/*
 * Runs the page with the company grid and the store grid. Picking a company, by row change, click
 * or jump, leads to GetCustList, which has the StoreRegister fill the store grid; that grid's tag
 * is compared with the company to spare a second load. A click on a store reads its remark, makes
 * the row the host's current store and, in the first column, toggles batch marks. The key and
 * mouse handlers pass selectedStore to other forms by opener name. Database work goes through the
 * global gConn and is skipped while that is null.
 */
#include "console/CustomerPage.h"

#include "app/Globals.h"
#include "console/MainWindowRules.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "records/fdCustData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace StoreList;

// Defined out of line, so the interface's virtual table has one home.
CustomerPageHost::~CustomerPageHost() = default;

// The size is fixed to the hint, so no layout can stretch the lamp. Inside the constructor the
// call reaches LampWidget's own sizeHint.
LampWidget::LampWidget(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(sizeHint());
}

QSize LampWidget::sizeHint() const
{
    return QSize(18, 18);
}

void LampWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_color);
    p.setPen(Qt::black);
    // Inset by one pixel on each side, 16 by 16 within the 18 by 18 widget, so that the outline is
    // not cut off at the edge.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}


CustomerPage::CustomerPage(CustomerPageHost& host, GridModel& fgCustList, QWidget* parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("page0"));
    fgCorp = NamedGrid(this, "fgCorp");
    fgIP = NamedGrid(this, "fgIP");
    // The batch mark, the MQ accounts and the contract list take several stores.
    fgIP->setRowChoice(RowChoice::Several);
    // The register is built on both grid models, so the two grids have to be made first.
    m_register = std::make_unique<StoreRegister>(*fgCorp->grid(), *fgIP->grid(), fgCustList);

    cboAPID = new QComboBox(this);
    cboAPID->setObjectName(QStringLiteral("cboAPID"));
    cboAPID->setEditable(false);
    SetBackColor(cboAPID, kEditBackColor);
    // These colours keep red in the lowest byte: 0x000000FF is red and 0x0000FFFF yellow, the
    // reverse of Qt's own RGB order.
    shpGo = new LampWidget(VbColor(0x0000FF00), this);
    shpGo->setObjectName(QStringLiteral("shpGo"));
    shpWait = new LampWidget(VbColor(0x0000FFFF), this);
    shpWait->setObjectName(QStringLiteral("shpWait"));
    shpError = new LampWidget(VbColor(0x000000FF), this);
    shpError->setObjectName(QStringLiteral("shpError"));
    // The casts give the braced list a single element type; without them a list of different
    // widget classes would not compile here.
    for (QWidget* lamp : {static_cast<QWidget*>(shpGo), static_cast<QWidget*>(shpWait), static_cast<QWidget*>(shpError)}) {
        // Each lamp has its place whether it shows or not.
        KeepPlaceWhenHidden(lamp);
        lamp->hide();
    }

    cmdConnect = NamedButton(this, "cmdConnect", QStringLiteral("TCP連線"));
    cmdClose = NamedButton(this, "cmdClose", QStringLiteral("斷線"));
    cmdECHO = NamedButton(this, "cmdECHO", QStringLiteral("PING通訊測試"));
    cmdTestFTP = NamedButton(this, "cmdTestFTP", QStringLiteral("FTP測試"));
    cmdVNC = NamedButton(this, "cmdVNC", QStringLiteral("VNC連線"));
    chkCustPort = NamedCheck(this, "chkCustPort", QStringLiteral("自訂連接埠"));
    txtPortNo = NamedBox(this, "txtPortNo");
    txtPortNo->setMaximumWidth(80);
    cmdSetMQ = NamedButton(this, "cmdSetMQ", QStringLiteral("MQ設定"));
    cmdSMS = NamedButton(this, "cmdSMS", QStringLiteral("傳訊"));
    cmdSMS2 = NamedButton(this, "cmdSMS2", QStringLiteral("Notify"));
    cmdPic = NamedButton(this, "cmdPic", QStringLiteral("圖片"));
    cmdCustNote = NamedButton(this, "cmdCustNote", QStringLiteral("客戶備註"));
    cmdAddStore = NamedButton(this, "cmdAddStore", QStringLiteral("新增客戶"));
    cmdQryCust = NamedButton(this, "cmdQryCust", QStringLiteral("尋找客戶"));
    txtQryCust = NamedBox(this, "txtQryCust");
    cmdFindByBNo = NamedButton(this, "cmdFindByBNo", QStringLiteral("IDNO"));
    // Made as a child of the page but put into none of the layouts below, because
    // wireRegisterEdits moves it above the visible area and a layout would bring it back into
    // view.
    cmdDelStore = NamedButton(this, "cmdDelStore", QStringLiteral("刪除客戶"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("系統別"), this));
    top->addWidget(cboAPID);
    top->addWidget(shpGo);
    top->addWidget(shpWait);
    top->addWidget(shpError);
    for (QWidget* w : {static_cast<QWidget*>(cmdConnect), static_cast<QWidget*>(cmdClose),
                       static_cast<QWidget*>(cmdECHO), static_cast<QWidget*>(cmdTestFTP),
                       static_cast<QWidget*>(cmdVNC), static_cast<QWidget*>(chkCustPort)})
        top->addWidget(w);
    top->addWidget(new QLabel(QStringLiteral("連接埠"), this));
    top->addWidget(txtPortNo);
    top->addStretch();

    auto* second = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(cmdSetMQ), static_cast<QWidget*>(cmdSMS),
                       static_cast<QWidget*>(cmdSMS2), static_cast<QWidget*>(cmdPic),
                       static_cast<QWidget*>(cmdCustNote), static_cast<QWidget*>(cmdAddStore),
                       static_cast<QWidget*>(cmdQryCust), static_cast<QWidget*>(txtQryCust),
                       static_cast<QWidget*>(cmdFindByBNo)})
        second->addWidget(w);
    second->addStretch();

    auto* grids = new QHBoxLayout;
    fgCorp->setMaximumWidth(220);
    // The company list's one column fills the grid's width.
    fgCorp->horizontalHeader()->setStretchLastSection(true);
    grids->addWidget(fgCorp);
    // The stretch factor gives the store grid the width that the company grid, capped at 220
    // pixels, leaves over.
    grids->addWidget(fgIP, 1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(second);
    v->addLayout(grids, 1);

    // ---- grid events ------------------------------------------------------
    connect(fgCorp, &FlexGrid::afterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { fgCorp_AfterRowColChange(oldRow, newRow); });
    connect(fgCorp, &FlexGrid::click, this, &CustomerPage::fgCorp_Click);
    // The cancel flag is a reference that the grid reads after the signal returns, so this has to
    // stay a direct connection.
    connect(fgCorp, &FlexGrid::beforeEdit, this, [this](int row, int, bool& cancel) { fgCorp_BeforeEdit(row, cancel); });
    connect(fgIP, &FlexGrid::click, this, &CustomerPage::fgIP_Click);
    // The key code is handed on by value, so the handler cannot change or swallow the key for the
    // grid.
    connect(fgIP, &FlexGrid::keyDown, this, [this](int& keyCode, int) { fgIP_KeyDown(keyCode); });
    connect(fgIP, &FlexGrid::beforeEdit, this, &CustomerPage::fgIP_BeforeEdit);
    // Comes after the buttons and the search box are made, since it connects them and sets their
    // tab order.
    wireRegisterEdits();
    // The right button opens the notes of the current store: the row under
    // the pointer does not become current, or the notes and the connection
    // would be another store's than the one the window names.
    fgIP->setRightPressKeepsCurrent(true);
    connect(fgIP, &FlexGrid::mouseDown, this, [this](int button, int, const QPoint&) { fgIP_MouseDown(button); });
}

// Has to be defined here, where StoreRegister is a complete type; the header only declares it, and
// the unique_ptr must be able to delete it.
CustomerPage::~CustomerPage() = default;

// Without a set day the system date is read afresh at each call, so a page left open past midnight
// moves on to the new day.
QDate CustomerPage::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

// Row 0 is the heading, and a negative row means no selection.
bool CustomerPage::hasStoreRow() const
{
    return fgIP->selectedRow() >= 1;
}

// The system code is filled in even when no store row is selected; the other fields then keep
// their defaults. A key text that is not a whole number becomes rNo 0.
CurrentStore CustomerPage::selectedStore() const
{
    CurrentStore s;
    s.systemCode = cboAPID->currentText().trimmed();
    if (!hasStoreRow())
        return s;
    const GridModel& ip = *fgIP->grid();
    const int r = fgIP->selectedRow();
    s.corpName = NameIn(ip, r, ColCorpName);
    s.custName = NameIn(ip, r, ColCustName);
    s.host = ip.textMatrix(r, ColIPAddr);
    s.loginPWD = ip.textMatrix(r, ColPWD);
    s.rNo = ip.textMatrix(r, ColRNo).toLongLong();
    return s;
}

QString CustomerPage::selectedCompany() const
{
    const int r = fgCorp->selectedRow();
    if (r < 1)
        return QString();
    return NameIn(*fgCorp->grid(), r, 0);
}

bool CustomerPage::RowStoreStands(const QString& tag)
{
    // Tested before the connection: with no row selected the answer is true even when gConn is
    // null.
    if (!hasStoreRow())
        return true;
    if (!gConn)
        return false;
    switch (m_register->CheckRowStore(*gConn, fgIP->selectedRow())) {
    case StoreHeld::Held:
        return true;
    case StoreHeld::Gone:
        WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
        return false;
    case StoreHeld::Failed:
        ErrMsg(tag);
        return false;
    }
    // Reached only by a value outside the three cases; it refuses, as a failed read does.
    return false;
}

void CustomerPage::LoadCustDataFromDB()
{
    if (!gConn)
        return;
    m_register->LoadCustDataFromDB(*gConn);
}

void CustomerPage::GetCustList(const QString& company, const QString& filter)
{
    if (!gConn)
        return;
    const StoreRegister::LoadResult r =
        m_register->GetCustList(*gConn, company, filter, m_host.GavoConnText(), today());
    // An empty or failed load leaves the panel text as it was, so an old count may still stand
    // there.
    if (r.ok && r.count > 0)
        m_host.SetPanelText(QStringLiteral("資料筆數: ") + QString::number(r.count));
}

bool CustomerPage::CheckCust(const QString& company, const QString& store)
{
    return gConn && StoreRegister::CheckCust(*gConn, company, store);
}

void CustomerPage::JumpToCust(const QString& company, const QString& store)
{
    // The names come from another window's boxes: the company and the store
    // are found in whatever letter case the register holds them.
    GridModel& corp = *fgCorp->grid();
    // The search starts at row 1 to pass over the heading. An unknown company ends the jump with
    // both grids untouched.
    const int row = corp.rows() > 1 ? corp.findName(TrimName(company), 0, 1) : -1;
    if (row < 1)
        return;
    // Read before setRow, because afterwards the old row is lost and the test below could not tell
    // whether a row change took place.
    const int before = fgCorp->row();
    fgCorp->setRow(row);
    fgCorp->setTopRow(row);
    // The row change reloads the stores; when the company was current
    // already the store grid keeps what it shows, unless it shows another list.
    if (before == row && !SameName(fgIP->grid()->tag(), TrimName(company)))
        GetCustList(TrimName(company), QString());
    GridModel& ip = *fgIP->grid();
    // The store is looked up only now, once the store grid lists the right company. If it is not
    // found, the jump still ends on the company.
    const int srow = ip.rows() > 1 ? ip.findName(TrimName(store), ColCustName, 1) : -1;
    if (srow >= 1) {
        fgIP->setRow(srow);
        fgIP->setTopRow(srow);
    }
}

void CustomerPage::fgCorp_AfterRowColChange(int oldRow, int newRow)
{
    // Skips the heading, a cleared row (-1) and moves within one row: going from column 0 to
    // column 1 in row 3 gives 3 and 3, and nothing is loaded again.
    if (fgCorp->rows() <= 1 || newRow == 0 || newRow == oldRow || newRow < 0)
        return;
    const QString corp = NameIn(*fgCorp->grid(), newRow, 0);
    if (!corp.isEmpty())
        GetCustList(corp, QString());
}

// Covers clicks that change no row. A click on the company already current reloads its stores only
// if the store grid lists something else, for example after a search. With no data row current,
// the whole register is read again.
void CustomerPage::fgCorp_Click()
{
    if (fgCorp->rows() <= 1)
        return;
    const int r = fgCorp->row();
    if (r < 1 || r >= fgCorp->rows()) {
        LoadCustDataFromDB();
        return;
    }
    const QString corp = NameIn(*fgCorp->grid(), r, 0);
    if (!SameName(fgIP->grid()->tag(), corp))
        GetCustList(corp, QString());
}

// Locks the last row against editing: with five rows, row 4 is refused and the others are left to
// the edit check.
void CustomerPage::fgCorp_BeforeEdit(int row, bool& cancel)
{
    if (row == fgCorp->rows() - 1)
        cancel = true;
}

void CustomerPage::fgIP_Click()
{
    GridModel& ip = *fgIP->grid();
    if (ip.rows() <= 1)
        return;
    const int r = fgIP->row();
    // A click on a closed store ends here: no remark is read, the current store stays the earlier
    // one and no mark is toggled.
    if (StoreRegister::IsClosedStore(ip.textMatrix(r, ColCustName), ip.textMatrix(r, ColRemark)))
        return;
    if (!gConn)
        return;
    QString sql = SQL_WarrantyRemark(ip.textMatrix(r, ColRNo));
    RecordSet rs = gConn->query(sql);
    if (!rs.isOpen()) {
        // A failed read is reported and ends the click, so the store does not become current.
        ErrMsg(QStringLiteral("fmTOV_fgIP_Click"));
        return;
    }
    // The text is copied out before the record set is closed. No row counts as no remark, which
    // clears the panel.
    const QString remark = rs.eof() ? QString() : rs.text(0);
    rs.close();
    if (remark.isEmpty())
        m_host.SetPanelText(QString());
    else
        m_host.DispElaMsg(remark);
    if (r < 1 || r >= ip.rows())
        return;
    // Set before the remark's message box, so the window already names this store when the box
    // comes up.
    m_host.SetCurrentStore(selectedStore());
    if (!remark.isEmpty())
        SureMsg(remark, QStringLiteral("訊息視窗"), QStringLiteral("N"));
    // Only a click in column 0 toggles marks. With rows 2, 3 and 5 drawn selected, it calls
    // ToggleMarks three times.
    if (fgIP->col() != 0)
        return;
    // The batch marks of the rows drawn selected, one by one.
    for (const int row : fgIP->selectedRows())
        m_register->ToggleMarks(row, 1);
    // Fitted once after the loop rather than for each row.
    m_host.FitBatchList();
}

void CustomerPage::fgIP_KeyDown(int keyCode)
{
    if (!hasStoreRow())
        return;
    // F4: the store's back-office customer data (its form opens the back
    // office itself); F5: a one-off payment slip. Both forms read the row's
    // store by its key and names themselves and say so when it is gone.
    const char* opener = keyCode == Key::F4 ? "fmGAVOInput.ShowForm" : keyCode == Key::F5 ? "fmPrintBill.ShowByCust" : nullptr;
    // The back-office link writes a saved customer number back into this
    // row's cell, which the order button reads.
    QVariantMap extra;
    if (keyCode == Key::F4)
        extra = {{QStringLiteral("fgIP"), QVariant::fromValue<QObject*>(fgIP->grid())},
                 {QStringLiteral("row"), fgIP->row()},
                 {QStringLiteral("custNoCol"), int(StoreList::ColCustNo)}};
    // A key other than F4 and F5 leaves opener null, so nothing is opened and no message appears.
    if (opener && !OpenForm(QLatin1String(opener), selectedStore(), extra))
        m_host.NotAvailable();
}

void CustomerPage::fgIP_MouseDown(int button)
{
    // The store check stands last, so its database read runs only for a right press with a store
    // row selected.
    if (button != 2 || !hasStoreRow() || !RowStoreStands(QStringLiteral("fmTOV_fgIP_MouseDown")))
        return;
    // The store's customer notes (the current row, not the row under the pointer).
    if (!OpenForm(QStringLiteral("fmCustNote.ShowForm"), selectedStore()))
        m_host.NotAvailable();
}

// Guards the ColMCAmt column: only a workstation whose name passes the editors setting may change
// it. A refusal sets cancel and leaves its reason in gMsg and on the panel; an edit in another
// column clears the panel.
void CustomerPage::fgIP_BeforeEdit(int, int col, bool& cancel)
{
    if (col == ColMCAmt) {
        const QStringList editors =
            MainWindow::ContractEditors(UserSettings::text(MainWindow::kContractEditors));
        if (!MainWindow::MayEditContract(gWSName, editors)) {
            gMsg = QStringLiteral("合約備註欄不能編輯..");
            m_host.SetPanelText(gMsg);
            cancel = true;
        }
        return;
    }
    m_host.SetPanelText(QString());
}
