// A clerk's work on a store row of the register while another console or
// another program works on the same stores, on the main window over SQLite
// and PostgreSQL: 繳費單列印 (F5), GAVO客戶資料輸入 (F4) and 合約設定 opened
// from the rows, and the renames typed into the grids, act for the rows'
// stores only, whatever another console did to the names since the grid was
// read or the form opened; the windows that find a store by the row's names
// (繳費單查詢, 耗材, 耗材訂單, 查詢客服記錄, Notify, 客戶備註) open only on a
// row whose store still has them; a rename in the grids waits for another
// program's lock no longer than the command time-out.
#include "ActingUi.h"
#include "GridClicks.h"
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "StoreRowFixture.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "billing/BillingOpeners.h"
#include "billing/fmPrintBill.h"
#include "billing/fmQueryBill.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "contracts/ContractOpeners.h"
#include "contracts/fmGAVOInput.h"
#include "contracts/fmMCset.h"
#include "console/FeatureButtons.h"
#include "orders/OrderOpeners.h"
#include "service/ServiceOpeners.h"
#include "service/fmServLog.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace StoreList;

namespace {
// What another console does to the stores once the clerk's grid is read.
enum Meanwhile {
    Nothing,
    SwappedBeforeOpening, // S01's and S02's names swapped
    FiledAgainBeforeOpening, // S01 deleted and a new S01 filed
    SwappedWhileOpen, // S01 renamed S01tmp and S02 renamed S01 as the form is open
};

const char* const kSwap[] = {"UPDATE CustData SET CustName = 'x' WHERE CustName = 'S01'",
                             "UPDATE CustData SET CustName = 'S01' WHERE CustName = 'S02'",
                             "UPDATE CustData SET CustName = 'S02' WHERE CustName = 'x'"};
const char* const kFileAgain[] = {"DELETE FROM CustData WHERE CustName = 'S01'",
                                  "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('大同', 'S01', 4)"};
const char* const kRenameTwo[] = {"UPDATE CustData SET CustName = 'S01tmp' WHERE CustName = 'S01'",
                                  "UPDATE CustData SET CustName = 'S01' WHERE CustName = 'S02'"};

QStringList statements(std::initializer_list<const char*> sql)
{
    QStringList out;
    for (const char* s : sql)
        out << QString::fromUtf8(s);
    return out;
}

// The swap as the console's rename does it, the stores' bills going with
// their stores' names (each bill renamed once its new name is a store's).
QStringList swapWithBills()
{
    QStringList out;
    for (const char* s : kSwap) {
        const QString sql = QString::fromUtf8(s);
        out << sql << QString(sql).replace(QStringLiteral("CustData"), QStringLiteral("Bill"));
    }
    return out;
}

// The window of that name the clerk has in front, shown.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}
} // namespace

class TestStoreRows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formsOpenedFromARow_data();
    void formsOpenedFromARow();
    void renameWaitsNoLongerThanTheCommandTimeout_data();
    void renameWaitsNoLongerThanTheCommandTimeout();
    void renamesFromARow_data();
    void renamesFromARow();
    void contractTermsOfTheRows_data();
    void contractTermsOfTheRows();
    void serviceLogOfTheRow_data();
    void serviceLogOfTheRow();
    void windowsByTheRowsNames_data();
    void windowsByTheRowsNames();

private:
    // Stores S01 to S03 of 大同 (customer numbers C001 to C003) and the main
    // window, with S01's row clicked.
    bool open(int kind);
    QString one(const QString& sql) { return TestDb::firstText(*m_env->central(), sql); }
    QStringList stores() { return StoreRowFixture::stores(*m_env->central()); }
    // The key of the store that has this name now.
    QString keyOf(const QString& store)
    {
        return one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = '%1'").arg(store));
    }
    CustomerPage* page() const { return m_w->page0; }
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

void TestStoreRows::init()
{
    m_env = std::make_unique<TestEnv>();
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
    SetOperatorName(QStringLiteral("amy"));
}

void TestStoreRows::cleanup()
{
    FormOpeners::clear();
    gMainForm = nullptr;
    delete m_w; // and the forms made over it
    m_w = nullptr;
    m_env.reset();
}

bool TestStoreRows::open(int kind)
{
    if (!m_env->openCentral(ScratchDb::Kind(kind)))
        return false;
    for (int i = 1; i <= 3; ++i)
        if (!m_env->central()->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, "
                                                      "MailReceiver, Zip, BillAddr1) VALUES ('大同', 'S0%1', %1, "
                                                      "'C00%1', '林%1', '104', '台北市')")
                                           .arg(i)))
            return false;
    // The store rename opens a connection of its own from the settings file.
    QFile ini(gIniFile);
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(m_env->centralConnText()).toUtf8());
    ini.close();
    FormOpeners::clear();
    Billing::registerOpeners();
    Contracts::registerOpeners();
    Service::registerOpeners();
    m_w = StoreRowFixture::mainWindow();
    return StoreRowFixture::clickStoreRow(m_w, QStringLiteral("大同"), QStringLiteral("S01"));
}


void TestStoreRows::formsOpenedFromARow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key"); // F5 繳費單列印, F4 GAVO客戶資料輸入
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<QString>("notice"); // the last box the clerk was shown
    const QString notFound = QStringLiteral("無法找到此客戶的資料:大同-S01");
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const int key : {int(Qt::Key_F5), int(Qt::Key_F4)}) {
            const char* form = key == Qt::Key_F5 ? "繳費單列印" : "GAVO客戶資料輸入";
            QTest::addRow("%s, %s: nothing meanwhile", db, form)
                << kind << key << int(Nothing) << (key == Qt::Key_F5 ? QString() : QStringLiteral("存檔完成"));
            QTest::addRow("%s, %s: names swapped before the row's form opens", db, form)
                << kind << key << int(SwappedBeforeOpening) << notFound;
            QTest::addRow("%s, %s: the store deleted and filed again before the row's form opens", db, form)
                << kind << key << int(FiledAgainBeforeOpening) << notFound;
        }
        QTest::addRow("%s, GAVO客戶資料輸入: the names given to another store as the form is open", db)
            << kind << int(Qt::Key_F4) << int(SwappedWhileOpen) << notFound;
    }
}

// F5 or F4 on S01's row, the clerk's entries in the form that opens (an
// amount and 列印; a customer number C777 and 存檔). What is written goes to
// the store of the row's key under the row's names, or nowhere: a form whose
// store has lost the names opens on nothing, and a save whose store lost
// them while the form was open writes nothing and keeps what was typed.
void TestStoreRows::formsOpenedFromARow()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(int, meanwhile);
    QFETCH(QString, notice);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    const QString rowKey = page()->fgIP->textMatrix(page()->fgIP->selectedRow(), ColRNo);
    if (meanwhile == SwappedBeforeOpening)
        StoreRowFixture::otherConsole(*m_env, {kSwap[0], kSwap[1], kSwap[2]});
    else if (meanwhile == FiledAgainBeforeOpening)
        StoreRowFixture::otherConsole(*m_env, {kFileAgain[0], kFileAgain[1]});

    ActingUi ui;
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    // The clerk, once the form is up in front (its modal show turns the
    // event loop); nothing is done when no form came up.
    QString opened;
    bool stayedAfterSave = false;
    bool clerkCame = false;
    QTimer::singleShot(0, this, [&] {
        clerkCame = true;
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return;
        opened = form->objectName();
        if (auto* bill = qobject_cast<fmPrintBill*>(form)) {
            bill->txtPayAmt->setFocus();
            QTest::keyClicks(bill->txtPayAmt, QStringLiteral("1200"));
            QTest::mouseClick(bill->cmdPrint, Qt::LeftButton);
            stayedAfterSave = bill->isVisible();
            if (stayedAfterSave)
                QTest::mouseClick(bill->cmdCancel, Qt::LeftButton);
        } else if (auto* link = qobject_cast<fmGAVOInput*>(form)) {
            if (meanwhile == SwappedWhileOpen)
                StoreRowFixture::otherConsole(*m_env, {kRenameTwo[0], kRenameTwo[1]});
            link->txtCustNo->setFocus();
            QTest::keyClick(link->txtCustNo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(link->txtCustNo, QStringLiteral("C777"));
            QTest::mouseClick(link->cmdSave, Qt::LeftButton);
            stayedAfterSave = link->isVisible();
            QCOMPARE(link->txtCustNo->text(), QStringLiteral("C777"));
            if (stayedAfterSave)
                QTest::mouseClick(link->cmdExit, Qt::LeftButton);
        }
    });
    page()->fgIP->setFocus();
    QTest::keyClick(page()->fgIP, Qt::Key(key));
    QTRY_VERIFY(clerkCame);

    const QStringList boxes = [&] {
        QStringList out;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmSure"))
                out << r.args.value(QStringLiteral("msg")).toString();
        return out;
    }();
    QCOMPARE(boxes.value(boxes.size() - 1), notice);
    const bool writes = meanwhile == Nothing;
    QCOMPARE(opened.isEmpty(), meanwhile == SwappedBeforeOpening || meanwhile == FiledAgainBeforeOpening);
    QCOMPARE(stayedAfterSave, meanwhile == SwappedWhileOpen);
    // Written for the row's store, under its names, with its number; or not at all.
    if (key == Qt::Key_F5) {
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM Bill")), writes ? QStringLiteral("1") : QStringLiteral("0"));
        if (writes)
            QCOMPARE(one(QStringLiteral("SELECT CustName || '/' || CustNo FROM Bill")), QStringLiteral("S01/C001"));
    } else {
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CustNo = 'C777'")),
                 writes ? QStringLiteral("1") : QStringLiteral("0"));
        if (writes)
            QCOMPARE(one(QStringLiteral("SELECT CustNo FROM CustData WHERE RNo = ") + rowKey), QStringLiteral("C777"));
    }
}

void TestStoreRows::renameWaitsNoLongerThanTheCommandTimeout_data()
{
    QTest::addColumn<bool>("companyGrid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("panel");
    QTest::newRow("the store's name") << false << int(ColCustName) << QStringLiteral("修改分店名稱失敗");
    QTest::newRow("the store's company") << false << int(ColCorpName) << QStringLiteral("修改客戶名稱失敗");
    QTest::newRow("the company") << true << 0 << QStringLiteral("更新客戶名稱失敗");
}

// SQLite in WAL mode (another program's write lock lets reads through): a
// rename typed into the grid while another program holds the database's
// write lock waits for it as long as the console's command time-out (here
// 1 s), then tells the clerk with the time-out box and changes nothing; the
// store's rename, on a connection of its own, as the company's.
void TestStoreRows::renameWaitsNoLongerThanTheCommandTimeout()
{
    QFETCH(bool, companyGrid);
    QFETCH(int, col);
    QFETCH(QString, panel);
    QVERIFY2(open(ScratchDb::SQLite), qPrintable(m_env->error()));
    DbConnection& c = *m_env->central();
    QCOMPARE(one(QStringLiteral("PRAGMA journal_mode = wal")), QStringLiteral("wal"));
    c.setCommandTimeout(1);
    ScriptedUi& ui = m_env->ui();
    ui.setDefault(QStringLiteral("frmSure"), true);
    HeldTransaction other(m_env->centralConnText(), QStringList{}, static_cast<const DbConnection*>(nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
    QVERIFY2(other.held(), qPrintable(other.error()));

    FlexGrid* g = companyGrid ? page()->fgCorp : page()->fgIP;
    const int row = g->selectedRow();
    const QString before = g->textMatrix(row, col);
    ui.clear();
    QVERIFY(g->isVisible());
    ClickGridCell(g, row, col);
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("NEW"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->isEditing());
    QVERIFY2(other.finish(), qPrintable(other.error()));

    const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
    QCOMPARE(boxes.size(), 1);
    const QString box = boxes[0].args.value(QStringLiteral("text")).toString();
    QVERIFY2(box.contains(QStringLiteral("執行錯誤, 代碼:  57014")), qPrintable(box));
    QCOMPARE(m_w->elaMsg->caption(), panel);
    QCOMPARE(g->textMatrix(row, col), before);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '大同' AND CustName = 'S01'")),
             QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
}

void TestStoreRows::renamesFromARow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("companyGrid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("meanwhile"); // another console's statements once the grids are read
    const QStringList nothing;
    const QStringList swap = statements({kSwap[0], kSwap[1], kSwap[2]});
    const QStringList fileAgain = statements({kFileAgain[0], kFileAgain[1]});
    const QStringList corpRenamed = statements({"UPDATE CustData SET CorpName = '大華' WHERE CorpName = '大同'"});
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const int col : {int(ColCustName), int(ColCorpName)}) {
            const char* cell = col == ColCustName ? "the store's name" : "the store's company";
            QTest::addRow("%s, %s: nothing meanwhile", db, cell) << kind << false << col << nothing;
            QTest::addRow("%s, %s: S01's and S02's names swapped", db, cell) << kind << false << col << swap;
            QTest::addRow("%s, %s: S01 deleted and filed again", db, cell) << kind << false << col << fileAgain;
        }
        QTest::addRow("%s, the company: nothing meanwhile", db) << kind << true << 0 << nothing;
        QTest::addRow("%s, the company: renamed", db) << kind << true << 0 << corpRenamed;
    }
}

// S01's row (or 大同's in the company grid) was read before another console
// changed the names; the clerk types NEW over the row's name and confirms
// twice. The rename is the row's store's, found by its key under the names
// the row shows, or the company the row shows: when it no longer has them,
// nothing is renamed anywhere, the clerk is told, and NEW stays in the
// cell's editor.
void TestStoreRows::renamesFromARow()
{
    QFETCH(int, kind);
    QFETCH(bool, companyGrid);
    QFETCH(int, col);
    QFETCH(QStringList, meanwhile);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    FlexGrid* g = companyGrid ? page()->fgCorp : page()->fgIP;
    const int row = g->selectedRow();
    const QString before = g->textMatrix(row, col);
    const QString rowKey = page()->fgIP->textMatrix(page()->fgIP->selectedRow(), ColRNo);
    const QStringList readStores = stores();
    StoreRowFixture::otherConsole(*m_env, meanwhile);
    const QStringList storesNow = stores();
    m_env->ui().setDefault(QStringLiteral("frmSure"), true);

    ClickGridCell(g, row, col);
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    TypeOverOrGiveUp(editor, QStringLiteral("NEW"));

    if (meanwhile.isEmpty()) {
        QTRY_VERIFY(!g->isEditing());
        QCOMPARE(g->textMatrix(row, col), QStringLiteral("NEW"));
        QStringList renamed = readStores;
        for (QString& s : renamed) {
            if (companyGrid)
                s.replace(QStringLiteral("大同"), QStringLiteral("NEW"));
            else if (s.startsWith(rowKey + QLatin1Char(':')))
                s = rowKey + (col == ColCustName ? QStringLiteral(":大同/NEW") : QStringLiteral(":NEW/S01"));
        }
        QCOMPARE(stores(), renamed);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("1"));
        return;
    }
    QTRY_COMPARE(m_w->elaMsg->caption(), RefusalText(kErrStoreNotInRegister));
    QCOMPARE(stores(), storesNow);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
    // The editor holds what was typed; Esc gives it up, the cell as read.
    QTRY_VERIFY(g->isEditing());
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("NEW"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!g->isEditing());
    QCOMPARE(g->textMatrix(row, col), before);
    QCOMPARE(stores(), storesNow);
}

void TestStoreRows::contractTermsOfTheRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("beforeOpening"); // another console's statements once the grid is read
    QTest::addColumn<QStringList>("whileOpen"); // and while the contract form is open
    QTest::addColumn<QStringList>("formStores"); // the stores the form lists, by their names when read
    QTest::addColumn<QString>("saved"); // the e-invoice page's word on 存檔
    const QStringList nothing;
    const QStringList swap = statements({kSwap[0], kSwap[1], kSwap[2]});
    const QStringList fileAgain = statements({"DELETE FROM CustData WHERE CustName = 'S02'",
                                              "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('大同', "
                                              "'S02', 5)"});
    const QString done = QStringLiteral("存檔完成");
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        QTest::addRow("%s: nothing meanwhile", db) << kind << nothing << nothing << QStringList{"S03", "S02"} << done;
        QTest::addRow("%s: S01's and S02's names swapped before 合約設定", db)
            << kind << swap << nothing << QStringList{"S03"} << done;
        QTest::addRow("%s: S02 deleted and filed again before 合約設定", db)
            << kind << fileAgain << nothing << QStringList{"S03"} << done;
        QTest::addRow("%s: S01's and S02's names swapped while the form is open", db)
            << kind << nothing << swap << QStringList{"S03", "S02"} << RefusalText(kErrStoreNotInRegister);
    }
}

// S03's and S02's rows chosen and 合約設定 pressed. The form lists each
// chosen row's store, found by its key under the names the row shows; a row
// whose store no longer has them is refused with "Error???" and its names.
// The clerk types 5555 as the last listed store's 總金額, then that store's
// e-invoice terms and 存檔: written for that store, or, when it lost its
// names while the form was open, nowhere, the clerk told and the boxes kept.
void TestStoreRows::contractTermsOfTheRows()
{
    QFETCH(int, kind);
    QFETCH(QStringList, beforeOpening);
    QFETCH(QStringList, whileOpen);
    QFETCH(QStringList, formStores);
    QFETCH(QString, saved);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    QHash<QString, QString> key; // each store's key by its name when read
    for (const char* s : {"S01", "S02", "S03"})
        key[QLatin1String(s)] = keyOf(QLatin1String(s));
    FlexGrid* g = page()->fgIP;
    ClickGridCell(g, 1, ColIPAddr);
    QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g->selectedRows(), QList<int>({1, 2}));
    QCOMPARE(g->textMatrix(1, ColCustName) + g->textMatrix(2, ColCustName), QStringLiteral("S03S02"));
    StoreRowFixture::otherConsole(*m_env, beforeOpening);

    ActingUi ui;
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    QStringList listed; // the form's rows as "key:company/store"
    QString pageStore;
    QString word;
    QString feeBox;
    bool clerkCame = false;
    QTimer::singleShot(0, this, [&] {
        clerkCame = true;
        auto* form = qobject_cast<fmMCset*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // A check that fails on the way still lets the test go on.
        const auto leave = qScopeGuard([form] { form->hide(); });
        // The keys go where the clerk looks once the form is in front.
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form);
        FlexGrid* list = form->fgList;
        for (int r = 1; r < list->rows(); ++r)
            listed << list->textMatrix(r, 0) + QLatin1Char(':') + list->textMatrix(r, 1) + QLatin1Char('/')
                    + list->textMatrix(r, 2);
        const int last = list->rows() - 1;
        if (last >= 1) {
            QWidget* editor = TypeOverCell(list, last, 4, QStringLiteral("5555"));
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!list->isEditing());
        }
        StoreRowFixture::otherConsole(*m_env, whileOpen);
        auto* tabs = form->tabPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        pageStore = form->txtRNo->text();
        const QList<std::pair<QLineEdit*, const char*>> terms = {{form->txtEIOpenDate, "2023/05/15"},
                                                                 {form->txtEIPeriod, "3"},
                                                                 {form->txtEIFee, "3000"},
                                                                 {form->txtFirstAmt, "2543"}};
        for (const auto& [box, text] : terms) {
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            QVERIFY(TypeOverAndLeave(box, QLatin1String(text)));
        }
        QTest::mouseClick(form->cmdSave, Qt::LeftButton);
        word = form->elaMsg->caption();
        feeBox = form->txtEIFee->text();
        QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        QVERIFY(!form->isVisible());
    });
    QTest::mouseClick(m_w->cmdMC, Qt::LeftButton);
    QTRY_VERIFY(clerkCame);

    QStringList expected;
    for (const QString& s : formStores)
        expected << key.value(s) + QStringLiteral(":大同/") + s;
    QCOMPARE(listed, expected);
    QStringList boxes;
    for (const UiRequest& r : ui.requests)
        if (r.dialog == QLatin1String("frmSure"))
            boxes << r.args.value(QStringLiteral("msg")).toString();
    QCOMPARE(boxes, formStores.size() == 2 ? QStringList() : QStringList{QStringLiteral("Error???大同-S02")});
    // The amount goes to the last listed store by its key, and so do the
    // terms, or nowhere.
    const QString last = key.value(formStores.last());
    QCOMPARE(pageStore, last);
    QCOMPARE(one(QStringLiteral("SELECT RNo FROM CustData WHERE MCAmt = '5555'")), last);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE MCAmt = '5555'")), QStringLiteral("1"));
    QCOMPARE(word, saved);
    QCOMPARE(feeBox, QStringLiteral("3000"));
    const bool written = saved == QStringLiteral("存檔完成");
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE EIFee = 3000")),
             written ? QStringLiteral("1") : QStringLiteral("0"));
    if (written)
        QCOMPARE(one(QStringLiteral("SELECT RNo FROM CustData WHERE EIFee = 3000")), last);
}

void TestStoreRows::serviceLogOfTheRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("meanwhile"); // another console's statements once the grid is read
    QTest::addColumn<bool>("shown"); // the form shows S01's telephone and address
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        QTest::addRow("%s: nothing meanwhile", db) << kind << QStringList() << true;
        QTest::addRow("%s: S01's and S02's names swapped", db)
            << kind << statements({kSwap[0], kSwap[1], kSwap[2]}) << false;
        QTest::addRow("%s: S01 deleted and filed again", db)
            << kind << statements({kFileAgain[0], kFileAgain[1]}) << false;
    }
}

// 客服記錄 pressed on S01's row: the new log shows the telephone and the
// remote-desktop address of the row's store, read by its key under the
// row's names, and of no other store that has taken the names since.
void TestStoreRows::serviceLogOfTheRow()
{
    QFETCH(int, kind);
    QFETCH(QStringList, meanwhile);
    QFETCH(bool, shown);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(m_env->central()->execute(
            QStringLiteral("UPDATE CustData SET TEL1 = '02-%1', IPAddr = '10.0.0.%1' WHERE CustName = 'S0%1'").arg(i)));
    StoreRowFixture::otherConsole(*m_env, meanwhile);
    ActingUi ui;
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    QTest::mouseClick(m_w->cmdServInput, Qt::LeftButton);
    fmServLog* log = fmServLog::current();
    QVERIFY(log);
    QTRY_VERIFY(log->isVisible());
    QCOMPARE(log->txtCustName->text(), QStringLiteral("S01"));
    QStringList memo;
    const GridModel& m = *log->fgMemo->grid();
    for (int r = 0; r < m.rows(); ++r)
        memo << m.textMatrix(r, 0) + QLatin1Char('=') + m.textMatrix(r, 1);
    if (shown) {
        QVERIFY2(memo.contains(QStringLiteral("連絡電話1=02-1")), qPrintable(memo.join(u',')));
        QVERIFY(log->cmdVNC->isVisibleTo(log));
    } else {
        QCOMPARE(memo, QStringList());
        QVERIFY(!log->cmdVNC->isVisibleTo(log));
    }
    log->close();
}

void TestStoreRows::windowsByTheRowsNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path"); // a button of the window, or the right button on the row
    QTest::addColumn<QString>("form"); // what comes up for a row whose store still has its names
    QTest::addColumn<QStringList>("meanwhile"); // another console's statements once the row has served
    const struct {
        const char* path;
        const char* name;
        const char* form;
    } paths[] = {
        {"cmdReprintBilll", "繳費單查詢", "fmQueryBill"},
        {"cmdOrder", "耗材", "fmOrder"},
        {"cmdUpdOrder", "耗材訂單", "fmQryPM.ShowQryCust"},
        {"cmdQryServLog", "查詢客服記錄", "fmQryServ"},
        {"cmdSMS2", "Notify", "fmSMS.ShowSMS"},
        {"cmdCustNote", "客戶備註", "fmCustNote"},
        {"rightButton", "客戶備註 by the right button", "fmCustNote"},
    };
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const auto& p : paths) {
            QTest::addRow("%s, %s: S01's and S02's names swapped", db, p.name)
                << kind << QString::fromLatin1(p.path) << QString::fromLatin1(p.form) << swapWithBills();
            QTest::addRow("%s, %s: S01 deleted and filed again", db, p.name)
                << kind << QString::fromLatin1(p.path) << QString::fromLatin1(p.form)
                << statements({kFileAgain[0], kFileAgain[1]});
        }
    }
}

// S01's row current, each with an open bill (B1 S01's, B2 S02's). The
// button (or the right button on the row) opens its window for the row's
// store; the clerk closes it. Another console then changes the names, and
// the same press on the same row opens nothing and tells the clerk that the
// store is gone: no window finds, by the row's names, the store that has
// them now. Had the bill query come up, the clerk would settle the bill it
// listed (收款); no bill is settled.
void TestStoreRows::windowsByTheRowsNames()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, form);
    QFETCH(QStringList, meanwhile);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    for (int i = 1; i <= 2; ++i)
        QVERIFY(
            m_env->central()->execute(QStringLiteral("INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt, "
                                                     "BillFlag, BillMonthB) VALUES ('B%1', 'C00%1', '大同', "
                                                     "'S0%1', 1500, '未收', '202401')")
                                          .arg(i)));
    Orders::registerOpeners();
    QStringList shown; // the windows that came up, in order
    // Two windows that live as long as the program stand in by their openers.
    for (const char* opener : {"fmQryPM.ShowQryCust", "fmSMS.ShowSMS"})
        FormOpeners::add(QLatin1String(opener), [&shown, opener](const CurrentStore&, const QVariantMap&) {
            shown << QLatin1String(opener);
            return true;
        });
    UserSettings::setText(FeatureButtons::kNotifyHost, QStringLiteral("n.example"));
    const auto noHost = qScopeGuard([] { UserSettings::setText(FeatureButtons::kNotifyHost, QString()); });
    ActingUi ui;
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    ui.actions.insert(QStringLiteral("frmFgDate"), [](const UiRequest&) {
        return UiAnswer{true, {{QStringLiteral("date"), QDate(2024, 3, 1)}}};
    });
    ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    // The clerk closes a modal window once it is in front.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown << d->objectName();
            d->reject();
        }
    });
    const auto press = [&] {
        closer.start();
        if (path == QLatin1String("rightButton")) {
            FlexGrid* g = page()->fgIP;
            QPoint at;
            QTableView* view = GridCellView(g, g->selectedRow(), ColIPAddr, &at);
            QVERIFY(view);
            QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        } else {
            auto* button = m_w->findChild<QPushButton*>(path);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        closer.stop();
        for (const char* modeless : {"fmQueryBill", "fmQryServ"})
            if (shownWindow(QLatin1String(modeless)))
                shown << QLatin1String(modeless);
    };
    const auto warnings = [&] {
        QStringList out;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("warning"))
                out << r.args.value(QStringLiteral("text")).toString();
        return out;
    };

    press();
    QTRY_COMPARE(shown, QStringList{form});
    QCOMPARE(warnings(), QStringList());
    if (QWidget* w = shownWindow(form))
        w->hide();

    StoreRowFixture::otherConsole(*m_env, meanwhile);
    shown.clear();
    ui.requests.clear();
    press();
    if (auto* bills = qobject_cast<fmQueryBill*>(shownWindow(QStringLiteral("fmQueryBill")))) {
        auto* tabs = bills->tagPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QTest::mouseClick(bills->cmdPaid, Qt::LeftButton);
        bills->hide();
    }
    QCOMPARE(shown, QStringList());
    QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
    QCOMPARE(warnings(), QStringList{RefusalText(kErrStoreNotInRegister)});
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM Bill WHERE BillFlag = 'OK' OR PayDate IS NOT NULL")),
             QStringLiteral("0"));
}

QTEST_MAIN(TestStoreRows)
#include "tst_storerows.moc"
