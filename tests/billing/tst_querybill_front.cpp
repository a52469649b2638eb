// The bill query beside the main window keeps its place in front: the
// calendar and the message boxes its buttons ask for ("收款", "作廢" and
// their refusals) belong to the bill window, not to the main window, and
// can be answered while the bill window waits for them.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/QueryBillRules.h"
#include "billing/fmQueryBill.h"
#include "core/Db.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/SharedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace QueryBillRules;

namespace {

// The real calendar and confirmation box; every other request scripted.
class FrontUi : public ScriptedUi {
public:
    UiAnswer run(const UiRequest& r) override
    {
        if (r.dialog != QLatin1String("frmFgDate") && r.dialog != QLatin1String("frmSure"))
            return ScriptedUi::run(r);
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

} // namespace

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
        TestEnv env(ui);
        QVERIFY2(env.openCentral(ScratchDb::SQLite), qPrintable(env.error()));
        registerSharedDialogs();
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        BillRec r;
        r.CorpName = QStringLiteral("大同");
        r.CustName = QStringLiteral("一店");
        r.PayAmt = Money(1050);
        r.BillFlag = flag;
        r.BillMonthB = QStringLiteral("202401");
        r.DueDate = QDate(2024, 2, 15);
        r.BillDate = QDate(2024, 1, 5);
        r.UserID = QStringLiteral("amy");
        QCOMPARE(BillSlip::IssueBill(*env.central(), r), BillSlip::Issued::Stored);

        QWidget main;
        main.setObjectName(QStringLiteral("fmTOV"));
        gMainForm = &main;
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        {
            fmQueryBill bills(*env.central());
            bills.setAttribute(Qt::WA_DeleteOnClose, false);
            QVERIFY(bills.loadByCust(QStringLiteral("大同"), QStringLiteral("一店")));
            bills.show();
            bills.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&bills));
            // Paid and void bills shown, and the bill picked with a click on
            // its row, as the operator does.
            for (QCheckBox* show : {bills.chkPaid, bills.chkVoid}) {
                if (!show->isChecked())
                    QTest::mouseClick(show, Qt::LeftButton);
            }
            QTableView* g = bills.fgList;
            const QModelIndex cell = g->model()->index(bills.list().qtRow(1), ColCustName);
            g->scrollTo(cell);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());

            BoxWatch watch;
            QTest::mouseClick(bills.findChild<QPushButton*>(button), Qt::LeftButton);
            QCOMPARE(watch.shown.size(), 1);
            QCOMPARE(watch.shown[0].name, box);
            QCOMPARE(watch.shown[0].owner.data(), &bills);
            QVERIFY(watch.shown[0].enabled);
            QVERIFY(bills.isEnabled());
        }
        gMainForm = nullptr;
    }
};

QTEST_MAIN(TestQueryBillFront)
#include "tst_querybill_front.moc"
