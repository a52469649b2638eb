#pragma once
// The calendar date picker: a month grid (Sunday first) in which a click
// (or Enter) on a day picks it; the pictures beside the caption (or PageUp
// and PageDown in the grid) turn the month, "離開" or Escape leaves.
//
// Program code calls frmFgDate::PickDate, which asks the UI seam: request
// "frmFgDate", arg "date" (a QDate, only when the caller named a month to
// open on); the answer is ok when a day was picked, with "date" (QDate) and
// "text" (the display text). Callers that put the pick into SQL take the
// date value (PickedDate), never the display text, which under a
// Republic-of-China Calendar setting is no date QuotDate reads.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;
class QLabel;
class QPushButton;

class frmFgDate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 7050;
    static constexpr int kHeight = 5145;
    static constexpr int kGridHeight = 4455;
    static constexpr int kGridWidth = 6975;

    static QString DATEPICKED; // the last pick as display text (DBDateDisp)
    static QDate PickedDate;   // the last pick as a date

    // pvDate, when given, names the month to open on (today's when it reads
    // as no date); otherwise the calendar opens as it was left. True when a
    // day was picked; *pvPicked then receives it.
    static bool PickDate(const QVariant& pvDate = QVariant(), QDate* pvPicked = nullptr);

    // The six week rows of a month: " 1" .. " 31" under the weekday columns
    // (Sunday 0), "" elsewhere.
    static QList<QStringList> MonthCells(const QDate& anyDay);
    // True when the month's last day lands in the sixth week row.
    static bool SpansSixRows(const QDate& anyDay);
    // "2024年 5月", or "113年 5月" when calendar begins with "C" (any case).
    static QString MonthCaption(const QDate& anyDay, const QString& calendar);
    // Height of each week row: (grid - header) div 6 or 5.
    static int WeekRowHeight(int gridHeight, int headerHeight, bool sixRows);

    static frmFgDate* instance();

    explicit frmFgDate(QWidget* parent = nullptr);
    ~frmFgDate() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;

    void DoCalendar(const QDate& d);
    void prevMonth(); // imgPrev
    void nextMonth(); // imgNext
    void fgCal_Click();

    QDate currentDate() const { return m_current; }
    QString shownMonth() const { return m_month; }
    QString pickedText() const { return m_picked; }
    FlexGrid* fgCal() const { return m_grid; }
    QLabel* caption() const { return m_caption; }
    QLabel* lblDate() const { return m_lblDate; }
    QLabel* imgPrev() const { return m_prev; }
    QLabel* imgNext() const { return m_next; }
    QPushButton* cmdExit() const { return m_exit; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The week rows share the grid's height and the columns its width; again
    // whenever the grid's font or size changes, so the days always cover the
    // calendar.
    void layOutDays();

    FlexGrid* m_grid = nullptr;
    GridModel* m_model = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_lblDate = nullptr;
    QLabel* m_prev = nullptr;
    QLabel* m_next = nullptr;
    QPushButton* m_exit = nullptr;
    QDate m_current;
    QString m_month;   // "YYYY/MM"
    QString m_picked;  // "YYYY/MM/DD" once a day was clicked
};
