// The order form: quantities, packs and checks by tables; the catalogue,
// special prices, saving, updating and deleting on SQLite and PostgreSQL;
// the window offscreen.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "core/FormOpeners.h"
#include "orders/OrderData.h"
#include "orders/OrderOpeners.h"
#include "orders/OrderRules.h"
#include "orders/fmOrder.h"
#include "CentralFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace OrderRules;

namespace {
const QColor kRed = VbColor(0x000000FF);

struct Fixture : CentralFixture {
    using CentralFixture::CentralFixture;
    // Products P01..P12 at 10 x their number, packs of 6 for P01.
    void catalogue()
    {
        for (int i = 1; i <= 12; ++i)
            code(QStringLiteral("ProdList"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("item %1").arg(i), QString::number(i * 10));
        code(QStringLiteral("OrderUnit"), QStringLiteral("P01"), QStringLiteral("6"), QString());
    }
};

void typeQty(fmOrder& form, int row, const QString& text)
{
    QString t = text;
    bool cancel = false;
    form.fgList_ValidateEdit(row, ColQty, t, cancel);
    QVERIFY(!cancel);
}

QString dayKeyToday()
{
    return dayKey(QDate::currentDate());
}
} // namespace

class TestOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        m_env.reset();
        gCalendar = QStringLiteral("YYYY/MM/DD");
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("qty");
        QTest::newRow("decimal floored") << "7.9" << true << 7LL;
        QTest::newRow("negative") << "-3" << true << -3LL;
        QTest::newRow("negative decimal floors down") << "-2.5" << true << -3LL;
        QTest::newRow("blanks and sign") << " +12 " << true << 12LL;
        QTest::newRow("leading point") << ".5" << true << 0LL;
        QTest::newRow("letters") << "abc" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("thousands") << "1,000" << false << 0LL;
        QTest::newRow("exponent") << "1e3" << false << 0LL;
        QTest::newRow("beyond the column") << "99999999999" << false << 0LL;
    }
    void quantity()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(qlonglong, qty);
        qint64 q = 0;
        QCOMPARE(ReadQuantity(typed, &q), ok);
        if (ok)
            QCOMPARE(q, qint64(qty));
    }

    void packs_data()
    {
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<qlonglong>("pack");
        QTest::addColumn<qlonglong>("next");
        QTest::newRow("0 by 6") << 0LL << 6LL << 6LL;
        QTest::newRow("5 by 6") << 5LL << 6LL << 6LL;
        QTest::newRow("6 by 6") << 6LL << 6LL << 12LL;
        QTest::newRow("7 by 6") << 7LL << 6LL << 12LL;
        QTest::newRow("12 by 6") << 12LL << 6LL << 18LL;
        QTest::newRow("negative by 6") << -4LL << 6LL << 6LL;
        QTest::newRow("no pack") << 5LL << 0LL << 5LL;
    }
    void packs()
    {
        QFETCH(qlonglong, qty);
        QFETCH(qlonglong, pack);
        QFETCH(qlonglong, next);
        QCOMPARE(packRounded(qty, pack), qint64(next));
    }

    void checks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<int>("net");
        QTest::addColumn<int>("check");
        QTest::newRow("empty catalogue") << 0 << "" << 0 << int(SaveCheck::NoCatalogue);
        QTest::newRow("no company") << 3 << "" << 5000 << int(SaveCheck::NoCompany);
        QTest::newRow("nothing ordered") << 3 << "A" << 0 << int(SaveCheck::NothingOrdered);
        QTest::newRow("at the limit asks") << 3 << "A" << 1000 << int(SaveCheck::AskLimit);
        QTest::newRow("above the limit") << 3 << "A" << 1001 << int(SaveCheck::Ok);
    }
    void checks()
    {
        QFETCH(int, rows);
        QFETCH(QString, corp);
        QFETCH(int, net);
        QFETCH(int, check);
        QCOMPARE(int(checkSave(rows, corp, Money(net), Money(1000))), check);
    }

    void texts()
    {
        QCOMPARE(
            specialPriceSql(QStringLiteral("O'Neil"), QStringLiteral("S1")),
            QStringLiteral(" Select Code , Dscp , Remark From xxcode  Where codetype = 'O''Neil'   and ( Remark = '' "
                           "or remark is null or  Remark = 'S1'   ) order by code , remark "));
        QCOMPARE(
            catalogueSql(),
            QStringLiteral("Select Code , Dscp , Remark From xxCode  Where Codetype = 'ProdList'  Order by Code "));
        QCOMPARE(deleteOrderSql(QStringLiteral("241214-001")),
                 QStringList({QStringLiteral("Delete from PM_H Where orderno = '241214-001'"),
                              QStringLiteral("Delete from PM_I Where orderno = '241214-001'")}));
        QCOMPARE(limitQuestion(Money(1000)), QStringLiteral("訂單金額小於1000，是否要存檔呢?"));
        QCOMPARE(lineAmountText(Money::fromCents(1250), 7), QStringLiteral("88"));
        QCOMPARE(amountLimit(false, QString()), Money(1000));
        QCOMPARE(amountLimit(true, QStringLiteral("2500")), Money(2500));
        QCOMPARE(dayKey(QDate(2024, 3, 9)), QStringLiteral("240309"));
    }

    void catalogue_data() { TestDb::addDatabaseRows(); }
    void catalogue()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Ribbon"), QStringLiteral("abc"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Paper"), QStringLiteral("12.5"));
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("A"), QStringLiteral("6"), QString());
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("Z"), QStringLiteral("9"), QString());
        GridModel g;
        OrderData data(*f.conn, g);
        data.layoutGrid();
        QVERIFY(data.loadCatalogue());
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.rowTexts(1), QStringList({"", "A", "Paper", "6", "12.5", "", ""}));
        QCOMPARE(g.rowTexts(2), QStringList({"", "B", "Ribbon", "", "0", "", ""}));
        QCOMPARE(g.fixedCols(), 6);
        QVERIFY(g.colHidden(ColRNo));
        // 7.9 at 12.5 is 7 for 88; pack rounding from there.
        data.setQuantity(1, 7);
        QCOMPARE(g.textMatrix(1, ColAmt), QStringLiteral("88"));
        QVERIFY(data.packClick(1));
        QCOMPARE(g.textMatrix(1, ColQty), QStringLiteral("12"));
        QVERIFY(!data.packClick(2));
        QCOMPARE(data.net(), Money(150));
    }

    void specialPrices_data() { TestDb::addDatabaseRows(); }
    void specialPrices()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("90"), QString());
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("80"), QStringLiteral("S1"));
        // A NULL remark is company-wide too and still loses to the store.
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("70"), QStringLiteral("NULL"));
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("60"), QStringLiteral("S1"));
        f.code(QStringLiteral("A"), QStringLiteral("P03"), QStringLiteral("0"), QStringLiteral("S1"));
        f.code(QStringLiteral("B"), QStringLiteral("P04"), QStringLiteral("5"), QString());
        GridModel g;
        OrderData data(*f.conn, g);
        data.layoutGrid();
        QVERIFY(data.loadCatalogue());
        QVERIFY(data.applySpecialPrices(QStringLiteral("A"), QStringLiteral("S1")));
        QCOMPARE(g.textMatrix(1, ColPrice), QStringLiteral("80"));
        QCOMPARE(g.textMatrix(2, ColPrice), QStringLiteral("60"));
        QCOMPARE(g.textMatrix(3, ColPrice), QStringLiteral("30"));
        QCOMPARE(g.cellForeColor(1, ColName), kRed);
        QCOMPARE(g.cellForeColor(1, ColAmt), kRed);
        QVERIFY(!g.cellForeColor(1, ColQty).isValid());
        QVERIFY(!g.cellForeColor(3, ColName).isValid());
        // A sibling store gets the company's prices.
        data.restoreListPrices();
        QVERIFY(!g.cellForeColor(1, ColName).isValid());
        QVERIFY(data.applySpecialPrices(QStringLiteral("A"), QStringLiteral("S2")));
        QCOMPARE(g.textMatrix(1, ColPrice), QStringLiteral("90"));
        QCOMPARE(g.textMatrix(2, ColPrice), QStringLiteral("70"));
        QCOMPARE(g.cellForeColor(2, ColCode), kRed);
    }

    void repick_data() { TestDb::addDatabaseRows(); }
    void repick()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("5"), QString());
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        QCOMPARE(form.grid().textMatrix(2, ColPrice), QStringLiteral("5"));
        typeQty(form, 2, QStringLiteral("10"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("50"));
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("B")}});
        form.txtCorpName_DblClick();
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
        QCOMPARE(form.grid().textMatrix(2, ColPrice), QStringLiteral("20"));
        QVERIFY(!form.grid().cellForeColor(2, ColCode).isValid());
        QCOMPARE(form.grid().textMatrix(2, ColAmt), QStringLiteral("200"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("200"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("10"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("210"));
    }

    void saving_data() { TestDb::addDatabaseRows(); }
    void saving()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString day = dayKeyToday();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QStringLiteral("C01"));
            QVERIFY(form.txtRemark->text().isEmpty());
            QCOMPARE(form.keptMark(), QStringLiteral("[]"));
            form.cmdAddNew_Click();
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("你太無聊了嗎?"));
            const QString reserved = OrderData::reservation(day);
            QCOMPARE(reserved, day + QStringLiteral("-001"));
            // Exactly the limit asks; No keeps the reservation.
            typeQty(form, 10, QStringLiteral("10")); // 100 x 10
            ui.answer(QStringLiteral("question"), false);
            form.cmdAddNew_Click();
            const QList<UiRequest> asked = ui.requestsOf(QStringLiteral("question"));
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].args.value(QStringLiteral("title")).toString(), QStringLiteral("訂單確認"));
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
            form.cmdCancel_Click();
            QCOMPARE(OrderData::reservation(day), reserved);
        }
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QStringLiteral("C01"));
        typeQty(form, 3, QStringLiteral("4")); // 30 x 4 = 120
        typeQty(form, 7, QStringLiteral("10")); // 70 x 10 = 700
        typeQty(form, 12, QStringLiteral("3.9")); // 120 x 3 = 360
        typeQty(form, 5, QStringLiteral("-2")); // never saved
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,080"));
        // A line that cannot be written leaves nothing, and the retry one header.
        f.refuseInserts(QStringLiteral("PM_I"), QStringLiteral("STKNo"), QStringLiteral("P12"));
        form.cmdAddNew_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("資料寫入失敗"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        QVERIFY(form.txtRno->text().isEmpty());
        QVERIFY(form.grid().textMatrix(3, ColRNo).isEmpty());
        QCOMPARE(OrderData::reservation(day), day + QStringLiteral("-001"));
        f.allowInserts(QStringLiteral("PM_I"));
        form.cmdAddNew_Click();
        QVERIFY(form.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("1"));
        QVERIFY(OrderData::reservation(day).isEmpty());
        const QString no = day + QStringLiteral("-001");
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H")), no);
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("1080"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOMark FROM PM_H")), QStringLiteral("[]"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVONo FROM PM_H")), QStringLiteral("C01"));
        QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM PM_H")), QString());
        QCOMPARE(f.one(QStringLiteral("SELECT CloseFlag FROM PM_H")), QStringLiteral("N"));
        QCOMPARE(f.date(QStringLiteral("SELECT RecDate FROM PM_H")), QDate::currentDate());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NULL")), QStringLiteral("1"));
        QCOMPARE(f.one(QStringLiteral("SELECT STKNo || ':' || ListNo || ':' || Qty || ':' || Amt FROM PM_I "
                                      "ORDER BY ListNo LIMIT 1 OFFSET 2")),
                 QStringLiteral("P12:3:3:360"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("3"));
        QCOMPARE(form.txtRno->text(), f.one(QStringLiteral("SELECT RNo FROM PM_H")));
        QCOMPARE(form.grid().textMatrix(3, ColRNo), f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P03'")));
        // The next order draws a new number.
        fmOrder next(*f.conn);
        next.loadNew(QStringLiteral("B"), QString(), QStringLiteral("VIP"), QString());
        QCOMPARE(next.txtRemark->text(), QStringLiteral("[VIP]"));
        typeQty(next, 12, QStringLiteral("10"));
        next.cmdAddNew_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'B'")), day + QStringLiteral("-002"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOMark FROM PM_H WHERE CorpName = 'B'")), QStringLiteral("[VIP]"));
    }

    void rocDates_data() { TestDb::addDatabaseRows(); }
    void rocDates()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        gCalendar = QStringLiteral("CC/MM/DD");
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        form.txtOrderDate->setText(QStringLiteral("99/01/15"));
        typeQty(form, 12, QStringLiteral("10"));
        form.cmdAddNew_Click();
        QCOMPARE(f.date(QStringLiteral("SELECT OrderDate FROM PM_H")), QDate(2010, 1, 15));
        QCOMPARE(f.date(QStringLiteral("SELECT RecDate FROM PM_H")), QDate::currentDate());
        fmOrder edit(*f.conn);
        edit.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        QCOMPARE(edit.txtOrderDate->text(), QStringLiteral("99/01/15"));
        edit.txtOrderDate->setText(QStringLiteral("99/02/20"));
        edit.cmdUPD_Click();
        QCOMPARE(f.date(QStringLiteral("SELECT OrderDate FROM PM_H")), QDate(2010, 2, 20));
    }

    void updating_data() { TestDb::addDatabaseRows(); }
    void updating()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
            typeQty(form, 3, QStringLiteral("4"));
            typeQty(form, 7, QStringLiteral("10"));
            form.cmdAddNew_Click();
        }
        const QString no = dayKeyToday() + QStringLiteral("-001");
        // Shipped meanwhile, with its handler.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE PM_H SET SendDate = %1, UPDUserID = 'bob', GAVOTerm = 'T9'")
                                    .arg(QuotDate(QStringLiteral("2024/05/06")))));
        fmOrder form(*f.conn);
        form.loadOrder(no);
        QVERIFY(form.cmdUPD->isVisibleTo(&form) && form.cmdDelete->isVisibleTo(&form));
        QVERIFY(!form.cmdAddNew->isVisibleTo(&form));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("820"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("41"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("861"));
        QCOMPARE(form.grid().textMatrix(7, ColQty), QStringLiteral("10"));
        const QString oldKey = form.grid().textMatrix(7, ColRNo);
        typeQty(form, 3, QStringLiteral("0"));
        typeQty(form, 9, QStringLiteral("2"));
        form.cmdUPD_Click();
        QVERIFY(form.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P03'")), QStringLiteral("0"));
        QVERIFY(form.grid().textMatrix(3, ColRNo).isEmpty());
        QCOMPARE(f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P07'")), oldKey);
        QCOMPARE(f.one(QStringLiteral("SELECT ListNo FROM PM_I WHERE STKNo = 'P09'")), QStringLiteral("2"));
        QCOMPARE(form.grid().textMatrix(9, ColRNo), f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P09'")));
        QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_I WHERE STKNo = 'P09'")), QDate(2024, 5, 6));
        QCOMPARE(f.one(QStringLiteral("SELECT UPDUserID FROM PM_H")), QStringLiteral("bob"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOTerm FROM PM_H")), QStringLiteral("T9"));
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("880"));

        // An order deleted meanwhile: nothing is written.
        fmOrder again(*f.conn);
        again.loadOrder(no);
        typeQty(again, 11, QStringLiteral("1"));
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM PM_H")));
        again.cmdUPD_Click();
        QCOMPARE(again.elaMsg->caption(), QStringLiteral("資料寫入失敗"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P11'")), QStringLiteral("0"));
        QVERIFY(again.grid().textMatrix(11, ColRNo).isEmpty());
    }

    void deleting_data() { TestDb::addDatabaseRows(); }
    void deleting()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
            typeQty(form, 12, QStringLiteral("9"));
            typeQty(form, 2, QStringLiteral("1"));
            form.cmdAddNew_Click();
        }
        fmOrder form(*f.conn);
        form.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        ui.answer(QStringLiteral("question"), false);
        form.cmdDelete_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("question")).last().args.value(QStringLiteral("title")).toString(),
                 QStringLiteral("刪除訂單"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("2"));
        ui.answer(QStringLiteral("question"), true);
        form.cmdDelete_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        // A number that is no order.
        form.loadOrder(QStringLiteral("nope"));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無法查詢到該訂單"));
        QVERIFY(!form.cmdUPD->isVisibleTo(&form) && !form.cmdDelete->isVisibleTo(&form));
    }

    // The main window's "耗材" reaches the new-order window through these.
    void openers()
    {
        FormOpeners::clear();
        Orders::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmOrder.ShowForm_ADD")));
        QVERIFY(FormOpeners::has(QStringLiteral("fmOrder.ShowForm")));
        FormOpeners::clear();
    }

    void emptyCatalogue()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QString(), QString(), QString());
        QCOMPARE(form.grid().rows(), 1);
        form.cmdAddNew_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無耗材，請檢查代碼檔"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
    }

    // The window as the operator uses it: typed and double-clicked
    // quantities, the totals, edits refused; then a second customer on the
    // same window without the first one's red.
    void window()
    {
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("8"), QStringLiteral("S1"));
        f.code(QStringLiteral("A"), QStringLiteral("P04"), QStringLiteral("35"), QString());
        UserSettings::setValue(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName"),
                               QStringLiteral("amy"));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        QCOMPARE(form.txtUser->text(), QStringLiteral("amy"));
        QCOMPARE(form.windowTitle(), QStringLiteral("訂購耗材"));
        QVERIFY(form.txtTotalAmt->text().isEmpty());
        bool cancel = false;
        form.fgList_BeforeEdit(1, ColPrice, cancel);
        QVERIFY(cancel);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("本欄位不能修改編輯.."));
        QString typed = QStringLiteral("x1");
        cancel = false;
        form.fgList_ValidateEdit(4, ColQty, typed, cancel);
        QVERIFY(cancel);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("數量只可以為數字"));
        typeQty(form, 4, QStringLiteral("3"));
        form.grid().setCurrentCell(1, ColQty);
        form.fgList_DblClick();
        form.fgList_DblClick();
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("12"));
        QCOMPARE(form.grid().textMatrix(1, ColAmt), QStringLiteral("96"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("201"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("10"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("211"));
        // The operator kept even when the staff picker is cancelled.
        form.txtUser->setText(QStringLiteral("ben"));
        ui.answer(QStringLiteral("frmCombo"), false);
        form.txtUser_DblClick();
        QCOMPARE(UserSettings::text(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName")),
                 QStringLiteral("ben"));
        ui.setDefault(QStringLiteral("question"), true);
        form.cmdAddNew_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT UserID FROM PM_H")), QStringLiteral("ben"));

        // Another company's order on the same window keeps no red of A's.
        {
            fmOrder other(*f.conn);
            other.loadNew(QStringLiteral("B"), QString(), QString(), QString());
            typeQty(other, 2, QStringLiteral("60"));
            other.cmdAddNew_Click();
        }
        const QString day = dayKeyToday();
        form.loadOrder(day + QStringLiteral("-001"));
        QCOMPARE(form.grid().cellForeColor(1, ColCode), QColor());
        QCOMPARE(form.grid().textMatrix(1, ColPrice), QStringLiteral("8")); // the stored price
        form.loadOrder(day + QStringLiteral("-002"));
        QCOMPARE(form.grid().textMatrix(1, ColPrice), QStringLiteral("10"));
        QCOMPARE(form.grid().textMatrix(4, ColPrice), QStringLiteral("40"));
        QVERIFY(form.grid().textMatrix(1, ColQty).isEmpty());
        QVERIFY(!form.grid().cellForeColor(4, ColCode).isValid());
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TestOrder)
#include "tst_order.moc"
