// The contract query window offscreen: the defaults of an opening, the
// period and date checks as the fields are left, leaving by "&Z結束" and by
// a close request, the list buttons (kind mark, "查不到資料", the AM list's
// slip button and row marking) and the prints' previews; its opener.
#include "app/Globals.h"
#include "contracts/ContractOpeners.h"
#include "contracts/QryCLists.h"
#include "contracts/fmQryC.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "ActingUi.h"
#include "TestDb.h"
#include "QryCFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

void focusOn(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

// Types into a field and leaves it with Tab; true when the focus moved on.
bool typeAndLeave(QLineEdit* box, const QString& text)
{
    focusOn(box);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Tab);
    return QApplication::focusWidget() != box;
}

} // namespace

class TestQryC : public QObject {
    Q_OBJECT

    std::unique_ptr<fmQryC> open()
    {
        auto f = std::make_unique<fmQryC>();
        f->Form_Load();
        f->applyDefaults(QDate(2026, 12, 13));
        f->show();
        if (QTest::qWaitForWindowExposed(f.get())) {
            f->activateWindow();
            (void)QTest::qWaitForWindowActive(f.get());
        }
        return f;
    }

private Q_SLOTS:
    void init()
    {
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }

    void fields()
    {
        TestEnv env;
        auto f = open();
        QCOMPARE(f->txtYear->text(), QStringLiteral("2027"));
        QCOMPARE(f->txtMonth->text(), QStringLiteral("1"));
        QCOMPARE(f->txtDateB->text(), QStringLiteral("2026/12/01"));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("2027/01/01"));
        QCOMPARE(f->listKind(), QString());

        // The period sets the range.
        f->txtYear->setText(QStringLiteral("2024"));
        QVERIFY(typeAndLeave(f->txtMonth, QStringLiteral("2")));
        QCOMPARE(f->txtDateB->text(), QStringLiteral("2024/02/01"));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("2024/02/29"));
        f->txtMonth->setText(QStringLiteral("7"));
        QVERIFY(typeAndLeave(f->txtYear, QStringLiteral("2025")));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("2025/07/31"));
        QVERIFY(typeAndLeave(f->txtMonth, QStringLiteral("13")));
        QCOMPARE(f->txtDateB->text(), QStringLiteral("2025/07/01"));
        // Empty or not a number: the focus stays, silently.
        for (const QString& bad : {QString(), QStringLiteral("x")}) {
            QVERIFY(!typeAndLeave(f->txtMonth, bad));
            QCOMPARE(f->elaMsg->caption(), QString());
            QCOMPARE(f->txtDateB->text(), QStringLiteral("2025/07/01"));
        }
        f->txtMonth->setText(QStringLiteral("7"));

        // Dates get their separators; a bad one keeps the focus with a message.
        QVERIFY(typeAndLeave(f->txtDateB, QStringLiteral("20240105")));
        QCOMPARE(f->txtDateB->text(), QStringLiteral("2024/01/05"));
        QVERIFY(typeAndLeave(f->txtDateE, QStringLiteral("240105")));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("24/01/05"));
        QVERIFY(!typeAndLeave(f->txtDateE, QStringLiteral("abcd")));
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("日期格式錯誤"));
        QCOMPARE(f->txtDateE->selectedText(), QStringLiteral("abcd"));

        // "&Z結束" leaves whatever the field holds.
        QTest::mouseClick(f->cmdExit, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(env.ui().count("warning"), 0);

        // A close request hides too.
        f->show();
        f->close();
        QVERIFY(!f->isVisible());
        QVERIFY(f->txtYear);
    }

    void lists_data() { TestDb::addDatabaseRows(); }
    void lists()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        StoreRow s;
        s.cust = QStringLiteral("S1");
        s.remark = QString();
        s.dateE = QStringLiteral("2026/12/20");
        s.amt = QStringLiteral("AM500");
        s.months[0] = QStringLiteral("V");
        QVERIFY(fx.store(s));
        auto f = open();
        ActingUi ui;
        frmPrint* shown = nullptr;
        int orientation = -1;
        ui.actions["frmPrint"] = [&](const UiRequest& r) {
            shown = qobject_cast<frmPrint*>(r.args.value("form").value<QObject*>());
            orientation = shown ? shown->vsp->Orientation() : -1;
            return UiAnswer{true, {}};
        };
        GridModel& g = *f->fgList->grid();

        QVERIFY(f->cmdPrintAM->isHidden());
        QTest::mouseClick(f->cmdAMList, Qt::LeftButton);
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("S1"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("2026/12/20"));
        QCOMPARE(f->listKind(), QStringLiteral("L"));
        QVERIFY(!f->cmdPrintAM->isHidden());
        QCOMPARE(f->fgList->selectionMode(), QAbstractItemView::MultiSelection);

        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(orientation, 1);

        // The month list: its kind, its month column; the slip button stays.
        f->txtMonth->setText(QStringLiteral("1"));
        QTest::mouseClick(f->cmdMonthQry, Qt::LeftButton);
        QCOMPARE(f->listKind(), QStringLiteral("M"));
        QVERIFY(!g.colHidden(4));
        QVERIFY(g.colHidden(5));
        QVERIFY(!f->cmdPrintAM->isHidden());
        QTest::mouseClick(f->cmdPrint2, Qt::LeftButton);
        QCOMPARE(orientation, 0);

        // Nothing found: the message, an empty grid and the kind mark set.
        f->txtMonth->setText(QStringLiteral("2"));
        QTest::mouseClick(f->cmdMonthQry, Qt::LeftButton);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("查不到資料"));
        QCOMPARE(g.rows(), 1);
        f->txtYear->setText(QStringLiteral("2020"));
        f->txtMonth->setText(QStringLiteral("1"));
        fx.conn().execute(QStringLiteral("UPDATE CustData SET MCDateE = NULL"));
        fx.conn().execute(QStringLiteral("UPDATE CustData SET MCAmt = '3000'"));
        QTest::mouseClick(f->cmdAMList, Qt::LeftButton);
        QCOMPARE(f->listKind(), QStringLiteral("L"));
        QCOMPARE(g.rows(), 1);
    }

    // "會計用客戶表": the stores without a contract end first, then by end
    // date, on the embedded database as on the server; a remark marked in
    // small letters ("hq#") leaves its store out as the capitals do.
    void accountListOrder_data() { TestDb::addDatabaseRows(); }
    void accountListOrder()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        const struct {
            const char *cust, *end, *remark;
        } stores[] = {{"S1", "2026/12/20", ""}, {"S2", "", ""},        {"S3", "2025/01/01", ""},
                      {"S4", "", "x"},          {"S5", "", "hq#總部"}, {"S6", "2025/06/01", "Hq#x"}};
        for (const auto& st : stores) {
            StoreRow s;
            s.cust = QString::fromUtf8(st.cust);
            s.dateE = QString::fromUtf8(st.end);
            s.remark = QString::fromUtf8(st.remark);
            QVERIFY(fx.store(s));
        }
        auto f = open();
        QTest::mouseClick(f->cmdAccountUse, Qt::LeftButton);
        const GridModel& g = *f->fgList->grid();
        QStringList listed;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            listed << g.textMatrix(r, 1) + QLatin1Char(' ') + g.textMatrix(r, 2);
        QCOMPARE(listed, QStringList({"S2 ", "S4 ", "S3 2025/01/01", "S1 2026/12/20"}));
    }

    // Under a Republic-of-China calendar the picked days are taken as they
    // are shown, and the range list compares the days they name.
    void rocCalendar_data() { TestDb::addDatabaseRows(); }
    void rocCalendar()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        StoreRow in;
        in.cust = QStringLiteral("in May");
        in.dateE = QStringLiteral("2024/05/20");
        StoreRow out;
        out.cust = QStringLiteral("in July");
        out.dateE = QStringLiteral("2024/07/01");
        QVERIFY(fx.store(in));
        QVERIFY(fx.store(out));
        gCalendar = QStringLiteral("CC/MM/DD");
        fx.env.ui().answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 5, 1)}});
        fx.env.ui().answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 5, 31)}});
        auto f = open();
        for (QLineEdit* box : {f->txtDateB, f->txtDateE}) {
            focusOn(box);
            QTest::mouseDClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != box);
        }
        QCOMPARE(f->txtDateB->text(), QStringLiteral("113/05/01"));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("113/05/31"));
        QCOMPARE(f->elaMsg->caption(), QString());
        QTest::mouseClick(f->cmdCustQry, Qt::LeftButton);
        const GridModel& g = *f->fgList->grid();
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("in May"));
        // Typed back in the shown form, with and without separators.
        QVERIFY(typeAndLeave(f->txtDateE, QStringLiteral("1130630")));
        QCOMPARE(f->txtDateE->text(), QStringLiteral("113/06/30"));
        QVERIFY(!typeAndLeave(f->txtDateE, QStringLiteral("113/13/01")));
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("日期格式錯誤"));
        f->hide();
    }

    // The calendar's pick goes into the date field.
    void datePicker()
    {
        TestEnv env;
        env.ui().answer("frmFgDate", true, {{"date", QDate(2026, 5, 1)}, {"text", "2026/05/01"}});
        fmQryC f;
        f.Form_Load();
        f.date_DblClick(f.txtDateE);
        QCOMPARE(f.txtDateE->text(), QStringLiteral("2026/05/01"));
        f.date_DblClick(f.txtDateE); // closed without a pick
        QCOMPARE(f.txtDateE->text(), QStringLiteral("2026/05/01"));
    }

    // SetQuery: shown once, empty results, the window unloaded afterwards.
    void setQuery()
    {
        TestEnv env;
        QPointer<fmQryC> first = fmQryC::instance();
        first->txtYear->setText(QStringLiteral("1999"));
        QTimer::singleShot(0, first.data(), [first] { first->hide(); });
        QVariant r1 = 1, r2 = 2;
        QVERIFY(fmQryC::SetQuery(QStringLiteral("x"), r1, r2));
        QVERIFY(!r1.isValid() && !r2.isValid());
        QVERIFY(!first);
        QCOMPARE(fmQryC::instance()->txtYear->text(), QString());
        delete fmQryC::instance();
    }

    void opener()
    {
        FormOpeners::clear();
        Contracts::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmQryC.ShowForm")));
        FormOpeners::clear();
    }
};

QTEST_MAIN(TestQryC)
#include "tst_qryc.moc"
