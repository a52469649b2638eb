// The buttons of the service-log query window, offscreen on SQLite and
// PostgreSQL: "查詢" fills the list (count, widths, blue closed logs, the
// salesperson column), "清除", "列印" and "客服次數統計表" through the shared
// preview, and the check boxes' keys.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"
#include "service/ServiceOpeners.h"
#include "service/fmQryServ.h"
#include "service/fmServLog.h"
#include "ActingUi.h"
#include "GridClicks.h"
#include "TestEnv.h"
#include "TypedKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Works the controls of fmQryServ and compares what they leave in the list, the status caption and
// the print preview. init() builds a new TestEnv for each data row; a test that needs logs then
// calls seed() before window(), because seed() opens the central database the window queries. The
// expected counts and orders come straight from the rows of seed() and moreLogs(), so a changed
// row there changes the numbers in several tests. clear() and checkBoxKeys() run without any
// seeded data. cleanup() takes the window down before the databases under it.
class TestQryServQuery : public QObject {
    Q_OBJECT
public:
    // A computer whose locale writes short dates month first, before
    // anything reads the locale.
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }

private:
    // Holds the central database and the scripted UI whose counters the tests read; init()
    // replaces it for each data row.
    std::unique_ptr<TestEnv> m_env;
    // Empty until seed() fills it, so tests that skip seed() have no second database.
    std::unique_ptr<ScratchDb> m_office;

    // Needs the central database opened by seed() first. The result is passed on so that callers
    // can stop at the first failed statement.
    bool exec(const QString& sql) { return m_env->central()->execute(sql); }

    // Three logs of one store (one closed) and one of another company; the
    // store's salesperson in a second database.
    bool seed(int kind)
    {
        // Has to come first: every exec() and the addStores() call below go through
        // m_env->central().
        if (!m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)))
            return false;
        // Same kind as the central database, so a PostgreSQL row has both of its databases on
        // PostgreSQL. Kept in a member because the window uses its connection text after seed()
        // has returned.
        m_office = std::make_unique<ScratchDb>(ScratchDb::Kind(kind));
        auto bo = m_office->connect();
        if (!bo || !bo->execute(QStringLiteral("CREATE TABLE cust (custno VARCHAR(20), csales VARCHAR(30))"))
            || !bo->execute(QStringLiteral("INSERT INTO cust (custno, csales) VALUES ('C1', '業務一')")))
            return false;
        // CustNo 'C1' equals custno in the cust table above; this shared key leads from a log's
        // store to the salesperson 業務一. The contact 陳 and the telephone 02-1 come back in the
        // printed detail lines as "(陳  02-1)".
        if (!exec(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo, TEL1, Contact) "
                                 "VALUES ('全家', '台北店', 'C1', '02-1', '陳')"))
            || !TestDb::addStores(*m_env->central(), {{QStringLiteral("萊爾富"), QStringLiteral("一店")}}))
            return false;
        // The markers stand without quotes because each value arrives as finished SQL: text
        // through Quot(), dates through QuotDate() or as a bare NULL.
        const QString log
            = QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, CloseDate, "
                             "FileDate, ProcessRmk, UserID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 'amy')");
        // Plain UTF-8 literals, turned into QString when the statement is built. An empty close
        // date stands for a log still open.
        struct L {
            const char *no, *corp, *cust, *type, *rec, *close, *file, *rmk;
        };
        // N1 is the closed log and the one of type 601; its RecDate 2024/01/10 is the install date
        // query() expects on all three rows of the store. N4 belongs to another company, so a
        // query for 全家 has something to leave out. The bar in N3's remark must come through
        // printing unchanged.
        const L logs[] = {
            {"N1", "全家", "台北店", "601", "2024/01/10", "2024/01/11", "2024/01/01 10:00:00", "裝機"},
            {"N2", "全家", "台北店", "101", "2024/02/10", "", "2024/02/01 10:00:00", ""},
            {"N3", "全家", "台北店", "101", "2024/03/10", "", "2024/03/05 10:00:00", "a|b"},
            {"N4", "萊爾富", "一店", "101", "2024/03/10", "", "2024/03/01 10:00:00", ""},
        };
        for (const L& l : logs) {
            // Looks at the first character: "" gives NULL, so N2 is stored without a CloseDate,
            // while "2024/01/11" gives a quoted date.
            auto date = [](const char* t) { return *t ? QuotDate(QString::fromUtf8(t)) : QStringLiteral("NULL"); };
            // One arg() call with all eight values replaces the markers in a single pass, so a
            // percent sign inside a value would not be taken for a marker.
            if (!exec(log.arg(Quot(QString::fromUtf8(l.no)), Quot(QString::fromUtf8(l.corp)),
                              Quot(QString::fromUtf8(l.cust)), Quot(QString::fromUtf8(l.type)), date(l.rec),
                              date(l.close), date(l.file), Quot(QString::fromUtf8(l.rmk)))))
                return false;
        }
        return true;
    }

    static fmQryServ* window()
    {
        // The last argument is true only when no window exists yet. The company is given here, so
        // a query with nothing else typed lists N1 to N3.
        fmQryServ::ShowForm(QStringLiteral("全家"), QString(), QString(), !fmQryServ::existing());
        return fmQryServ::existing();
    }

    // The window shown and active, for keys and clicks.
    static fmQryServ* shownWindow()
    {
        // Exposure is waited for before activation, since keyboard focus goes to the active
        // window. A timeout in either wait gives null, which the callers check with QVERIFY.
        fmQryServ* f = window();
        if (!f || !QTest::qWaitForWindowExposed(f))
            return nullptr;
        f->activateWindow();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }

    // The service numbers of the listed logs, top down.
    static QStringList listed(const GridModel& g)
    {
        // Starting at fixedRows() skips the caption row, so a query without a match gives an empty
        // list.
        QStringList out;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            out << g.textMatrix(r, ServQuery::ColServNo);
        return out;
    }

    // More logs of the seeded store: remarks and staff in other letters, and
    // one not yet scheduled (no processing date).
    bool moreLogs()
    {
        // N5 has "abc" in ProcessRmk and N6 has "Abc" in FollowRmk, so a search in 內容 must look at
        // both columns to find the two. N6 has the latest FileDate but no RecDate; its place in
        // the list therefore shows which date sorts.
        return exec(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, FileDate, "
                                   "ProcessRmk, FollowRmk, UserID) VALUES ('N5', '全家', '台北店', '101', "
                                   "'2024/02/20 00:00:00', '2024/02/20 10:00:00', 'printer abc', '', 'Bob')"))
            && exec(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, FileDate, "
                                   "ProcessRmk, FollowRmk, UserID) VALUES ('N6', '全家', '台北店', '101', NULL, "
                                   "'2024/03/20 10:00:00', '', 'see Abc', 'BOB')"));
    }

private Q_SLOTS:
    void init()
    {
        // A new environment for each data row, so counters such as the number of previews start
        // again and tests can expect exactly 1.
        m_env = std::make_unique<TestEnv>();
        // The office's date form is set as year first here, unlike the month-first locale from
        // initMain(); statsPeriod() depends on the two being different.
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }
    void cleanup()
    {
        // The window goes first, while the environment and databases it works on still exist.
        // Deleting a null pointer is harmless, so a test that skipped before opening the window
        // passes through here too.
        delete fmQryServ::existing();
        // undatedLogsFirst() registers the real openers; without this they would stay in place for
        // the tests after it.
        FormOpeners::clear();
        m_env.reset();
        m_office.reset();
        // A global outlives the environment, so it must not keep a connection from this test into
        // the next.
        gConn = nullptr;
    }

    void query_data() { TestDb::addDatabaseRows(); }
    void query()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        // The back-office text is read when the window loads.
        UserSettings::setText(UserSettings::kGAVODB, m_office->connText());
        fmQryServ* f = window();
        QVERIFY(f);
        QVERIFY(!f->fgList->grid()->colHidden(ServQuery::ColSales));
        // A marker text, so the count found below must have been written by this click.
        f->elaMsg->setCaption(QStringLiteral("before"));
        f->cmdQry->click();
        const GridModel& g = *f->fgList->grid();
        // One caption row plus N1, N2 and N3; N4 of the other company is left out.
        QCOMPARE(g.rows(), 4);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: 3"));
        QCOMPARE(g.colWidth(2), 2000);
        QCOMPARE(g.colWidth(3), 3000);
        QCOMPARE(g.colWidth(6), 2000);
        QCOMPARE(g.colWidth(13), 3000);
        for (int r = 1; r < g.rows(); ++r) {
            // The date comes from N1, the 601 log, yet is expected on the rows of N2 and N3 as
            // well.
            QCOMPARE(g.textMatrix(r, ServQuery::ColInstallDate), QStringLiteral("2024/01/10"));
            QCOMPARE(g.textMatrix(r, ServQuery::ColSales), QStringLiteral("業務一"));
            const bool closed = g.textMatrix(r, ServQuery::ColServNo) == QLatin1String("N1");
            // VB colours keep blue in the high byte, so 0x00FF0000 is blue, not red. Comparing
            // with closed tests both sides: N1 must be blue and the open logs must not be.
            QCOMPARE(g.rowForeColor(r) == VbColor(0x00FF0000), closed);
        }
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);

        // No match: the caption row alone, the status as it was.
        f->txtCustName->setText(QStringLiteral("none"));
        f->cmdQry->click();
        QCOMPARE(g.rows(), 1);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: 3"));
    }

    // What the clerk types in 內容 and 客服人員 finds the logs whatever the
    // letter case of either, on the embedded database as on the server.
    void typedTextInAnyCase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("logs");
        // Each search runs once per database, since the two differ in how they compare letter
        // case.
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const QString db = kind == ScratchDb::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
            const auto row = [&](const char* name, const char* box, const char* typed, const QStringList& logs) {
                // The database name in front keeps the row names distinct between the two passes
                // of the loop.
                QTest::newRow(qPrintable(db + QStringLiteral(": ") + QString::fromUtf8(name)))
                    << kind << QString::fromLatin1(box) << QString::fromUtf8(typed) << logs;
            };
            // N6 stands before N5 because it has no RecDate.
            row("內容 in capitals", "txtText", "ABC", {"N6", "N5"});
            row("內容 in small letters", "txtText", "abc", {"N6", "N5"});
            row("客服人員 in small letters", "txtUser", "bob", {"N6", "N5"});
            // N4 was entered by amy too, but the company given in window() keeps it out. The other
            // three follow by RecDate: 01/10, 02/10, 03/10.
            row("客服人員 in capitals", "txtUser", "AMY", {"N1", "N2", "N3"});
        }
    }
    void typedTextInAnyCase()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, logs);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        QVERIFY(moreLogs());
        fmQryServ* f = shownWindow();
        QVERIFY(f);
        // The data rows name the box by its object name, so renaming a control in the window makes
        // this lookup return null.
        auto* edit = f->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        // Polled, because the focus may arrive only after events have been processed.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QVERIFY(TypeOverAndLeave(edit, typed));
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        QCOMPARE(listed(*f->fgList->grid()), logs);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: %1").arg(logs.size()));
    }

    // A log not yet scheduled lists first, as on the embedded database; the
    // printed list and the ◀/▶ browsing of the log window follow the list.
    void undatedLogsFirst_data() { TestDb::addDatabaseRows(); }
    void undatedLogsFirst()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        QVERIFY(moreLogs());
        fmQryServ* f = shownWindow();
        QVERIFY(f);
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        const GridModel& g = *f->fgList->grid();
        // By RecDate: N6 none, N1 01/10, N2 02/10, N5 02/20, N3 03/10. PostgreSQL by default puts
        // NULL last in ascending order and SQLite puts it first, so the same list on both needs
        // the query to settle the place of NULL.
        const QStringList order{"N6", "N1", "N2", "N5", "N3"};
        QCOMPARE(listed(g), order);
        // "依日期/客戶排序" sorts by the date first too.
        QTest::mouseClick(f->chkOrder, Qt::LeftButton);
        QVERIFY(f->chkOrder->isChecked());
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        QCOMPARE(listed(g), order);

        // The printed list: title, column titles, then each log's head line
        // (its detail line where it has one).
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        const GridModel& mirror = *frmPrint::instance()->mirror();
        QStringList printed;
        // Rows 0 and 1 are the title and the column titles. Of the rest, only rows with a known
        // service number in column 0 count, which drops the detail lines.
        for (int r = 2; r < mirror.rows(); ++r)
            if (order.contains(mirror.textMatrix(r, 0)))
                printed << mirror.textMatrix(r, 0);
        QCOMPARE(printed, order);

        // The log window opened on the first listed log steps through the
        // list in its order: ▶ to the next, ◀ from the first to the last.
        Service::registerOpeners();
        ActingUi ui;
        // Passes the request to the registered openers, so a real fmServLog opens and can be
        // clicked.
        ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
        QStringList shown;
        bool done = false;
        // The log window is worked from a timer so that the steps run even if the double click
        // below does not return until that window closes. Declared after shown and done, it is
        // destroyed before them, and its lambda cannot touch them once they are gone.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            fmServLog* log = fmServLog::current();
            if (!log || !log->isVisible() || done)
                return;
            // Set before the clicks, so a further timer tick during them returns at once instead
            // of starting the steps again.
            done = true;
            shown << log->txtServNo->text();
            QTest::mouseClick(log->cmdNext, Qt::LeftButton);
            shown << log->txtServNo->text();
            // The first ◀ goes from N1 back to N6, the second from N6, the first log, round to N3,
            // the last. Together with ▶ this gives N6, N1, N3.
            QTest::mouseClick(log->cmdPrev, Qt::LeftButton);
            QTest::mouseClick(log->cmdPrev, Qt::LeftButton);
            shown << log->txtServNo->text();
            // Closes the log window, which lets a double click still waiting on it return.
            log->reject();
        });
        watch.start();
        // Row 1 is the first log under the caption row, here N6.
        DoubleClickGridCell(f->fgList, 1, ServQuery::ColCustName);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(shown, QStringList({"N6", "N1", "N3"}));
    }

    void clear()
    {
        fmQryServ* f = window();
        QVERIFY(f);
        // Every box gets a text, including those the button leaves alone, so both the emptied and
        // the kept ones can be told apart afterwards.
        for (QLineEdit* box : {f->txtCorpName, f->txtCustName, f->txtAPID, f->txtAPName, f->txtServType,
                               f->txtServTypeD, f->txtProcessTypeD, f->txtUser, f->txtProcessType, f->txtCloseDateB,
                               f->txtCloseDateE, f->txtRecDateB, f->txtRecDateE, f->txtText, f->txtRemark})
            box->setText(QStringLiteral("x"));
        for (QCheckBox* box : {f->chkNoQry1, f->chkNotClosed, f->chkCaseFlag, f->chkToday, f->chkOrder})
            box->setChecked(true);
        // Set opposite to the others, because "清除" ticks this box while it unticks chkNoQry1 and
        // chkNotClosed.
        f->chkFollowFlag->setChecked(false);
        // Gives the list a row to lose; the last check expects it still there, since "清除" resets
        // the conditions and not the list.
        f->fgList->grid()->addRow(QStringList{QStringLiteral("7")});
        f->cmdClear->click();
        for (QLineEdit* box : {f->txtCorpName, f->txtCustName, f->txtAPID, f->txtAPName, f->txtServType,
                               f->txtServTypeD, f->txtProcessTypeD, f->txtUser, f->txtProcessType, f->txtCloseDateB,
                               f->txtCloseDateE, f->txtRecDateB, f->txtRecDateE})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        // 內容 and the remark box keep their text, unlike the thirteen boxes above.
        QCOMPARE(f->txtText->text(), QStringLiteral("x"));
        QCOMPARE(f->txtRemark->text(), QStringLiteral("x"));
        QVERIFY(f->chkFollowFlag->isChecked());
        QVERIFY(!f->chkNoQry1->isChecked());
        QVERIFY(!f->chkNotClosed->isChecked());
        QVERIFY(f->chkCaseFlag->isChecked() && f->chkToday->isChecked() && f->chkOrder->isChecked());
        QCOMPARE(f->fgList->grid()->rows(), 2);
    }

    void print_data() { TestDb::addDatabaseRows(); }
    void print()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        fmQryServ* f = window();
        QVERIFY(f);
        ScriptedUi& ui = m_env->ui();

        // Nothing listed: the status emptied, nothing printed.
        f->elaMsg->setCaption(QStringLiteral("before"));
        f->cmdPrint->click();
        QCOMPARE(f->elaMsg->caption(), QString());
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 0);

        f->cmdQry->click();
        // In date order row 2 is N2. Hiding it must keep it off the paper, leaving N1 and N3.
        f->fgList->setGridRowHidden(2, true);
        f->cmdPrint->click();
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("列印完成"));
        frmPrint* form = frmPrint::instance();
        QCOMPARE(form->fvHeader, QStringLiteral("客服記錄表"));
        QCOMPARE(form->fvProgID, gAppName + QStringLiteral("(A)"));
        // Title, column titles, then the two shown logs with their details.
        QCOMPARE(form->mirror()->rows(), 2 + 2 + 2);
        // N3's remark is printed with its bar, followed directly by the store's contact and
        // telephone.
        QVERIFY(form->vsp->findText(1, QStringLiteral("a|b(陳  02-1)")));
    }

    // A log whose remark has 120 lines goes on over the pages it needs:
    // every line of it, the follow-up and the contact are printed, in order,
    // above each page's footer.
    void longLogPrintsWhole_data() { TestDb::addDatabaseRows(); }
    void longLogPrintsWhole()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        QStringList remark, follow;
        // Numbered lines make every text unique, so a lost, repeated or misplaced line shows up
        // when the lists are compared.
        for (int i = 1; i <= 120; ++i)
            remark << QStringLiteral("處理第%1行").arg(i);
        for (int i = 1; i <= 3; ++i)
            follow << QStringLiteral("後續第%1行").arg(i);
        // The contact set on the log differs from the store's contact 陳, so the two can be told
        // apart in print. Lines are joined with CR LF, which printing must split again.
        QVERIFY(exec(QStringLiteral("UPDATE ServiceLog SET ProcessRmk = %1, FollowRmk = %2, Contact = '王小明' "
                                    "WHERE ServNo = 'N1'")
                         .arg(Quot(remark.join(QStringLiteral("\r\n"))), Quot(follow.join(QStringLiteral("\r\n"))))));
        fmQryServ* f = window();
        QVERIFY(f);
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        // Fewer than three pages would not test a log that fills a whole page and runs on at both
        // ends.
        QVERIFY(vsp.PageCount() >= 3);
        QStringList expected = remark;
        // After the 120 remark lines come the heading, two follow-up lines as they are, the third
        // with the store's contact and telephone attached, and the log's own contact: 125 texts in
        // all.
        expected << QStringLiteral("處理過程:") << follow.mid(0, 2) << follow.last() + QStringLiteral("(陳  02-1)")
                 << QStringLiteral("連絡人：王小明");
        // The lowest place the body may reach; what lies beneath belongs to the bottom margin with
        // the footer.
        const double bottom = vsp.PageHeight() - vsp.MarginBottom();
        QStringList printed;
        for (int n = 1; n <= vsp.PageCount(); ++n) {
            for (const PrintItem& it : vsp.page(n).items) {
                // Checked for every box on the page, so a frame drawn past the margin fails even
                // when its text fits. The half unit allows for rounding.
                if (it.kind == PrintItem::Box)
                    QVERIFY2(it.rect.bottom() <= bottom + 0.5, qPrintable(QString::number(n)));
                // Titles, footers and the other logs' texts are passed over; what remains is
                // gathered page by page in drawing order.
                if (it.kind != PrintItem::Text || !expected.contains(it.text))
                    continue;
                printed << it.text;
                QVERIFY2(it.rect.top() >= vsp.MarginTop() && it.rect.bottom() <= bottom + 0.5,
                         qPrintable(QStringLiteral("%1 on page %2 at %3").arg(it.text).arg(n).arg(it.rect.top())));
            }
        }
        QCOMPARE(printed, expected);
    }

    void stats_data() { TestDb::addDatabaseRows(); }
    void stats()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        fmQryServ* f = window();
        QVERIFY(f);
        ScriptedUi& ui = m_env->ui();

        // The company is required for this report: without it the caption asks for one and no
        // preview opens.
        f->txtCorpName->clear();
        f->cmdRpt->click();
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("請指定客戶名稱"));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 0);

        f->txtCorpName->setText(QStringLiteral("全家"));
        f->txtRecDateB->setText(QStringLiteral("2024/01/01"));
        f->cmdRpt->click();
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        frmPrint* form = frmPrint::instance();
        QCOMPARE(form->fvHeader, QStringLiteral("客服次數統計表"));
        // The plain program name, without the "(A)" that the list printed by "列印" carries.
        QCOMPARE(form->fvProgID, gAppName);
        QVERIFY(form->vsp->findText(1, QStringLiteral("台北店")));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }

    // The office's date form on a computer whose own short date differs.
    void statsPeriod_data() { TestDb::addDatabaseRows(); }
    void statsPeriod()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        // Proves that the locale set in initMain() took effect. With a year-first system locale
        // the check on the printed period could pass without showing anything.
        QCOMPARE(QLocale::system().toString(QDate(2018, 12, 31), QLocale::ShortFormat), QStringLiteral("12/31/18"));
        QVERIFY2(seed(kind), qPrintable(m_env->error()));
        fmQryServ* f = window();
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // With no start date the period expected below is the whole of 2018. The seeded logs all
        // date from 2024, yet the report is still printed.
        f->txtRecDateB->clear();
        f->txtCorpName->setText(QStringLiteral("全家"));
        QTest::mouseClick(f->cmdRpt, Qt::LeftButton);
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        ReportPrinter& vsp = *frmPrint::instance()->vsp;
        QVERIFY(vsp.findText(1, QStringLiteral("客戶：全家 - ")));
        QVERIFY(vsp.findText(1, QStringLiteral("客服日期：2018/01/01 - 2018/12/31")));
    }

    void checkBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ticked");
        // The box starts unticked, so one toggle leaves it ticked; if the key were handled twice
        // it would end unticked and fail.
        QTest::newRow("space toggles once") << int(Qt::Key_Space) << true;
        QTest::newRow("enter moves on") << int(Qt::Key_Return) << false;
        QTest::newRow("a letter does nothing") << int(Qt::Key_A) << false;
    }
    void checkBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, ticked);
        fmQryServ* f = window();
        QVERIFY(f);
        for (QCheckBox* box : {f->chkFollowFlag, f->chkNotClosed, f->chkNoQry1}) {
            // Starts each box from the same state, because the expected value is absolute and not
            // a change.
            box->setChecked(false);
            QTest::keyClick(box, Qt::Key(key));
            QCOMPARE(box->isChecked(), ticked);
        }
    }
};

// QTEST_MAIN calls the static initMain() before it creates the QApplication, which is why the
// locale variable is set there and not in init(). The moc include below is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQryServQuery)
#include "tst_qryservquery.moc"
