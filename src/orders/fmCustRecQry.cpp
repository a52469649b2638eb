/*
 * Shows one store's order history in a modal window with three grids. FormShow builds the window,
 * lets load() fill it and starts the modal loop only when load() returns true. load() first finds
 * the latest order, whose number selects the lines of the first grid; the other two grids are read
 * by company and store name. Each statement is put in the global gSQL before it runs.
 */
#include "orders/fmCustRecQry.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/frmMsg.h"
#include "orders/SetPriceRules.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace OrderHistoryRules;

namespace {
// Leaves the grid with its heading row alone, read-only and selected by whole rows. The size of
// aligns sets how many columns are aligned and sized, so it needs one entry for each heading in
// format.
void layoutGrid(FlexGrid* g, const QString& format, const QList<int>& aligns)
{
    GridModel& m = *g->grid();
    m.setFixedRows(1);
    m.setRows(1);
    m.setFormatString(format);
    m.setFixedCols(0);
    for (int c = 0; c < aligns.size(); ++c) {
        m.setColAlignment(c, aligns[c]);
        m.setFixedAlignment(c, GridModel::AlignCenter);
    }
    g->setEditable(false);
    g->setWholeRowSelection(true);
    g->autoSize(0, aligns.size() - 1);
}

// Sizing comes after the load so that the widths follow the rows just read.
void loadInto(FlexGrid* g, const QString& sql)
{
    gSQL = sql;
    LoadFG(*g->grid(), gSQL);
    g->autoSize(0, g->cols() - 1);
}
} // namespace

// The window lives on the stack: it is gone when this returns, and the next opening reads
// everything afresh.
void fmCustRecQry::FormShow(const QString& pvCorpName, const QString& pvCustName)
{
    fmCustRecQry form(gMainForm);
    if (form.load(pvCorpName, pvCustName))
        form.exec();
}

fmCustRecQry::fmCustRecQry(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmCustRecQry"));
    setWindowTitle(QStringLiteral("客戶叫貨記錄"));
    setModal(true);
    setFont(QFont(QStringLiteral("細明體"), 12));
    auto* grid = new QGridLayout(this);
    lblCustName = new QLabel(this);
    lblCustName->setObjectName(QStringLiteral("lblCustName"));
    lblCustName->setAlignment(Qt::AlignCenter);
    QFont bold = lblCustName->font();
    bold.setBold(true);
    lblCustName->setFont(bold);
    QPalette p = lblCustName->palette();
    p.setColor(QPalette::WindowText, VbColor(0x00C00000));
    lblCustName->setPalette(p);
    grid->addWidget(lblCustName, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("最近叫貨日期"), this), 1, 0);
    txtLastDate = NamedBox(this, "txtLastDate");
    txtLastDate->setReadOnly(true);
    QPalette red = txtLastDate->palette();
    red.setColor(QPalette::Text, VbColor(0x000000FF));
    txtLastDate->setPalette(red);
    grid->addWidget(txtLastDate, 1, 1);
    fgList = NamedGrid(this, "fgList");
    fgSTKList = NamedGrid(this, "fgSTKList");
    fgYearList = NamedGrid(this, "fgYearList");
    grid->addWidget(fgList, 2, 0, 1, 2);
    grid->addWidget(fgSTKList, 1, 2, 2, 1);
    grid->addWidget(fgYearList, 3, 0, 1, 3);
    cmdExit = NamedButton(this, "cmdExit", QStringLiteral("&Z離開"));
    grid->addWidget(cmdExit, 4, 2);
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        hide();
        done(QDialog::Accepted);
    });
    resize(760, 620);
}

fmCustRecQry::~fmCustRecQry() = default;

void fmCustRecQry::InitForm()
{
    using A = GridModel::Align;
    layoutGrid(fgList, QStringLiteral("編號|耗材名|單價|數量"),
               {A::AlignLeft, A::AlignLeft, A::AlignRight, A::AlignRight});
    layoutGrid(fgSTKList, QStringLiteral("編號|耗材名"), {A::AlignLeft, A::AlignLeft});
    layoutGrid(fgYearList, QStringLiteral("叫貨日|編號|耗材名|單價|數量"),
               {A::AlignCenter, A::AlignLeft, A::AlignLeft, A::AlignRight, A::AlignRight});
}

// The steps depend on their order: the grids are laid out before rows go in, and the latest order
// must be known before its lines can be asked for. Any false return means that the window is not
// shown.
bool fmCustRecQry::load(const QString& corpName, const QString& custName)
{
    // One empty name is not enough to stop: the reads then look for that empty name.
    if (corpName.isEmpty() && custName.isEmpty())
        return false;
    InitForm();
    lblCustName->setText(corpName + QStringLiteral(" - ") + custName);
    if (!gConn)
        return false;
    QString orderNo;
    {
        // The record set belongs to this block, so it is destroyed before the three grid reads use
        // the same connection.
        gSQL = ordersSql(corpName, custName);
        RecordSet rs = gConn->query(gSQL);
        // A failed read is told apart from a store without orders: the first is reported as an
        // error, the second gets the notice below.
        if (!rs.isOpen()) {
            ErrMsg(QStringLiteral("fmCustRecQry_FormShow"));
            return false;
        }
        if (rs.eof()) {
            frmMsg::SHOWMSG(QStringLiteral("該客戶沒有叫過耗材"), 10);
            return false;
        }
        // ordersSql sorts the newest first, so the row the set opens on is the latest order.
        orderNo = rs.text(QStringLiteral("OrderNo"));
        txtLastDate->setText(DBDateDisp(rs.value(QStringLiteral("RecDate"))));
    }
    loadInto(fgList, latestLinesSql(orderNo));
    loadInto(fgSTKList, productsSql(corpName, custName));
    // Opened on 2024-03-15, this grid starts with orders recorded from 2023-03-15 00:00:00.
    loadInto(fgYearList, yearLinesSql(corpName, custName, yearBound(QDate::currentDate())));
    CenterForm(this);
    return true;
}
