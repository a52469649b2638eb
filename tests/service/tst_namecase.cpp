// Company and store names typed, or kept in older logs, in another letter
// case than the register keeps them, on SQLite and PostgreSQL, as the clerk
// meets them in the service-log query window: the list finds the store, each
// row gets the store's installation date and, printed, the store's contact;
// the count statistics count the company's logs; a listed log opened from
// the list shows its head store's notes once.
#include "ActingUi.h"
#include "GridClicks.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"
#include "service/ServiceOpeners.h"
#include "service/fmQryServ.h"
#include "service/fmServLog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The register keeps ALPHA with its head store "Shop A" (its contact, one
// note) and "Shop B". The logs of Shop A are kept as the register spells
// it, but also in small letters and, for the installation, in a third way.
struct Rows {
    QString servNo, corp, cust, type, fileDate;
};
const Rows kLogs[] = {
    {"I1", "Alpha", "SHOP A", "601", "2024/01/01 09:00:00"}, {"L1", "ALPHA", "Shop A", "101", "2024/02/01 10:00:00"},
    {"L2", "ALPHA", "Shop A", "101", "2024/03/05 10:00:00"}, {"L3", "ALPHA", "Shop B", "101", "2024/03/01 10:00:00"},
    {"L4", "alpha", "shop a", "101", "2024/04/01 10:00:00"},
};

bool seed(TestEnv& env, int kind)
{
    if (!env.openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)))
        return false;
    DbConnection& c = *env.central();
    QStringList sql{
        "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, TEL1, Contact) VALUES ('ALPHA', 'Shop A', 0, "
        "'C1', '02-1', '陳')",
        "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('ALPHA', 'Shop B', 1)",
        "INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID) VALUES ('ALPHA', 'Shop A', "
        "'2024/01/02', 'head note', 'amy')",
    };
    for (const Rows& l : kLogs)
        sql << QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, FileDate, "
                              "ProcessRmk, UserID) VALUES (%1, %2, %3, %4, %5, %6, 'x', 'amy')")
                   .arg(Quot(l.servNo), Quot(l.corp), Quot(l.cust), Quot(l.type),
                        QuotDate(l.type == QLatin1String("601") ? QStringLiteral("2024/01/10")
                                                                : QStringLiteral("2024/05/01")),
                        QuotDate(l.fileDate));
    for (const QString& s : std::as_const(sql))
        if (!c.execute(s))
            return false;
    return true;
}

fmQryServ* openWindow()
{
    fmQryServ::ShowForm(QString(), QString(), QString(), !fmQryServ::existing());
    fmQryServ* f = fmQryServ::existing();
    if (!f || !QTest::qWaitForWindowExposed(f))
        return nullptr;
    f->activateWindow();
    return QTest::qWaitForWindowActive(f) ? f : nullptr;
}

void type(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Tab);
    } else {
        QVERIFY2(TypeOverAndLeave(box, text), qPrintable(box->objectName()));
    }
}

// "查詢" with the company and store typed.
void query(fmQryServ* f, const QString& corp, const QString& cust)
{
    type(f->txtCorpName, corp);
    type(f->txtCustName, cust);
    QTest::mouseClick(f->cmdQry, Qt::LeftButton);
}

// The rows of the printed statistics as "name jan feb mar apr = total",
// the name folded as names compare.
QStringList statLines(const ReportPrinter& vsp)
{
    const QStringList texts = vsp.pageTexts(1);
    QStringList out;
    const qsizetype titles = texts.indexOf(QStringLiteral("合計"));
    for (qsizetype i = titles + 1; titles >= 0 && i + 13 < texts.size(); i += 14)
        out << QStringLiteral("%1 %2 %3 %4 %5 = %6")
                   .arg(NameKey(texts.at(i)), texts.at(i + 1), texts.at(i + 2), texts.at(i + 3), texts.at(i + 4),
                        texts.at(i + 13));
    out.sort();
    return out;
}

} // namespace

class TstNameCase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }
    void cleanup()
    {
        delete fmServLog::current();
        delete fmQryServ::existing();
        FormOpeners::clear();
        m_env.reset();
        gConn = nullptr;
    }

    // The store typed in another case than its logs keep it lists them, and
    // each row carries the store's installation date whatever the spelling
    // of the row or of the installation log.
    void listFindsTheStore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("cust");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: store in small letters", db) << kind << ""
                                                            << "shop a";
            QTest::addRow("%s: company small, store in capitals", db) << kind << "alpha"
                                                                      << "SHOP A";
        }
    }
    void listFindsTheStore()
    {
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, cust);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(*m_env, kind), qPrintable(m_env->error()));
        fmQryServ* f = openWindow();
        QVERIFY(f);
        query(f, corp, cust);
        const GridModel& g = *f->fgList->grid();
        QStringList logs;
        for (int r = 1; r < g.rows(); ++r) {
            logs << g.textMatrix(r, ServQuery::ColServNo);
            QCOMPARE(g.textMatrix(r, ServQuery::ColInstallDate), QStringLiteral("2024/01/10"));
        }
        logs.sort();
        QCOMPARE(logs, QStringList({"I1", "L1", "L2", "L4"}));
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: 4"));
    }

    // "列印" after the company's logs are listed: every log of the store,
    // however its row spells the store, prints the register's contact.
    void printedListNamesTheContact_data() { TestDb::addDatabaseRows(); }
    void printedListNamesTheContact()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(*m_env, kind), qPrintable(m_env->error()));
        fmQryServ* f = openWindow();
        QVERIFY(f);
        query(f, QStringLiteral("ALPHA"), QString());
        QCOMPARE(f->fgList->grid()->rows(), 1 + 5);
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        const QStringList texts = frmPrint::instance()->vsp->pageTexts(1);
        QCOMPARE(texts.count(QStringLiteral("x(陳  02-1)")), 4); // I1, L1, L2, L4
        QCOMPARE(texts.count(QStringLiteral("x")), 1); // L3: Shop B has no contact
    }

    // "客服次數統計表" for the company typed in small letters: the company
    // row counts every log of the period, as the list does, and each store
    // has one row whatever the spellings of its logs.
    void statsCountTheCompany_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("cust");
        QTest::addColumn<QStringList>("lines");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: company", db)
                << kind << "alpha"
                << "" << QStringList({"alpha 1 1 2 1 = 5", "shop a 1 1 1 1 = 4", "shop b 0 0 1 0 = 1"});
            QTest::addRow("%s: company and store", db) << kind << "Alpha"
                                                       << "shop a" << QStringList({"shop a 1 1 1 1 = 4"});
        }
    }
    void statsCountTheCompany()
    {
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, cust);
        QFETCH(QStringList, lines);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(*m_env, kind), qPrintable(m_env->error()));
        fmQryServ* f = openWindow();
        QVERIFY(f);
        type(f->txtRecDateB, QStringLiteral("2024/01/01"));
        query(f, corp, cust);
        QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: %1").arg(cust.isEmpty() ? 5 : 4));
        QTest::mouseClick(f->cmdRpt, Qt::LeftButton);
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(statLines(*frmPrint::instance()->vsp), lines);
    }

    // A log kept with the head store's name in small letters, opened from
    // the list with a double click: the head store's note shows once, as
    // the store's own, not again as the head store's.
    void headStoreNotesOnce_data() { TestDb::addDatabaseRows(); }
    void headStoreNotesOnce()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(seed(*m_env, kind), qPrintable(m_env->error()));
        Service::registerOpeners();
        ActingUi ui;
        ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
        fmQryServ* f = openWindow();
        QVERIFY(f);
        query(f, QStringLiteral("alpha"), QStringLiteral("shop a"));
        const GridModel& g = *f->fgList->grid();
        int row = -1;
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, ServQuery::ColServNo) == QLatin1String("L4"))
                row = r;
        QVERIFY(row > 0);

        QStringList notes;
        QList<QColor> colours;
        bool seen = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            fmServLog* log = fmServLog::current();
            if (!log || !log->isVisible() || seen)
                return;
            seen = true;
            const GridModel& n = *log->fgNote->grid();
            for (int r = 0; r < n.rows(); ++r) {
                notes << n.textMatrix(r, 0);
                colours << n.cellBackColor(r, 0);
            }
            log->reject();
        });
        watch.start();
        DoubleClickGridCell(f->fgList, row, ServQuery::ColCustName);
        QTRY_VERIFY_WITH_TIMEOUT(seen, 20000);
        QCOMPARE(ui.count(QStringLiteral("openForm")), 1);
        QCOMPARE(notes, QStringList({"head note"}));
        QVERIFY(colours.first() != QColor(0x00, 0xFF, 0xFF));
    }
};

QTEST_MAIN(TstNameCase)
#include "tst_namecase.moc"
