/*
 * Lets the operator pick one row from a grid model that the static operations and the window
 * share. PickRST loads that model from a record set, while PickList shows the rows AddLine has
 * already put there; both then go through ask, which sends the request to the UI seam. On the
 * window's side, run prepares the form, shows it modally and returns the answer. The picked code
 * and description travel in two static strings, written by the window and again by ask.
 */
#include "dialogs/frmSelect.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/PickerSupport.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

const QString frmSelect::kNoRowMsg = QStringLiteral("請選擇一筆資料, 或按[取消]");
QString frmSelect::PickCode;
QString frmSelect::PickDscp;

namespace {
constexpr int kButtonW = 2040;
constexpr int kButtonH = 720;

QString sLoadedCaption() { return QStringLiteral("代碼輸入輔助視窗"); }

QStringList headerOf(const GridModel& m) { return m.rows() > 0 ? m.rowTexts(0) : QStringList(); }

bool ask(const QVariantMap& extra)
{
    QVariantMap args = extra;
    args.insert(QStringLiteral("rows"), RowsOf(frmSelect::list()));
    args.insert(QStringLiteral("fields"), headerOf(frmSelect::list()));
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmSelect"), args});
    // Each value is copied only if the answer carries it; otherwise the static string keeps what
    // it held before the request.
    if (a.values.contains(QStringLiteral("PickCode")))
        frmSelect::PickCode = a.values.value(QStringLiteral("PickCode")).toString();
    if (a.values.contains(QStringLiteral("PickDscp")))
        frmSelect::PickDscp = a.values.value(QStringLiteral("PickDscp")).toString();
    return a.ok;
}
}

GridModel& frmSelect::list()
{
    static GridModel* m = [] {
        GridModel* g = NewPickList(3);
        g->setColWidth(0, 1140);
        g->setColWidth(1, 2040);
        g->setColWidth(2, 1140);
        return g;
    }();
    return *m;
}

bool frmSelect::PickRST(RecordSet& pRST, const QVariant& pvHead, const QVariant& pvTitle, bool pbSingleButton)
{
    PickCode.clear();
    if (!FGLoadRST(list(), pRST))
        return false;
    if (pvHead.isValid())
        list().setFormatString(pvHead.toString());
    return ask({{QStringLiteral("op"), QStringLiteral("PickRST")},
                {QStringLiteral("title"), pvTitle.isValid() ? pvTitle.toString() : QStringLiteral("輔助輸入視窗")},
                {QStringLiteral("singleButton"), pbSingleButton}});
}

bool frmSelect::PickList(const QVariant& pvHead)
{
    PickCode.clear();
    PickDscp.clear();
    if (pvHead.isValid()) {
        list().setFormatString(pvHead.toString());
    } else {
        list().setTextMatrix(0, 0, QStringLiteral("代碼"));
        list().setTextMatrix(0, 1, QStringLiteral("代碼說明"));
    }
    return ask({{QStringLiteral("op"), QStringLiteral("PickList")}});
}

void frmSelect::AddLine(const QString& pvLine)
{
    GridModel& m = list();
    // The column count follows the newest line. Text with two tabs sets three columns, and even
    // empty text sets one, because split keeps empty parts.
    m.setCols(int(pvLine.split(QLatin1Char('\t')).size()));
    m.addItem(pvLine);
}

frmSelect* frmSelect::instance()
{
    // QPointer turns null when the box is destroyed, for instance together with its parent
    // gMainForm, so the next call builds a new one instead of returning a dead pointer.
    static QPointer<frmSelect> box;
    if (!box)
        box = new frmSelect(gMainForm);
    return box;
}

frmSelect::frmSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmSelect"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(TwipsToPx(kWidth), TwipsToPx(kHeight - 510));
    auto* panel = new ElasticPanel(this);
    panel->setObjectName(QStringLiteral("vsElastic1"));
    panel->setFillParent(true);
    m_grid = new FlexGrid(&list(), panel);
    m_grid->setObjectName(QStringLiteral("fgCode"));
    m_grid->setRowHeightMin(400);
    m_grid->setBackColor(VbColor(0x00C0FFFF));
    m_grid->setWholeRowSelection(true);
    m_ok = new QPushButton(QStringLiteral("確定"), panel);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("取消"), panel);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_ok, m_cancel}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of them instead of confirming through the list's key handler.
        b->setAutoDefault(false);
        b->resize(TwipsToPx(kButtonW), TwipsToPx(kButtonH));
    }
    connect(m_ok, &QPushButton::clicked, this, &frmSelect::okAction);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        PickCode.clear();
        PickDscp.clear();
        hide();
        done(QDialog::Rejected);
    });
    connect(m_grid, &FlexGrid::dblClick, this, &frmSelect::okAction);
    connect(m_grid, &FlexGrid::keyDown, this, [this](int& code, int) {
        if (code == Key::Return || code == Key::Space) {
            code = 0;
            okAction();
        }
    });
    // Layout comes last because layoutControls uses the grid and both buttons without checking
    // that they exist.
    load();
    layoutControls();
}

frmSelect::~frmSelect() = default;

void frmSelect::load()
{
    setWindowTitle(sLoadedCaption());
    m_cancelled = true;
}

void frmSelect::layoutControls()
{
    const int w = width();
    const int h = height();
    const int bw = TwipsToPx(kButtonW);
    const int bh = TwipsToPx(kButtonH);
    const int margin = TwipsToPx(240);
    // Three margins come off the height: above the grid, between grid and buttons, and under the
    // buttons. With a height of 482 pixels, buttons of 48 and margins of 16, the grid gets 386.
    // The floor of 10 keeps the size positive in a very small window.
    m_grid->setGeometry(margin, margin, std::max(10, w - 2 * margin), std::max(10, h - bh - 3 * margin));
    const int top = m_grid->geometry().bottom() + margin;
    m_ok->move(w / 2 - bw - margin, top);
    m_cancel->move(w / 2 + margin, top);
}

void frmSelect::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void frmSelect::prepare(const QVariantMap& args)
{
    const QString op = args.value(QStringLiteral("op")).toString();
    CenterForm(this);
    // Only okAction sets this to false. Without the reset, a row confirmed last time would make a
    // later Cancel or Escape look like a confirmation.
    m_cancelled = true;
    if (op == QLatin1String("PickRST")) {
        setWindowTitle(args.value(QStringLiteral("title")).toString());
        m_ok->setVisible(!args.value(QStringLiteral("singleButton")).toBool());
    }
    m_grid->autoSize(0, list().cols() - 1);
    PaintPending();
}

UiAnswer frmSelect::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmSelect::answer() const
{
    UiAnswer a;
    a.ok = !m_cancelled;
    a.values = {{QStringLiteral("PickCode"), PickCode}, {QStringLiteral("PickDscp"), PickDscp}};
    return a;
}

void frmSelect::okAction()
{
    const int r = m_grid->selectedRow();
    // Fixed rows are headings and cannot be picked: with one fixed row and five rows in all, only
    // 1 to 4 pass. Any other index falls through to the message, and the window stays open.
    if (r >= list().fixedRows() && r < list().rows()) {
        m_cancelled = false;
        PickCode = list().textMatrix(r, 0);
        PickDscp = list().textMatrix(r, 1);
        hide();
        done(QDialog::Accepted);
        return;
    }
    gMsg = kNoRowMsg;
    SureMsg(gMsg, QString(), QStringLiteral("N"), QStringLiteral("確定"), QStringLiteral("取消"));
}

void frmSelect::reject()
{
    // Escape: leave without emptying anything.
    hide();
    QDialog::reject();
}

void frmSelect::closeEvent(QCloseEvent* e)
{
    // The close box unloads the window: the next use loads it afresh.
    load();
    // QDialog's handler calls reject for a visible dialog, which ends exec; load has by then
    // restored the title and the cancelled state.
    QDialog::closeEvent(e);
}
