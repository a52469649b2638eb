// The bill query beside the main window keeps its place in front: the
// calendar, the keypad and the message boxes its buttons ask for ("收款",
// "作廢", "開立發票" and their refusals) belong to the bill window, not to
// the main window, and can be answered while the bill window waits for
// them; after the last answer the bill window is the active one.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/BillingOpeners.h"
#include "billing/QueryBillRules.h"
#include "billing/fmQueryBill.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmSure.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace QueryBillRules;

namespace {

// The real calendar, keypad and confirmation box, and the forms through
// their openers; every other request scripted.
class FrontUi : public ScriptedUi {
public:
    UiAnswer serve(const UiRequest& r) override
    {
        if (r.dialog == QLatin1String("openForm")) {
            requests.append(r);
            return FormOpeners::serve(r);
        }
        if (r.dialog != QLatin1String("frmFgDate") && r.dialog != QLatin1String("frmSure")
            && r.dialog != QLatin1String("frmANumKey"))
            return ScriptedUi::serve(r);
        requests.append(r);
        return m_real.run(r);
    }

private:
    RealUi m_real;
};

// What showed modally while a button ran: the window's name, the window it
// belongs to and whether it could be clicked. Each is closed unanswered.
struct Shown {
    QString name;
    QPointer<QWidget> owner;
    bool enabled = false;
};

class BoxWatch {
public:
    BoxWatch()
    {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            shown.append({box->objectName(), box->parentWidget(), box->isEnabled()});
            box->close();
        });
        m_poll.start();
    }
    QList<Shown> shown;

private:
    QTimer m_poll;
};

// The clerk at work: answers each box as it comes to the front, with real
// clicks and keys (a day of the calendar, the typed number and Enter on the
// keypad, "確定" in a question), and notes for each the window it belongs
// to, whether it was the active window, and the question's text.
struct Answered {
    QString name;
    QPointer<QWidget> owner;
    bool active = false;
    QString text;
};

class Clerk {
public:
    explicit Clerk(QString typed) : m_typed(std::move(typed))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    QList<Answered> answered;

private:
    void poll()
    {
        if (m_current && !m_current->isVisible())
            m_current = nullptr;
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        if (box == m_current) {
            // An answer that did not close its box: closed, so no test hangs.
            if (m_since.elapsed() > 5000)
                box->close();
            return;
        }
        // A box shown is made active by the window system a moment later:
        // it is answered once it is, or as it is after a generous while.
        if (box != m_waiting) {
            m_waiting = box;
            m_activeBy.setRemainingTime(kActiveWithinMs);
        }
        if (QApplication::activeWindow() != box && !m_activeBy.hasExpired())
            return;
        m_waiting = nullptr;
        m_current = box;
        m_since.start();
        Answered a{box->objectName(), box->parentWidget(), QApplication::activeWindow() == box, {}};
        if (auto* sure = qobject_cast<frmSure*>(box)) {
            a.text = sure->message();
            answered.append(a);
            QTest::mouseClick(sure->cmdOK(), Qt::LeftButton);
        } else if (auto* cal = qobject_cast<frmFgDate*>(box)) {
            answered.append(a);
            // The second week of any month is whole: its Wednesday.
            FlexGrid* g = cal->fgCal();
            const QModelIndex day = g->model()->index(1, 3);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(day).center());
        } else if (qobject_cast<frmANumKey*>(box)) {
            answered.append(a);
            // Cleared first, as the clerk does before typing.
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, m_typed);
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            answered.append(a);
            box->close();
        }
    }

    QString m_typed;
    QTimer m_poll;
    QPointer<QWidget> m_current; // the box being answered
    QElapsedTimer m_since;
    static constexpr int kActiveWithinMs = 10000;
    QPointer<QWidget> m_waiting; // the box shown, not active yet
    QDeadlineTimer m_activeBy;
};

} // namespace

// The bill office's desk: one bill of 大同 / 一店 in the scratch database,
// a stand-in main window, and the bill query listing the store's bills beside
// it, active, with the bill picked by a click on its row.
class Desk {
public:
    explicit Desk(FrontUi& ui) : env(ui) { }
    ~Desk()
    {
        delete bills;
        gMainForm = nullptr;
    }

    // The bill and the main window alone.
    QString openStore(const QString& flag, const QString& invNo)
    {
        if (!env.openCentral(ScratchDb::SQLite))
            return env.error();
        registerSharedDialogs();
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        BillRec r;
        r.CorpName = QStringLiteral("大同");
        r.CustName = QStringLiteral("一店");
        r.PayAmt = Money(1050);
        r.BillFlag = flag;
        r.InvNo = invNo;
        r.BillMonthB = QStringLiteral("202401");
        r.DueDate = QDate(2024, 2, 15);
        r.BillDate = QDate(2024, 1, 5);
        r.UserID = QStringLiteral("amy");
        if (!TestDb::addStores(*env.central(), {{r.CorpName, r.CustName}}))
            return QStringLiteral("the store was not filed");
        if (BillSlip::IssueBill(*env.central(), r) != BillSlip::Issued::Stored)
            return QStringLiteral("the bill was not stored");

        main.setObjectName(QStringLiteral("fmTOV"));
        gMainForm = &main;
        main.resize(800, 600);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return QStringLiteral("the main window did not show");
        return QString();
    }

    QString open(const QString& flag, const QString& invNo)
    {
        if (const QString failed = openStore(flag, invNo); !failed.isEmpty())
            return failed;
        bills = new fmQueryBill(*env.central());
        bills->setAttribute(Qt::WA_DeleteOnClose, false);
        if (!bills->loadByCust(QStringLiteral("大同"), QStringLiteral("一店")))
            return QStringLiteral("no bills listed");
        bills->show();
        bills->activateWindow();
        if (!QTest::qWaitForWindowActive(bills))
            return QStringLiteral("the bill window is not active");
        // Paid and void bills shown, and the bill picked with a click on
        // its row, as the operator does.
        for (QCheckBox* show : {bills->chkPaid, bills->chkVoid}) {
            if (!show->isChecked())
                QTest::mouseClick(show, Qt::LeftButton);
        }
        QTableView* g = bills->fgList;
        const QModelIndex cell = g->model()->index(bills->list().qtRow(1), ColCustName);
        g->scrollTo(cell);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        return QString();
    }

    TestEnv env;
    QWidget main;
    fmQueryBill* bills = nullptr;
};

class TestQueryBillFront : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesBelongToTheBillWindow_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("收款: calendar") << ""
                                        << "cmdPaid"
                                        << "frmFgDate";
        QTest::newRow("作廢: calendar") << ""
                                        << "cmdVoid"
                                        << "frmFgDate";
        QTest::newRow("收款 refused") << "作廢"
                                      << "cmdPaid"
                                      << "frmSure";
        QTest::newRow("作廢 refused") << "OK"
                                      << "cmdVoid"
                                      << "frmSure";
        QTest::newRow("收款 undone: question") << "OK"
                                               << "cmdPaid"
                                               << "frmSure";
    }
    void boxesBelongToTheBillWindow()
    {
        QFETCH(QString, flag);
        QFETCH(QString, button);
        QFETCH(QString, box);
        FrontUi ui;
        Desk desk(ui);
        const QString failed = desk.open(flag, QString());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        fmQueryBill& bills = *desk.bills;

        BoxWatch watch;
        QTest::mouseClick(bills.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(watch.shown.size(), 1);
        QCOMPARE(watch.shown[0].name, box);
        QCOMPARE(watch.shown[0].owner.data(), &bills);
        QVERIFY(watch.shown[0].enabled);
        QVERIFY(bills.isEnabled());
    }

    // A whole operation as the clerk goes through it: every box, the one
    // after the calendar or the keypad included, belongs to the bill window
    // and is the active window while it asks; once answered, the bill window
    // is the active one again and the bill is changed in its row.
    void everyBoxOfAnOperationBelongsToTheBillWindow_data()
    {
        QTest::addColumn<QString>("invNo");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed"); // on the keypad
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("stored"); // the bill read back
        QTest::addColumn<QString>("reads");
        QTest::newRow("收款") << ""
                              << "cmdPaid"
                              << "" << QStringList{"frmFgDate", "frmSure"} << "您是否要將此交費單設為已付款?"
                              << int(ColFlag) << "OK"
                              << "select billflag from bill"
                              << "OK";
        QTest::newRow("作廢") << ""
                              << "cmdVoid"
                              << "" << QStringList{"frmFgDate", "frmSure"} << "您是否要作廢此交費單?" << int(ColFlag)
                              << "作廢"
                              << "select billflag from bill"
                              << "作廢";
        QTest::newRow("開立發票 over a number")
            << "AB11111111"
            << "cmdInvoice"
            << "cd22222222" << QStringList{"frmANumKey", "frmSure"}
            << "原本的發票號碼為:AB11111111\n你是否要開新發票-CD22222222" << int(ColInvNo) << "CD22222222"
            << "select invno from bill"
            << "CD22222222";
        // The keypad left cleared: the number cancelled is stored empty,
        // not NULL.
        QTest::newRow("開立發票 cancelled") << "AB11111111"
                                            << "cmdInvoice"
                                            << "" << QStringList{"frmANumKey", "frmSure"}
                                            << "原本的發票號碼為:AB11111111\n你是否要取消此發票?" << int(ColInvNo) << ""
                                            << "select count(*) from bill where invno = '' and invdate is null"
                                            << "1";
    }
    void everyBoxOfAnOperationBelongsToTheBillWindow()
    {
        QFETCH(QString, invNo);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(QString, question);
        QFETCH(int, col);
        QFETCH(QString, after);
        QFETCH(QString, stored);
        QFETCH(QString, reads);
        FrontUi ui;
        Desk desk(ui);
        const QString failed = desk.open(QString(), invNo);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        fmQueryBill& bills = *desk.bills;

        Clerk clerk(typed);
        QTest::mouseClick(bills.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(clerk.answered.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            const Answered& a = clerk.answered[i];
            QCOMPARE(a.name, boxes[i]);
            QVERIFY2(a.owner.data() == &bills,
                     qPrintable(a.name + QStringLiteral(" belongs to ")
                                + (a.owner ? a.owner->objectName() : QStringLiteral("none"))));
            QVERIFY2(a.active, qPrintable(a.name));
        }
        QVERIFY2(clerk.answered.last().text.endsWith(question), qPrintable(clerk.answered.last().text));
        QCOMPARE(bills.list().textMatrix(1, col), after);
        QCOMPARE(TestDb::firstText(*desk.env.central(), stored), reads);
        QTRY_COMPARE(QApplication::activeWindow(), &bills);
        QVERIFY(bills.isEnabled());
    }

    // The calendar of 收款 or 作廢 left with Escape: the keys are back on the
    // button pressed, in the bill window, not on the page's tab bar.
    void calendarLeftWithEscapeGivesTheKeysBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("收款") << "cmdPaid";
        QTest::newRow("作廢") << "cmdVoid";
    }
    void calendarLeftWithEscapeGivesTheKeysBack()
    {
        QFETCH(QString, button);
        FrontUi ui;
        Desk desk(ui);
        const QString failed = desk.open(QString(), QString());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        fmQueryBill& bills = *desk.bills;
        // On the bill list's page, the button reached by Tab.
        bills.tagPage->setCurrentIndex(0);
        auto* pressed = bills.findChild<QPushButton*>(button);
        pressed->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pressed));
        QString left;
        QTimer escape;
        escape.setInterval(10);
        QObject::connect(&escape, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || QApplication::activeWindow() != box)
                return;
            left = box->objectName();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
        });
        escape.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        escape.stop();
        QCOMPARE(left, QStringLiteral("frmFgDate"));
        QCOMPARE(bills.list().textMatrix(1, ColPayDate), QString());
        QTRY_COMPARE(QApplication::activeWindow(), &bills);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pressed));
    }

    // "繳費單查詢" pressed again while the store's bill window is open behind
    // the main window: the bill window comes forward as the active window,
    // and what the clerk types goes to it.
    void billButtonActivatesTheOpenBillWindow()
    {
        FrontUi ui;
        Desk desk(ui);
        const QString failed = desk.openStore(QString(), QString());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        Billing::registerOpeners();
        auto* bill = new QPushButton(QStringLiteral("繳費單查詢"), &desk.main);
        bill->setObjectName(QStringLiteral("cmdReprintBilll"));
        connect(bill, &QPushButton::clicked, [] {
            OpenForm(QStringLiteral("fmQueryBill.ShowByCust"),
                     CurrentStore{QStringLiteral("大同"), QStringLiteral("一店"), {}, {}, {}});
        });
        bill->show();

        QTest::mouseClick(bill, Qt::LeftButton);
        QPointer<fmQueryBill> bills = fmQueryBill::instance();
        QVERIFY(bills && bills->isVisible());
        desk.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&desk.main));

        QTest::mouseClick(bill, Qt::LeftButton);
        QTRY_COMPARE(QApplication::activeWindow(), bills.data());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == bills);
        // The window opens on its second page, its tabs taking the keys: the
        // clerk's Left arrow turns to the bill list.
        QCOMPARE(bills->tagPage->currentIndex(), 1);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left);
        QCOMPARE(bills->tagPage->currentIndex(), 0);
        delete bills;
    }
};

QTEST_MAIN(TestQueryBillFront)
#include "tst_querybill_front.moc"
