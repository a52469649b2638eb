// The register's own work on a store row read before another console
// changed the stores, on the main window over SQLite and PostgreSQL: 刪除客戶
// deletes only the store it asked about, and an in-place edit or 注意事項 of
// a store deleted since stores nothing without saying so, the typed text
// kept for the clerk.
#include "ActingUi.h"
#include "GridClicks.h"
#include "StoreRowFixture.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace StoreList;

namespace {
// Another console's work once the clerk's grid is read.
const QStringList kNothing;
// S01's and S02's names swapped.
const QStringList kSwap = {QStringLiteral("UPDATE CustData SET CustName = 'x' WHERE CustName = 'S01'"),
                           QStringLiteral("UPDATE CustData SET CustName = 'S01' WHERE CustName = 'S02'"),
                           QStringLiteral("UPDATE CustData SET CustName = 'S02' WHERE CustName = 'x'")};
// S01 deleted and a new store filed under its names.
const QStringList kFileAgain = {QStringLiteral("DELETE FROM CustData WHERE CustName = 'S01'"),
                                QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('大同', "
                                               "'S01', 4)")};

// Runs fill once per database, with its name for the rows.
template <typename Fill>
void onBothDatabases(Fill fill)
{
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)})
        fill(kind, kind == ScratchDb::SQLite ? "sqlite" : "postgresql");
}

UiAnswer yes(const QVariantMap& values = {})
{
    return UiAnswer{true, values};
}

QStringList texts(const ActingUi& ui, const QString& dialog, const QString& arg)
{
    QStringList out;
    for (const UiRequest& r : ui.requests)
        if (r.dialog == dialog)
            out << r.args.value(arg).toString();
    return out;
}
} // namespace

class TestStaleRegister : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deleteFromARow_data();
    void deleteFromARow();
    void cellEditOfADeletedStore_data();
    void cellEditOfADeletedStore();
    void warrantyOfAStaleRow_data();
    void warrantyOfAStaleRow();

private:
    // Stores S01 to S03 of 大同 and the main window, S01's row clicked.
    bool open(int kind);
    QString one(const QString& sql) { return TestDb::firstText(*m_env->central(), sql); }
    QStringList stores() { return StoreRowFixture::stores(*m_env->central()); }
    CustomerPage* page() const { return m_w->page0; }
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

void TestStaleRegister::init()
{
    m_env = std::make_unique<TestEnv>();
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
}

void TestStaleRegister::cleanup()
{
    gMainForm = nullptr;
    delete m_w;
    m_w = nullptr;
    m_env.reset();
}

bool TestStaleRegister::open(int kind)
{
    if (!m_env->openCentral(ScratchDb::Kind(kind)))
        return false;
    for (int i = 1; i <= 3; ++i)
        if (!m_env->central()->execute(
                QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, TEL1) VALUES ('大同', 'S0%1', %1, "
                               "'02-%1')")
                    .arg(i)))
            return false;
    m_w = StoreRowFixture::mainWindow();
    return StoreRowFixture::clickStoreRow(m_w, QStringLiteral("大同"), QStringLiteral("S01"));
}


void TestStaleRegister::deleteFromARow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("meanwhile");
    onBothDatabases([](int kind, const char* db) {
        QTest::addRow("%s: nothing meanwhile", db) << kind << kNothing;
        QTest::addRow("%s: S01's and S02's names swapped", db) << kind << kSwap;
        QTest::addRow("%s: S01 deleted and filed again", db) << kind << kFileAgain;
    });
}

// 刪除客戶 on S01's row, read before another console's work: the clerk is
// asked about 大同-S01, confirms and types the code on the keypad. The
// store of the row's key goes when it still has those names, and the log
// names it; else nothing goes, nothing is logged, and the clerk is told.
void TestStaleRegister::deleteFromARow()
{
    QFETCH(int, kind);
    QFETCH(QStringList, meanwhile);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    CustomerPage* p = page();
    const QString rowKey = p->fgIP->textMatrix(p->fgIP->selectedRow(), ColRNo);
    StoreRowFixture::otherConsole(*m_env, meanwhile);
    const QStringList storesNow = stores();

    ActingUi ui;
    ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return yes(); });
    ui.actions.insert(QStringLiteral("frmANumKey"), [](const UiRequest&) {
        return yes({{QStringLiteral("text"), QStringLiteral("7249")}});
    });
    // Out of sight, the delete button is reached with Tab and pressed with Space.
    p->cmdCustNote->setFocus();
    QTest::keyClick(p->cmdCustNote, Qt::Key_Tab);
    QTRY_VERIFY(p->cmdDelStore->hasFocus());
    QTest::keyClick(p->cmdDelStore, Qt::Key_Space);

    QCOMPARE(texts(ui, QStringLiteral("frmSure"), QStringLiteral("msg")),
             QStringList{QStringLiteral("你確定要刪除客戶(大同-S01)嗎？")});
    QCOMPARE(ui.count(QStringLiteral("frmANumKey")), 1);
    if (meanwhile.isEmpty()) {
        QStringList left = storesNow;
        left.removeAll(rowKey + QStringLiteral(":大同/S01"));
        QCOMPARE(stores(), left);
        QCOMPARE(one(QStringLiteral("SELECT LogMsg FROM xxAPLOG")), QStringLiteral("刪除客戶:大同.S01"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        return;
    }
    QCOMPARE(stores(), storesNow);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
    QCOMPARE(texts(ui, QStringLiteral("warning"), QStringLiteral("text")),
             QStringList{RefusalText(kErrStoreNotInRegister)});
    QCOMPARE(ui.notices(), QStringList());
    // The row stays as read, for the clerk to look again.
    QCOMPARE(p->fgIP->textMatrix(p->fgIP->selectedRow(), ColRNo), rowKey);
}

void TestStaleRegister::cellEditOfADeletedStore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // where CustData holds it
    QTest::addColumn<QStringList>("meanwhile");
    onBothDatabases([](int kind, const char* db) {
        const struct {
            const char* name;
            int col;
            const char* typed;
            const char* column;
        } cells[] = {{"連絡電話", ColTel1, "02-7777", "TEL1"},
                     {"排序", ColListNo, "66", "ListNo"},
                     {"合約日期", ColMCDateE, "2031/01/31", "MCDateE"},
                     {"備註", ColRemark, "note-stale", "Remark"},
                     {"連線密碼", ColPWD, "pw-stale", "PWD"}};
        for (const auto& c : cells) {
            QTest::addRow("%s, %s: nothing meanwhile", db, c.name)
                << kind << c.col << QString::fromUtf8(c.typed) << QString::fromUtf8(c.column) << kNothing;
            QTest::addRow("%s, %s: S01 deleted and filed again", db, c.name)
                << kind << c.col << QString::fromUtf8(c.typed) << QString::fromUtf8(c.column) << kFileAgain;
        }
    });
}

// The clerk types over a cell of S01's row and presses Enter, after another
// console deleted S01 and filed a new store under its names. Nothing is
// stored anywhere, the clerk is told, and the editor keeps what was typed;
// Esc gives it up.
void TestStaleRegister::cellEditOfADeletedStore()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QStringList, meanwhile);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    FlexGrid* g = page()->fgIP;
    const int row = g->selectedRow();
    const QString before = g->textMatrix(row, col);
    const QString rowKey = g->textMatrix(row, ColRNo);
    StoreRowFixture::otherConsole(*m_env, meanwhile);
    // Each store's value of the column as "RNo=value", in key order.
    const auto values = [&] {
        QStringList out;
        RecordSet rs = m_env->central()->query(QStringLiteral("SELECT RNo, %1 FROM CustData ORDER BY RNo").arg(column));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            out << rs.text(0) + QLatin1Char('=') + rs.text(1);
        return out;
    };
    const QStringList valuesNow = values();

    ClickGridCell(g, row, col);
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isEditing());
    TypeOverOrGiveUp(editor, typed);

    if (meanwhile.isEmpty()) {
        QTRY_VERIFY(!g->isEditing());
        QCOMPARE(g->textMatrix(row, col), typed);
        // The row's store holds it (a date as its database writes one), no other store.
        const QStringList after = values();
        QCOMPARE(after.size(), valuesNow.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (!after[i].startsWith(rowKey + QLatin1Char('=')))
                QCOMPARE(after[i], valuesNow[i]);
            else
                QVERIFY2(after[i].mid(rowKey.size() + 1).startsWith(typed.left(4)), qPrintable(after[i]));
        }
        QVERIFY(after != valuesNow);
        return;
    }
    QTRY_COMPARE(m_w->elaMsg->caption(), RefusalText(kErrStoreNotInRegister));
    QCOMPARE(values(), valuesNow);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
    QTRY_VERIFY(g->isEditing());
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!g->isEditing());
    QCOMPARE(g->textMatrix(row, col), before);
    QCOMPARE(values(), valuesNow);
}

void TestStaleRegister::warrantyOfAStaleRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("beforePressing");
    QTest::addColumn<QStringList>("whileAsked"); // as the input box is open
    onBothDatabases([](int kind, const char* db) {
        QTest::addRow("%s: nothing meanwhile", db) << kind << kNothing << kNothing;
        QTest::addRow("%s: S01's and S02's names swapped", db) << kind << kSwap << kNothing;
        QTest::addRow("%s: S01 deleted and filed again", db) << kind << kFileAgain << kNothing;
        QTest::addRow("%s: S01 deleted and filed again as the remark is typed", db) << kind << kNothing << kFileAgain;
    });
}

// 注意事項 on S01's row; the clerk types warn-stale and 確定. Stored for the
// row's store; a row whose store has lost its names since is refused before
// anything is asked; a store deleted while the box is open stores nothing,
// the clerk is told and asked again with warn-stale in the box.
void TestStaleRegister::warrantyOfAStaleRow()
{
    QFETCH(int, kind);
    QFETCH(QStringList, beforePressing);
    QFETCH(QStringList, whileAsked);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    const QString rowKey = page()->fgIP->textMatrix(page()->fgIP->selectedRow(), ColRNo);
    StoreRowFixture::otherConsole(*m_env, beforePressing);

    ActingUi ui;
    int asked = 0;
    ui.actions.insert(QStringLiteral("frmInput"), [&](const UiRequest&) {
        // The second time the clerk gives up.
        if (++asked > 1)
            return UiAnswer{};
        StoreRowFixture::otherConsole(*m_env, whileAsked);
        return yes({{QStringLiteral("text"), QStringLiteral("warn-stale")}});
    });
    QTest::mouseClick(m_w->cmdWarranty, Qt::LeftButton);

    const QString stored = QStringLiteral("SELECT COUNT(*) FROM CustData WHERE warrantyrmk = 'warn-stale'");
    const QStringList refused{RefusalText(kErrStoreNotInRegister)};
    if (beforePressing.isEmpty() && whileAsked.isEmpty()) {
        QCOMPARE(asked, 1);
        QCOMPARE(one(QStringLiteral("SELECT warrantyrmk FROM CustData WHERE RNo = ") + rowKey),
                 QStringLiteral("warn-stale"));
        QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("warn-stale"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    } else if (!beforePressing.isEmpty()) {
        QCOMPARE(asked, 0);
        QCOMPARE(texts(ui, QStringLiteral("warning"), QStringLiteral("text")), refused);
    } else {
        QCOMPARE(asked, 2);
        QCOMPARE(texts(ui, QStringLiteral("warning"), QStringLiteral("text")), refused);
        QCOMPARE(texts(ui, QStringLiteral("frmInput"), QStringLiteral("default")),
                 QStringList({QString(), QStringLiteral("warn-stale")}));
        QVERIFY(m_w->elaMsg->caption() != QStringLiteral("warn-stale"));
    }
    if (!beforePressing.isEmpty() || !whileAsked.isEmpty())
        QCOMPARE(one(stored), QStringLiteral("0"));
}

QTEST_MAIN(TestStaleRegister)
#include "tst_staleregister.moc"
