// The register's two grids on the main window as the clerk works them, on
// SQLite and PostgreSQL: a cell of the store grid or the company grid opened
// with a double click, F2 or typing, the text typed and Enter pressed, then
// the cells and the central tables read back; the company highlighted
// after a store search or a store deletion; and company and store names in
// other letters than the register holds them, moved, added, searched and
// reached from a service log, as one name.
#include "ActingUi.h"
#include "HeldTransaction.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "WindowSystemKeys.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/StoreEdits.h"
#include "console/StoreList.h"
#include "console/fmAddCust.h"
#include "console/RegisterEdits.h"
#include "console/fmTOV.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "orders/OrderRules.h"
#include "orders/fmOrder.h"
#include "service/fmCustNote.h"
#include "service/fmServLog.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <functional>

using namespace StoreList;

namespace {
enum How { DoubleClick, F2, Typing };

// Adds a test's rows on both databases: each row's name starts with its database's.
void addOnBothDatabases(const std::function<void(int kind, const char* db)>& addRows)
{
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)})
        addRows(kind, kind == ScratchDb::SQLite ? "sqlite" : "postgresql");
}

// Types the text as keys, a Chinese character as the key an input method
// gives (no key code, the character as its text); a tab, which no key puts
// in a box, is pasted.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            QApplication::clipboard()->setText(QString(c));
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        } else if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What 新增客戶 showed once the clerk pressed 確定.
struct AddStoreSeen {
    int warnings = 0; // warning boxes meanwhile
    bool typedIn = false; // Enter took the keys on to the store box
    bool stayed = false; // refused: the dialog stayed open
    QString storeBox;
    QString panel;
    bool listNoKept = false; // the focus stayed in 序號 after its Enter
    QString listNoBox;
};

// 新增客戶 as the clerk fills it: the company typed over the one it starts
// from (a null corp keeps it), Enter, the store, and when one is given
// Enter and the 序號 with its Enter; a click on 確定; then 取消 when the
// dialog stayed open.
UiAnswer fillAddStore(const UiRequest& r, const QString& corp, const QString& store, AddStoreSeen* seen,
                      const QString& listNo = QString())
{
    fmAddCust* f = fmAddCust::instance();
    f->prepare(r.args.value(QStringLiteral("company")).toString());
    f->show();
    f->activateWindow();
    // Up in front once the company box has the keys.
    if (!QTest::qWaitFor([f] { return QApplication::focusWidget() == f->txtCorpName; }, 5000))
        return UiAnswer{};
    if (!corp.isNull()) {
        QTest::keyClick(f->txtCorpName, Qt::Key_A, Qt::ControlModifier);
        typeText(f->txtCorpName, corp);
    }
    QTest::keyClick(f->txtCorpName, Qt::Key_Return);
    seen->typedIn = QTest::qWaitFor([f] { return QApplication::focusWidget() == f->txtCustName; }, 5000);
    typeText(f->txtCustName, store);
    if (!listNo.isNull()) {
        QTest::keyClick(f->txtCustName, Qt::Key_Return);
        if (!QTest::qWaitFor([f] { return QApplication::focusWidget() == f->txtListNo; }, 5000))
            return UiAnswer{};
        typeText(f->txtListNo, listNo);
        QTest::keyClick(f->txtListNo, Qt::Key_Return);
        seen->listNoKept = !QTest::qWaitFor([f] { return QApplication::focusWidget() != f->txtListNo; }, 2000);
    }
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    seen->stayed = f->isVisible();
    seen->storeBox = f->txtCustName->text();
    seen->listNoBox = f->txtListNo->text();
    seen->panel = f->elaMsg->caption();
    if (seen->stayed)
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
    return f->answer();
}

struct StoreSeed {
    const char* corp;
    const char* cust;
    int listNo;
};
// Three companies; 台中 is in the stores of two of them.
const StoreSeed kStores[] = {
    {"乙公司", "台北店", 2}, {"乙公司", "高雄店", 1}, {"甲公司", "台中店", 3},
    {"甲公司", "新竹店", 2}, {"甲公司", "桃園店", 1}, {"丙公司", "台中二店", 1},
};

// Languages PostgreSQL speaks (lc_messages): the locale, and the words its
// duplicate in a unique index is said with.
struct ServerLanguage {
    const char* name;
    const char* locale;
    const char* word;
};
const ServerLanguage kServerLanguages[] = {{"German", "de_DE.UTF-8", "Unique-Constraint"},
                                           {"French", "fr_FR.UTF-8", "contrainte unique"},
                                           {"Japanese", "ja_JP.UTF-8", "一意性制約"},
                                           {"Simplified Chinese", "zh_CN.UTF-8", "唯一约束"}};
}

class TestRegisterGrids : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storeCellEdits_data();
    void storeCellEdits();
    void contractColumn_data();
    void contractColumn();
    void cellScrolledAwayComesBackToBeTyped_data();
    void cellScrolledAwayComesBackToBeTyped();
    void storeRenames_data();
    void storeRenames();
    void companyRenames_data();
    void companyRenames();
    void renameToNoName_data();
    void renameToNoName();
    void renamesOverADeletedStoresRows_data();
    void renamesOverADeletedStoresRows();
    void companyMadeMeanwhileKeepsTheDeletedStoresRows();
    void renameAfterAnotherConsole_data();
    void renameAfterAnotherConsole();
    void companyHighlight_data();
    void companyHighlight();
    void renamedCompanyListsItsStores_data();
    void renamedCompanyListsItsStores();
    void storeGridNamesInOtherLetters_data();
    void storeGridNamesInOtherLetters();
    void addStoreNamesInOtherLetters_data();
    void addStoreNamesInOtherLetters();
    void namesTypedWithOtherBlanks_data();
    void namesTypedWithOtherBlanks();
    void serviceLogBackToItsStore_data();
    void serviceLogBackToItsStore();
    void renameToNamesTakenMeanwhile_data();
    void renameToNamesTakenMeanwhile();
    void newStoreTakenMeanwhile_data();
    void newStoreTakenMeanwhile();
    void companyNamedAsCodeType_data();
    void companyNamedAsCodeType();
    void listOrderIsWhatIsStored_data();
    void listOrderIsWhatIsStored();
    void listOrderRefused_data();
    void listOrderRefused();

private:
    // The seed stores, and more ("company/store", in list order from 1)
    // before the window opens.
    bool open(int kind, const QStringList& more = {});
    // The company grid's rows holding the company in any letters.
    int companyRows(const QString& company) const;
    // The company's row in the company grid, clicked; then the store's row
    // in the store grid, clicked outside its batch-mark column.
    void pickStore(const QString& corp, const QString& store);
    int storeRow(const QString& store) const;
    // 新增客戶 pressed with 甲公司 chosen, and the store 新店 typed with the
    // 序號 listNo (fillAddStore).
    AddStoreSeen addStoreWithListNo(const QString& listNo);
    // Opens the cell's editor as the clerk does, types text over what it
    // holds and presses Enter; false when no editor opened.
    bool editCell(FlexGrid* g, int row, int col, How how, const QString& text);
    QString one(const QString& sql) { return TestDb::firstText(*m_env->central(), sql); }
    // PostgreSQL: every session of the central database from now on, the
    // console's own included, gets its messages in the locale's language
    // (none when locale is empty); word is in the duplicate it then
    // reports. False when that duplicate was stored; *cannot says why the
    // server cannot speak so.
    bool serverSpeaks(const QString& locale, const QString& word, QString* cannot);
    CustomerPage* page() const { return m_w->page0; }
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

void TestRegisterGrids::init()
{
    m_env = std::make_unique<TestEnv>();
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
}

void TestRegisterGrids::cleanup()
{
    gMainForm = nullptr;
    delete m_w;
    m_w = nullptr;
    m_env.reset();
}

bool TestRegisterGrids::serverSpeaks(const QString& locale, const QString& word, QString* cannot)
{
    cannot->clear();
    if (locale.isEmpty())
        return true;
    DbConnection& c = *m_env->central();
    const QString db = one(QStringLiteral("SELECT current_database()"));
    if (!c.execute(QStringLiteral("ALTER DATABASE \"%1\" SET lc_messages TO '%2'").arg(db, locale))
        || !c.execute(QStringLiteral("SET lc_messages TO '%1'").arg(locale))) {
        *cannot = QStringLiteral("the server has no locale %1").arg(locale);
        return true;
    }
    if (c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('甲公司', '新竹店')")))
        return false;
    if (!Err().description.contains(word))
        *cannot = QStringLiteral("the server has no messages in %1: %2").arg(locale, Err().description);
    return true;
}

bool TestRegisterGrids::open(int kind, const QStringList& more)
{
    if (!m_env->openCentral(ScratchDb::Kind(kind)))
        return false;
    DbConnection& c = *m_env->central();
    int listNo = 0;
    for (const QString& store : more)
        if (!c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr) "
                                      "VALUES (%1, %2, %3, '10.5.5.5')")
                           .arg(Quot(store.section(QLatin1Char('/'), 0, 0)), Quot(store.section(QLatin1Char('/'), 1)))
                           .arg(++listNo)))
            return false;
    for (const StoreSeed& s : kStores) {
        // The contract date as a day, which both databases show as typed.
        const QString sql = QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, TEL1, Contact, "
                                           "MCDateE, MCAmt, EMail, Remark, PWD) VALUES (%1, %2, %3, '10.1.1.1', "
                                           "'02-1', '王', '2024/01/01', '5000', 'shop@x.tw', '', '7249')")
                                .arg(Quot(QString::fromUtf8(s.corp)), Quot(QString::fromUtf8(s.cust)))
                                .arg(s.listNo);
        if (!c.execute(sql))
            return false;
    }
    // The store's service log carries its names too.
    if (!c.execute(
            QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName) VALUES ('S1', '甲公司', '新竹店')")))
        return false;
    // The store rename opens a connection of its own from the settings file.
    QFile ini(gIniFile);
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(m_env->centralConnText()).toUtf8());
    ini.close();
    m_w = new fmTOV;
    m_w->setProgramEnder([] {});
    // As the start procedure makes it: the window other windows come back to.
    gMainForm = m_w;
    m_w->show();
    m_w->activateWindow();
    return QTest::qWaitForWindowActive(m_w);
}

int TestRegisterGrids::companyRows(const QString& company) const
{
    const GridModel& corp = *page()->fgCorp->grid();
    int n = 0;
    for (int r = 1; r < corp.rows(); ++r)
        n += SameName(corp.textMatrix(r, 0), company);
    return n;
}

// The company as the company grid lists it, in whatever letters; the store
// likewise.
void TestRegisterGrids::pickStore(const QString& corp, const QString& store)
{
    const int row = page()->fgCorp->grid()->findName(corp, 0, 1);
    QVERIFY(row >= 1);
    ClickGridCell(page()->fgCorp, row, 0);
    QVERIFY(SameName(page()->fgIP->grid()->tag(), corp));
    if (store.isEmpty())
        return;
    const int r = storeRow(store);
    QVERIFY(r >= 1);
    ClickGridCell(page()->fgIP, r, ColIPAddr);
}

int TestRegisterGrids::storeRow(const QString& store) const
{
    const GridModel& ip = *page()->fgIP->grid();
    return ip.rows() > 1 ? ip.findName(store, ColCustName, 1) : -1;
}

AddStoreSeen TestRegisterGrids::addStoreWithListNo(const QString& listNo)
{
    pickStore(QStringLiteral("甲公司"), QString());
    ActingUi ui;
    AddStoreSeen seen;
    ui.actions.insert(QStringLiteral("fmAddCust"), [&](const UiRequest& r) {
        return fillAddStore(r, QString(), QStringLiteral("新店"), &seen, listNo);
    });
    QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
    seen.warnings = ui.count(QStringLiteral("warning"));
    return seen;
}

bool TestRegisterGrids::editCell(FlexGrid* g, int row, int col, How how, const QString& text)
{
    if (how == DoubleClick) {
        DoubleClickGridCell(g, row, col);
    } else {
        ClickGridCell(g, row, col);
        if (how == F2)
            QTest::keyClick(g, Qt::Key_F2);
        else // the first letter opens the editor in place of the cell's text
            typeText(g, text.left(1));
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !g->isEditing())
        return false;
    if (how == Typing) {
        typeText(editor, text.mid(1));
    } else {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been dealt with.
    return QTest::qWaitFor([g] { return !g->isEditing(); }, 2000);
}

void TestRegisterGrids::storeCellEdits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell"); // the cell after Enter
    QTest::addColumn<QString>("stored"); // counts 1 when the table holds the change
    QTest::addColumn<int>("logs"); // xxAPLOG rows after the edit
    const struct {
        const char* name;
        int col;
        How how;
        const char* typed;
        const char* cell;
        const char* stored;
        int logs;
    } cases[] = {
        {"contact by double click, trimmed", ColContact, DoubleClick, "  陳先生 ", "陳先生", "Contact = '陳先生'", 0},
        {"telephone by F2", ColTel1, F2, " 02-2345 ", "02-2345", "TEL1 = '02-2345'", 0},
        {"address by typing", ColIPAddr, Typing, "10.9.9.9  ", "10.9.9.9", "IPAddr = '10.9.9.9'", 0},
        {"list order by typing", ColListNo, Typing, "12", "12", "ListNo = 12", 0},
        {"remark with a quote", ColRemark, F2, "O'Neil", "O'Neil", "Remark = 'O''Neil'", 0},
        {"an emptied e-mail is an empty text", ColEMail, DoubleClick, " ", "", "EMail = ''", 0},
        {"contract date, logged", ColMCDateE, F2, "2025/06/30", "2025/06/30", "MCDateE = DATE:2025/06/30", 1},
        {"the same date with blanks writes nothing", ColMCDateE, DoubleClick, " 2024/01/01 ", "2024/01/01",
         "MCDateE = '2024/01/01'", 0},
        {"a month 13 is refused", ColMCDateE, F2, "2025/13/01", "2024/01/01", "MCDateE = '2024/01/01'", 0},
        {"a back-office column writes nothing", ColSales, F2, "S9", "S9", "CustName = '新竹店'", 0},
    };
    addOnBothDatabases([&cases](int kind, const char* db) {
        for (const auto& c : cases)
            QTest::addRow("%s: %s", db, c.name) << kind << c.col << int(c.how) << QString::fromUtf8(c.typed)
                                                << QString::fromUtf8(c.cell) << QString::fromUtf8(c.stored) << c.logs;
    });
}

void TestRegisterGrids::storeCellEdits()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(int, logs);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    QVERIFY(editCell(g, row, col, How(how), typed));
    QCOMPARE(g->textMatrix(row, col), cell);
    // A date written is compared with what the edit writes for it.
    if (stored.contains(QStringLiteral("DATE:")))
        stored = stored.section(QStringLiteral("DATE:"), 0, 0) + QuotDate(stored.section(QStringLiteral("DATE:"), 1));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE RNo = %1 AND %2").arg(key, stored)),
             QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG WHERE ProgID = 'TOV' AND ActionID = '合約日期' "
                                "AND LogMsg = '修改合約日期:2025/06/30'")),
             QString::number(logs));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QString::number(logs));
    // The other stores keep what they had.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE Contact = '王' AND TEL1 = '02-1' "
                                "AND IPAddr = '10.1.1.1' AND MCDateE = '2024/01/01' AND RNo <> %1")
                     .arg(key)),
             QStringLiteral("5"));
}

void TestRegisterGrids::cellScrolledAwayComesBackToBeTyped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("column"); // where CustData holds it
    // How the grid moves: "scroll bar" or "wheel" sideways before the key,
    // or once the editor is open: "open, wheel sideways", "open, wheel
    // down", "open, smaller window".
    QTest::addColumn<QString>("moved");
    addOnBothDatabases([&](int kind, const char* db) {
        const auto add = [&](const char* name, int col, const char* column, const char* moved) {
            QTest::addRow("%s: %s", db, name)
                << kind << col << QString::fromLatin1(column) << QString::fromLatin1(moved);
        };
        add("連絡電話 by the scroll bar", ColTel1, "TEL1", "scroll bar");
        add("連絡人 by the wheel", ColContact, "Contact", "wheel");
        add("連絡人 open, wheel sideways", ColContact, "Contact", "open, wheel sideways");
        add("連絡人 open, wheel down", ColContact, "Contact", "open, wheel down");
        add("連絡人 open, smaller window", ColContact, "Contact", "open, smaller window");
    });
}

// At font 14 in a 969 x 520 window the clerk clicks a store's cell, scrolls
// the store grid sideways until that column lies under the fixed columns,
// types 0999 and presses Enter: the cell comes back into view as the first
// key opens its editor, the clerk sees what is typed, and the store's row
// holds it. The same where the editor is already open when the grid moves
// (the wheel sideways or down, the window made smaller): the next key
// brings it back into view before it is typed.
void TestRegisterGrids::cellScrolledAwayComesBackToBeTyped()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, column);
    QFETCH(QString, moved);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY(UserSettings::setValue(ProgramSection(), QStringLiteral("txtSQL"), QStringLiteral("FontSize"),
                                   QStringLiteral("14")));
    // Stores enough for the grid to scroll down.
    QStringList more;
    for (int i = 1; i <= 12; ++i)
        more << QStringLiteral("甲公司/分店%1").arg(i);
    QVERIFY2(open(kind, more), qPrintable(m_env->error()));
    m_w->resize(969, 520);
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    QTableView* fixed = g->frozenView();
    QVERIFY(fixed->isVisible());
    // Where the clerk sees the grid's scrolling cells, in its coordinates.
    const auto room = [&] {
        QRect r = g->viewport()->geometry();
        r.setLeft(fixed->geometry().right() + 1);
        return r;
    };
    // 新竹店, else the store on the grid's first line (for the wheel to
    // take down), or on its last line in view (for a smaller window).
    int row = storeRow(QStringLiteral("新竹店"));
    if (moved == QStringLiteral("open, wheel down")) {
        row = 1;
    } else if (moved == QStringLiteral("open, smaller window")) {
        for (int r = g->rows() - 1; r >= 1; --r) {
            const QRect line = g->visualRect(g->model()->index(g->grid()->qtRow(r), col));
            if (g->viewport()->rect().contains(line)) {
                row = r;
                break;
            }
        }
    }
    const QString key = g->textMatrix(row, ColRNo);
    ClickGridCell(g, row, col);
    QCOMPARE(g->row(), row);
    QCOMPARE(g->col(), col);
    const QModelIndex cell = g->model()->index(g->grid()->qtRow(row), col);
    const auto underFixed = [&] { return g->visualRect(cell).left() < fixed->width(); };
    QVERIFY(!underFixed());
    const auto wheel
        = [&](const QPoint& angle, const std::function<bool()>& done) { QVERIFY(TurnWheelUntil(g, angle, done)); };
    if (moved == QStringLiteral("wheel"))
        wheel(QPoint(-120, 0), underFixed);
    else if (moved == QStringLiteral("scroll bar"))
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    if (!moved.startsWith(QStringLiteral("open")))
        QVERIFY(underFixed());
    WindowKeyClick(m_w, Qt::Key_0, {}, QStringLiteral("0"));
    QTRY_VERIFY(g->isEditing());
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);
    // Beside the fixed columns, inside the grid.
    const auto at = [&] { return QRect(editor->mapTo(g, QPoint(0, 0)), editor->size()); };
    QVERIFY(room().contains(at()));
    QVERIFY(editor->isVisible());
    const auto gone = [&] { return !room().intersects(at()); };
    if (moved == QStringLiteral("open, wheel sideways")) {
        wheel(QPoint(-120, 0), gone);
    } else if (moved == QStringLiteral("open, wheel down")) {
        wheel(QPoint(0, -120), gone);
    } else if (moved == QStringLiteral("open, smaller window")) {
        for (int h = m_w->height() - 40; h >= 200 && !gone(); h -= 40) {
            m_w->resize(m_w->width(), h);
            QTRY_COMPARE(m_w->height(), h);
        }
        QVERIFY(gone());
    }
    WindowKeyClicks(m_w, QStringLiteral("9"));
    QVERIFY(room().contains(at()));
    QVERIFY(editor->isVisible());
    WindowKeyClicks(m_w, QStringLiteral("99"));
    WindowKeyClick(m_w, Qt::Key_Return);
    QTRY_VERIFY(!g->isEditing());
    QCOMPARE(g->textMatrix(row, col), QStringLiteral("0999"));
    QVERIFY(!underFixed());
    QCOMPARE(one(QStringLiteral("SELECT %1 FROM CustData WHERE RNo = %2").arg(column, key)), QStringLiteral("0999"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE %1 = '0999'").arg(column)), QStringLiteral("1"));
}

void TestRegisterGrids::contractColumn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("allowed");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: double click from another computer", db) << kind << int(DoubleClick) << false;
        QTest::addRow("%s: F2 from another computer", db) << kind << int(F2) << false;
        QTest::addRow("%s: typing from another computer", db) << kind << int(Typing) << false;
        QTest::addRow("%s: F2 from an office computer", db) << kind << int(F2) << true;
    });
}

void TestRegisterGrids::contractColumn()
{
    QFETCH(int, kind);
    QFETCH(int, how);
    QFETCH(bool, allowed);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY(UserSettings::setText(MainWindow::kContractEditors,
                                  allowed ? QStringLiteral("PC-1, pc-9") : QStringLiteral("PC-1")));
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    // Another cell's editor clears the message panel before the refusal shows.
    m_w->elaMsg->setCaption(QStringLiteral("資料筆數: 3"));
    QVERIFY(editCell(g, row, ColContact, F2, QStringLiteral("林")));
    QCOMPARE(m_w->elaMsg->caption(), QString());
    const bool edited = editCell(g, row, ColMCAmt, How(how), QStringLiteral("[B]8000"));
    QCOMPARE(edited, allowed);
    if (!allowed) {
        QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("合約備註欄不能編輯.."));
        QVERIFY(!g->isEditing());
        // The keys typed went nowhere.
        QCOMPARE(g->textMatrix(row, ColMCAmt), QStringLiteral("5000"));
    }
    const QString amount = allowed ? QStringLiteral("[B]8000") : QStringLiteral("5000");
    QCOMPARE(g->textMatrix(row, ColMCAmt), amount);
    QCOMPARE(one(QStringLiteral("SELECT MCAmt FROM CustData WHERE RNo = ") + key), amount);
    QCOMPARE(one(QStringLiteral("SELECT Contact FROM CustData WHERE RNo = ") + key), QStringLiteral("林"));
}

void TestRegisterGrids::storeRenames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<bool>>("answers"); // the confirmation box's answers, in order
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("second"); // the second question, "" when not asked
    const QList<bool> no{false}, yesNo{true, false}, yesYes{true, true};
    const QString storeQ = QStringLiteral("確定要把:新竹店\r\n改為:新竹二店");
    const QString corpQ = QStringLiteral("確定要把:甲公司\r\n改為:乙公司");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: store, first question declined", db)
            << kind << int(ColCustName) << int(F2) << QStringLiteral(" 新竹二店 ") << no << QStringLiteral("新竹店")
            << QString() << QString();
        QTest::addRow("%s: store, second question declined", db)
            << kind << int(ColCustName) << int(DoubleClick) << QStringLiteral("新竹二店") << yesNo
            << QStringLiteral("新竹店") << QString() << storeQ;
        QTest::addRow("%s: store renamed", db) << kind << int(ColCustName) << int(Typing) << QStringLiteral("新竹二店 ")
                                               << yesYes << QStringLiteral("新竹二店") << QString() << storeQ;
        QTest::addRow("%s: store name taken", db)
            << kind << int(ColCustName) << int(F2) << QStringLiteral("台中店") << yesYes << QStringLiteral("新竹店")
            << QStringLiteral("該客戶已建檔...") << QString();
        QTest::addRow("%s: store moved to another company", db)
            << kind << int(ColCorpName) << int(DoubleClick) << QStringLiteral("乙公司 ") << yesYes
            << QStringLiteral("乙公司") << QString() << corpQ;
        QTest::addRow("%s: company move, second question declined", db)
            << kind << int(ColCorpName) << int(F2) << QStringLiteral("乙公司") << yesNo << QStringLiteral("甲公司")
            << QString() << corpQ;
        // A company typed in small letters is the company of that name in
        // any letters: one that has a store of that name already is found.
        QTest::addRow("%s: moved to a company typed in small letters", db)
            << kind << int(ColCorpName) << int(Typing) << QStringLiteral("delta") << yesYes << QStringLiteral("甲公司")
            << QStringLiteral("該客戶已建檔...") << QString();
        QTest::addRow("%s: moved to a new company typed in small letters", db)
            << kind << int(ColCorpName) << int(DoubleClick) << QStringLiteral("epsilon ") << yesYes
            << QStringLiteral("epsilon") << QString() << QStringLiteral("確定要把:甲公司\r\n改為:epsilon");
    });
}

void TestRegisterGrids::storeRenames()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, cell);
    QFETCH(QString, panel);
    QFETCH(QString, second);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    // Another company with a store of the same name.
    QVERIFY(m_env->central()->execute(
        QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('DELTA', '新竹店', 1)")));
    // The store's special price, its company's, and an MQ account's grant.
    for (const char* sql : {"INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('甲公司', 'P1', '80', '新竹店')",
                            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('甲公司', 'P1', '90', '')",
                            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('u1', '甲公司', '新竹店')"})
        QVERIFY(m_env->central()->execute(QString::fromUtf8(sql)));
    ScriptedUi& ui = m_env->ui();
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    ui.clear();
    for (const bool a : answers)
        ui.answer(QStringLiteral("frmSure"), a);
    QVERIFY(editCell(g, row, col, How(how), typed));
    QCOMPARE(g->textMatrix(row, col), cell);
    const QList<UiRequest> asked = ui.requestsOf(QStringLiteral("frmSure"));
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().args.value("msg").toString(), QStringLiteral("是否要修改客戶名稱?"));
    QCOMPARE(asked.size(), second.isEmpty() ? 1 : 2);
    if (!second.isEmpty())
        QCOMPARE(asked.last().args.value("msg").toString(), second);
    if (!panel.isEmpty())
        QCOMPARE(m_w->elaMsg->caption(), panel);
    // The store and its service log carry the names the cell shows.
    const QString corp = g->textMatrix(row, ColCorpName);
    const QString store = g->textMatrix(row, ColCustName);
    QCOMPARE(one(QStringLiteral("SELECT CorpName FROM CustData WHERE RNo = ") + key), corp);
    QCOMPARE(one(QStringLiteral("SELECT CustName FROM CustData WHERE RNo = ") + key), store);
    QCOMPARE(one(QStringLiteral("SELECT CorpName FROM ServiceLog WHERE ServNo = 'S1'")), corp);
    QCOMPARE(one(QStringLiteral("SELECT CustName FROM ServiceLog WHERE ServNo = 'S1'")), store);
    // So do its special price and its MQ grant; the company's price stays.
    QCOMPARE(one(QStringLiteral("SELECT CodeType || '/' || Remark FROM xxCODE WHERE Dscp = '80'")),
             corp + QLatin1Char('/') + store);
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM MQRight")), corp + QLatin1Char('/') + store);
    QCOMPARE(one(QStringLiteral("SELECT CodeType || '/' || Remark FROM xxCODE WHERE Dscp = '90'")),
             QStringLiteral("甲公司/"));
    const bool renamed = cell != (col == ColCorpName ? QStringLiteral("甲公司") : QStringLiteral("新竹店"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), renamed ? QStringLiteral("1") : QStringLiteral("0"));
    // The other stores of the company keep its name.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '甲公司'")),
             col == ColCorpName && renamed ? QStringLiteral("2") : QStringLiteral("3"));
}

void TestRegisterGrids::renameAfterAnotherConsole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: store renamed", db) << kind << int(ColCustName) << QStringLiteral("新竹二店");
        QTest::addRow("%s: store moved to another company", db) << kind << int(ColCorpName) << QStringLiteral("乙公司");
    });
}

// The store grid read before another console renamed a store: the clerk's
// rename of it finds no store under the names the grid shows, changes and
// logs nothing, says so, and the cell's editor keeps what was typed; given
// up, the cell shows its text as read.
void TestRegisterGrids::renameAfterAnotherConsole()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, typed);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    {
        DbConnection other;
        other.setConnectionString(m_env->centralConnText());
        QVERIFY(other.open());
        QVERIFY(other.execute(QStringLiteral("UPDATE CustData SET CustName = '新竹三店' WHERE RNo = ") + key));
        QVERIFY(other.execute(QStringLiteral("UPDATE ServiceLog SET CustName = '新竹三店' WHERE ServNo = 'S1'")));
    }
    m_env->ui().setDefault(QStringLiteral("frmSure"), true);
    QVERIFY(!editCell(g, row, col, F2, typed)); // the editor stays open
    QCOMPARE(m_w->elaMsg->caption(), StoreEdits::RenameNotFoundMsg());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    QCOMPARE(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!g->isEditing());
    QCOMPARE(g->textMatrix(row, ColCorpName), QStringLiteral("甲公司"));
    QCOMPARE(g->textMatrix(row, ColCustName), QStringLiteral("新竹店"));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM CustData WHERE RNo = ") + key),
             QStringLiteral("甲公司/新竹三店"));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM ServiceLog WHERE ServNo = 'S1'")),
             QStringLiteral("甲公司/新竹三店"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CustName = '新竹二店' OR CorpName = '乙公司' "
                                "AND CustName LIKE '新竹%'")),
             QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
}

void TestRegisterGrids::companyRenames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("renamed"); // stores under the new name
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: renamed, in upper case", db)
            << kind << int(F2) << QStringLiteral(" family ") << true << QString() << 3;
        QTest::addRow("%s: another company's name", db)
            << kind << int(DoubleClick) << QStringLiteral("乙公司") << true << QStringLiteral("客戶名稱重復") << 0;
        QTest::addRow("%s: another company's name in other letters", db)
            << kind << int(F2) << QStringLiteral("gamma") << true << QStringLiteral("客戶名稱重復") << 0;
        QTest::addRow("%s: the same name", db)
            << kind << int(Typing) << QStringLiteral("甲公司 ") << false << QString() << 0;
    });
}

void TestRegisterGrids::companyRenames()
{
    QFETCH(int, kind);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QFETCH(QString, panel);
    QFETCH(int, renamed);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind, {QStringLiteral("Gamma/一號店")}), qPrintable(m_env->error()));
    ScriptedUi& ui = m_env->ui();
    ui.setDefault(QStringLiteral("frmSure"), true);
    pickStore(QStringLiteral("甲公司"), QString());
    FlexGrid* corp = page()->fgCorp;
    const int row = corp->row();
    ui.clear();
    QVERIFY(editCell(corp, row, 0, How(how), typed));
    QCOMPARE(ui.count(QStringLiteral("frmSure")), asked ? 1 : 0);
    if (!panel.isEmpty())
        QCOMPARE(m_w->elaMsg->caption(), panel);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = 'FAMILY'")), QString::number(renamed));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM ServiceLog WHERE CorpName = 'FAMILY'")),
             renamed ? QStringLiteral("1") : QStringLiteral("0"));
    // The store grid follows the company it showed.
    QCOMPARE(page()->fgIP->rows(), 4);
    QCOMPARE(page()->fgIP->textMatrix(1, ColCorpName), renamed ? QStringLiteral("FAMILY") : QStringLiteral("甲公司"));
    // The last row, the stores added lately, is no company to rename.
    const int last = corp->rows() - 1;
    ClickGridCell(corp, last, 0);
    QTest::keyClick(corp, Qt::Key_F2);
    QVERIFY(!corp->isEditing());
    QTest::keyClicks(corp, QStringLiteral("x"));
    QVERIFY(!corp->isEditing());
    QCOMPARE(corp->textMatrix(last, 0), QStringLiteral("最近一個月內新增客戶"));
}

void TestRegisterGrids::renameToNoName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grid"); // 0 the company grid, 1 the store grid
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("panel");
    const QString corp = QStringLiteral("客戶名稱必需輸入"), store = QStringLiteral("分店名稱必需輸入");
    addOnBothDatabases([&](int kind, const char* db) {
        // A keyboard clerk's Space over the company cell, then Enter.
        QTest::addRow("%s: store grid, a space for the company", db)
            << kind << 1 << int(ColCorpName) << int(Typing) << QStringLiteral(" ") << corp;
        QTest::addRow("%s: store grid, a full-width space for the company", db)
            << kind << 1 << int(ColCorpName) << int(F2) << QStringLiteral("\u3000") << corp;
        QTest::addRow("%s: store grid, a space for the store", db)
            << kind << 1 << int(ColCustName) << int(Typing) << QStringLiteral(" ") << store;
        QTest::addRow("%s: store grid, a no-break space and a tab for the store", db)
            << kind << 1 << int(ColCustName) << int(DoubleClick) << QStringLiteral("\u00a0\t") << store;
        QTest::addRow("%s: company grid, a space", db) << kind << 0 << 0 << int(Typing) << QStringLiteral(" ") << corp;
        QTest::addRow("%s: company grid, an em space", db)
            << kind << 0 << 0 << int(F2) << QStringLiteral("\u2003") << corp;
    });
}

// A rename to no name, typed or left as blanks: refused with a message
// before any question, nothing changed in any table, nothing logged, the
// cell as it was.
void TestRegisterGrids::renameToNoName()
{
    QFETCH(int, kind);
    QFETCH(int, grid);
    QFETCH(int, col);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QString, panel);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    QVERIFY(m_env->central()->execute(
        QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('B1', '甲公司', '新竹店')")));
    QVERIFY(m_env->central()->execute(
        QStringLiteral("INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('u1', '甲公司', '新竹店')")));
    ScriptedUi& ui = m_env->ui();
    ui.setDefault(QStringLiteral("frmSure"), true);
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = grid ? page()->fgIP : page()->fgCorp;
    const int row = grid ? storeRow(QStringLiteral("新竹店")) : g->row();
    const QString before = g->textMatrix(row, col);
    ui.clear();
    QVERIFY(editCell(g, row, col, How(how), typed));
    QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
    QCOMPARE(m_w->elaMsg->caption(), panel);
    QCOMPARE(g->textMatrix(row, col), before);
    for (const char* table : {"CustData", "ServiceLog", "Bill", "MQRight"})
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CorpName = '甲公司' AND CustName = '新竹店'")
                         .arg(QLatin1String(table))),
                 QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '甲公司'")), QStringLiteral("3"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
    // The company list has no entry of no name.
    const GridModel& corp = *page()->fgCorp->grid();
    for (int r = 1; r < corp.rows(); ++r)
        QVERIFY(!TrimName(corp.textMatrix(r, 0)).isEmpty());
}

void TestRegisterGrids::renamesOverADeletedStoresRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col"); // -1: the company grid
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storeNames"); // 新竹店's names afterwards
    QTest::addColumn<QString>("deletedCorp"); // the deleted store's rows' company afterwards
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: the company renamed", db)
            << kind << -1 << QStringLiteral("family") << QStringLiteral("FAMILY/新竹店") << QStringLiteral("FAMILY");
        QTest::addRow("%s: a store moved to another company", db)
            << kind << int(ColCorpName) << QStringLiteral("乙公司") << QStringLiteral("乙公司/新竹店")
            << QStringLiteral("甲公司");
        QTest::addRow("%s: a store renamed", db) << kind << int(ColCustName) << QStringLiteral("新竹二店")
                                                 << QStringLiteral("甲公司/新竹二店") << QStringLiteral("甲公司");
    });
}

// A company that had a store deleted keeps that store's rows under the
// company's name. Each rename of the grids goes through over them: the
// company's rename takes the deleted store's rows along, a store's move or
// rename leaves them with the company.
void TestRegisterGrids::renamesOverADeletedStoresRows()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, storeNames);
    QFETCH(QString, deletedCorp);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    DbConnection& c = *m_env->central();
    const QStringList tables{QStringLiteral("WSINFO"),     QStringLiteral("PM_H"),     QStringLiteral("PM_I"),
                             QStringLiteral("ServiceLog"), QStringLiteral("CustNote"), QStringLiteral("Bill"),
                             QStringLiteral("MQRight")};
    QVERIFY(
        c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('甲公司', '舊店', 9)")));
    for (const QString& t : tables)
        QVERIFY2(c.execute(QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES ('甲公司', '舊店')").arg(t)),
                 qPrintable(t));
    QVERIFY(c.execute(QStringLiteral("DELETE FROM CustData WHERE CustName = '舊店'")));
    m_env->ui().setDefault(QStringLiteral("frmSure"), true);
    if (col < 0) {
        pickStore(QStringLiteral("甲公司"), QString());
        QVERIFY(editCell(page()->fgCorp, page()->fgCorp->row(), 0, F2, typed));
    } else {
        pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
        QVERIFY(editCell(page()->fgIP, storeRow(QStringLiteral("新竹店")), col, F2, typed));
    }
    // No refusal on the panel (the company's rename lists its stores there).
    const QString panel = m_w->elaMsg->caption();
    QVERIFY2(!panel.contains(QStringLiteral("失敗")) && panel != StoreEdits::RenameNotFoundMsg(), qPrintable(panel));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM ServiceLog WHERE ServNo = 'S1'")), storeNames);
    QCOMPARE(
        one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName || '/' || CustName = '%1'").arg(storeNames)),
        QStringLiteral("1"));
    for (const QString& t : tables)
        QVERIFY2(one(QStringLiteral("SELECT CorpName FROM %1 WHERE CustName = '舊店'").arg(t)) == deletedCorp,
                 qPrintable(t));
}

void TestRegisterGrids::companyHighlight_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("action"); // "search:<text>" or "delete:<company>/<store>"
    QTest::addColumn<QString>("company"); // the company highlighted afterwards (any letters), "" for none
    QTest::addColumn<int>("stores"); // store rows listed
    QTest::addColumn<QStringList>("more"); // stores besides the seed ones
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: a search finding one company's store", db)
            << kind << QStringLiteral("search:新竹") << QStringLiteral("甲公司") << 1 << QStringList();
        QTest::addRow("%s: a search finding two companies' stores", db)
            << kind << QStringLiteral("search:台中") << QString() << 2 << QStringList();
        QTest::addRow("%s: a search finding nothing", db)
            << kind << QStringLiteral("search:澎湖") << QString() << 0 << QStringList();
        QTest::addRow("%s: a store deleted", db)
            << kind << QStringLiteral("delete:甲公司/新竹店") << QStringLiteral("甲公司") << 2 << QStringList();
        QTest::addRow("%s: another company's store deleted", db)
            << kind << QStringLiteral("delete:乙公司/高雄店") << QStringLiteral("乙公司") << 1 << QStringList();
        QTest::addRow("%s: a company's last store deleted", db)
            << kind << QStringLiteral("delete:丙公司/台中二店") << QString() << 0 << QStringList();
        // A company whose stores hold it in two spellings is one company.
        const QStringList twoSpellings{QStringLiteral("BETA/台北店"), QStringLiteral("beta/Shop B")};
        QTest::addRow("%s: a search finding a company's stores in two spellings", db)
            << kind << QStringLiteral("search:beta") << QStringLiteral("beta") << 2 << twoSpellings;
        QTest::addRow("%s: a store of a company in two spellings deleted", db)
            << kind << QStringLiteral("delete:beta/Shop B") << QStringLiteral("beta") << 1 << twoSpellings;
    });
}

void TestRegisterGrids::companyHighlight()
{
    QFETCH(int, kind);
    QFETCH(QString, action);
    QFETCH(QString, company);
    QFETCH(int, stores);
    QFETCH(QStringList, more);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind, more), qPrintable(m_env->error()));
    ScriptedUi& ui = m_env->ui();
    CustomerPage* p = page();
    const QString what = action.section(QLatin1Char(':'), 1);
    if (action.startsWith(QStringLiteral("search:"))) {
        // The clerk had another company listed before searching.
        pickStore(QStringLiteral("乙公司"), QString());
        p->txtQryCust->setFocus();
        typeText(p->txtQryCust, what);
        QTest::mouseClick(p->cmdQryCust, Qt::LeftButton);
    } else {
        pickStore(what.section(QLatin1Char('/'), 0, 0), what.section(QLatin1Char('/'), 1));
        ui.answer(QStringLiteral("frmSure"), true);
        ui.answer(QStringLiteral("frmANumKey"), true, {{QStringLiteral("text"), QStringLiteral("7249")}});
        // Out of sight, the delete button is reached with Tab and pressed with Space.
        p->cmdCustNote->setFocus();
        QTest::keyClick(p->cmdCustNote, Qt::Key_Tab);
        QTRY_VERIFY(p->cmdDelStore->hasFocus());
        QTest::keyClick(p->cmdDelStore, Qt::Key_Space);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData")),
                 QString::number(std::size(kStores) + more.size() - 1));
    }
    FlexGrid* ip = p->fgIP;
    QCOMPARE(ip->rows() - 1, stores);
    for (int r = 1; r < ip->rows() && !company.isEmpty(); ++r)
        QVERIFY(SameName(ip->textMatrix(r, ColCorpName), company));
    // What the clerk sees highlighted, the company's one row, is what the
    // add button starts from.
    FlexGrid* corp = p->fgCorp;
    const QModelIndex shown = corp->currentIndex();
    const QString highlighted = corp->row() >= 1 ? corp->textMatrix(corp->row(), 0) : QString();
    QVERIFY(SameName(highlighted, company));
    QCOMPARE(shown.isValid() ? shown.data().toString() : QString(), highlighted);
    if (!company.isEmpty())
        QCOMPARE(companyRows(company), 1);
    ui.answer(QStringLiteral("fmAddCust"), false);
    QTest::mouseClick(p->cmdAddStore, Qt::LeftButton);
    QCOMPARE(ui.requestsOf(QStringLiteral("fmAddCust")).last().args.value("company").toString(), highlighted);
    // The highlight is only moved: the stores listed stay as they were.
    QCOMPARE(ip->rows() - 1, stores);
}

void TestRegisterGrids::renamedCompanyListsItsStores_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the cell after Enter: the name as stored
    QTest::addColumn<int>("asked"); // confirmation boxes
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: renamed", db) << kind << int(DoubleClick) << QStringLiteral("gamma2")
                                         << QStringLiteral("GAMMA2") << 1;
        QTest::addRow("%s: renamed by typing", db)
            << kind << int(Typing) << QStringLiteral("gamma2 ") << QStringLiteral("GAMMA2") << 1;
        QTest::addRow("%s: letter case only", db)
            << kind << int(F2) << QStringLiteral("Gamma") << QStringLiteral("GAMMA") << 0;
    });
}

// A company renamed in lower case is stored in upper case; the databases
// compare letter case, so the cell shows the name as stored, by which its
// stores are listed, found and added to.
void TestRegisterGrids::renamedCompanyListsItsStores()
{
    QFETCH(int, kind);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, asked);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    for (const char* store : {"一號店", "二號店"})
        QVERIFY(m_env->central()->execute(
            QStringLiteral(
                "INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr) VALUES ('GAMMA', %1, 1, '10.3.3.3')")
                .arg(Quot(QString::fromUtf8(store)))));
    page()->LoadCustDataFromDB();
    ScriptedUi& ui = m_env->ui();
    ui.setDefault(QStringLiteral("frmSure"), true);
    pickStore(QStringLiteral("GAMMA"), QString());
    FlexGrid* corp = page()->fgCorp;
    const int row = corp->row();
    ui.clear();
    QVERIFY(editCell(corp, row, 0, How(how), typed));
    QCOMPARE(ui.count(QStringLiteral("frmSure")), asked);
    QCOMPARE(corp->textMatrix(row, 0), shown);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '%1'").arg(shown)),
             QStringLiteral("2"));
    // Another company, then back: the click lists the company's stores.
    ClickGridCell(corp, corp->grid()->findRow(QStringLiteral("甲公司"), 0, 1), 0);
    QCOMPARE(page()->fgIP->rows(), 4);
    ClickGridCell(corp, row, 0);
    QCOMPARE(page()->fgIP->grid()->tag(), shown);
    QCOMPARE(page()->fgIP->rows(), 3);
    QCOMPARE(page()->fgIP->textMatrix(1, ColCorpName), shown);
    // Found by a search from another company, it is highlighted, and the
    // add button starts from it.
    pickStore(QStringLiteral("乙公司"), QString());
    page()->txtQryCust->setFocus();
    typeText(page()->txtQryCust, QStringLiteral("gamma"));
    QTest::mouseClick(page()->cmdQryCust, Qt::LeftButton);
    QCOMPARE(page()->fgIP->rows(), 3);
    QCOMPARE(corp->row(), row);
    ui.answer(QStringLiteral("fmAddCust"), false);
    QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
    QCOMPARE(ui.requestsOf(QStringLiteral("fmAddCust")).last().args.value("company").toString(), shown);
}

void TestRegisterGrids::storeGridNamesInOtherLetters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("corp"); // the store picked
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<bool>>("answers"); // the confirmation box's answers, in order
    QTest::addColumn<QStringList>("asked"); // the questions asked, in order
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("storedCorp"); // the store's names afterwards, as stored
    QTest::addColumn<QString>("storedCust");
    QTest::addColumn<int>("deltaStores"); // stores the company delta lists afterwards
    const QString first = QStringLiteral("是否要修改客戶名稱?");
    const QString taken = QStringLiteral("該客戶已建檔...");
    const QString d = QStringLiteral("delta"), jia = QStringLiteral("甲公司");
    const QString chiayi = QStringLiteral("嘉義店"), taoyuan = QStringLiteral("桃園店");
    const QList<bool> none, yes{true}, yesYes{true, true};
    addOnBothDatabases([&](int kind, const char* db) {
        // The company as stored: nothing to ask, nothing to write.
        QTest::addRow("%s: company left as it is, F2 and Enter", db)
            << kind << d << chiayi << int(ColCorpName) << int(F2) << QString() << none << QStringList() << QString()
            << d << chiayi << 2;
        QTest::addRow("%s: company left as it is, double click and Enter", db)
            << kind << d << chiayi << int(ColCorpName) << int(DoubleClick) << QString() << none << QStringList()
            << QString() << d << chiayi << 2;
        // In capitals it is the same company, which has this store already.
        QTest::addRow("%s: company in capitals", db)
            << kind << d << chiayi << int(ColCorpName) << int(F2) << QStringLiteral("DELTA") << yes
            << QStringList{first} << taken << d << chiayi << 2;
        // Moved to the company delta, typed as stored or in other letters:
        // stored as typed, and one company lists it.
        QTest::addRow("%s: moved to delta typed as stored", db)
            << kind << jia << taoyuan << int(ColCorpName) << int(Typing) << d << yesYes
            << QStringList{first, QStringLiteral("確定要把:甲公司\r\n改為:delta")} << QString() << d << taoyuan << 3;
        QTest::addRow("%s: moved to delta typed in other letters", db)
            << kind << jia << taoyuan << int(ColCorpName) << int(DoubleClick) << QStringLiteral(" Delta ") << yesYes
            << QStringList{first, QStringLiteral("確定要把:甲公司\r\n改為:Delta")} << QString()
            << QStringLiteral("Delta") << taoyuan << 3;
        // delta has the store in other letters.
        QTest::addRow("%s: moved to delta, which has the store in other letters", db)
            << kind << QStringLiteral("乙公司") << QStringLiteral("SHOP D") << int(ColCorpName) << int(F2) << d
            << yesYes << QStringList{first} << taken << QStringLiteral("乙公司") << QStringLiteral("SHOP D") << 2;
        QTest::addRow("%s: a store renamed in other letters only", db)
            << kind << d << QStringLiteral("Shop D") << int(ColCustName) << int(F2) << QStringLiteral("shop d") << yes
            << QStringList{first} << taken << d << QStringLiteral("Shop D") << 2;
    });
}

// A store's company typed in other letters than the tables hold it is the
// same company: an unchanged cell asks nothing, a store moved to it is
// stored as typed and listed under the one company, and a store it has in
// other letters already is refused.
void TestRegisterGrids::storeGridNamesInOtherLetters()
{
    QFETCH(int, kind);
    QFETCH(QString, corp);
    QFETCH(QString, store);
    QFETCH(int, col);
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, panel);
    QFETCH(QString, storedCorp);
    QFETCH(QString, storedCust);
    QFETCH(int, deltaStores);
    TOV_SKIP_WITHOUT_PG(kind);
    // delta as the add-store dialog stores a company typed in small letters.
    QVERIFY2(
        open(kind, {QStringLiteral("delta/Shop D"), QStringLiteral("delta/嘉義店"), QStringLiteral("乙公司/SHOP D")}),
        qPrintable(m_env->error()));
    ScriptedUi& ui = m_env->ui();
    pickStore(corp, store);
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(store);
    const QString key = g->textMatrix(row, ColRNo);
    ui.clear();
    for (const bool a : answers)
        ui.answer(QStringLiteral("frmSure"), a);
    m_w->elaMsg->setCaption(QString());
    QVERIFY(editCell(g, row, col, How(how), typed));
    QStringList questions;
    for (const UiRequest& r : ui.requestsOf(QStringLiteral("frmSure")))
        questions << r.args.value(QStringLiteral("msg")).toString();
    QCOMPARE(questions, asked);
    QCOMPARE(m_w->elaMsg->caption(), panel);
    QCOMPARE(g->textMatrix(row, ColCorpName), storedCorp);
    QCOMPARE(g->textMatrix(row, ColCustName), storedCust);
    QCOMPARE(one(QStringLiteral("SELECT CorpName FROM CustData WHERE RNo = ") + key), storedCorp);
    QCOMPARE(one(QStringLiteral("SELECT CustName FROM CustData WHERE RNo = ") + key), storedCust);
    const bool moved = storedCorp != corp;
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), moved ? QStringLiteral("1") : QStringLiteral("0"));
    // Loaded again, the company list has delta once, and it lists its stores.
    page()->LoadCustDataFromDB();
    QCOMPARE(companyRows(QStringLiteral("delta")), 1);
    QCOMPARE(companyRows(QStringLiteral("甲公司")), 1);
    pickStore(QStringLiteral("delta"), QString());
    QCOMPARE(g->rows() - 1, deltaStores);
    for (int r = 1; r < g->rows(); ++r)
        QVERIFY(SameName(g->textMatrix(r, ColCorpName), QStringLiteral("delta")));
}

void TestRegisterGrids::addStoreNamesInOtherLetters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("corp"); // typed in the dialog
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("saved");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: a store BETA has, the company in small letters", db)
            << kind << QStringLiteral("beta") << QStringLiteral("台中店") << false;
        QTest::addRow("%s: a store BETA has, the store in other letters", db)
            << kind << QStringLiteral("BETA") << QStringLiteral("shop b") << false;
        QTest::addRow("%s: a store BETA has, both in other letters", db)
            << kind << QStringLiteral("Beta") << QStringLiteral("SHOP B") << false;
        QTest::addRow("%s: a new store, the company in small letters", db)
            << kind << QStringLiteral("beta") << QStringLiteral("台南店") << true;
    });
}

// 新增客戶 with a company (or store) typed in other letters than the
// register holds it: a store the company has already is refused with the
// notice and nothing is stored; a new one is stored as typed and listed
// under the one company the company grid shows, which becomes current.
void TestRegisterGrids::addStoreNamesInOtherLetters()
{
    QFETCH(int, kind);
    QFETCH(QString, corp);
    QFETCH(QString, store);
    QFETCH(bool, saved);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind, {QStringLiteral("BETA/台北店"), QStringLiteral("BETA/台中店"), QStringLiteral("BETA/Shop B")}),
             qPrintable(m_env->error()));
    const auto betaStores = [this] {
        return one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE UPPER(CorpName) = 'BETA'")).toInt();
    };
    pickStore(QStringLiteral("BETA"), QString());
    ActingUi ui;
    AddStoreSeen seen;
    ui.actions.insert(QStringLiteral("fmAddCust"),
                      [&](const UiRequest& r) { return fillAddStore(r, corp, store, &seen); });
    QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
    QCOMPARE(ui.count(QStringLiteral("fmAddCust")), 1);
    QCOMPARE(ui.requests.first().args.value(QStringLiteral("company")).toString(), QStringLiteral("BETA"));
    QVERIFY(seen.typedIn);
    QCOMPARE(seen.stayed, !saved);
    QCOMPARE(ui.notices(), saved ? QStringList() : QStringList{QStringLiteral("此客戶已建檔")});
    QCOMPARE(betaStores(), saved ? 4 : 3);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData")), QString::number(std::size(kStores) + betaStores()));
    if (saved)
        QCOMPARE(one(QStringLiteral("SELECT CorpName FROM CustData WHERE CustName = %1").arg(Quot(store))), corp);
    // One company, current, listing every store of it.
    FlexGrid* fgCorp = page()->fgCorp;
    QCOMPARE(companyRows(corp), 1);
    QVERIFY(SameName(fgCorp->textMatrix(fgCorp->row(), 0), corp));
    FlexGrid* ip = page()->fgIP;
    QVERIFY(SameName(ip->grid()->tag(), corp));
    QCOMPARE(ip->rows() - 1, betaStores());
    if (saved)
        QVERIFY(storeRow(store) >= 1);
    // Loaded again, still one company.
    page()->LoadCustDataFromDB();
    QCOMPARE(companyRows(corp), 1);
}

void TestRegisterGrids::namesTypedWithOtherBlanks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("blank");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: a full-width space", db) << kind << QStringLiteral("\u3000");
        QTest::addRow("%s: a tab pasted", db) << kind << QStringLiteral("\t");
    });
}

// 新增客戶 with a blank after the company and the store that is no space (the
// full-width space a Chinese input method types, a tab pasted with the
// name): the store is written without it. A click on the company lists the
// store; a note typed in 客戶備註 opened from the store's row is stored
// under its names, 客服記錄 opened from the row shows the store's contact
// and that note and saves its log under the names, and so does an order.
void TestRegisterGrids::namesTypedWithOtherBlanks()
{
    QFETCH(int, kind);
    QFETCH(QString, blank);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    const QString corp = QStringLiteral("大同"), cust = QStringLiteral("S01");
    pickStore(QStringLiteral("甲公司"), QString());
    ActingUi ui;
    AddStoreSeen seen;
    ui.actions.insert(QStringLiteral("fmAddCust"),
                      [&](const UiRequest& r) { return fillAddStore(r, corp + blank, cust + blank, &seen); });
    QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
    QVERIFY(seen.typedIn);
    QCOMPARE(seen.storeBox, cust + blank); // as typed
    QVERIFY2(!seen.stayed, qPrintable(seen.panel));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM CustData WHERE CustName LIKE 'S01%'")),
             QStringLiteral("大同/S01"));
    DbConnection& c = *m_env->central();
    QVERIFY(c.execute(QStringLiteral("UPDATE CustData SET Contact = '林小姐' WHERE CustName = 'S01'")));

    // The company listed once, as written; a click on it after another
    // company lists its store.
    FlexGrid* fgCorp = page()->fgCorp;
    QCOMPARE(companyRows(corp), 1);
    pickStore(QStringLiteral("乙公司"), QString());
    const int corpRow = fgCorp->grid()->findName(corp, 0, 1);
    QVERIFY(corpRow >= 1);
    QCOMPARE(fgCorp->textMatrix(corpRow, 0), corp);
    ClickGridCell(fgCorp, corpRow, 0);
    FlexGrid* ip = page()->fgIP;
    QCOMPARE(ip->rows() - 1, 1);
    QCOMPARE(ip->textMatrix(1, ColCustName), cust);
    ClickGridCell(ip, 1, ColIPAddr);

    // 客戶備註 from the row: a note typed in the entry row is stored.
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    QTest::mouseClick(page()->cmdCustNote, Qt::LeftButton);
    QCOMPARE(ui.count(QStringLiteral("openForm")), 1);
    CurrentStore s = CurrentStore::fromArgs(ui.requests.last().args);
    QCOMPARE(s.corpName + QLatin1Char('/') + s.custName, QStringLiteral("大同/S01"));
    {
        fmCustNote notes;
        notes.load(s.corpName, s.custName, s.rNo);
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));
        notes.txtUserID->setText(QStringLiteral("amy"));
        FlexGrid* g = notes.fgNote[0];
        QCOMPARE(g->rows(), 2);
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(1), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("call back"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustNote WHERE CorpName = '大同' AND CustName = 'S01' "
                                        "AND Note = 'call back'")),
                     QStringLiteral("1"));
        QCOMPARE(ui.notices(), QStringList());
    }

    // 客服記錄 from the row: the store's contact and note, and the log saved.
    QTest::mouseClick(m_w->cmdServInput, Qt::LeftButton);
    QCOMPARE(ui.count(QStringLiteral("openForm")), 2);
    s = CurrentStore::fromArgs(ui.requests.last().args);
    fmServLog* log = fmServLog::instance();
    log->loadNew(s.corpName, s.custName, s.systemCode, s.rNo);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QVERIFY(log->fgMemo->grid()->findRow(QStringLiteral("林小姐"), 1, 0) >= 0);
    QVERIFY(log->fgNote->grid()->rows() >= 1);
    QVERIFY(log->fgNote->grid()->findRow(QStringLiteral("call back"), 0, 0) >= 0);
    QTest::mouseClick(log->cmdOK, Qt::LeftButton);
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM ServiceLog WHERE ServNo <> 'S1'")),
             QStringLiteral("大同/S01"));

    // 耗材 from the row: an order of the store.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) "
                                     "VALUES ('ProdList', 'P01', 'paper', '10')")));
    QTest::mouseClick(m_w->cmdOrder, Qt::LeftButton);
    QCOMPARE(ui.count(QStringLiteral("openForm")), 3);
    s = CurrentStore::fromArgs(ui.requests.last().args);
    fmOrder order(c);
    order.loadNew(s.corpName, s.custName, QString(), QString(), s.rNo);
    order.show();
    QVERIFY(QTest::qWaitForWindowExposed(&order));
    QString qty = QStringLiteral("2");
    bool cancel = false;
    order.fgList_ValidateEdit(1, OrderRules::ColQty, qty, cancel);
    QVERIFY(!cancel);
    ui.actions.insert(QStringLiteral("question"), [](const UiRequest&) { return UiAnswer{true, {}}; }); // 訂單確認
    QTest::mouseClick(order.cmdAddNew, Qt::LeftButton);
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM PM_H")), QStringLiteral("大同/S01"));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM PM_I")), QStringLiteral("大同/S01"));
}

void TestRegisterGrids::serviceLogBackToItsStore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("corp"); // as the service log holds them
    QTest::addColumn<QString>("store");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: names as the register holds them", db)
            << kind << QStringLiteral("BETA") << QStringLiteral("Shop B");
        QTest::addRow("%s: names in other letters", db) << kind << QStringLiteral("beta") << QStringLiteral("shop b");
    });
}

// 主畫面 in a service log goes back to its store in the register, whatever
// the letters the log holds its names in.
void TestRegisterGrids::serviceLogBackToItsStore()
{
    QFETCH(int, kind);
    QFETCH(QString, corp);
    QFETCH(QString, store);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind, {QStringLiteral("BETA/台北店"), QStringLiteral("BETA/Shop B")}), qPrintable(m_env->error()));
    QVERIFY(m_env->central()->execute(
        QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, RecDate, ServType, UserID) "
                       "VALUES ('S9', %1, %2, '2024/03/01', '799', 'amy')")
            .arg(Quot(corp), Quot(store))));
    const QString rno = one(QStringLiteral("SELECT RNo FROM ServiceLog WHERE ServNo = 'S9'"));
    pickStore(QStringLiteral("乙公司"), QStringLiteral("高雄店"));
    fmServLog* log = fmServLog::instance();
    log->loadUPD(rno, {rno}, 1);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QCOMPARE(log->txtCorpName->text(), corp);
    QTest::mouseClick(log->cmdReturn, Qt::LeftButton);
    FlexGrid* fgCorp = page()->fgCorp;
    QCOMPARE(fgCorp->textMatrix(fgCorp->row(), 0), QStringLiteral("BETA"));
    FlexGrid* ip = page()->fgIP;
    QVERIFY(SameName(ip->grid()->tag(), QStringLiteral("BETA")));
    QCOMPARE(ip->rows(), 3);
    QCOMPARE(ip->textMatrix(ip->row(), ColCustName), QStringLiteral("Shop B"));
}

void TestRegisterGrids::renameToNamesTakenMeanwhile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("meanwhile"); // the other console's statement
    QTest::addColumn<QString>("locale"); // PostgreSQL's messages' language, or its own
    QTest::addColumn<QString>("word"); // and a word of its duplicate
    const QString renamed
        = QStringLiteral("UPDATE CustData SET CustName = 'dup' WHERE CorpName = '甲公司' AND CustName = '台中店'");
    const QString companys = QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('乙公司', '新竹店')");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: another store renamed to the name", db)
            << kind << int(ColCustName) << QStringLiteral("DUP") << renamed << QString() << QString();
        QTest::addRow("%s: a new store of the name", db)
            << kind << int(ColCustName) << QStringLiteral("NEWX")
            << QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('甲公司', 'newx')") << QString()
            << QString();
        QTest::addRow("%s: the company given a store of the name", db)
            << kind << int(ColCorpName) << QStringLiteral("乙公司") << companys << QString() << QString();
    });
    for (const ServerLanguage& l : kServerLanguages) {
        QTest::addRow("postgresql in %s: another store renamed to the name", l.name)
            << int(ScratchDb::PostgreSQL) << int(ColCustName) << QStringLiteral("DUP") << renamed
            << QString::fromLatin1(l.locale) << QString::fromUtf8(l.word);
        QTest::addRow("postgresql in %s: the company given a store of the name", l.name)
            << int(ScratchDb::PostgreSQL) << int(ColCorpName) << QStringLiteral("乙公司") << companys
            << QString::fromLatin1(l.locale) << QString::fromUtf8(l.word);
    }
}

// Two clerks giving two stores one name: the check before the last box
// passes, and while the clerk reads the box another console's store takes
// the names. The clerk's rename is refused as already filed, and nothing of
// it is written or logged: one company and store name is one store.
void TestRegisterGrids::renameToNamesTakenMeanwhile()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, meanwhile);
    QFETCH(QString, locale);
    QFETCH(QString, word);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    QString cannot;
    QVERIFY(serverSpeaks(locale, word, &cannot));
    if (!cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    ActingUi ui;
    int boxes = 0;
    QString otherFailed;
    ui.actions.insert(QStringLiteral("frmSure"), [&](const UiRequest&) {
        if (++boxes == 2) {
            DbConnection other;
            other.setConnectionString(m_env->centralConnText());
            if (!other.open() || !other.execute(meanwhile))
                otherFailed = meanwhile;
        }
        return UiAnswer{true, {}};
    });
    QVERIFY(editCell(g, row, col, F2, typed));
    QVERIFY2(otherFailed.isEmpty(), qPrintable(otherFailed));
    QCOMPARE(boxes, 2);
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("該客戶已建檔..."));
    QCOMPARE(g->textMatrix(row, ColCorpName), QStringLiteral("甲公司"));
    QCOMPARE(g->textMatrix(row, ColCustName), QStringLiteral("新竹店"));
    QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM CustData WHERE RNo = ") + key),
             QStringLiteral("甲公司/新竹店"));
    QCOMPARE(one(QStringLiteral("SELECT CorpName || '/' || CustName FROM ServiceLog WHERE ServNo = 'S1'")),
             QStringLiteral("甲公司/新竹店"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
    // One store of each name, the other console's.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData GROUP BY CorpName, CustName ORDER BY 1 DESC")),
             QStringLiteral("1"));
}

// The company grid's rename to a name another console gives a new company
// meanwhile, with a store named as one this company deleted (PostgreSQL:
// its insert still open when the first look finds the name free): the
// rename waits for it, then finds the name taken and is refused as a
// duplicate, so the deleted store's rows stay with their company and never
// go to that living store.
void TestRegisterGrids::companyMadeMeanwhileKeepsTheDeletedStoresRows()
{
    TOV_REQUIRE_PG();
    QVERIFY2(open(ScratchDb::PostgreSQL), qPrintable(m_env->error()));
    DbConnection& c = *m_env->central();
    QVERIFY(
        c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('甲公司', '舊店', 9)")));
    QVERIFY(c.execute(
        QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, ServNo) VALUES ('甲公司', '舊店', 'K1')")));
    QVERIFY(c.execute(QStringLiteral("DELETE FROM CustData WHERE CustName = '舊店'")));
    const QString stores = one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '甲公司'"));
    m_env->ui().setDefault(QStringLiteral("frmSure"), true);
    pickStore(QStringLiteral("甲公司"), QString());
    HeldTransaction other(m_env->centralConnText(),
                          {QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('FAMILY', '舊店')")});
    QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
    QVERIFY2(other.held(), qPrintable(other.error()));
    QVERIFY(editCell(page()->fgCorp, page()->fgCorp->row(), 0, F2, QStringLiteral("family")));
    QVERIFY2(other.finish(), qPrintable(other.error()));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("客戶名稱重復"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '甲公司'")), stores);
    QCOMPARE(one(QStringLiteral("SELECT CorpName FROM ServiceLog WHERE ServNo = 'K1'")), QStringLiteral("甲公司"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = 'FAMILY'")), QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
}

void TestRegisterGrids::newStoreTakenMeanwhile_data()
{
    QTest::addColumn<QString>("locale"); // the server's messages' language, or its own
    QTest::addColumn<QString>("word"); // and a word of its duplicate
    QTest::newRow("the server's own language") << QString() << QString();
    for (const ServerLanguage& l : kServerLanguages)
        QTest::addRow("%s", l.name) << QString::fromLatin1(l.locale) << QString::fromUtf8(l.word);
}

// 新增客戶 while another console files the same store (PostgreSQL: its
// insert still open when this one checks): the check finds nothing, the
// insert waits for the other console and is then refused with the notice
// of a store already filed, in whatever language the server speaks; the
// dialog stays open with what was typed.
void TestRegisterGrids::newStoreTakenMeanwhile()
{
    QFETCH(QString, locale);
    QFETCH(QString, word);
    TOV_REQUIRE_PG();
    QVERIFY2(open(ScratchDb::PostgreSQL), qPrintable(m_env->error()));
    QString cannot;
    QVERIFY(serverSpeaks(locale, word, &cannot));
    if (!cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    pickStore(QStringLiteral("甲公司"), QString());
    HeldTransaction other(m_env->centralConnText(),
                          {QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('甲公司', 'newx')")});
    QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
    QVERIFY2(other.held(), qPrintable(other.error()));
    ActingUi ui;
    AddStoreSeen seen;
    ui.actions.insert(QStringLiteral("frmMsg"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    ui.actions.insert(QStringLiteral("fmAddCust"),
                      [&](const UiRequest& r) { return fillAddStore(r, QString(), QStringLiteral("NEWX"), &seen); });
    QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
    QVERIFY2(other.finish(), qPrintable(other.error()));
    QVERIFY(seen.stayed);
    QCOMPARE(seen.storeBox, QStringLiteral("NEWX"));
    QCOMPARE(ui.notices(), QStringList{QStringLiteral("此客戶已建檔")});
    QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    QCOMPARE(one(QStringLiteral("SELECT CustName FROM CustData WHERE UPPER(CustName) = 'NEWX'")),
             QStringLiteral("newx"));
}

void TestRegisterGrids::companyNamedAsCodeType_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where"); // "store grid", "company grid" or "新增客戶"
    QTest::addColumn<QString>("typed");
    addOnBothDatabases([&](int kind, const char* db) {
        QTest::addRow("%s: a store moved to company servtype", db)
            << kind << QStringLiteral("store grid") << QStringLiteral("servtype");
        QTest::addRow("%s: a company renamed ProdList", db)
            << kind << QStringLiteral("company grid") << QStringLiteral("ProdList");
        QTest::addRow("%s: a new store of company SERVTYPE", db)
            << kind << QStringLiteral("新增客戶") << QStringLiteral("SERVTYPE");
    });
}

// A special price is a code row whose code type is the company's name, so a
// company named as a system code type would carry its prices into that code
// list. Such a name is refused wherever a company gets its name, and the
// company's prices stay its own.
void TestRegisterGrids::companyNamedAsCodeType()
{
    QFETCH(int, kind);
    QFETCH(QString, where);
    QFETCH(QString, typed);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    DbConnection& c = *m_env->central();
    for (const char* type : {"ServType", "ProdList"})
        QVERIFY(c.execute(
            QStringLiteral("INSERT INTO xxCODETYPE (CodeType, CodeDscp) VALUES ('%1', 'x')").arg(QLatin1String(type))));
    QVERIFY(c.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES "
                                     "('甲公司', 'P01', '35', ''), ('甲公司', 'P01', '30', '新竹店')")));
    const QString stores = one(QStringLiteral("SELECT COUNT(*) FROM CustData"));
    ActingUi ui;
    ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    ui.actions.insert(QStringLiteral("frmMsg"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    AddStoreSeen seen;
    ui.actions.insert(QStringLiteral("fmAddCust"),
                      [&](const UiRequest& r) { return fillAddStore(r, typed, QStringLiteral("一號店"), &seen); });
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    if (where == QLatin1String("store grid")) {
        FlexGrid* g = page()->fgIP;
        const int row = storeRow(QStringLiteral("新竹店"));
        QVERIFY(editCell(g, row, ColCorpName, F2, typed));
        QCOMPARE(g->textMatrix(row, ColCorpName), QStringLiteral("甲公司"));
        QCOMPARE(m_w->elaMsg->caption(), RegisterEdits::CodeTypeNameMsg(typed));
    } else if (where == QLatin1String("company grid")) {
        FlexGrid* corp = page()->fgCorp;
        QVERIFY(editCell(corp, corp->row(), 0, F2, typed));
        QCOMPARE(m_w->elaMsg->caption(), RegisterEdits::CodeTypeNameMsg(typed.toUpper()));
    } else {
        QTest::mouseClick(page()->cmdAddStore, Qt::LeftButton);
        QVERIFY(seen.stayed);
        QCOMPARE(seen.panel, RegisterEdits::CodeTypeNameMsg(typed));
    }
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData")), stores);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CorpName = '甲公司'")), QStringLiteral("3"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxCODE WHERE CodeType = '甲公司'")), QStringLiteral("2"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
}


void TestRegisterGrids::listOrderIsWhatIsStored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inDialog"); // typed in 新增客戶's 序號, else in the store grid's 排序
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // what the table holds, and the grid shows
    const struct {
        const char* name;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"a fraction", "1.5", "1"},           {"another fraction", "2.5", "2"},
        {"a fraction below 0", "-3.9", "-3"}, {"blanks around", " 12 ", "12"},
        {"an exponent", "1e3", "1000"},       {"the largest the column holds", "2147483647", "2147483647"},
    };
    addOnBothDatabases([&cases](int kind, const char* db) {
        for (const auto& c : cases)
            for (const bool inDialog : {false, true}) {
                QTest::addRow("%s: %s in %s", db, c.name, inDialog ? "新增客戶" : "the grid")
                    << kind << inDialog << QString::fromUtf8(c.typed) << QString::fromUtf8(c.stored);
            }
    });
}

// 排序 in the store grid and 新增客戶's 序號 store a whole number on either
// database, and the grid shows the number the table holds: after the edit,
// after a reload, and in the list's order.
void TestRegisterGrids::listOrderIsWhatIsStored()
{
    QFETCH(int, kind);
    QFETCH(bool, inDialog);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    QString key;
    if (inDialog) {
        const AddStoreSeen seen = addStoreWithListNo(typed);
        QVERIFY(!seen.listNoKept);
        QVERIFY2(!seen.stayed, qPrintable(seen.panel));
        key = one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = '新店'"));
    } else {
        pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
        FlexGrid* g = page()->fgIP;
        const int row = storeRow(QStringLiteral("新竹店"));
        key = g->textMatrix(row, ColRNo);
        QVERIFY(editCell(g, row, ColListNo, F2, typed));
        QCOMPARE(g->textMatrix(row, ColListNo), stored);
    }
    QVERIFY(!key.isEmpty());
    QCOMPARE(one(QStringLiteral("SELECT ListNo FROM CustData WHERE RNo = %1").arg(key)), stored);
    // Loaded again: the same number, and the rows in the order of the
    // numbers they show.
    page()->GetCustList(QStringLiteral("甲公司"), QString());
    const GridModel& ip = *page()->fgIP->grid();
    const int row = ip.findRow(key, ColRNo, 1);
    QVERIFY(row >= 1);
    QCOMPARE(ip.textMatrix(row, ColListNo), stored);
    for (int r = 2; r < ip.rows(); ++r)
        QVERIFY2(ip.textMatrix(r - 1, ColListNo).toLongLong() >= ip.textMatrix(r, ColListNo).toLongLong(),
                 qPrintable(ip.textMatrix(r - 1, ColListNo) + " above " + ip.textMatrix(r, ColListNo)));
}

void TestRegisterGrids::listOrderRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const struct {
        const char* name;
        const char* typed;
        bool noNumber; // else a number the column cannot hold
    } cases[] = {
        {"twenty 9s", "99999999999999999999", false}, {"one past the largest", "2147483648", false},
        {"below the least", "-2147483649", false},    {"letters", "abc", true},
        {"a letter before digits", "x7", true},       {"full-width digits", "１２", true},
        {"digits before letters", "12abc", true},
    };
    addOnBothDatabases([&cases](int kind, const char* db) {
        for (const auto& c : cases)
            for (const bool inDialog : {false, true})
                QTest::addRow("%s: %s in %s", db, c.name, inDialog ? "新增客戶" : "the grid")
                    << kind << inDialog << QString::fromUtf8(c.typed)
                    << (c.noNumber ? QStringLiteral("序號只能為數字") : ListNoRangeMsg());
    });
}

// A list order that is no number, or one the whole-number column cannot
// hold, is refused alike by 新增客戶's 序號 and the store grid's 排序, with
// the form's message, and the text typed stays for the clerk to mend;
// nothing is written.
void TestRegisterGrids::listOrderRefused()
{
    QFETCH(int, kind);
    QFETCH(bool, inDialog);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    const QString before = one(QStringLiteral("SELECT COUNT(*) FROM CustData"));
    if (inDialog) {
        const AddStoreSeen seen = addStoreWithListNo(typed);
        QVERIFY(seen.listNoKept);
        QVERIFY(seen.stayed);
        QCOMPARE(seen.listNoBox, typed);
        QCOMPARE(seen.panel, message);
        QCOMPARE(seen.warnings, 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData")), before);
        return;
    }
    pickStore(QStringLiteral("甲公司"), QStringLiteral("新竹店"));
    FlexGrid* g = page()->fgIP;
    const int row = storeRow(QStringLiteral("新竹店"));
    const QString key = g->textMatrix(row, ColRNo);
    QVERIFY(!editCell(g, row, ColListNo, F2, typed)); // the editor stays open
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    QCOMPARE(editor->text(), typed);
    QCOMPARE(m_w->elaMsg->caption(), message);
    QCOMPARE(one(QStringLiteral("SELECT ListNo FROM CustData WHERE RNo = %1").arg(key)), QStringLiteral("2"));
    // Mended: the number the clerk types then is stored and shown.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->isEditing());
    QCOMPARE(g->textMatrix(row, ColListNo), QStringLiteral("7"));
    QCOMPARE(one(QStringLiteral("SELECT ListNo FROM CustData WHERE RNo = %1").arg(key)), QStringLiteral("7"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CustData")), before);
}

QTEST_MAIN(TestRegisterGrids)
#include "tst_registergrids.moc"
