/*
 * Tests a calendar window from its month arithmetic up to a real modal pick. The static functions
 * that lay out a month, set the row height and build the caption are compared with known months,
 * then the window is stepped, clicked and keyed. PickDate is checked with scripted answers and at
 * the end through the real Ui, where timers act as the user. Captions and display texts depend on
 * the globals gCalendar and gDateSep, so these are reset before each run.
 */
#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/RealUi.h"
#include "dialogs/frmFgDate.h"
#include "ScriptedUi.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QTest>

// The calendar: month layouts, month steps, captions, picking and leaving,
// and the date value handed back beside the display text.
class TestFrmFgDate : public QObject {
    Q_OBJECT

    static void clickCell(frmFgDate& cal, int row, int col)
    {
        // Row 0 of the calendar is the weekday heading, which the model leaves out, so week row 2
        // is model row 1. Columns run from 0 for Sunday to 6 for Saturday.
        FlexGrid* g = cal.fgCal();
        const QModelIndex i = g->model()->index(row - 1, col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }

private Q_SLOTS:
    // QTest calls this before each test function and each data row. Without it the
    // Republic-of-China setting left by captions() would change the texts expected later.
    void init()
    {
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }

    void layouts_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstCol");
        QTest::addColumn<int>("lastRow");  // week row (1..6) of the last day
        QTest::addColumn<int>("lastCol");
        QTest::addColumn<bool>("six");
        // The 1st is a Friday, column 5. Day 31 falls on cell 5 + 30 = 35 counted from zero, which
        // is week row 6, column 0, so a sixth row is needed for a single day.
        QTest::newRow("March 2024") << QDate(2024, 3, 15) << 5 << 6 << 0 << true;
        // Starts on a Sunday with 28 days and fills exactly four week rows, the shortest layout
        // possible.
        QTest::newRow("February 2015") << QDate(2015, 2, 1) << 0 << 4 << 6 << false;
        // The 1st is a Saturday, so day 31 falls on cell 6 + 30 = 36, week row 6, column 1.
        QTest::newRow("August 2020") << QDate(2020, 8, 9) << 6 << 6 << 1 << true;
    }
    void layouts()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstCol);
        QFETCH(int, lastRow);
        QFETCH(int, lastCol);
        QFETCH(bool, six);
        const QList<QStringList> cells = frmFgDate::MonthCells(month);
        // The cell text is a blank followed by the day number. The blank is not padding to a
        // width, as two-digit days carry it too.
        QCOMPARE(cells[0][firstCol], QStringLiteral(" 1"));
        for (int c = 0; c < firstCol; ++c)
            QCOMPARE(cells[0][c], QString());
        const QString last = QLatin1Char(' ') + QString::number(month.daysInMonth());
        QCOMPARE(cells[lastRow - 1][lastCol], last);
        QCOMPARE(frmFgDate::SpansSixRows(month), six);
        // The heading's height comes off first: 4455 - 405 = 4050, which gives 675 for each of six
        // rows or 810 for each of five.
        QCOMPARE(frmFgDate::WeekRowHeight(4455, 405, six), six ? 675 : 810);

        frmFgDate cal;
        // The grid can be filled and read without showing the window.
        cal.DoCalendar(month);
        GridModel* m = cal.fgCal()->grid();
        QCOMPARE(m->textMatrix(0, 0), QStringLiteral("週日"));
        QCOMPARE(m->textMatrix(0, 6), QStringLiteral("週六"));
        QCOMPARE(m->textMatrix(1, firstCol), QStringLiteral(" 1"));
        QCOMPARE(m->textMatrix(lastRow, lastCol), last);
        QCOMPARE(cal.shownMonth(), month.toString("yyyy/MM"));
        // The given day is current.
        QCOMPARE(m->textMatrix(m->row(), m->col()), QLatin1Char(' ') + QString::number(month.day()));
        // Six-row months share the height among six rows, others among five.
        QVERIFY(six ? cal.fgCal()->rowHeight(6) == cal.fgCal()->rowHeight(1)
                    : cal.fgCal()->rowHeight(1) > cal.fgCal()->rowHeight(0));
    }

    void februaryEmptyFifthRow()
    {
        // The layout still has a fifth row for a month of four weeks, made of seven empty strings,
        // so the cells can be indexed without checking the month's length.
        const QList<QStringList> cells = frmFgDate::MonthCells(QDate(2015, 2, 1));
        QCOMPARE(cells[4], QStringList(7, QString()));
        QCOMPARE(cells[0][6], QStringLiteral(" 7"));
        // Joining the whole row gives just " 1", which proves that the six cells before Saturday
        // are empty.
        QCOMPARE(frmFgDate::MonthCells(QDate(2020, 8, 1))[0].join(QString()), QStringLiteral(" 1"));
    }

    // A day that the target month lacks becomes that month's last day: 31 January leads to 29
    // February in 2024, and 31 March leads back to 28 February in 2023.
    void monthStepsClampTheDay()
    {
        frmFgDate cal;
        cal.DoCalendar(QDate(2024, 1, 31));
        QTest::mouseClick(cal.imgNext(), Qt::LeftButton);
        QCOMPARE(cal.currentDate(), QDate(2024, 2, 29));
        cal.DoCalendar(QDate(2024, 3, 31));
        QTest::mouseClick(cal.imgPrev(), Qt::LeftButton);
        QCOMPARE(cal.currentDate(), QDate(2024, 2, 29));
        cal.DoCalendar(QDate(2023, 3, 31));
        cal.prevMonth();
        QCOMPARE(cal.currentDate(), QDate(2023, 2, 28));
        GridModel* m = cal.fgCal()->grid();
        // The grid's current cell must follow the clamped day, because Return picks the current
        // cell.
        QCOMPARE(m->textMatrix(m->row(), m->col()), QStringLiteral(" 28"));
        cal.DoCalendar(QDate(2024, 12, 15));
        cal.nextMonth();
        QCOMPARE(cal.currentDate(), QDate(2025, 1, 15));
    }

    // The month by the keys of a month calendar, in the grid that has the
    // focus: PageDown the next month, PageUp the previous one, the day
    // kept where the month has it; Enter then picks.
    void monthByKeys_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        QTest::newRow("PageDown from 31 January") << QDate(2024, 1, 31) << int(Qt::Key_PageDown) << QDate(2024, 2, 29);
        QTest::newRow("PageUp from 31 March") << QDate(2024, 3, 31) << int(Qt::Key_PageUp) << QDate(2024, 2, 29);
        QTest::newRow("PageDown over the year") << QDate(2024, 12, 15) << int(Qt::Key_PageDown) << QDate(2025, 1, 15);
        QTest::newRow("PageUp over the year") << QDate(2025, 1, 15) << int(Qt::Key_PageUp) << QDate(2024, 12, 15);
    }
    void monthByKeys()
    {
        QFETCH(QDate, from);
        QFETCH(int, key);
        QFETCH(QDate, to);
        frmFgDate cal;
        cal.prepare({{"date", from}});
        cal.show();
        QVERIFY(QTest::qWaitForWindowActive(&cal));
        // The grid has to own the focus without help from the test, since the paging keys below go
        // to whatever widget has it. The macro retries because the focus may arrive after
        // activation.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(cal.fgCal()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(cal.currentDate(), to);
        QVERIFY(cal.isVisible());
        // Confirms the day reached by paging, so the answer must hold the clamped date and not the
        // one the window was opened with.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!cal.isVisible());
        QCOMPARE(cal.answer().values.value("date").toDate(), to);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Gregorian") << "YYYY/MM/DD" << "2024年 5月";
        // Republic-of-China years count from 1912 as year 1: 2024 - 1911 = 113.
        QTest::newRow("CCMMDD") << "CCMMDD" << "113年 5月";
        QTest::newRow("CC/MM/DD") << "CC/MM/DD" << "113年 5月";
        QTest::newRow("lower c") << "cc/mm/dd" << "113年 5月";
    }
    void captions()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, caption);
        // The function takes the format as an argument, while the window below reads it from
        // gCalendar; both have to give the same caption.
        QCOMPARE(frmFgDate::MonthCaption(QDate(2024, 5, 7), calendar), caption);
        gCalendar = calendar;
        frmFgDate cal;
        cal.DoCalendar(QDate(2024, 5, 7));
        QCOMPARE(cal.caption()->text(), caption);
    }

    void pickAndLeave()
    {
        frmFgDate cal;
        cal.prepare({{"date", QDate(2024, 5, 20)}});
        cal.show();
        // An empty cell before the 1st picks nothing.
        clickCell(cal, 1, 0);
        // May 2024 starts on a Wednesday, column 3, so the Sunday cell of the first week is blank
        // and the click must not close the window.
        QVERIFY(cal.isVisible());
        // Day 7 falls on cell 3 + 6 = 9 counted from zero, which is week row 2, column 2.
        clickCell(cal, 2, 2); // Tuesday 7 May 2024
        QVERIFY(!cal.isVisible());
        UiAnswer a = cal.answer();
        QVERIFY(a.ok);
        QCOMPARE(a.values.value("date").toDate(), QDate(2024, 5, 7));
        QCOMPARE(a.values.value("text").toString(), QStringLiteral("2024/05/07"));
        QCOMPARE(cal.lblDate()->text(), QStringLiteral("2024/05/07"));

        // Without a date it opens as it was left, the pick current.
        cal.prepare({});
        QCOMPARE(cal.shownMonth(), QStringLiteral("2024/05"));
        QCOMPARE(cal.currentDate(), QDate(2024, 5, 7));
        cal.show();
        // Leaving by Escape gives no date, yet the month paged to is kept: the next prepare()
        // without a date opens on June with the 7th current.
        cal.nextMonth();
        QTest::keyClick(cal.fgCal(), Qt::Key_Escape);
        QVERIFY(!cal.isVisible());
        QVERIFY(!cal.answer().ok);
        cal.prepare({});
        QCOMPARE(cal.shownMonth(), QStringLiteral("2024/06"));
        cal.show();
        QTest::keyClick(cal.fgCal(), Qt::Key_Return); // the current day, 7 June
        QVERIFY(!cal.isVisible());
        QCOMPARE(cal.answer().values.value("date").toDate(), QDate(2024, 6, 7));
        cal.prepare({});
        cal.show();
        QTest::mouseClick(cal.cmdExit(), Qt::LeftButton);
        QVERIFY(!cal.answer().ok);
    }

    void dateValueBesideTheText()
    {
        ScriptedUi ui;
        // A known starting value makes it visible that a declined request leaves the static text
        // alone.
        frmFgDate::DATEPICKED = QStringLiteral("2023/01/02");
        ui.answer(QStringLiteral("frmFgDate"), false);
        QVERIFY(!frmFgDate::PickDate());
        QCOMPARE(frmFgDate::DATEPICKED, QStringLiteral("2023/01/02"));
        // Without an argument the request carries no date, which lets the window open as it was
        // left.
        QVERIFY(!ui.requests.last().args.contains("date"));

        // Republic-of-China display text; the date value stays a date.
        gCalendar = QStringLiteral("CC/MM/DD");
        // The scripted answer holds just the date; PickDate derives the display text from it with
        // the current calendar setting.
        ui.answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 5, 7)}});
        QDate picked;
        QVERIFY(frmFgDate::PickDate(QStringLiteral("2024/05/01"), &picked));
        // The text argument is turned into a date before it enters the request.
        QCOMPARE(ui.requests.last().args.value("date").toDate(), QDate(2024, 5, 1));
        QCOMPARE(picked, QDate(2024, 5, 7));
        QCOMPARE(frmFgDate::PickedDate, QDate(2024, 5, 7));
        QCOMPARE(frmFgDate::DATEPICKED, DBDateDisp(QDate(2024, 5, 7)));
        QVERIFY(frmFgDate::DATEPICKED.startsWith(QStringLiteral("113")));
        // The SQL literal keeps the Gregorian year 2024 although the display text starts with 113,
        // so queries should be built from PickedDate and not from DATEPICKED.
        QCOMPARE(QuotDate(frmFgDate::PickedDate), QStringLiteral("'2024/05/07 00:00:00'"));
        // A text that reads as no date opens today's month.
        ui.answer(QStringLiteral("frmFgDate"), false);
        frmFgDate::PickDate(QStringLiteral("xyz"));
        QCOMPARE(ui.requests.last().args.value("date").toDate(), QDate::currentDate());
    }

    void throughTheRealSeam()
    {
        // From here PickDate opens the shared calendar modally and does not return until it
        // closes. The timers must therefore be set up before the call; they fire inside its event
        // loop.
        RealUi::install();
        frmFgDate* cal = frmFgDate::instance();
        // Picks 15 March 2024 once the modal calendar is up.
        QTimer::singleShot(50, cal, [cal] {
            if (!cal->isVisible())
                return;
            GridModel* m = cal->fgCal()->grid();
            // March 2024 has the 1st in week row 1, column 5, so the same column two rows down is
            // 1 + 14 = 15.
            m->setCurrentCell(3, 5); // Friday 15 March 2024
            QTest::keyClick(cal->fgCal(), Qt::Key_Return);
        });
        // A way out if the pick did not happen: after three seconds the calendar is left through
        // its exit button, and the test fails at the QVERIFY below instead of hanging.
        QTimer::singleShot(3000, cal, [cal] { if (cal->isVisible()) cal->cmdExit()->click(); });
        QDate picked;
        QVERIFY(frmFgDate::PickDate(QDate(2024, 3, 1), &picked));
        QCOMPARE(picked, QDate(2024, 3, 15));
        QCOMPARE(frmFgDate::DATEPICKED, QStringLiteral("2024/03/15"));
        // Takes the real Ui out again so that it does not stay installed after this test.
        Ui::install(nullptr);
    }
};

QTEST_MAIN(TestFrmFgDate)
#include "tst_frmfgdate.moc"
