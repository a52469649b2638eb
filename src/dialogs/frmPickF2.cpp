/*
 * Lets the user pick a code and its description from a list and returns both. The static
 * operations fill or reuse one shared list, send its rows with the operation's name and headings
 * to the UI seam, and store the answer in PickCode and PickDscp or, for ShowPick, in two text
 * boxes. In the window, prepare sets the headings and position according to the operation, and a
 * click, Return or Space ends in pick. The window counts as cancelled until pick says otherwise.
 */
#include "dialogs/frmPickF2.h"

#include "app/Globals.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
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

namespace {
constexpr int kFrameHeight = 510;

UiAnswer ask(const char* op, const QVariant& h1, const QVariant& h2)
{
    QVariantMap args{{QStringLiteral("op"), QString::fromLatin1(op)},
                     {QStringLiteral("rows"), RowsOf(frmPickF2::list())}};
    // A heading is sent only when given, so that prepare can tell a missing one, which leaves the
    // column's text alone, from an empty one, which blanks it.
    if (h1.isValid())
        args.insert(QStringLiteral("head1"), h1.toString());
    if (h2.isValid())
        args.insert(QStringLiteral("head2"), h2.toString());
    return Ui::instance().run({QStringLiteral("frmPickF2"), args});
}

// The static results change only on an ok answer; after a cancel they hold whatever the caller of
// this function left in them.
bool takePick(const UiAnswer& a)
{
    if (!a.ok)
        return false;
    frmPickF2::PickCode = a.values.value(QStringLiteral("code")).toString();
    frmPickF2::PickDscp = a.values.value(QStringLiteral("dscp")).toString();
    return true;
}
}

QString frmPickF2::PickCode;
QString frmPickF2::PickDscp;

GridModel& frmPickF2::list()
{
    // Runs once, on first use. Headings changed later stay in the shared list, which is why
    // prepare and closeEvent write the standard ones again.
    static GridModel* m = [] {
        GridModel* g = NewPickList(3);
        g->setColWidth(0, 1140);
        g->setColWidth(1, 2040);
        g->setColWidth(2, 1140);
        g->setTextMatrix(0, 0, QStringLiteral("代碼"));
        g->setTextMatrix(0, 1, QStringLiteral("說明"));
        return g;
    }();
    return *m;
}

bool frmPickF2::FGLoad_NoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount)
{
    return LoadNoRedraw(pFG, pvSQL, pvRecCount);
}

bool frmPickF2::PickList(const QVariant& pvColHead1, const QVariant& pvColHead2)
{
    PickCode.clear();
    PickDscp.clear();
    return takePick(ask("PickList", pvColHead1, pvColHead2));
}

bool frmPickF2::PickRST(RecordSet& pRST, const QVariant& pvColHead1, const QVariant& pvColHead2)
{
    PickCode.clear();
    FGLoadRST(list(), pRST);
    return takePick(ask("PickRST", pvColHead1, pvColHead2));
}

bool frmPickF2::ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2, const QVariant& pvLabel1,
                         const QVariant& pvLabel2)
{
    FGLoad_NoRedraw(list(), pvSQL);
    // This path does not use takePick: the pick goes to the boxes, and PickCode and PickDscp keep
    // their earlier values. A null box is skipped.
    const UiAnswer a = ask("ShowPick", pvLabel1, pvLabel2);
    if (!a.ok)
        return false;
    if (ptxt1)
        SetBoxText(ptxt1, a.values.value(QStringLiteral("code")).toString());
    if (ptxt2)
        SetBoxText(ptxt2, a.values.value(QStringLiteral("dscp")).toString());
    return true;
}

frmPickF2* frmPickF2::instance()
{
    static QPointer<frmPickF2> box;
    if (!box)
        box = new frmPickF2(gMainForm);
    return box;
}

frmPickF2::frmPickF2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmPickF2"));
    setModal(true);
    setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight - kFrameHeight));
    m_grid = new FlexGrid(&list(), this);
    m_grid->setObjectName(QStringLiteral("fgCode"));
    m_grid->setGeometry(0, 0, TwipsToPx(4695), TwipsToPx(5115 - kFrameHeight));
    StyleCodeGrid(m_grid);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(TwipsToPx(kWidth - 1020 - 150), m_grid->geometry().bottom() + TwipsToPx(45),
                          TwipsToPx(1020), TwipsToPx(510));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &frmPickF2::reject); // the cancel button
    connect(m_grid, &FlexGrid::click, this, [this] { pick(); });
    connect(m_grid, &FlexGrid::keyDown, this, [this](int& code, int) {
        if (code == Key::Return || code == Key::Space) {
            // The code is a reference, so the sender of the signal sees 0 afterwards. It is
            // cleared before pick, which closes the window.
            code = 0;
            pick();
        }
    });
}

frmPickF2::~frmPickF2() = default;

void frmPickF2::prepare(const QVariantMap& args)
{
    const QString op = args.value(QStringLiteral("op")).toString();
    // Starting as cancelled means that every way out except pick answers not ok.
    m_cancelled = true;
    m_code.clear();
    m_dscp.clear();
    GridModel& m = list();
    // Only PickRST starts from the standard headings; the other operations keep what the list last
    // showed. With PickRST and head1 "X" alone, the columns read "X" and "說明".
    if (op == QLatin1String("PickRST")) {
        m.setTextMatrix(0, 0, QStringLiteral("代碼"));
        m.setTextMatrix(0, 1, QStringLiteral("說明"));
    }
    // The columns are sized before the caller's headings go in, so those headings have no part in
    // the widths.
    m_grid->autoSize(0, 1);
    if (args.contains(QStringLiteral("head1")))
        m.setTextMatrix(0, 0, args.value(QStringLiteral("head1")).toString());
    if (args.contains(QStringLiteral("head2")))
        m.setTextMatrix(0, 1, args.value(QStringLiteral("head2")).toString());
    // ShowPick opens where the window was last.
    if (op != QLatin1String("ShowPick"))
        CornerForm(this);
}

UiAnswer frmPickF2::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmPickF2::answer() const
{
    UiAnswer a;
    a.ok = !m_cancelled;
    if (a.ok)
        a.values = {{QStringLiteral("code"), m_code}, {QStringLiteral("dscp"), m_dscp}};
    return a;
}

void frmPickF2::pick()
{
    const int r = m_grid->row();
    // Heading rows and positions outside the list are refused and the window stays open. With one
    // fixed row and four rows in all, rows 1 to 3 can be picked.
    if (r < list().fixedRows() || r >= list().rows())
        return;
    m_code = list().textMatrix(r, 0);
    m_dscp = list().textMatrix(r, 1);
    m_cancelled = false;
    hide();
    done(QDialog::Accepted);
}

void frmPickF2::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void frmPickF2::closeEvent(QCloseEvent* e)
{
    // The close box unloads the window: the next use starts from the
    // loaded headings, as Escape and "取消" (which only hide it) do not.
    list().setTextMatrix(0, 0, QStringLiteral("代碼"));
    list().setTextMatrix(0, 1, QStringLiteral("說明"));
    // The base class calls reject for a visible dialog, so the close box also ends as a cancel.
    QDialog::closeEvent(e);
}
