/*
 * Offers one column of texts in a modal window and hands back the one clicked. PickItem refills
 * the shared static list from a record set, while PickList takes the rows already there; both then
 * go through ask, which sends the rows to the UI seam and reads the answer. The window's grid is
 * built on that same list, so the rows must be in place before the request. There prepare forgets
 * the last pick, a click on a row stores the new one, and answer reports it.
 */
#include "dialogs/frmPickF1.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/PickerSupport.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kFrameHeight = 510;

bool ask(QString* pvItem, const QVariantMap& extra)
{
    QVariantMap args = extra;
    args.insert(QStringLiteral("rows"), RowsOf(frmPickF1::list(), 0));
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmPickF1"), args});
    if (!a.ok)
        return false;
    if (pvItem)
        *pvItem = a.values.value(QStringLiteral("item")).toString();
    return true;
}
}

GridModel& frmPickF1::list()
{
    static GridModel* m = NewPickList(1, 0);
    return *m;
}

bool frmPickF1::PickList(QString* pvItem, const QVariant& pvHeading)
{
    // The list has no header row, so the heading overwrites the text of row 0. An empty list has
    // no such cell, and the heading then travels only in the request.
    if (pvHeading.isValid() && list().rows() > 0)
        list().setTextMatrix(0, 0, pvHeading.toString());
    QVariantMap extra;
    if (pvHeading.isValid())
        extra.insert(QStringLiteral("heading"), pvHeading.toString());
    return ask(pvItem, extra);
}

bool frmPickF1::PickItem(RecordSet& pRST, QString* pvItem)
{
    GridModel& m = list();
    // The list is static and still holds the rows of the previous pick.
    m.setRows(0);
    if (pRST.isOpen()) {
        while (!pRST.eof()) {
            m.addRow({pRST.text(0)});
            pRST.moveNext();
        }
    }
    if (m.rows() == 0)
        return false;
    return ask(pvItem, {});
}

frmPickF1* frmPickF1::instance()
{
    // The QPointer turns null when the window is destroyed, for instance along with its parent, so
    // the next call builds a new one instead of using a dead pointer.
    static QPointer<frmPickF1> box;
    if (!box)
        box = new frmPickF1(gMainForm);
    return box;
}

frmPickF1::frmPickF1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmPickF1"));
    setModal(true);
    setWindowTitle(QStringLiteral("選取項目輔助視窗"));
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight - kFrameHeight));
    m_grid = new FlexGrid(&list(), this);
    m_grid->setObjectName(QStringLiteral("fgCode"));
    m_grid->setGeometry(0, 0, TwipsToPx(4110), TwipsToPx(6435 - kFrameHeight));
    m_grid->setRowHeightMin(800);
    m_grid->setWholeRowSelection(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_cancel = new QPushButton(QStringLiteral("離開"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(TwipsToPx(kWidth - 1200), m_grid->geometry().bottom() + TwipsToPx(60), TwipsToPx(1035),
                          TwipsToPx(510));
    // Otherwise Enter in the dialog could press this button and cancel the pick.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &FlexGrid::click, this, [this] {
        // Only a click that lands on a row counts.
        const int r = m_grid->mouseRow();
        if (r < 0 || r >= list().rows())
            return;
        m_item = list().textMatrix(r, 0);
        m_picked = true;
        hide();
        done(QDialog::Accepted);
    });
    CornerForm(this);
}

frmPickF1::~frmPickF1() = default;

void frmPickF1::prepare(const QVariantMap& args)
{
    Q_UNUSED(args);
    // The same window serves many showings; a pick left from the last one would make a plain close
    // answer ok.
    m_picked = false;
    m_item.clear();
    CornerForm(this);
}

UiAnswer frmPickF1::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmPickF1::answer() const
{
    UiAnswer a;
    a.ok = m_picked;
    if (m_picked)
        a.values.insert(QStringLiteral("item"), m_item);
    return a;
}
