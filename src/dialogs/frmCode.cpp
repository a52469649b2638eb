/*
 * Shows the rows of a query in a grid and hands back the first two cells of the row taken.
 * ShowPick fills a static list model, sends its rows through the UI seam and writes the answer
 * into the caller's boxes. The dialog's grid stands on that same model, so it does not read the
 * rows from the request. run() resets the last pick, blocks in exec() and returns answer(), which
 * is ok only after pick(). The model outlives the window, so headings set for one caller stay in
 * it until they are overwritten or reject() restores them.
 */
#include "dialogs/frmCode.h"

#include "app/Globals.h"
#include "core/GridModel.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/PickerSupport.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {
// Taken off a given height to get the inside of the window: 5040 - 510 = 4530 twips, or 302
// pixels.
constexpr int kFrameHeight = 510;

void loadHeadings(GridModel& m)
{
    m.setTextMatrix(0, 0, QStringLiteral("代碼"));
    m.setTextMatrix(0, 1, QStringLiteral("說明"));
}
}

QString frmCode::fvCode;

GridModel& frmCode::list()
{
    // Built at the first call and never deleted, so the grid's pointer to it stays valid however
    // often the window is rebuilt.
    static GridModel* m = [] {
        GridModel* g = NewPickList(3);
        g->setColWidth(0, 1140);
        g->setColWidth(1, 2040);
        g->setColWidth(2, 1140);
        loadHeadings(*g);
        return g;
    }();
    return *m;
}

bool frmCode::FGLoad_NoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount)
{
    return LoadNoRedraw(pFG, pvSQL, pvRecCount);
}

bool frmCode::ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2, const QVariant& pvLabel1,
                       const QVariant& pvLabel2, const QVariant& pvHeight)
{
    // Cleared before anything can fail, so each early return below leaves it empty.
    fvCode.clear();
    GridModel& m = list();
    // Drops the rows of the previous query. If the load then adds none, the check below finds only
    // the fixed rows and no window opens.
    m.setRows(m.fixedRows());
    FGLoad_NoRedraw(m, pvSQL);
    if (m.rows() <= m.fixedRows())
        return false;
    QVariantMap args{{QStringLiteral("rows"), RowsOf(m)}};
    if (pvLabel1.isValid())
        args.insert(QStringLiteral("label1"), pvLabel1.toString());
    if (pvLabel2.isValid())
        args.insert(QStringLiteral("label2"), pvLabel2.toString());
    if (pvHeight.isValid())
        args.insert(QStringLiteral("height"), pvHeight.toInt());
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmCode"), args});
    if (!a.ok)
        return false;
    fvCode = a.values.value(QStringLiteral("code")).toString();
    if (ptxt1)
        SetBoxText(ptxt1, fvCode);
    if (ptxt2)
        SetBoxText(ptxt2, a.values.value(QStringLiteral("dscp")).toString());
    return true;
}

frmCode* frmCode::instance()
{
    static QPointer<frmCode> box;
    if (!box)
        box = new frmCode(gMainForm);
    return box;
}

frmCode::frmCode(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCode"));
    setModal(true);
    setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
    auto* panel = new ElasticPanel(this);
    panel->setObjectName(QStringLiteral("vsElastic1"));
    panel->setFillParent(true);
    m_grid = new FlexGrid(&list(), panel);
    m_grid->setObjectName(QStringLiteral("fgCode"));
    m_grid->setGeometry(TwipsToPx(90), TwipsToPx(45), TwipsToPx(4215), TwipsToPx(4845));
    StyleCodeGrid(m_grid);
    connect(m_grid, &FlexGrid::click, this, [this] { pick(); });
    connect(m_grid, &FlexGrid::keyDown, this, [this](int& code, int) {
        if (code == Key::Return || code == Key::Space) {
            // code is a reference, so the 0 goes back to the sender of the signal.
            code = 0;
            pick();
        }
    });
    applyHeight(kHeight);
}

frmCode::~frmCode() = default;

void frmCode::applyHeight(int twips)
{
    m_heightTwips = twips;
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(twips - kFrameHeight));
    // The list follows the window less 90 twips, but keeps at least 600 twips. At the standard
    // height that is 302 - 6 = 296 pixels.
    m_grid->resize(m_grid->width(), std::max(TwipsToPx(600), height() - TwipsToPx(90)));
}

void frmCode::prepare(const QVariantMap& args)
{
    m_picked = false;
    m_code.clear();
    m_dscp.clear();
    m_grid->autoSize(0, 1);
    if (args.contains(QStringLiteral("label1")))
        list().setTextMatrix(0, 0, args.value(QStringLiteral("label1")).toString());
    if (args.contains(QStringLiteral("label2")))
        list().setTextMatrix(0, 1, args.value(QStringLiteral("label2")).toString());
    // Without "height" the window keeps its present size, which may come from an earlier caller
    // whose operator picked a row.
    if (args.contains(QStringLiteral("height")))
        applyHeight(args.value(QStringLiteral("height")).toInt());
    CenterForm(this);
}

UiAnswer frmCode::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmCode::answer() const
{
    UiAnswer a;
    a.ok = m_picked;
    if (m_picked)
        a.values = {{QStringLiteral("code"), m_code}, {QStringLiteral("dscp"), m_dscp}};
    return a;
}

void frmCode::pick()
{
    const int r = m_grid->row();
    // A fixed row, or a number outside the list, is no pick: the window stays open and nothing
    // changes.
    if (r < list().fixedRows() || r >= list().rows())
        return;
    m_code = list().textMatrix(r, 0);
    m_dscp = list().textMatrix(r, 1);
    m_picked = true;
    hide();
    done(QDialog::Accepted);
}

void frmCode::reject()
{
    // Only the close box gets here (Escape does nothing): no pick, and the
    // next use starts from the loaded headings.
    m_picked = false;
    loadHeadings(list());
    applyHeight(kHeight); // a caller's height lasts until the window is unloaded
    QDialog::reject();
}

bool frmCode::event(QEvent* e)
{
    // prepare() centres before the window is shown; this repeats it whenever the window becomes
    // the active one.
    if (e->type() == QEvent::WindowActivate)
        CenterForm(this);
    return QDialog::event(e);
}

void frmCode::keyPressEvent(QKeyEvent* e)
{
    // QDialog would turn Escape into reject(), so the key is accepted here and stops.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
