/*
 * Lets the operator take one row of a short list by click or Enter, with a button that pages
 * through it. The static calls fill one shared model, from a query or by walking a record set, and
 * then go through ask(), which sends the rows to the UI seam and copies the answer back. The
 * dialog's grid stands on that same model, so it must be filled before the request is made. take()
 * or the cancel button ends exec(), and run() returns what answer() builds from the members.
 * Headings and column widths written to the model last beyond the call.
 */
#include "dialogs/frmCombo.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/PickerSupport.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {
// op and rows travel with the request, but this dialog does not use them: prepare() ignores its
// arguments and the grid reads the shared model. When the answer is not ok, the caller's strings
// stay untouched.
bool ask(const char* op, QString* item, QString* item2)
{
    const UiAnswer a = Ui::instance().run(
        {QStringLiteral("frmCombo"),
         {{QStringLiteral("op"), QString::fromLatin1(op)}, {QStringLiteral("rows"), RowsOf(frmCombo::list())}}});
    if (!a.ok)
        return false;
    if (item)
        *item = a.values.value(QStringLiteral("item")).toString();
    if (item2)
        *item2 = a.values.value(QStringLiteral("item2")).toString();
    return true;
}

// A label that was not given leaves the heading as it is, which may be one an earlier caller
// wrote.
void writeLabels(const QVariant& l1, const QVariant& l2)
{
    if (l1.isValid())
        frmCombo::list().setTextMatrix(0, 0, l1.toString());
    if (l2.isValid())
        frmCombo::list().setTextMatrix(0, 1, l2.toString());
}
}

GridModel& frmCombo::list()
{
    static GridModel* m = [] {
        GridModel* g = NewPickList(1);
        g->setColWidth(0, 1728);
        g->setTextMatrix(0, 0, QStringLiteral("代碼"));
        return g;
    }();
    return *m;
}

// Goes on by one page, or back to row 1 when that page would start at or past the end. From t = 1
// with rows = kPageRows + 1, the sum equals rows, so a list of exactly one page stays at 1.
int frmCombo::NextTopRow(int t, int rows) { return t + kPageRows < rows ? t + kPageRows : 1; }

bool frmCombo::ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2, const QVariant& pvLabel1,
                        const QVariant& pvLabel2)
{
    // With an empty query the rows already in the model are offered again.
    if (!pvSQL.isEmpty())
        FGLoad(list(), pvSQL);
    writeLabels(pvLabel1, pvLabel2);
    QString item, item2;
    if (!ask("ShowPick", &item, &item2))
        return false;
    if (ptxt1)
        SetBoxText(ptxt1, item);
    if (ptxt2)
        SetBoxText(ptxt2, item2);
    return true;
}

bool frmCombo::PickItem(const QString& pvSQL, QString* pvItem)
{
    FGLoad(list(), pvSQL);
    return ask("PickItem", pvItem, nullptr);
}

bool frmCombo::PickRST(RecordSet& pRST, QString* pvItem, QString* pvF2, const QVariant& pvLabel1,
                       const QVariant& pvLabel2)
{
    GridModel& m = list();
    // A record set that is not open leaves only the fixed rows, and the window is still asked for.
    m.setRows(m.fixedRows());
    if (pRST.isOpen()) {
        const bool two = pRST.fieldCount() > 1;
        // Reads from the current position, not from the first record, and leaves the record set at
        // its end.
        while (!pRST.eof()) {
            QString line = pRST.text(0);
            if (two)
                line += QLatin1Char('\t') + pRST.text(1);
            m.addItem(line);
            pRST.moveNext();
        }
    }
    // This width stays in the shared model, so later ShowPick and PickItem calls start from it
    // too.
    m.setColWidth(0, 2500);
    writeLabels(pvLabel1, pvLabel2);
    return ask("PickRST", pvItem, pvF2);
}

frmCombo* frmCombo::instance()
{
    static QPointer<frmCombo> box;
    if (!box)
        box = new frmCombo(gMainForm);
    return box;
}

frmCombo::frmCombo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) // no control box
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmCombo"));
    setModal(true);
    setWindowTitle(QStringLiteral("選取項目輔助視窗"));
    // Only the width is final here; the height is worked out again once the buttons are placed.
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight - 510));
    m_grid = new FlexGrid(&list(), this);
    m_grid->setObjectName(QStringLiteral("fgCode"));
    m_grid->setGeometry(0, 0, TwipsToPx(4410), TwipsToPx(7845));
    m_grid->setFontName(QStringLiteral("新細明體"));
    m_grid->setFontSize(19.5);
    m_grid->setRowHeightMin(650);
    m_grid->setBackColor(VbColor(0x00E0E0E0));
    m_grid->setForeColor(VbColor(0x00FF0000));
    m_grid->setWholeRowSelection(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // bottom() is the last pixel inside the list. 7845 twips are 523 pixels, so bottom() is 522
    // and the buttons start at 526. The cancel button is 44 pixels high and ends at 569, which
    // makes the window 569 + 1 + 4 = 574 pixels high.
    const int top = m_grid->geometry().bottom() + TwipsToPx(60);
    m_bottom = new QPushButton(this);
    m_bottom->setObjectName(QStringLiteral("cmdBottom"));
    m_bottom->setGeometry(TwipsToPx(600), top, TwipsToPx(1035), TwipsToPx(645));
    m_bottom->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_bottom->setIconSize(QSize(TwipsToPx(450), TwipsToPx(450)));
    m_bottom->setAutoDefault(false);
    QPalette bp = m_bottom->palette();
    bp.setColor(QPalette::Button, VbColor(0x00E0E0E0));
    m_bottom->setPalette(bp);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(TwipsToPx(2600), top, TwipsToPx(1155), TwipsToPx(660));
    m_cancel->setAutoDefault(false);
    // The window holds its buttons whole below the list.
    setFixedSize(width(), m_cancel->geometry().bottom() + 1 + TwipsToPx(60));

    connect(m_bottom, &QPushButton::clicked, this, &frmCombo::pageDown);
    // m_picked is still false from prepare(), so the answer is not ok.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        hide();
        done(QDialog::Rejected);
    });
    connect(m_grid, &FlexGrid::click, this, &frmCombo::take);
    connect(m_grid, &FlexGrid::keyDown, this, [this](int& code, int) {
        if (code == Key::Return) {
            code = 0;
            take();
        } else if (code == Key::Escape) {
            code = 0; // Escape does nothing
        }
    });
    // No typing search: every typed character is discarded.
    connect(m_grid, &FlexGrid::keyPress, this, [](int& ch) { ch = 0; });
}

frmCombo::~frmCombo() = default;

void frmCombo::prepare(const QVariantMap& args)
{
    Q_UNUSED(args);
    m_picked = false;
    m_item.clear();
    m_item2.clear();
    // -1 means that no page has been asked for yet, so topRow() goes by the grid alone.
    m_setTop = -1;
    CenterForm(this);
}

UiAnswer frmCombo::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmCombo::answer() const
{
    UiAnswer a;
    a.ok = m_picked;
    if (m_picked)
        a.values = {{QStringLiteral("item"), m_item}, {QStringLiteral("item2"), m_item2}};
    return a;
}

// The row that paging counts from. If pageDown asked for row 12 and the grid stopped at 9, this
// gives 12 for as long as the grid still shows 9. Once the operator scrolls, the grid's own row
// counts again. A negative row from the grid becomes 1.
int frmCombo::topRow() const
{
    const int shown = m_grid->topRow();
    // The grid cannot scroll the last short page to its top; paging still
    // counts from the row it asked for.
    if (m_setTop >= 0 && shown == m_shownTop)
        return m_setTop;
    return shown < 0 ? 1 : shown;
}

// The last page may hold fewer than kPageRows rows, and a list with nothing but its heading gives
// none.
QList<int> frmCombo::pageRows() const
{
    QList<int> out;
    for (int r = topRow(); r < list().rows() && out.size() < kPageRows; ++r)
        out.append(r);
    return out;
}

void frmCombo::pageDown()
{
    const int next = NextTopRow(topRow(), list().rows());
    // The order matters: next is worked out from the old position, and m_shownTop is read only
    // after the scroll, because the grid may have stopped short of next.
    m_grid->setTopRow(next);
    m_setTop = next;
    m_shownTop = m_grid->topRow();
}

void frmCombo::take()
{
    const int r = m_grid->row();
    // Without a current row nothing is picked, yet the window still closes, and the caller gets a
    // refusal.
    if (r >= 0) {
        m_picked = true;
        m_item = list().textMatrix(r, 0);
        m_item2 = list().textMatrix(r, 1);
    }
    hide();
    done(m_picked ? QDialog::Accepted : QDialog::Rejected);
}

void frmCombo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) { // leaving is "取消" only
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
