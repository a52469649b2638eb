// Every window that takes a company or store name from a box or a cell, on
// SQLite and PostgreSQL, with the names typed as a clerk may type them: a
// full-width space before the company and a no-break space after it, a tab
// pasted before the store and an em space after it. Each window does with
// them what it does with the names as the register holds them: it finds,
// lists and writes the store, and a window that holds its store by key holds
// the one it read (another console swapped two stores' names meanwhile, so a
// look-up by the names alone would take the other). The windows that show a
// store's names without taking any typed (客服記錄, 耗材, GAVO客戶資料輸入,
// 合約設定: locked boxes filled from the register or its pickers) are not
// walked here.
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "billing/EInvRules.h"
#include "billing/QueryBillRules.h"
#include "billing/fmPrintBill.h"
#include "billing/fmQueryBill.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmAddCust.h"
#include "console/fmTOV.h"
#include "contracts/StoreAddressExport.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "maintenance/fmID0103.h"
#include "orders/QryPMRules.h"
#include "orders/fmQryPM.h"
#include "printing/frmVSPBlank.h"
#include "remote/fmWSINFO.h"
#include "service/CustNoteSql.h"
#include "service/ServQuery.h"
#include "service/fmCustNote.h"
#include "service/fmQryServ.h"
#include "shipping/ShipmentReportRules.h"
#include "shipping/fmQryPM2.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The names as typed, and as the register holds them.
const QString kCorp = QStringLiteral("大同");
const QString kCust = QStringLiteral("一號店");
// U+3000 and U+00A0 both lie outside ASCII, so a trim that knew only the ordinary space would
// leave them on the name.
const QString kTypedCorp = QStringLiteral("\u3000大同\u00a0");
const QString kTypedCust = QStringLiteral("\t一號店\u2003");

// Types text as keys over what the widget holds: a Chinese character or a
// wide blank as the key an input method gives (no key code, the character
// as its text), a tab, which no key puts in a box, pasted.
void typeKeys(QWidget* w, const QString& text)
{
    // The loop goes by UTF-16 unit, so a character outside the basic plane would arrive as two
    // halves; the names used here have none.
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // A Tab key press would move the focus to the next widget instead of entering a
            // character, hence the paste. Whatever the clipboard held before is lost.
            QApplication::clipboard()->setText(QString(c));
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        } else if (c.unicode() < 128) {
            // This keyClick overload takes one char and derives the key code from it, so it serves
            // ASCII alone. The no-break space is 160 and goes to the branch below.
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// A box clicked into, its text selected and typed over; false when the box
// did not take the keys.
[[nodiscard]] bool typeOver(QLineEdit* box, const QString& text)
{
    // The click gives the box the focus, and Ctrl+A selects what it holds so that the first key
    // replaces it. Without the selection, the new text would be added to the old.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    typeKeys(box, text);
    // The comparison is with the untrimmed text: the blanks must still be in the box here, or the
    // walk would prove nothing about how the window treats them. A box that drops or cuts
    // characters gives false and a warning with what it holds.
    if (box->text() == text)
        return true;
    qWarning("%s holds %s", qPrintable(box->objectName()), qPrintable(box->text()));
    return false;
}

// Waits until the window is active, not just visible, because editCell and custNote find the cell
// editor through QApplication::focusWidget(), which needs an active window. False means the wait
// ran out.
bool shown(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The database a walk runs against, with the same rows each time: two stores of 大同, one of 乙公司,
// and one bill, service call, order and workstation, all for 大同 / 一號店. The walks' expected counts
// rest on these rows, so an added row can change them.
struct Fixture {
    TestEnv env;
    // True once the database is open and every seed statement has gone through; the test checks it
    // before it starts a walk.
    bool ok = false;
    qint64 store1 = 0; // 大同 / 一號店
    qint64 store2 = 0; // 大同 / 二號店
    explicit Fixture(int kind)
    {
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
        gUserID = QStringLiteral("tester");
        gWSName = QStringLiteral("PC-9");
        // The kind comes as an int because the test's data column is one. Seeding is tried only
        // when the database has opened.
        ok = env.openCentral(ScratchDb::Kind(kind)) && seed();
    }
    DbConnection& conn() { return *env.central(); }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql, QStringLiteral("<null>")); }
    bool exec(const QString& sql)
    {
        // The failed statement is logged with its error, since the caller gets no more than false.
        if (conn().execute(sql))
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(Err().description));
        return false;
    }
    bool seed()
    {
        // Fills the last five columns of the store insert, in their order. The EIBillDate of
        // 2024/05/01 falls inside the May range that einvoiceList types, for all three stores.
        const QString terms = QuotDate(QStringLiteral("2024/01/01")) + QStringLiteral(", ")
            + QuotDate(QStringLiteral("2024/05/01")) + QStringLiteral(", 3, 3000, 500");
        // %2 serves both the name and the address, and %3 both ListNo and the last part of the
        // address: the first store gets ListNo 1 and 10.0.0.1. The calls below fill the lowest
        // markers left, so their order matters: names (%1, %2), number (%3), then CustNo and terms
        // (%4, %5).
        const QString store = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Contact, Zip, BillAddr1, BillAddr2, "
            "CustTitle, EIOpenDate, EIBillDate, EIPeriod, EIFee, EIFirstFee) VALUES ('%1', '%2', %3, '%4', "
            "'10.0.0.%3', "
            "'林小姐', '104', '台北市', '%2地址', '抬頭', %5)");
        if (!exec(store.arg(kCorp, kCust).arg(1).arg(QStringLiteral("C001"), terms))
            || !exec(store.arg(kCorp, QStringLiteral("二號店")).arg(2).arg(QStringLiteral("C002"), terms))
            || !exec(
                store.arg(QStringLiteral("乙公司"), QStringLiteral("S1")).arg(3).arg(QStringLiteral("C003"), terms)))
            return false;
        // The INSERT gives no RNo, so the keys are read back by name. This has to come before any
        // swap or rename, after which the names would lead to other rows.
        store1 = one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = '一號店'")).toLongLong();
        store2 = one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = '二號店'")).toLongLong();
        // One piece of SQL that fills two columns, CorpName and CustName, wherever %1 stands in
        // the inserts below.
        const QString names = QStringLiteral("'大同', '一號店'");
        return exec(
                   QStringLiteral("INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt, BillFlag, BillMonthB, "
                                  "DueDate, BillDate) VALUES ('B0001', 'C001', %1, 1500, '未收', '202401', %2, %3)")
                       .arg(names, QuotDate(QStringLiteral("2024/02/15")), QuotDate(QStringLiteral("2024/01/05"))))
            && exec(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, FollowFlag, "
                                   "ProcessRmk, UserID) VALUES ('L0001', %1, '601', %2, 'N', 'printer', 'amy')")
                        .arg(names, QuotDate(QStringLiteral("2024/05/01"))))
            && exec(QStringLiteral("INSERT INTO PM_H (OrderNo, CorpName, CustName, OrderDate, SendDate, CloseFlag, "
                                   "TotalAmt) VALUES ('O0001', %1, %2, %2, 'Y', 200)")
                        .arg(names, QuotDate(QStringLiteral("2024/03/02"))))
            && exec(QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, STKName, SendDate, Qty, "
                                   "Price, Amt) VALUES ('O0001', %1, 'P01', 'paper', %2, 2, 100, 200)")
                        .arg(names, QuotDate(QStringLiteral("2024/03/02"))))
            && exec(QStringLiteral("INSERT INTO WSINFO (CorpName, CustName, ComputerName, QJTCPSrv, FTPServer, "
                                   "DBServer) VALUES (%1, 'POS1', 'pw', 'N', 'N')")
                        .arg(names))
            && exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) "
                                   "VALUES ('ProdList', 'P01', 'paper', '10')"));
    }
    // Another console gives 一號店's names to 二號店 and 二號店's to 一號店.
    bool swapStores()
    {
        // A connection of its own, so that the change reaches the database without passing through
        // the one the window under test works with.
        DbConnection other;
        other.setConnectionString(env.centralConnText());
        if (!other.open())
            return false;
        // Three updates by key, through a passing name, so that at no step do two stores of 大同
        // bear the same name: store1 becomes 換名中, store2 becomes 一號店, store1 becomes 二號店.
        // Afterwards 大同 / 一號店 leads to store2, while a window that read it earlier should still
        // hold store1.
        const QString sql = QStringLiteral("UPDATE CustData SET CustName = '%1' WHERE RNo = %2");
        return other.execute(sql.arg(QStringLiteral("換名中")).arg(store1))
            && other.execute(sql.arg(QStringLiteral("一號店")).arg(store2))
            && other.execute(sql.arg(QStringLiteral("二號店")).arg(store1));
    }
};

// The register's window, as the start procedure leaves it; the store
// rename opens a connection of its own from the settings file.
std::unique_ptr<fmTOV> openMainWindow(Fixture& fx)
{
    // WriteOnly empties the file first, so this one setting is all it holds afterwards.
    QFile ini(gIniFile);
    if (!ini.open(QIODevice::WriteOnly))
        return nullptr;
    ini.write(QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(fx.env.centralConnText()).toUtf8());
    // Closed before the window is built, so that the text is on disk for whoever reads the file
    // next.
    ini.close();
    auto w = std::make_unique<fmTOV>();
    w->setProgramEnder([] {});
    // A bare pointer to a window the caller owns. It must be cleared before that window is gone:
    // renameInRegister does so at its end, and cleanup() does after a walk that stopped early.
    gMainForm = w.get();
    return shown(w.get()) ? std::move(w) : nullptr;
}

// A cell of the register typed over after F2 and left with Enter.
void editCell(FlexGrid* g, int row, int col, const QString& text)
{
    // The click makes the cell current, since F2 goes to the grid and carries no cell of its own.
    ClickGridCell(g, row, col);
    QTest::keyClick(g, Qt::Key_F2);
    // The editor is made by the grid and not handed out, so it is found as the widget with the
    // focus. A null or another kind of widget fails the check below.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Editing may end some time after the key, so up to five seconds are allowed before the caller
    // goes on to read the database.
    QVERIFY(QTest::qWaitFor([g] { return !g->isEditing(); }, 5000));
}

// Clicks the company first and looks for the store only then, in the store grid as that click
// leaves it. Row 0 is the heading, so a row below 1 counts as not found. A failed check returns
// from this function only, and the caller runs on.
void pickStore(CustomerPage* page, const QString& corp, const QString& store)
{
    const int row = page->fgCorp->grid()->findName(corp, 0, 1);
    QVERIFY(row >= 1);
    ClickGridCell(page->fgCorp, row, 0);
    const int r = page->fgIP->grid()->findName(store, StoreList::ColCustName, 1);
    QVERIFY(r >= 1);
    // The address cell is clicked, not the name cell, so picking the store stays apart from the
    // later edit of its name.
    ClickGridCell(page->fgIP, r, StoreList::ColIPAddr);
}

using Walk = std::function<void(Fixture&)>;

// ---- the register -------------------------------------------------------------

void addStore(Fixture& fx)
{
    // The form is a shared instance, so the walk neither builds nor deletes it.
    fmAddCust* f = fmAddCust::instance();
    f->prepare(QString());
    QVERIFY(shown(f));
    QVERIFY(typeOver(f->txtCorpName, QStringLiteral("\u3000丙公司\u00a0")));
    QVERIFY(typeOver(f->txtCustName, QStringLiteral("\tS9\u2003")));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The form closing is taken as the sign that the store was accepted; if it is still open, its
    // message goes into the failure text.
    QVERIFY2(!f->isVisible(), qPrintable(f->elaMsg->caption()));
    // The brackets make a blank left at either end visible. LIKE with % on both sides finds the
    // row even if blanks were stored with the name, so a failure shows what was written and not
    // just a missing row.
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CorpName || '/' || CustName || ']' FROM CustData "
                                   "WHERE CustName LIKE '%S9%'")),
             QStringLiteral("[丙公司/S9]"));
}

// The register with 大同 / 一號店 picked, every question answered 確定, and
// a cell of it (column col of the store grid's row; col < 0: the company
// grid's) typed over with text.
void renameInRegister(Fixture& fx, int col, const QString& text)
{
    const auto w = openMainWindow(fx);
    QVERIFY(w);
    fx.env.ui().setDefault(QStringLiteral("frmSure"), true);
    pickStore(w->page0, kCorp, kCust);
    FlexGrid* g = col < 0 ? w->page0->fgCorp : w->page0->fgIP;
    // The company grid is already on its row after pickStore. The store grid's row is looked up by
    // name, because the column to edit differs from the one clicked.
    const int row = col < 0 ? g->row() : g->grid()->findName(kCust, StoreList::ColCustName, 1);
    // The -1 that stands for the company grid becomes its column 0; a store grid column passes
    // unchanged.
    editCell(g, row, std::max(col, 0), text);
    // Cleared while w still lives, as the window is destroyed when this function returns.
    gMainForm = nullptr;
}

void storeCell(Fixture& fx)
{
    renameInRegister(fx, StoreList::ColCustName, QStringLiteral("\u3000三號店\t"));
    // A QVERIFY that fails in a helper leaves only that helper, so the walk has to ask for itself
    // whether to go on.
    if (QTest::currentTestFailed())
        return;
    // Read by key, as the old name no longer finds the store. The bill below was seeded under 一號店,
    // so it shows that the rename also reaches the store's other records.
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CustName || ']' FROM CustData WHERE RNo = %1").arg(fx.store1)),
             QStringLiteral("[三號店]"));
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CustName || ']' FROM Bill WHERE BillNo = 'B0001'")),
             QStringLiteral("[三號店]"));
}

void companyCell(Fixture& fx)
{
    // 乙公司 is already in the register with S1, so this moves the store to an existing company. Had
    // the blanks been kept, it would have become a new company that looks the same.
    renameInRegister(fx, StoreList::ColCorpName, QStringLiteral("\u00a0乙公司\u2003"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CorpName || ']' FROM CustData WHERE RNo = %1").arg(fx.store1)),
             QStringLiteral("[乙公司]"));
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CorpName || ']' FROM ServiceLog WHERE ServNo = 'L0001'")),
             QStringLiteral("[乙公司]"));
}

void companyGrid(Fixture& fx)
{
    renameInRegister(fx, -1, QStringLiteral("\u3000丁公司\t"));
    if (QTest::currentTestFailed())
        return;
    // Renaming in the company grid concerns the whole company: both stores of 大同 must now be under
    // 丁公司, although only 一號店 was picked.
    QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '丁公司'")), QStringLiteral("2"));
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CorpName || ']' FROM Bill WHERE BillNo = 'B0001'")),
             QStringLiteral("[丁公司]"));
}

void exportAddresses(Fixture& fx)
{
    QLineEdit dir, corp;
    dir.setText(fx.env.path());
    // These boxes are not shown, so the text is set directly instead of typed.
    corp.setText(kTypedCorp);
    StoreAddressExport::cmdExportIP_Click(fx.conn(), &dir, &corp, nullptr);
    QFile f(fx.env.filePath(QStringLiteral("IP.txt")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains(QStringLiteral("10.0.0.1")) && text.contains(QStringLiteral("10.0.0.2")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("10.0.0.3")));
}

// ---- the windows that hold the store they read --------------------------------

void custNote(Fixture& fx)
{
    fmCustNote form;
    // The form gets the key along with the names, and the swap below comes after this load and
    // before the note is written. In any other order, the names and the key would still agree and
    // the walk would test nothing.
    form.load(kCorp, kCust, fx.store1);
    QVERIFY(shown(&form));
    form.txtUserID->setText(QStringLiteral("amy"));
    QVERIFY(typeOver(form.txtCorpName, kTypedCorp));
    QVERIFY(fx.swapStores());
    fx.env.ui().setDefault(QStringLiteral("frmMsg"), true);
    FlexGrid* g = form.fgNote[0];
    DoubleClickGridCell(g, 1, 3);
    QVERIFY(g->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("call back"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The message may come after the key has been handled, so this check is retried until its time
    // runs out.
    QTRY_COMPARE(fx.env.ui().requestsOf(QStringLiteral("frmMsg")).size(), 1);
    QCOMPARE(fx.env.ui().requestsOf(QStringLiteral("frmMsg")).first().args.value(QStringLiteral("msg")).toString(),
             CustNoteSql::storeGoneMessage());
    // A look-up by the names would have found store2 and written the note there, so the table must
    // still be empty.
    QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("0"));
    form.hide();
}

void workstations(Fixture& fx)
{
    fmWSINFO form;
    // Only names are passed here, so the store must be settled while they still lead to store1,
    // before the swap.
    form.begin(kCorp, kCust);
    QVERIFY(shown(&form));
    QVERIFY(typeOver(form.txtCorpName, kTypedCorp));
    QVERIFY(fx.swapStores());
    form.txtComputerName->setText(QStringLiteral("NEW"));
    QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
    // value(0) gives an empty request when no warning came, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(fx.env.ui().requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
             RefusalText(kErrStoreNotInRegister));
    // The one row is the seeded POS1; a second would mean that NEW was added to the store now
    // bearing the name.
    QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), QStringLiteral("1"));
    form.hide();
}

// ---- billing --------------------------------------------------------------------

void turnTo(fmQueryBill& f, int page)
{
    auto* tabs = f.tagPage->findChild<QTabBar*>();
    // Clicks the middle of the tab as a user would, so the form's own handling of a page change
    // runs too.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    QCOMPARE(f.tagPage->currentIndex(), page);
}

void billQuery(Fixture& fx)
{
    fmQueryBill f(fx.conn());
    // The form lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(shown(&f));
    turnTo(f, 0);
    QVERIFY(typeOver(f.txtCorpName, kTypedCorp));
    QVERIFY(typeOver(f.txtCustName, kTypedCust));
    QTest::mouseClick(f.cmdQuery, Qt::LeftButton);
    QCOMPARE(f.elaMsg->caption(), QStringLiteral("查詢完成"));
    // The heading row and B0001.
    QCOMPARE(f.list().rows(), 2);
    QCOMPARE(f.list().textMatrix(1, QueryBillRules::ColBillNo), QStringLiteral("B0001"));
}

void einvoiceList(Fixture& fx)
{
    fmQueryBill f(fx.conn());
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // A fixed day inside the typed May range keeps the result the same whenever the test is run.
    f.setToday(QDate(2024, 5, 20));
    QVERIFY(shown(&f));
    turnTo(f, 1);
    QVERIFY(typeOver(f.txtBillDateB[0], QStringLiteral("2024/05/01")));
    QVERIFY(typeOver(f.txtBillDateE[0], QStringLiteral("2024/05/31")));
    QVERIFY(typeOver(f.txtEICorpName, kTypedCorp));
    QTest::mouseClick(f.txtQueryEI, Qt::LeftButton);
    QStringList due;
    for (int r = 1; r < f.einv().rows(); ++r)
        due << f.einv().textMatrix(r, EInvRules::ColCustName);
    // Sorted because the order of the list is not what is tested. 乙公司's S1 has the same billing
    // terms, so its absence shows that the company name did limit the list.
    due.sort();
    QCOMPARE(due, QStringList({"一號店", "二號店"}));
}

void billSlip(Fixture& fx)
{
    SetOperatorName(QStringLiteral("amy"));
    fmPrintBill slip(fx.conn());
    // Starts from another store on purpose: if the typed names were not taken up, the bill would
    // carry 乙公司 / S1 or its number C003.
    QVERIFY(slip.loadByCust(QStringLiteral("乙公司"), QStringLiteral("S1")));
    QVERIFY(shown(&slip));
    QVERIFY(typeOver(slip.txtCorpName, kTypedCorp));
    QVERIFY(typeOver(slip.txtCustName, kTypedCust));
    QVERIFY(typeOver(slip.txtPayAmt, QStringLiteral("800")));
    QTest::mouseClick(slip.cmdPrint, Qt::LeftButton);
    // Each print request carries a pointer to its form, and the walk deletes those forms itself; a
    // null pointer does no harm here.
    for (const UiRequest& r : fx.env.ui().requestsOf(QStringLiteral("frmVSPBlank")))
        delete r.args.value(QStringLiteral("form")).value<QObject*>();
    // 800 picks out the new bill, as the seeded one is for 1500. CustNo is compared as well, since
    // it must be that of the typed store.
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CorpName || '/' || CustName || '] ' || CustNo FROM Bill "
                                   "WHERE PayAmt = 800")),
             QStringLiteral("[大同/一號店] C001"));
}

// ---- service, orders and shipping queries ---------------------------------------

void serviceQuery(Fixture&)
{
    fmQryServ::ShowForm(QString(), QString(), QString(), !fmQryServ::existing());
    fmQryServ* f = fmQryServ::existing();
    QVERIFY(f && QTest::qWaitForWindowExposed(f));
    // Both filters are switched off so that the names decide the result: the seeded call has
    // FollowFlag N and a fixed date in 2024, which either filter might leave out.
    f->chkFollowFlag->setChecked(false);
    f->chkToday->setChecked(false);
    QVERIFY(typeOver(f->txtCorpName, kTypedCorp));
    QVERIFY(typeOver(f->txtCustName, kTypedCust));
    QTest::mouseClick(f->cmdQry, Qt::LeftButton);
    const GridModel& g = *f->fgList->grid();
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.textMatrix(1, ServQuery::ColServNo), QStringLiteral("L0001"));
    // No scope owns this form, so it is deleted here, while the fixture's database still exists. g
    // refers to its grid and must not be used after this.
    delete f;
}

void orderQuery(Fixture& fx)
{
    fmQryPM f(fx.conn());
    f.loadEmpty();
    QVERIFY(shown(&f));
    QVERIFY(typeOver(f.txtCorpName, kTypedCorp));
    QVERIFY(typeOver(f.txtCustName, kTypedCust));
    QTest::mouseClick(f.cmdQry, Qt::LeftButton);
    const GridModel& g = *f.fgOrder->grid();
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.textMatrix(1, QryPMRules::OColNo), QStringLiteral("O0001"));
    f.hide();
}

void shipmentQuery(Fixture& fx)
{
    fmQryPM2 f(fx.conn());
    f.load();
    QVERIFY(shown(&f));
    QVERIFY(typeOver(f.txtCorpName, kTypedCorp));
    QVERIFY(typeOver(f.txtCustName, kTypedCust));
    // Compares the criteria the form builds from its boxes, without running the report; it is here
    // that the blanks must be gone.
    const ShipmentReportRules::Criteria c = f.criteria();
    QCOMPARE(c.corpName + QLatin1Char('/') + c.custName, kCorp + QLatin1Char('/') + kCust);
    f.hide();
}

// ---- contracts and maintenance --------------------------------------------------

void codeTable(Fixture& fx)
{
    fmID0103 f(fx.conn());
    f.Form_Load();
    QVERIFY(shown(&f));
    QTest::mouseClick(f.cmdAddNew, Qt::LeftButton);
    QVERIFY(typeOver(f.txtCodeType, kTypedCorp));
    QVERIFY(typeOver(f.txtCode, QStringLiteral("K0001")));
    QVERIFY(typeOver(f.txtDscp, QStringLiteral("60")));
    // In this entry the company stands in CodeType and the store in Remark, so both of these boxes
    // get names with blanks, while the code and the 60 are plain.
    QVERIFY(typeOver(f.txtRemark, kTypedCust));
    QTest::mouseClick(f.cmdExec, Qt::LeftButton);
    QCOMPARE(fx.one(QStringLiteral("SELECT '[' || CodeType || '/' || Remark || ']' FROM xxCODE WHERE Code = 'K0001'")),
             QStringLiteral("[大同/一號店]"));
    f.hide();
}

// The label names the test row and the position is what the data function passes on, so a new walk
// needs only an entry here. Fourteen entries on two databases make 28 rows.
const QList<std::pair<const char*, Walk>> kWindows = {
    {"新增客戶", addStore},
    {"the store grid's store cell", storeCell},
    {"the store grid's company cell", companyCell},
    {"the company grid", companyGrid},
    {"轉出IP.TXT", exportAddresses},
    {"客戶備註, the store swapped meanwhile", custNote},
    {"工作站, the store swapped meanwhile", workstations},
    {"繳費單查詢", billQuery},
    {"繳費單查詢's e-invoice page", einvoiceList},
    {"繳費單列印", billSlip},
    {"查詢客服記錄", serviceQuery},
    {"訂單查詢", orderQuery},
    {"出貨單查詢", shipmentQuery},
    {"代碼維護's special price", codeTable},
};

} // namespace

class TestTypedNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every data row, failed ones included, so no global is left pointing
    // at a window or connection that went with the walk before.
    void cleanup()
    {
        gMainForm = nullptr;
        gConn = nullptr;
    }

    void everyWindowTakesTheNamesWithoutBlanks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("window");
        // The walk goes into the table as its index, because a data column needs a type known to
        // Qt's meta-type system, which int already is.
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)})
            for (int i = 0; i < kWindows.size(); ++i)
                QTest::addRow("%s: %s", kind == ScratchDb::SQLite ? "sqlite" : "postgresql", kWindows.at(i).first)
                    << kind << i;
    }
    void everyWindowTakesTheNamesWithoutBlanks()
    {
        QFETCH(int, kind);
        QFETCH(int, window);
        // Stands before the fixture, whose constructor already tries to open the database.
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        kWindows.at(window).second(fx);
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc include below belongs to
// it, as the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTypedNames)
#include "tst_typednames.moc"
