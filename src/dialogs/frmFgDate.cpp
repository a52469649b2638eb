/*
 * Lets the operator choose one day from a month grid and hands it back as a date and as display
 * text. PickDate sends the request through Ui and keeps an accepted answer in the two static
 * results; on the dialog side run prepares the grid, shows it modally and builds the answer.
 * DoCalendar does the drawing of a month, and page turns, the opening date and the reset on
 * closing go through it. The text in m_picked decides the outcome: prepare empties it, a click on
 * a day fills it, and answer reports a pick when it reads as a date.
 */
#include "dialogs/frmFgDate.h"

#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

// Shared by the whole program and overwritten by each successful PickDate. A cancelled one leaves
// the earlier pick in place, so callers must test the return value before reading these.
QString frmFgDate::DATEPICKED;
QDate frmFgDate::PickedDate;

namespace {
constexpr int kFrameHeight = 405;

QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

// A grey raised square with a triangle pointing left or right.
QPixmap arrowPicture(bool left)
{
    QPixmap pm(40, 38);
    pm.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 39, 0);
    p.drawLine(0, 0, 0, 37);
    p.setPen(Qt::darkGray);
    p.drawLine(39, 0, 39, 37);
    p.drawLine(0, 37, 39, 37);
    // Smoothing starts after the one-pixel edges are drawn, so they stay sharp and just the
    // slanted sides of the triangle are blended.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    QPolygon tri;
    if (left)
        tri << QPoint(12, 19) << QPoint(27, 8) << QPoint(27, 30);
    else
        tri << QPoint(28, 19) << QPoint(13, 8) << QPoint(13, 30);
    p.drawPolygon(tri);
    return pm;
}

void colours(QWidget* w, quint32 back, quint32 text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, VbColor(back));
    p.setColor(QPalette::WindowText, VbColor(text));
    w->setPalette(p);
    // A label does not fill its background by itself; without this the back colour set above would
    // not show.
    w->setAutoFillBackground(true);
}
}

// Writes neither *pvPicked nor the statics until the answer has proved to hold a valid day, so a
// cancel leaves the caller's value untouched.
bool frmFgDate::PickDate(const QVariant& pvDate, QDate* pvPicked)
{
    QVariantMap args;
    if (pvDate.isValid() && !pvDate.isNull()) {
        QDateTime dt;
        args.insert(QStringLiteral("date"), ReadsAsDate(pvDate, &dt) ? dt.date() : QDate::currentDate());
    }
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmFgDate"), args});
    if (!a.ok)
        return false;
    QDate d = a.values.value(QStringLiteral("date")).toDate();
    QString text = a.values.value(QStringLiteral("text")).toString();
    // The date value wins; the text is read only when no valid date came with the answer.
    if (!d.isValid()) {
        QDateTime dt;
        if (ReadsAsDate(text, &dt))
            d = dt.date();
    }
    if (!d.isValid())
        return false; // an answer without a day picks nothing
    if (text.isEmpty())
        text = DBDateDisp(d);
    PickedDate = d;
    DATEPICKED = text;
    if (pvPicked)
        *pvPicked = d;
    return true;
}

// Fills the cells from the weekday of the 1st and wraps after column 6. May 2024 begins on a
// Wednesday, so " 1" goes to row 0, column 3, and " 31" to row 4, column 5 (3 + 30 = 33). The
// latest possible place is 6 + 30 = 36, in row 5, so six rows are enough.
QList<QStringList> frmFgDate::MonthCells(const QDate& anyDay)
{
    QList<QStringList> rows(6, QStringList(7, QString()));
    const QDate first(anyDay.year(), anyDay.month(), 1);
    // Counting to the 1st of the next month gives the month's length, leap years included.
    const int days = first.daysTo(first.addMonths(1));
    int r = 0;
    int c = first.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7
    for (int d = 1; d <= days; ++d) {
        rows[r][c] = QLatin1Char(' ') + QString::number(d);
        if (++c > 6) {
            c = 0;
            ++r;
        }
    }
    return rows;
}

// Finds the zero-based row of the last day with the same offset as MonthCells; the two must change
// together. June 2024 begins on a Saturday: (6 + 30 - 1) / 7 = 5, so six rows. May 2024 gives (3 +
// 31 - 1) / 7 = 4, so five.
bool frmFgDate::SpansSixRows(const QDate& anyDay)
{
    const QDate first(anyDay.year(), anyDay.month(), 1);
    const int days = first.daysTo(first.addMonths(1));
    return (first.dayOfWeek() % 7 + days - 1) / 7 == 5;
}

QString frmFgDate::MonthCaption(const QDate& anyDay, const QString& calendar)
{
    const bool roc = calendar.startsWith(QLatin1Char('C'), Qt::CaseInsensitive);
    const int year = roc ? anyDay.year() - 1911 : anyDay.year();
    return QString::number(year) + QStringLiteral("年 ") + QString::number(anyDay.month()) + QStringLiteral("月");
}

// The division drops the remainder: 4455 less a header of, say, 400 gives 675 for six rows and 811
// for five. A February that fills just four rows is still laid out as five.
int frmFgDate::WeekRowHeight(int gridHeight, int headerHeight, bool sixRows)
{
    return (gridHeight - headerHeight) / (sixRows ? 6 : 5);
}

frmFgDate* frmFgDate::instance()
{
    // The main form owns the dialog; should it be deleted, the QPointer turns null and the next
    // call builds a new one.
    static QPointer<frmFgDate> box;
    if (!box)
        box = new frmFgDate(gMainForm);
    return box;
}

frmFgDate::frmFgDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("frmFgDate"));
    setModal(true);
    setWindowTitle(QStringLiteral("選取日期"));
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight - kFrameHeight));
    colours(this, 0x00FF0000, 0x00FFFFFF);
    move(TwipsToPx(3075), TwipsToPx(2370));

    m_prev = new QLabel(this);
    m_prev->setObjectName(QStringLiteral("imgPrev"));
    m_prev->setGeometry(twips(60, 0, 600, 570));
    m_prev->setScaledContents(true);
    m_prev->setPixmap(arrowPicture(true));
    m_prev->installEventFilter(this);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Label1"));
    m_caption->setGeometry(twips(690, 30, 2730, 465));
    m_caption->setAlignment(Qt::AlignCenter);
    colours(m_caption, 0x00FF0000, 0x0000FFFF);
    QFont cf(QStringLiteral("Tahoma"));
    cf.setPointSize(18);
    cf.setBold(true);
    m_caption->setFont(cf);

    m_next = new QLabel(this);
    m_next->setObjectName(QStringLiteral("imgNext"));
    m_next->setGeometry(twips(3420, 0, 600, 570));
    m_next->setScaledContents(true);
    m_next->setPixmap(arrowPicture(false));
    m_next->installEventFilter(this);

    m_lblDate = new QLabel(this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_lblDate->setGeometry(twips(4050, 210, 2100, 345));
    m_lblDate->setAlignment(Qt::AlignCenter);
    colours(m_lblDate, 0x00FFFF80, 0x00FF00FF);
    QFont lf(QStringLiteral("Tahoma"));
    lf.setPointSize(12);
    m_lblDate->setFont(lf);

    m_exit = new QPushButton(QStringLiteral("離開"), this);
    m_exit->setObjectName(QStringLiteral("cmdExit"));
    m_exit->setGeometry(twips(6150, 60, 885, 525));
    // Keeps Enter from pressing this button through the dialog's default-button handling; in the
    // grid Enter picks a day.
    m_exit->setAutoDefault(false);
    // Leaves m_picked as prepare emptied it, so answer reports no pick.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        hide();
        done(QDialog::Rejected);
    });

    m_model = new GridModel(this);
    m_model->setCols(7);
    m_model->setFixedRows(1);
    m_model->setRows(7);
    m_grid = new FlexGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("fgCal"));
    m_grid->setGeometry(twips(30, 570, kGridWidth, kGridHeight));
    // The window holds the month grid whole, its last week row included.
    setFixedSize(width(), m_grid->geometry().bottom() + 1 + TwipsToPx(30));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFontName(QStringLiteral("Times New Roman"));
    m_grid->setFontSize(15.75);
    m_grid->installEventFilter(this);
    // The rows' area gets resize events of its own, so it needs the filter as well as the grid.
    m_grid->viewport()->installEventFilter(this);
    m_grid->setFocus();
    connect(m_grid, &FlexGrid::click, this, &frmFgDate::fgCal_Click);
    connect(m_grid, &FlexGrid::keyDown, this, [this](int& code, int shift) {
        // Enter takes the same path as a click. DoCalendar leaves the shown day current, so Enter
        // straight after opening picks that day.
        if (code == Key::Return) {
            code = 0;
            fgCal_Click();
        } else if ((code == Key::PageUp || code == Key::PageDown) && shift == 0) {
            // The keys of a month calendar for the month pictures beside the caption.
            const bool back = code == Key::PageUp;
            code = 0;
            if (back)
                prevMonth();
            else
                nextMonth();
        }
    });

    // Loading draws today's month with today current.
    DoCalendar(QDate::currentDate());
}

frmFgDate::~frmFgDate() = default;

// An invalid date is ignored, so the month already shown and m_current stay usable.
void frmFgDate::DoCalendar(const QDate& d)
{
    if (!d.isValid())
        return;
    m_current = d;
    m_lblDate->setText(d.toString(QStringLiteral("yyyy/MM/dd")));
    m_model->setRedraw(false);
    m_model->clear();
    m_model->setFormatString(QStringLiteral("^週日|^週一|^週二|^週三|^週四|^週五|^週六"));
    m_model->setRows(7);
    // Kept in Gregorian years whatever the caption shows, because fgCal_Click builds the text it
    // parses from this.
    m_month = d.toString(QStringLiteral("yyyy/MM"));
    const QList<QStringList> cells = MonthCells(d);
    int dayRow = 1, dayCol = 0;
    // Must be built exactly as MonthCells builds a cell, leading space included; otherwise nothing
    // matches and the first cell of the grid becomes current.
    const QString wanted = QLatin1Char(' ') + QString::number(d.day());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            m_model->setTextMatrix(r + 1, c, cells[r][c]);
            if (cells[r][c] == wanted) {
                dayRow = r + 1;
                dayCol = c;
            }
        }
    m_model->setRedraw(true);
    m_caption->setText(MonthCaption(d, gCalendar));
    layOutDays();
    m_model->setCurrentCell(dayRow, dayCol);
}

void frmFgDate::layOutDays()
{
    if (!m_current.isValid())
        return;
    const bool six = SpansSixRows(m_current);
    // The grid's inside (its frame is not part of the rows).
    const int inside = PxToTwips(m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
    const int head = m_grid->rowHeight(0);
    const int each = WeekRowHeight(inside > 0 ? inside : kGridHeight, head, six);
    // The sixth row gets the same height even when five are enough; it then lies, blank, below the
    // visible area.
    for (int r = 1; r <= 6; ++r)
        m_grid->setRowHeight(r, each);
    for (int c = 0; c < 7; ++c)
        m_grid->setColWidth(c, PxToTwips(m_grid->viewport()->width()) / 7);
    m_grid->setTopRow(1);
}

// addMonths shortens the day to fit: from 31 March back gives 29 February in 2024, and forward
// again gives 29 March, not the 31st.
void frmFgDate::prevMonth() { DoCalendar(m_current.addMonths(-1)); }
void frmFgDate::nextMonth() { DoCalendar(m_current.addMonths(1)); }

// Works from the model's current cell, not from a mouse position, which is why the keyboard can
// call it too. The heading row and blank cells leave the calendar open.
void frmFgDate::fgCal_Click()
{
    const int r = m_model->row();
    const int c = m_model->col();
    if (r < 1 || c < 0)
        return;
    const QString cell = m_model->textMatrix(r, c).trimmed();
    if (cell.isEmpty())
        return;
    // Pads the day to two digits: "2024/05" and "7" give "2024/05/07".
    m_picked = m_month + QLatin1Char('/') + cell.rightJustified(2, QLatin1Char('0'));
    QDateTime dt;
    if (ParseDateText(m_picked, &dt))
        m_current = dt.date();
    m_lblDate->setText(m_picked);
    hide();
    done(QDialog::Accepted);
}

void frmFgDate::prepare(const QVariantMap& args)
{
    // The instance is reused, so without this a pick from the last use would be answered again
    // when the operator leaves.
    m_picked.clear();
    if (args.contains(QStringLiteral("date"))) {
        const QDate d = args.value(QStringLiteral("date")).toDate();
        DoCalendar(d.isValid() ? d : QDate::currentDate());
    }
    m_grid->setFocus();
}

// The result of exec is not needed: m_picked already tells a pick from a cancel.
UiAnswer frmFgDate::run(const QVariantMap& args)
{
    prepare(args);
    exec();
    return answer();
}

UiAnswer frmFgDate::answer() const
{
    UiAnswer a;
    QDateTime dt;
    if (m_picked.isEmpty() || !ParseDateText(m_picked, &dt))
        return a;
    a.ok = true;
    // The text is made afresh from the parsed date, so it follows the display format and not the
    // fixed form of m_picked.
    a.values = {{QStringLiteral("date"), dt.date()}, {QStringLiteral("text"), DBDateDisp(dt.date())}};
    return a;
}

// Filtering starts with the left picture, before the grid is created, hence the null tests on
// m_grid.
bool frmFgDate::eventFilter(QObject* o, QEvent* e)
{
    // A new font (the operator's, applied to every window) makes the grid
    // put every row back at its own height: the days are laid out again once
    // the grid has taken the font, and again when its header's new height
    // has resized the rows' area.
    if (m_grid && o == m_grid && e->type() == QEvent::FontChange)
        QMetaObject::invokeMethod(this, &frmFgDate::layOutDays, Qt::QueuedConnection);
    else if (m_grid && o == m_grid->viewport() && e->type() == QEvent::Resize)
        layOutDays();
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == m_prev) {
            prevMonth();
            return true;
        }
        if (o == m_next) {
            nextMonth();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmFgDate::closeEvent(QCloseEvent* e)
{
    // The close box unloads the calendar: the next use opens on today.
    m_picked.clear();
    QDialog::closeEvent(e);
    // Done after the base class has handled the close; leaving by the button skips this and keeps
    // the month for the next use.
    DoCalendar(QDate::currentDate());
}
