#include "shipping/fmPMOut.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/basADODB.h"
#include "dialogs/DateBoxes.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmMsg.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "shipping/DeliverySlip.h"
#include "shipping/ShipmentPosting.h"
#include "shipping/ShipmentRules.h"

#include <QCheckBox>
#include <QAbstractItemDelegate>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kApp = QStringLiteral("DUnMere");
} // namespace

fmPMOut::fmPMOut(DbConnection& central, QWidget* parent) : QDialog(parent), m_central(central)
{
    setObjectName(QStringLiteral("fmPMOut"));
    setWindowTitle(QStringLiteral("耗材出貨作業"));
    setModal(true);
    const QString yellow = QStringLiteral("QLineEdit { background: #FFFFC0; }");

    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    lblHead = new QLabel(QStringLiteral("耗材出貨作業"), elaHead);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont headFont = lblHead->font();
    headFont.setPointSize(16);
    headFont.setBold(true);
    lblHead->setFont(headFont);
    auto* headLayout = new QHBoxLayout(elaHead);
    headLayout->addWidget(lblHead);

    txtOrderDate = NamedBox(this, "txtOrderDate");
    txtOrderDate->setStyleSheet(yellow);
    cmdQry = NamedButton(this, "cmdQry", QStringLiteral("查詢"));
    chkAutoGAVO = NamedCheck(this, "chkAutoGAVO", QStringLiteral("自動產生銷貨單"));
    fgList = NamedGrid(this, "fgList");
    m_posting = std::make_unique<ShipmentPosting>(*fgList->grid());
    fgList->setEditable(true);
    fgList->setKeepRefusedEdit(true);
    fgList->setRowChoice(RowChoice::Several);
    // Tab moves from cell to cell, as Enter does (it sends Tab).
    fgList->setTabKeyNavigation(true);
    txtSendDate = NamedBox(this, "txtSendDate");
    txtSendDate->setStyleSheet(yellow);
    txtUser = NamedBox(this, "txtUser");
    txtUser->setStyleSheet(yellow);
    cmdClear = NamedButton(this, "cmdClear", QStringLiteral("取消出貨"));
    cmdOK = NamedButton(this, "cmdOK", QStringLiteral("確認"));
    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    cmdExit = NamedButton(elaSBar, "cmdExit", QStringLiteral("離開"));
    cmdExit->setProperty("CausesValidation", false);
    auto* barLayout = new QHBoxLayout(elaSBar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(elaMsg, 1);
    barLayout->addWidget(cmdExit);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("預定送貨日期"), this));
    top->addWidget(txtOrderDate);
    top->addWidget(cmdQry);
    top->addStretch(1);
    top->addWidget(chkAutoGAVO);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("送貨日期"), this));
    bottom->addWidget(txtSendDate);
    bottom->addWidget(new QLabel(QStringLiteral("經手人"), this));
    bottom->addWidget(txtUser);
    bottom->addStretch(1);
    bottom->addWidget(cmdClear);
    bottom->addWidget(cmdOK);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(elaHead);
    outer->addLayout(top);
    outer->addWidget(fgList, 1);
    outer->addLayout(bottom);
    outer->addWidget(elaSBar);
    resize(900, 600);

    connect(cmdQry, &QPushButton::clicked, this, &fmPMOut::cmdQry_Click);
    connect(cmdOK, &QPushButton::clicked, this, &fmPMOut::cmdOK_Click);
    connect(cmdClear, &QPushButton::clicked, this, &fmPMOut::cmdClear_Click);
    connect(cmdExit, &QPushButton::clicked, this, &fmPMOut::cmdExit_Click);
    connect(chkAutoGAVO, &QCheckBox::toggled, this, &fmPMOut::chkAutoGAVO_Click);
    connect(fgList, &FlexGrid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        if (m_posting->mayEdit(row, col)) {
            elaMsg->setCaption(QString());
            return;
        }
        cancel = true;
        showMessage(QStringLiteral("本欄位不能修改編輯.."));
    });
    connect(fgList, &FlexGrid::validateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        if (col != ShipmentPosting::ColShipQty)
            return;
        MoneyRules::ColumnFit fit = MoneyRules::ColumnFit::Fits;
        if (!m_posting->setShipQuantity(row, text, &fit)) {
            m_refusal = QuantityRefusal(text, fit);
            showMessage(m_refusal);
            cancel = true;
            return;
        }
        text = fgList->textMatrix(row, col);
    });
    // Enter or Tab that took the quantity moves on to the next line's (the
    // editor had the key, so the grid's key-down never saw it).
    connect(fgList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache && !fgList->hasRefusedEdit())
                    moveToNextQuantity();
            });
    connect(fgList, &FlexGrid::keyDown, this, [this](int& keyCode, int) {
        if (keyCode == Key::Return) {
            // Enter sends Tab: from the last cell (or an empty grid) on to the next control.
            keyCode = 0;
            if (!fgList->isEditing())
                fgList->tabOn(true);
        } else if (keyCode == Key::F1) {
            // F1 opens a cell's list; no cell of this grid has one.
            keyCode = 0;
        }
    });
    connect(fgList, &FlexGrid::keyPress, this, [](int& charCode) {
        if (charCode == Key::Return)
            charCode = 0;
    });

    for (QLineEdit* box : {txtOrderDate, txtSendDate}) {
        box->installEventFilter(this);
        connect(AttachDateCheck(box), &FieldCheck::refused, this,
                [this](QWidget*) { showMessage(QStringLiteral("日期格式錯誤")); });
    }
    txtUser->installEventFilter(this);
    SelectTextOnEntry(this);
    InstallKeyToTab(txtOrderDate);
    InstallKeyToTab(txtSendDate);
    InstallKeyToTab(txtUser);
    InitForm();
}

fmPMOut::~fmPMOut()
{
    // An editor still open commits while the window goes; the posting is gone by then.
    fgList->disconnect(this);
}

void fmPMOut::InitForm()
{
    ApplyFont(this, true);
    m_posting->initGrid();
    fgList->autoSize(0, ShipmentPosting::ColCount - 1);
}

void fmPMOut::showMessage(const QString& text)
{
    DispElaMsg(*elaMsg, text);
}

void fmPMOut::prepare()
{
    CenterForm(this);
    ClearForm(this);
    txtSendDate->setText(DBDateDisp(QDate::currentDate()));
    m_posting->clearRows();
    const bool on
        = qRound(UserSettings::text(kApp, ProgramSection(), QStringLiteral("chkAutoGAVO"), QStringLiteral("0"))
                     .trimmed()
                     .toDouble())
        != 0;
    const QSignalBlocker block(chkAutoGAVO);
    chkAutoGAVO->setChecked(on);
    chkAutoGAVO_Click(); // stored again, as a change of the box would
    txtUser->setText(HandlerName());
    elaMsg->setCaption(QString());
    // The window hidden through 離開 would show with the keys still there.
    txtOrderDate->setFocus();
}

void fmPMOut::ShowForm()
{
    prepare();
    exec();
}

void fmPMOut::chkAutoGAVO_Click()
{
    UserSettings::setValue(kApp, ProgramSection(), QStringLiteral("chkAutoGAVO"),
                           chkAutoGAVO->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void fmPMOut::cmdQry_Click()
{
    // What was said of the last list (a posting done) no longer holds for a new one.
    elaMsg->setCaption(QString());
    const QString planned = txtOrderDate->text().trimmed().isEmpty() ? QString() : DBDateSave(txtOrderDate->text());
    bool failed = false;
    const bool listed = m_posting->query(m_central, planned, &failed);
    if (failed) {
        ErrMsg(QStringLiteral("fmPMOut_cmdQry_Click"));
        return;
    }
    if (!listed) {
        frmMsg::SHOWMSG(QStringLiteral("沒有要出的耗材，請重新指定日期"));
        return;
    }
    fgList->autoSize(0, ShipmentPosting::ColCount - 1);
    cmdOK->setVisible(m_posting->hasDataRows());
}

QList<int> fmPMOut::selectedRows() const
{
    // Only the lines drawn chosen, in any column, the frozen ones too.
    return fgList->selectedRows();
}

void fmPMOut::moveToNextQuantity()
{
    const int col = fgList->col();
    for (int r = fgList->row() + 1; r < fgList->rows(); ++r)
        if (m_posting->mayEdit(r, col)) {
            fgList->setCurrentCell(r, col);
            return;
        }
}

void fmPMOut::cmdClear_Click()
{
    m_posting->clearShipment(selectedRows());
}

void fmPMOut::cmdOK_Click()
{
    using namespace ShipmentRules;
    if (!m_posting->hasDataRows()) {
        frmMsg::SHOWMSG(QStringLiteral("你在開玩笑嗎?"));
        return;
    }
    if (txtSendDate->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("請輸入出貨日期"));
        return;
    }
    if (fgList->hasRefusedEdit()) {
        // A quantity still refused in its editor: nothing is posted.
        showMessage(m_refusal);
        return;
    }
    // The ship date as every date box reads it (calendar and separator
    // settings), then as the day the statements and the slips take.
    const QString typedDate = DBDateSave(txtSendDate->text());
    QDateTime shipDay;
    if (typedDate.isEmpty() || !ParseDateText(typedDate, &shipDay)) {
        showMessage(QStringLiteral("日期格式錯誤"));
        return;
    }
    const QString shipDate = StoredDateText(shipDay.date(), QTime(), false);
    std::unique_ptr<DbConnection> backOffice;
    if (chkAutoGAVO->isChecked()) {
        const QString connText = UserSettings::text(UserSettings::kGAVODB);
        QString question;
        if (connText.isEmpty())
            question = QStringLiteral("未設定GAVO資料庫的連線字串,不能自動產生銷貨單,是否要繼續作業?");
        else if (!ConnectADO(connText, backOffice, 0))
            question = QStringLiteral("無法連線到GAVO資料庫,不能自動產生銷貨單,是否要繼續作業?");
        if (!question.isEmpty()) {
            backOffice.reset();
            if (!SureMsg(question, gAppTitle))
                return;
            chkAutoGAVO->setChecked(false);
        }
    }
    const QString handler = txtUser->text();
    if (handler.isEmpty()) {
        showMessage(QStringLiteral("經手人一定要輸入"));
        return;
    }

    const ShipmentPosting::Posting posted = m_posting->post(m_central, shipDate, handler);
    // The posting's failure, taken before anything else can replace it.
    const ErrObject stopped = posted.ok ? ErrObject() : Err();
    const QString tag = QStringLiteral("fmPMOut_cmdOK_Click");
    // Every order posted is listed no more: each one left without its sales
    // slip or its delivery slip is named in the closing box, or nobody could
    // make that slip.
    QList<ShipmentPosting::Unslipped> unslipped;
    if (backOffice && chkAutoGAVO->isChecked()) {
        if (posted.ok)
            unslipped = m_posting->writeSlips(m_central, *backOffice, posted.posted, shipDay.date(), handler).missing;
        else
            for (const QString& orderNo : m_posting->orderNos(posted.posted))
                unslipped << ShipmentPosting::Unslipped{orderNo, QString(), QString()};
    }
    backOffice.reset();
    // The goods go out with their delivery slips whether or not the back
    // office took every sales slip; a posting that stopped prints none.
    if (posted.ok)
        PrintPM(posted.posted, txtSendDate->text());
    const QStringList undelivered = posted.ok ? QStringList() : m_posting->orderNos(posted.posted);
    const QString report = ShipmentPosting::closingReport(posted, unslipped, undelivered);
    // The posted orders leave the grid, so a second press cannot post them
    // again; after a stop the orders it did not reach stay for the next one.
    if (posted.ok)
        m_posting->clearRows();
    else
        m_posting->dropSettled(posted);
    // 確認 hidden with the keys on it would hand them on to 離開, and the
    // next Enter (one meant for the notice below too) would close the window.
    txtOrderDate->setFocus();
    cmdOK->setVisible(m_posting->hasDataRows());
    // One box says all of it: a failure with what it left undone, else the
    // orders left without a slip, else the orders passed over as a notice.
    if (!posted.ok) {
        ErrMsg(tag, stopped.number,
               report.isEmpty() ? stopped.description : stopped.description + QLatin1Char('\n') + report);
    } else if (!unslipped.isEmpty()) {
        // The list goes to the error file after the refusals, which carry
        // their own codes; the box only says what is left to do and names
        // no error code.
        ErrLog(tag, 0, report);
        Beep();
        WarningBox(gAppTitle, report);
    } else if (!report.isEmpty()) {
        frmMsg::SHOWMSG(report);
    }
    if (posted.ok)
        showMessage(unslipped.isEmpty() ? QStringLiteral("出貨登錄完成")
                                        : QStringLiteral("出貨登錄完成,但有銷貨單未產生"));
}

void fmPMOut::PrintPM(const QList<int>& headerRows, const QString& shipDateText)
{
    QList<DeliverySlip::Page> pages;
    if (!m_posting->deliveryPages(m_central, headerRows, shipDateText, &pages)) {
        ErrMsg(QStringLiteral("fmPMOut_PrintPM"));
        return;
    }
    frmPrint* form = frmPrint::instance();
    form->fvHeader = QStringLiteral("耗材出貨單");
    DeliverySlip::lay(*form->vsp, pages);
    ShowPrintPreview();
}

void fmPMOut::cmdExit_Click()
{
    hide();
}

void fmPMOut::reject()
{
    hide();
}

void fmPMOut::txtUser_DblClick()
{
    frmCombo::ShowPick(SQL_StaffNames(), txtUser);
    SetHandlerName(txtUser->text());
}

bool fmPMOut::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == txtUser) {
            txtUser_DblClick();
            return true;
        }
        if (o == txtOrderDate || o == txtSendDate) {
            PickDateInto(static_cast<QLineEdit*>(o));
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && (o == txtOrderDate || o == txtSendDate)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (KeyCodeOf(k) == Key::F8) {
            PickDateInto(static_cast<QLineEdit*>(o));
            return true;
        }
        if (CharCodeOf(k) == Key::Return)
            return true;
    }
    return QDialog::eventFilter(o, e);
}
