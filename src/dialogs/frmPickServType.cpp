/*
 * Shows the rows of a query as pages of coloured buttons and returns the text and key of the one
 * pressed. Pick runs the query and PickRST turns the records into a static item list, asks the UI
 * seam and copies the answer into fvItem, fvItemKey and mbOK. In the window, prepare forgets the
 * last press and DisplayItem lays out the current page; the page buttons change gPage and call
 * DisplayItem again, and press records the choice and closes. List and page number are shared
 * statics, so the list must be filled before the window is prepared.
 */
#include "dialogs/frmPickServType.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/PickerSupport.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QPointer>
#include <QPushButton>

QString frmPickServType::fvItem;
QString frmPickServType::fvItemKey;
bool frmPickServType::mbOK = false;

namespace {
int gPage = 0;
// Positions and sizes in twips, indexed by column and by row. The constructor computes both
// indexes from the button number, so the column tables need 7 entries and the row tables 9 to
// cover kButtons. The last column ends at 9660 + 1680 = 11340, inside kWidth; the last row ends at
// 6435 + 855 = 7290, inside the 7380 high panel.
const int kColLeft[] = {45, 1725, 3240, 4920, 6465, 8145, 9660};
const int kColWidth[] = {1680, 1500, 1680, 1545, 1680, 1500, 1680};
const int kRowTop[] = {75, 930, 1740, 2490, 3315, 4050, 4875, 5625, 6435};
const int kRowHeight[] = {855, 810, 750, 825, 735, 825, 750, 810, 855};

QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

void setBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QPushButton* barButton(QWidget* parent, const char* name, const QString& caption, const QRect& g, quint32 back)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(g);
    QFont f(QStringLiteral("細明體"));
    f.setPointSize(12);
    b->setFont(f);
    b->setAutoDefault(false);
    setBack(b, VbColor(back));
    return b;
}
}

GridModel& frmPickServType::list()
{
    static GridModel* m = NewPickList(2, 0);
    return *m;
}

int frmPickServType::currentPage() { return gPage; }

// Rounds up: 63 items give 1 page, 64 give 1 + 1 = 2, and none give 0. perPage must not be zero.
int frmPickServType::PageCount(int items, int perPage)
{
    return items / perPage + (items % perPage ? 1 : 0);
}

// The upper limit is applied first, so that an empty list still ends at page 0: with 0 pages, page
// 0 becomes -1 and then 0. Page 3 of 3 pages becomes 2, the last one.
int frmPickServType::ClampPage(int page, int pages)
{
    if (page > pages - 1)
        page = pages - 1;
    return page < 0 ? 0 : page;
}

// Only the first character of the trimmed key counts. The values are in blue-green-red order, so
// key "25" gives 0x0000FFFF, which is yellow, and "3" gives 0x00FFFF00, which is cyan. The test
// for an empty key must come before at(0), which needs at least one character.
quint32 frmPickServType::KeyColour(const QString& key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return kButtonFace;
    switch (k.at(0).unicode()) {
    case '2': case '9': return 0x0000FFFF;
    case '3': return 0x00FFFF00;
    case '4': return 0x00FF00FF;
    case '6': return 0x00FFFFFF;
    case '7': return 0x0000FF00;
    default: return kButtonFace;
    }
}

void frmPickServType::Clear()
{
    list().setRows(0);
    // A new list starts on its first page; prepare does not reset the page itself.
    gPage = 0;
}

void frmPickServType::AddItem(const QString& pvItem, const QString& pvItemKey)
{
    // Blank texts never enter the list through here, so they take no place in the page count.
    if (pvItem.trimmed().isEmpty())
        return;
    list().addRow({pvItem, pvItemKey});
}

bool frmPickServType::Pick(const QString& pvSQL, DbConnection* pCnt)
{
    DbConnection* conn = pCnt ? pCnt : gConn;
    if (!conn) {
        // Err is filled by hand because no database call has failed here, and ErrMsg is given only
        // the routine's name.
        Err().raise(-1, QStringLiteral("No database connection"));
        ErrMsg(QStringLiteral("frmPickServType_Pick"));
        return false;
    }
    RecordSet rs = conn->query(pvSQL);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("frmPickServType_Pick"));
        return false;
    }
    if (rs.eof())
        return false;
    return PickRST(rs);
}

bool frmPickServType::PickRST(RecordSet& pRST)
{
    // Leaving here changes nothing: the list, fvItem, fvItemKey and mbOK keep their earlier
    // values, so the caller must go by the return value.
    if (!pRST.isOpen() || pRST.eof())
        return false;
    Clear();
    fvItem.clear();
    fvItemKey.clear();
    const bool two = pRST.fieldCount() >= 2;
    while (!pRST.eof()) {
        // The fields swap places, since the record has the key first and the list has the text
        // first: a record ("3", "Cut") becomes AddItem("Cut", "3").
        if (two)
            AddItem(pRST.text(1), pRST.text(0));
        else
            AddItem(pRST.text(0), QString());
        pRST.moveNext();
    }
    mbOK = false;
    QVariantList items;
    for (int r = 0; r < list().rows(); ++r)
        items.append(QStringList{list().textMatrix(r, 0), list().textMatrix(r, 1)});
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmPickServType"), {{QStringLiteral("items"), items}}});
    mbOK = a.ok;
    // press has already set these when the real window was used; taking them from the answer makes
    // them right for any other handler of the request too. Without an ok they stay empty, as
    // cleared above.
    if (a.ok) {
        fvItem = a.values.value(QStringLiteral("item")).toString();
        fvItemKey = a.values.value(QStringLiteral("key")).toString();
    }
    return mbOK;
}

frmPickServType* frmPickServType::instance()
{
    static QPointer<frmPickServType> box;
    if (!box)
        box = new frmPickServType(gMainForm);
    return box;
}

frmPickServType::frmPickServType(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmPickServType"));
    setModal(true);
    setWindowTitle(QStringLiteral("frmPickButton"));
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    QFont f(QStringLiteral("新細明體"));
    f.setPointSize(12);
    setFont(f);

    auto* upper = new ElasticPanel(this);
    upper->setObjectName(QStringLiteral("vsElastic1"));
    upper->setGeometry(twips(0, 0, kWidth, 7380));
    QFont bf(QStringLiteral("新細明體"));
    bf.setPointSize(12);
    bf.setBold(true);
    // All buttons are made once, hidden, and reused for each page. Button 16 falls in row 16 / 7 =
    // 2 and column 16 % 7 = 2, so it sits at left 3240, top 1740. The handler captures k by value
    // and so keeps its own slot number.
    for (int k = 0; k < kButtons; ++k) {
        const int r = k / 7;
        const int c = k % 7;
        auto* b = new QPushButton(upper);
        b->setObjectName(QStringLiteral("cmdItem_%1").arg(k));
        b->setGeometry(twips(kColLeft[c], kRowTop[r], kColWidth[c], kRowHeight[r]));
        b->setFont(bf);
        b->setAutoDefault(false);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
        m_items.append(b);
    }

    m_bar = new ElasticPanel(this);
    m_bar->setObjectName(QStringLiteral("elaSBar"));
    m_bar->setGeometry(twips(0, 7380, kWidth, 630));
    m_bar->setBackColor(VbColor(kButtonFace));
    m_prev = barButton(m_bar, "cmdPagePrev", QStringLiteral("上一頁"), twips(4020, 45, 1770, 525), 0x00C0FFFF);
    m_next = barButton(m_bar, "cmdPageNext", QStringLiteral("下一頁"), twips(5925, 45, 1590, 525), 0x00C0FFFF);
    m_exit = barButton(m_bar, "cmdExit", QStringLiteral("離開"), twips(9540, 60, 1770, 525), 0x00FFC0C0);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        m_ok = false;
        mbOK = false;
        hide();
        done(QDialog::Rejected);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        // The page may step out of range here; DisplayItem brings it back before using it.
        ++gPage;
        DisplayItem();
    });
    connect(m_prev, &QPushButton::clicked, this, [this] {
        --gPage;
        CenterForm(this);
        DisplayItem();
    });
    CenterForm(this);
}

frmPickServType::~frmPickServType() = default;

QString frmPickServType::itemKey(int k) const
{
    // value gives a null pointer for an index outside the list, so such a k yields an empty key.
    QPushButton* b = m_items.value(k);
    return b ? b->property("itemKey").toString() : QString();
}

int frmPickServType::visibleItems() const
{
    int n = 0;
    // isVisibleTo ignores whether the dialog itself is on screen, so the count is also right
    // before it is shown.
    for (QPushButton* b : m_items)
        n += b->isVisibleTo(const_cast<frmPickServType*>(this)) ? 1 : 0;
    return n;
}

void frmPickServType::DisplayItem()
{
    const int n = kButtons;
    const int r = list().rows();
    const int pages = PageCount(r, n);
    // The clamped page is written back because the list may have become shorter. With 130 rows
    // there are 3 pages, and the last one shows rows 126 to 129 on four buttons.
    gPage = ClampPage(gPage, pages);
    if (pages <= 1) {
        m_prev->hide();
        m_next->hide();
    } else if (gPage == 0) {
        m_prev->hide();
        m_next->show();
    } else if (gPage == pages - 1) {
        m_prev->show();
        m_next->hide();
    } else {
        m_prev->show();
        m_next->show();
    }
    // Every slot is emptied first, because a short page fills fewer buttons than the one before
    // it.
    for (QPushButton* b : m_items) {
        b->setText(QString());
        b->setProperty("itemKey", QString());
        b->hide();
    }
    int next = 0;
    // row walks the list and next walks the buttons: a row with blank text is passed over without
    // leaving a gap, though it still counts towards its page.
    for (int row = n * gPage; row < r && row < n * gPage + n && next < n; ++row) {
        const QString text = list().textMatrix(row, 0).trimmed();
        const QString key = list().textMatrix(row, 1).trimmed();
        if (text.isEmpty())
            continue;
        QPushButton* b = m_items[next++];
        b->setText(text);
        b->setProperty("itemKey", key);
        // Set on every fill, since the slot may still have the colour of another item's key.
        setBack(b, VbColor(KeyColour(key)));
        b->show();
    }
}

void frmPickServType::prepare(const QVariantMap& args)
{
    // The items are drawn from the shared list, not from the request's arguments.
    Q_UNUSED(args);
    m_ok = false;
    m_item.clear();
    m_key.clear();
    DisplayItem();
}

UiAnswer frmPickServType::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmPickServType::answer() const
{
    UiAnswer a;
    a.ok = m_ok;
    if (m_ok)
        a.values = {{QStringLiteral("item"), m_item}, {QStringLiteral("key"), m_key}};
    return a;
}

void frmPickServType::press(int k)
{
    // k comes from the constructor's loop and is therefore a valid index. The text and key are
    // those DisplayItem put on the button, already trimmed, and they are stored before done
    // because run reads the answer as soon as exec returns.
    m_item = m_items[k]->text();
    m_key = itemKey(k);
    fvItem = m_item;
    fvItemKey = m_key;
    m_ok = true;
    mbOK = true;
    hide();
    done(QDialog::Accepted);
}
