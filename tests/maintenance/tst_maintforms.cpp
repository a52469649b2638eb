// The parameter and code forms on SQLite and PostgreSQL, offscreen: the
// frame's modes, buttons and status texts step by step, add, update and
// delete with the rows they leave, the print with its column pick and the
// grid given back afterwards, the code form's check, picker and the
// service logs that follow a renamed code, and a 修正 of a row another
// console deleted or changed meanwhile.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/MsgCatalog.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/RealUi.h"
#include "maintenance/MaintenanceOpeners.h"
#include "maintenance/ParamTableSql.h"
#include "maintenance/fmID0101.h"
#include "maintenance/fmID0103.h"
#include "core/Err.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "ActingUi.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

enum Layout { LayoutFolder, NoLayoutFolder, FileInItsPlace };

// The environment of one test: the central database as gConn, the program
// folder "bin" with DAT beside it (unless told not to), and a message
// catalogue without the frame's keys, so every text shows its key.
struct Fixture {
    TestEnv env;
    bool ok = false;
    QString savedAppPath = gAppPath;
    explicit Fixture(int kind, bool withLayoutFolder = true)
    {
        if (!env.openCentral(ScratchDb::Kind(kind)))
            return;
        QDir dir(env.path());
        dir.mkpath(QStringLiteral("bin"));
        if (withLayoutFolder)
            dir.mkpath(QStringLiteral("DAT"));
        gAppPath = dir.filePath(QStringLiteral("bin"));
        const QString catalogue = dir.filePath(QStringLiteral("msg.db"));
        {
            DbConnection c;
            c.setConnectionString(TestDb::sqliteConnText(catalogue));
            if (!c.open() || !c.execute(QStringLiteral("CREATE TABLE Msg (MsgID VARCHAR(30), MsgText VARCHAR(255))")))
                return;
        }
        ok = OpenMsgDB(catalogue);
    }
    ~Fixture()
    {
        CloseMsgDB();
        gAppPath = savedAppPath;
    }
    DbConnection& db() { return *env.central(); }
    ScriptedUi& ui() { return env.ui(); }
    void exec(const QString& sql) { QVERIFY2(db().execute(sql), qPrintable(sql)); }
    QString one(const QString& sql) { return TestDb::firstText(db(), sql); }
    void params(int n)
    {
        for (int i = 1; i <= n; ++i)
            exec(
                QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamName, ParamValue, Remark) VALUES ('P%1', 'name %2', "
                               "'v%2', '')")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i));
    }
};

QStringList enabledButtons(const MaintFrame& f)
{
    QStringList out;
    for (QPushButton* b : {f.cmdAddNew, f.cmdQuery, f.cmdUpdate, f.cmdDelete, f.cmdPrint, f.cmdBrowse, f.cmdFirst,
                           f.cmdPrevious, f.cmdNext, f.cmdLast, f.cmdExec, f.cmdCancel, f.cmdExit}) {
        if (b->isEnabled())
            out << b->objectName();
    }
    return out;
}

const QStringList kInit = {"cmdAddNew", "cmdQuery", "cmdExit"};
const QStringList kBrowse = {"cmdAddNew", "cmdQuery",    "cmdUpdate", "cmdDelete", "cmdPrint",
                             "cmdFirst",  "cmdPrevious", "cmdNext",   "cmdLast",   "cmdExit"};
const QStringList kEdit = {"cmdExec", "cmdCancel", "cmdExit"};

QString status(const MaintFrame& f)
{
    return f.elaMsg->caption();
}

// The layout the operator sees: cells, columns in shown order, widths, hidden.
struct Seen {
    QList<QStringList> rows;
    QList<int> order;
    QList<int> widths;
    QList<bool> hidden;
    bool operator==(const Seen&) const = default;
};
Seen seen(const MaintFrame& f)
{
    Seen s;
    const GridModel& g = *f.fgList->grid();
    for (int r = 0; r < g.rows(); ++r)
        s.rows << g.rowTexts(r);
    for (int v = 0; v < g.cols(); ++v)
        s.order << f.fgList->horizontalHeader()->logicalIndex(v);
    for (int c = 0; c < g.cols(); ++c) {
        s.widths << g.colWidth(c);
        s.hidden << g.colHidden(c);
    }
    return s;
}

void selectColumns(MaintFrame& f, const QList<int>& cols)
{
    QItemSelectionModel* sel = f.fgList->selectionModel();
    for (int c : cols)
        sel->select(f.fgList->model()->index(0, c), QItemSelectionModel::Select | QItemSelectionModel::Columns);
}

QStringList printed()
{
    return frmPrint::instance()->vsp->pageTexts(1);
}

} // namespace

class TestMaintForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openers()
    {
        FormOpeners::clear();
        Maintenance::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmID0101.Show")));
        QVERIFY(FormOpeners::has(QStringLiteral("fmID0103.Show")));
        FormOpeners::clear();
    }

    void emptyTable_data() { TestDb::addDatabaseRows(); }
    void emptyTable()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fmID0103 f(fx.db());
        f.Form_Load();
        QCOMPARE(f.mode(), Maint::Mode::Init);
        QCOMPARE(f.lblMode->text(), QStringLiteral("INITMODE"));
        QCOMPARE(enabledButtons(f), kInit);
        QCOMPARE(f.fgList->rows(), 1);
        QCOMPARE(f.fgList->textMatrix(0, 3), QStringLiteral("代碼說明"));
        // Exec and Cancel keys do nothing while their buttons are off.
        QTest::keyClick(f.fgList, Qt::Key_F2);
        QTest::keyClick(f.fgList, Qt::Key_F4);
        QCOMPARE(f.mode(), Maint::Mode::Init);
        // Cancel of an add on an empty grid goes back to the start.
        f.cmdAddNew->click();
        QCOMPARE(enabledButtons(f), kEdit);
        QVERIFY(!f.fgList->isEnabled());
        QVERIFY(!f.txtCodeType->isReadOnly());
        QVERIFY(f.txtRNo->isReadOnly());
        QTest::keyClick(f.txtCodeType, Qt::Key_F4);
        QCOMPARE(f.mode(), Maint::Mode::Init);
        // The close box hides the form, as Exit does.
        f.show();
        QVERIFY(f.isVisible());
        f.close();
        QVERIFY(!f.isVisible());
    }

    // One walk through the modes on twelve parameters: each step's mode,
    // buttons, current row and status line.
    void browse_data() { TestDb::addDatabaseRows(); }
    void browse()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(12);
        fmID0101 f(fx.db());
        f.Form_Load();
        struct Step {
            const char* what;
            std::function<void()> act;
            Maint::Mode mode;
            QStringList buttons;
            int row;
            QString status;
        };
        const QList<Step> steps = {
            {"loaded", [] {}, Maint::Mode::Browse, kBrowse, 1, "第1/12筆資料"},
            {"first on row 1", [&] { f.cmdFirst->click(); }, Maint::Mode::Browse, kBrowse, 1, "RecBOF"},
            {"previous on row 1", [&] { f.cmdPrevious->click(); }, Maint::Mode::Browse, kBrowse, 1, "RecBOF"},
            {"next", [&] { f.cmdNext->click(); }, Maint::Mode::Browse, kBrowse, 2, "第2/12筆資料"},
            {"page down on the grid moves one row", [&] { QTest::keyClick(f.fgList, Qt::Key_PageDown); },
             Maint::Mode::Browse, kBrowse, 3, "第3/12筆資料"},
            {"end", [&] { QTest::keyClick(f.fgList, Qt::Key_End); }, Maint::Mode::Browse, kBrowse, 12, "第12/12筆資料"},
            {"next on the last", [&] { f.cmdNext->click(); }, Maint::Mode::Browse, kBrowse, 12, "RecEOF"},
            {"last on the last", [&] { f.cmdLast->click(); }, Maint::Mode::Browse, kBrowse, 12, "RecEOF"},
            {"page up", [&] { QTest::keyClick(f.txtParamID, Qt::Key_PageUp); }, Maint::Mode::Browse, kBrowse, 11,
             "第11/12筆資料"},
            {"home", [&] { QTest::keyClick(f.fgList, Qt::Key_Home); }, Maint::Mode::Browse, kBrowse, 1, "第1/12筆資料"},
            {"F2 does nothing in browsing", [&] { QTest::keyClick(f.fgList, Qt::Key_F2); }, Maint::Mode::Browse,
             kBrowse, 1, "第1/12筆資料"},
            {"update", [&] { f.cmdUpdate->click(); }, Maint::Mode::Update, kEdit, 1, ""},
            {"page down does nothing while editing", [&] { QTest::keyClick(f.txtParamName, Qt::Key_PageDown); },
             Maint::Mode::Update, kEdit, 1, ""},
            {"F4 cancels", [&] { QTest::keyClick(f.txtParamName, Qt::Key_F4); }, Maint::Mode::Browse, kBrowse, 1, ""},
            {"grid row clicked", [&] { f.fgList->setRow(3); }, Maint::Mode::Browse, kBrowse, 3, "第3/12筆資料"},
            {"query again", [&] { f.cmdQuery->click(); }, Maint::Mode::Browse, kBrowse, 1, "第1/12筆資料"},
        };
        for (const Step& s : steps) {
            s.act();
            QVERIFY2(f.mode() == s.mode, s.what);
            QCOMPARE(f.lblMode->text(), Maint::modeWord(s.mode));
            QVERIFY2(enabledButtons(f) == s.buttons, s.what);
            QVERIFY2(f.fgList->row() == s.row,
                     qPrintable(QStringLiteral("%1: row %2").arg(s.what).arg(f.fgList->row())));
            QVERIFY2(status(f) == s.status, qPrintable(QStringLiteral("%1: %2").arg(s.what, status(f))));
            QCOMPARE(f.txtParamID->text(), f.fgList->textMatrix(f.fgList->row(), 1));
        }
        QCOMPARE(f.txtParamID->text(), QStringLiteral("P01"));
        QCOMPARE(f.txtParamValue->text(), QStringLiteral("v1"));

        // A query that finds nothing keeps the mode and the fields; Delete
        // then has nothing to delete and stays off, navigation does nothing.
        fx.exec(QStringLiteral("DELETE FROM xxPARAM"));
        f.cmdQuery->click();
        QCOMPARE(f.mode(), Maint::Mode::Browse);
        QCOMPARE(f.fgList->rows(), 1);
        QCOMPARE(f.txtParamID->text(), QStringLiteral("P01"));
        f.cmdNext->click();
        QCOMPARE(status(f), QString());
        f.cmdDelete->click();
        QCOMPARE(status(f), QStringLiteral("NoDataToDelete"));
        QVERIFY(!f.cmdDelete->isEnabled());
        QCOMPARE(fx.ui().count(QStringLiteral("question")), 0);
    }

    // A header click sorts the rows by that column (numbers by value, again
    // the other way round) and shows row 1; picking print columns it does not.
    void headerSort()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        fx.params(12);
        fmID0101 f(fx.db());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QHeaderView* h = f.fgList->horizontalHeader();
        auto clickHeader = [&](int col) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 3, 3));
        };
        f.fgList->setRow(5);
        clickHeader(0);
        QCOMPARE(f.fgList->row(), 1);
        QCOMPARE(f.fgList->textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(f.fgList->textMatrix(12, 0), QStringLiteral("12"));
        clickHeader(0);
        QCOMPARE(f.fgList->textMatrix(1, 0), QStringLiteral("12"));
        QCOMPARE(f.txtParamID->text(), QStringLiteral("P12"));
        QCOMPARE(status(f), QStringLiteral("第1/12筆資料"));
        fx.ui().answer(QStringLiteral("question"), true);
        f.cmdPrint->click();
        clickHeader(0);
        QCOMPARE(f.fgList->textMatrix(1, 0), QStringLiteral("12"));
        f.cmdCancel->click();
        f.hide();
    }

    // By the keys: Ctrl+Enter sorts by the current column as a click on its
    // heading does, and the menu key opens the list's menu.
    void headerSortAndMenuByKeys()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        fx.params(12);
        fmID0101 f(fx.db());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.fgList->setCurrentCell(5, 0);
        f.fgList->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.fgList));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(f.fgList->row(), 1);
        QCOMPARE(f.fgList->textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(f.fgList->textMatrix(12, 0), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(f.fgList->textMatrix(1, 0), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
        QTRY_VERIFY(f.pupFGMenu->isVisible());
        f.pupFGMenu->hide();
        f.hide();
    }

    void addAndUpdate_data() { TestDb::addDatabaseRows(); }
    void addAndUpdate()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(2);
        fmID0101 f(fx.db());
        f.Form_Load();

        // An insert of empty fields stores empty texts; the new row is the
        // grid's last, with its stored stamps, which its boxes show as well.
        f.cmdAddNew->click();
        QVERIFY(f.cmdClear->isEnabled() && f.cmdSetDefault->isEnabled());
        QVERIFY(f.txtParamID->text().isEmpty());
        f.cmdExec->click();
        QCOMPARE(status(f), QStringLiteral("ADDED"));
        QCOMPARE(f.mode(), Maint::Mode::Browse);
        QVERIFY(!f.cmdClear->isEnabled());
        const QString key = f.txtRNo->text();
        QVERIFY(key.toLongLong() > 2);
        QCOMPARE(fx.one(QStringLiteral("SELECT ParamID FROM xxPARAM WHERE RNo = ") + key), QString());
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM WHERE ParamValue = '' AND Remark = ''")),
                 QStringLiteral("1"));
        QCOMPARE(f.fgList->rows(), 4);
        QCOMPARE(f.fgList->row(), 3);
        QCOMPARE(f.fgList->textMatrix(3, 0), key);
        QVERIFY(!f.fgList->textMatrix(3, 5).isEmpty());
        QCOMPARE(f.txtFileDate->text(), f.fgList->textMatrix(3, 5));
        f.cmdFirst->click();
        f.cmdLast->click();
        QCOMPARE(f.txtFileDate->text(), f.fgList->textMatrix(3, 5));

        // "設定" and "清除" while editing; an apostrophe is stored as typed.
        f.cmdUpdate->click();
        f.txtParamID->setText(QStringLiteral("cashDrawerType"));
        f.cmdSetDefault->click();
        QCOMPARE(f.txtParamValue->text(), QStringLiteral("EPSON"));
        f.cmdClear->click();
        QCOMPARE(f.txtParamValue->text(), QString());
        f.txtParamValue->setText(QStringLiteral(" it's "));
        QTest::keyClick(f.txtParamValue, Qt::Key_F2);
        QCOMPARE(status(f), QStringLiteral("UPDATED"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ParamValue FROM xxPARAM WHERE RNo = ") + key), QStringLiteral("it's"));
        QCOMPARE(f.fgList->textMatrix(3, 3), QStringLiteral("it's"));
        QVERIFY(!f.fgList->textMatrix(3, 6).isEmpty());

        // An update of a row deleted meanwhile stores nothing, says so and
        // keeps what was typed.
        f.cmdUpdate->click();
        fx.exec(QStringLiteral("DELETE FROM xxPARAM WHERE RNo = ") + key);
        f.txtRemark->setText(QStringLiteral("late"));
        f.cmdExec->click();
        QCOMPARE(status(f), RefusalText(kErrRowGone));
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QVERIFY(f.cmdExec->isEnabled());
        QCOMPARE(f.txtRemark->text(), QStringLiteral("late"));
        // Cancel gives the unchanged grid row back.
        f.cmdCancel->click();
        QCOMPARE(f.mode(), Maint::Mode::Browse);
        QCOMPARE(f.txtRemark->text(), QString());
    }

    // Saving an edit with "Y確認" shows the row's new update time in "修改日期"
    // at once, the time the grid row shows, on both forms.
    void stampAfterSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            for (const char* form : {"fmID0101", "fmID0103"})
                QTest::addRow("%s %s", name, form) << int(kind) << QString::fromLatin1(form);
        }
    }
    void stampAfterSave()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(2);
        for (const char* code : {"601", "602"})
            fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                                   "('ServType', '%1', 'printer', '', '', '')")
                        .arg(QLatin1String(code)));
        std::unique_ptr<MaintFrame> f;
        if (form == QLatin1String("fmID0101"))
            f = std::make_unique<fmID0101>(fx.db());
        else
            f = std::make_unique<fmID0103>(fx.db());
        f->Form_Load();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto* upd = f->findChild<QLineEdit*>(QStringLiteral("txtUpdDate"));
        auto* remark = f->findChild<QLineEdit*>(QStringLiteral("txtRemark"));
        QVERIFY(upd && remark);

        ClickGridCell(f->fgList, 2, 1);
        QCOMPARE(f->fgList->row(), 2);
        QCOMPARE(upd->text(), QString()); // never updated yet
        QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
        QCOMPARE(f->mode(), Maint::Mode::Update);
        remark->setFocus();
        QTRY_VERIFY(remark->hasFocus());
        remark->selectAll();
        QTest::keyClicks(remark, QStringLiteral("changed"));
        QTest::mouseClick(f->cmdExec, Qt::LeftButton);
        QCOMPARE(status(*f), QStringLiteral("UPDATED"));
        QCOMPARE(f->mode(), Maint::Mode::Browse);
        const QString stamp = f->fgList->textMatrix(2, 6);
        QVERIFY(!stamp.isEmpty());
        QCOMPARE(upd->text(), stamp);
        QCOMPARE(remark->text(), QStringLiteral("changed"));
        QCOMPARE(f->findChild<QLineEdit*>(QStringLiteral("txtFileDate"))->text(), f->fgList->textMatrix(2, 5));
        f->hide();
    }

    void remove_data() { TestDb::addDatabaseRows(); }
    void remove()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(4);
        fmID0101 f(fx.db());
        f.Form_Load();
        auto removeRow = [&](int row) {
            f.fgList->setRow(row);
            fx.ui().answer(QStringLiteral("question"), true);
            f.cmdDelete->click();
        };
        // No keeps the row.
        fx.ui().answer(QStringLiteral("question"), false);
        f.cmdDelete->click();
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM")), QStringLiteral("4"));
        QVERIFY(f.cmdDelete->isEnabled());
        // A middle row: the row that moved up is shown.
        removeRow(2);
        QCOMPARE(fx.ui().requestsOf(QStringLiteral("question")).last().args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("ConfirmDelete"));
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM WHERE ParamID = 'P02'")), QStringLiteral("0"));
        QCOMPARE(f.fgList->row(), 2);
        QCOMPARE(f.txtParamID->text(), QStringLiteral("P03"));
        QCOMPARE(status(f), QStringLiteral("第2/3筆資料"));
        // The last row: the new last is shown.
        removeRow(3);
        QCOMPARE(f.fgList->row(), 2);
        QCOMPARE(f.txtParamID->text(), QStringLiteral("P03"));
        // A row another operator deleted: the error box, nothing moves.
        fx.exec(QStringLiteral("DELETE FROM xxPARAM WHERE ParamID = 'P03'"));
        removeRow(2);
        QCOMPARE(fx.ui().requestsOf(QStringLiteral("critical")).last().args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("ErrorDelRec"));
        QCOMPARE(f.fgList->rows(), 3);
        QVERIFY(f.cmdDelete->isEnabled());
        // The only row: the start again, fields cleared.
        f.cmdQuery->click();
        QCOMPARE(f.fgList->rows(), 2);
        removeRow(1);
        QCOMPARE(f.mode(), Maint::Mode::Init);
        QCOMPARE(enabledButtons(f), kInit);
        QCOMPARE(f.txtParamID->text(), QString());
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM")), QStringLiteral("0"));
    }

    // Print answered No prints every column as shown and stays browsing.
    void printAll()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        fx.params(3);
        fmID0101 f(fx.db());
        f.Form_Load();
        fx.ui().answer(QStringLiteral("question"), false);
        f.cmdPrint->click();
        const UiRequest asked = fx.ui().requestsOf(QStringLiteral("question")).last();
        QCOMPARE(asked.args.value(QStringLiteral("text")).toString(), QStringLiteral("是否要選擇列印欄位?"));
        QCOMPARE(asked.args.value(QStringLiteral("default")).toString(), QStringLiteral("no"));
        QCOMPARE(fx.ui().count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(frmPrint::instance()->fvHeader, QStringLiteral("基本資料列印"));
        QCOMPARE(frmPrint::instance()->fvProgID, QStringLiteral("TOV"));
        const QStringList texts = printed();
        for (const QString& h : ParamTableSql::header().split(QLatin1Char('|')))
            QVERIFY2(texts.contains(h), qPrintable(h));
        QVERIFY(texts.contains(QStringLiteral("P03")));
        QCOMPARE(f.mode(), Maint::Mode::Browse);
        QCOMPARE(status(f), QString()); // no outcome message
    }

    // The column pick: Exec prints the picked columns in their shown order;
    // Exec and Cancel both give the grid back exactly, with the layout folder,
    // without it (it is made), and where it cannot be made (said once).
    void printColumns_data()
    {
        QTest::addColumn<bool>("exec");
        QTest::addColumn<int>("layout");
        QTest::newRow("exec") << true << int(LayoutFolder);
        QTest::newRow("cancel") << false << int(LayoutFolder);
        QTest::newRow("exec, no layout folder") << true << int(NoLayoutFolder);
        QTest::newRow("cancel, no layout folder") << false << int(NoLayoutFolder);
        QTest::newRow("exec, a file in the folder's place") << true << int(FileInItsPlace);
        QTest::newRow("cancel, a file in the folder's place") << false << int(FileInItsPlace);
    }
    void printColumns()
    {
        QFETCH(bool, exec);
        QFETCH(int, layout);
        const bool folder = layout == LayoutFolder;
        const bool blocked = layout == FileInItsPlace;
        Fixture fx(ScratchDb::SQLite, folder);
        QVERIFY(fx.ok);
        if (blocked) {
            QFile dat(QDir(fx.env.path()).filePath(QStringLiteral("DAT")));
            QVERIFY(dat.open(QIODevice::WriteOnly));
        }
        fx.params(3);
        fmID0101 f(fx.db());
        f.Form_Load();
        f.fgList->setRow(2);
        const Seen before = seen(f);
        fx.ui().answer(QStringLiteral("question"), true);
        f.cmdPrint->click();
        QCOMPARE(f.mode(), Maint::Mode::PrintCfg);
        QCOMPARE(enabledButtons(f), kEdit);
        QCOMPARE(status(f), QStringLiteral("請點選標題區選擇要列印的欄位"));
        // A new installation gets its layout folder; no box is shown.
        QCOMPARE(QFile::exists(MaintFrame::layoutFilePath()), !blocked);
        QCOMPARE(fx.ui().count(QStringLiteral("warning")), blocked ? 1 : 0);
        // The operator moves 參數名稱 before 參數代號, widens a column, picks two.
        QHeaderView* h = f.fgList->horizontalHeader();
        QVERIFY(h->sectionsMovable());
        h->moveSection(h->visualIndex(2), h->visualIndex(1));
        f.fgList->grid()->setColWidth(3, 4000);
        f.fgList->grid()->setTextMatrix(1, 1, QStringLiteral("scribbled"));
        selectColumns(f, {1, 2});
        QVERIFY(seen(f) != before);
        if (exec) {
            f.cmdExec->click();
            const QStringList texts = printed();
            const int name = int(texts.indexOf(QStringLiteral("參數名稱")));
            const int id = int(texts.indexOf(QStringLiteral("參數代號")));
            QVERIFY(name >= 0 && id > name);
            QVERIFY(!texts.contains(QStringLiteral("參數設定")));
            QVERIFY(!texts.contains(QStringLiteral("序號")));
            QCOMPARE(status(f), QStringLiteral("PrintOK"));
        } else {
            f.cmdCancel->click();
            QCOMPARE(fx.ui().count(QStringLiteral("frmPrint")), 0);
        }
        QCOMPARE(f.mode(), Maint::Mode::Browse);
        QVERIFY(seen(f) == before);
        QCOMPARE(f.fgList->row(), 2);
        QVERIFY(!h->sectionsMovable());
        QCOMPARE(f.fgList->selectionBehavior(), QAbstractItemView::SelectItems);
        // Only a layout file that cannot be written is reported, once, in
        // Chinese; the grid comes back from the form's own copy all the same.
        const auto warnings = fx.ui().requestsOf(QStringLiteral("warning"));
        QCOMPARE(warnings.size(), blocked ? 1 : 0);
        if (blocked) {
            const QString text = warnings.last().args.value(QStringLiteral("text")).toString();
            QVERIFY2(text.contains(QStringLiteral("SetPrintCfgMode")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("無法寫入格線版面檔")), qPrintable(text));
        }
    }

    // The key that goes into the statements comes from the grid; a key cell
    // that is no plain number (a tampered source) changes nothing, on either
    // database: the update is refused and no statement carries the text.
    void craftedKey_data() { TestDb::addDatabaseRows(); }
    void craftedKey()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(3);
        const QString key1 = fx.one(QStringLiteral("SELECT RNo FROM xxPARAM WHERE ParamID = 'P01'"));
        fmID0101 f(fx.db());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        const QString crafted = key1 + QStringLiteral("; UPDATE xxPARAM SET ParamValue = 'hacked'");
        f.fgList->grid()->setTextMatrix(1, 0, crafted);
        ClickGridCell(f.fgList, 2, 1);
        ClickGridCell(f.fgList, 1, 1);
        QCOMPARE(f.txtRNo->text(), crafted);
        QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
        QCOMPARE(f.mode(), Maint::Mode::Update);
        f.txtParamValue->selectAll();
        QTest::keyClicks(f.txtParamValue, QStringLiteral("typed"));
        QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        QCOMPARE(status(f), QStringLiteral("ErrorIO"));
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM WHERE ParamValue IN ('hacked', 'typed')")),
                 QStringLiteral("0"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ParamValue FROM xxPARAM WHERE RNo = ") + key1), QStringLiteral("v1"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        // A plain key still updates its row.
        ClickGridCell(f.fgList, 2, 1);
        QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
        f.txtParamValue->selectAll();
        QTest::keyClicks(f.txtParamValue, QStringLiteral("typed"));
        QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        QCOMPARE(status(f), QStringLiteral("UPDATED"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ParamID FROM xxPARAM WHERE ParamValue = 'typed'")),
                 QStringLiteral("P02"));
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM WHERE ParamValue = 'hacked'")),
                 QStringLiteral("0"));
        f.hide();
    }

    // Both forms picking print columns at once share the layout file; each
    // gets its own grid back, and an edited file becomes nobody's grid.
    void twoFormsPicking_data() { TestDb::addDatabaseRows(); }
    void twoFormsPicking()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.params(3);
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                               "('ServType', 'S1', 'one', '', '', '')"));
        fmID0101 params(fx.db());
        params.Form_Load();
        fmID0103 codes(fx.db());
        codes.Form_Load();
        for (MaintFrame* f : {static_cast<MaintFrame*>(&params), static_cast<MaintFrame*>(&codes)}) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
        }
        const Seen paramsBefore = seen(params);
        const Seen codesBefore = seen(codes);
        fx.ui().setDefault(QStringLiteral("question"), true);
        QTest::mouseClick(params.cmdPrint, Qt::LeftButton);
        QTest::mouseClick(codes.cmdPrint, Qt::LeftButton);
        QCOMPARE(params.mode(), Maint::Mode::PrintCfg);
        QCOMPARE(codes.mode(), Maint::Mode::PrintCfg);
        // The file now holds the code grid; Cancel on the parameter form gives
        // the parameter grid back.
        QTest::mouseClick(params.cmdCancel, Qt::LeftButton);
        QVERIFY(seen(params) == paramsBefore);
        // A layout file edited meanwhile, with a crafted key, is not read.
        Maint::GridLayout edited;
        edited.rows = {{"序號"}, {"1; UPDATE xxPARAM SET ParamValue = 'hacked'"}};
        edited.order = {0};
        edited.widths = {-1};
        edited.hidden = {false};
        QFile file(MaintFrame::layoutFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Maint::layoutToBytes(edited));
        file.close();
        QTest::mouseClick(codes.cmdExec, Qt::LeftButton);
        QVERIFY(seen(codes) == codesBefore);
        // An update on the parameter form writes the parameter row shown.
        QTest::mouseClick(params.cmdUpdate, Qt::LeftButton);
        params.txtRemark->selectAll();
        QTest::keyClicks(params.txtRemark, QStringLiteral("after"));
        QTest::mouseClick(params.cmdExec, Qt::LeftButton);
        QCOMPARE(status(params), QStringLiteral("UPDATED"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ParamID FROM xxPARAM WHERE Remark = 'after'")), QStringLiteral("P01"));
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxPARAM")), QStringLiteral("3"));
        QCOMPARE(fx.ui().count(QStringLiteral("warning")), 0);
        params.hide();
        codes.hide();
    }

    // The print preview comes modal and in front of the form even when the
    // shared report preview is already open beside the main window (the
    // customer list leaves it so).
    void previewInFront()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        fx.params(3);
        frmPrint* preview = frmPrint::instance();
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        fmID0101 f(fx.db());
        f.Form_Load();
        f.setWindowModality(Qt::ApplicationModal);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        ActingUi ui;
        ui.actions["question"] = [](const UiRequest&) { return UiAnswer{false, {}}; };
        QWidget* inFront = nullptr;
        bool modal = false;
        ui.actions["frmPrint"] = [&](const UiRequest& r) {
            auto* p = qobject_cast<frmPrint*>(r.args.value(QStringLiteral("form")).value<QObject*>());
            if (!p)
                return UiAnswer{};
            QTimer::singleShot(0, p, [&, p] {
                inFront = QApplication::activeModalWidget();
                modal = p->isModal();
                p->reject();
            });
            // The program's own preview handler shows it.
            return RealUi().run(r);
        };
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(inFront, static_cast<QWidget*>(preview));
        QVERIFY(modal);
        QVERIFY(printed().contains(QStringLiteral("P03")));
        f.hide();
    }

    void specialPriceAfterRename_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("meanwhile"); // the other console's statements
        QTest::addColumn<QString>("press"); // how 確認 is pressed
        QTest::addColumn<bool>("written");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            // A store rename moves the store's prices along, as the register's rename does.
            const QStringList renamed{
                QStringLiteral(
                    "UPDATE CustData SET CustName = 'Shop X' WHERE CorpName = 'acme' AND CustName = 'Shop A'"),
                QStringLiteral("UPDATE xxCODE SET Remark = 'Shop X' WHERE CodeType = 'acme' AND Remark = 'Shop A'")};
            QTest::addRow("%s: nothing meanwhile", db) << kind << QStringList() << "click" << true;
            QStringList swapped = renamed;
            swapped << QStringLiteral(
                "UPDATE CustData SET CustName = 'Shop A' WHERE CorpName = 'acme' AND CustName = 'Shop B'");
            QStringList newStore = renamed;
            newStore << QStringLiteral(
                "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop A', 3)");
            for (const char* press : {"click", "Alt+Y", "F2"})
                QTest::addRow("%s: two names swapped, %s", db, press) << kind << swapped << press << false;
            QTest::addRow("%s: a new store under the old name", db) << kind << newStore << "click" << false;
        }
    }
    // A special price shown before another console renamed its store and
    // gave the old name to another store: the save writes nothing (the price
    // stays with the renamed store, none goes to the store that took the
    // name), the clerk is told, and the boxes keep what was typed. The value
    // typed into 代碼說明 and 確認 pressed (a click, Alt+Y or F2): after the
    // refusal the focus is back in the box typed in, so the next Enter or two
    // go on from there and neither press 取消 nor 結束; the form stays open in
    // its edit mode with the typed value.
    void specialPriceAfterRename()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, press);
        QFETCH(bool, written);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        QVERIFY(TestDb::addStores(fx.db(), {{"acme", "Shop A"}, {"acme", "Shop B"}}));
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('acme', 'P01', '100', "
                               "'Shop A')"));
        fmID0103 f(fx.db());
        f.Form_Load();
        QCOMPARE(f.fgList->rows(), 2);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.fgList->setRow(1);
        QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
        QTest::mouseClick(f.txtDscp, Qt::LeftButton);
        QVERIFY(f.txtDscp->hasFocus());
        QTest::keyClick(f.txtDscp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.txtDscp, QStringLiteral("150"));
        for (const QString& sql : meanwhile)
            fx.exec(sql);
        fx.ui().clear();
        if (press == QLatin1String("click"))
            QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        else if (press == QLatin1String("Alt+Y"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        if (written) {
            QCOMPARE(status(f), QStringLiteral("UPDATED"));
            QCOMPARE(fx.one(QStringLiteral("SELECT Remark || '|' || Dscp FROM xxCODE")), QStringLiteral("Shop A|150"));
            return;
        }
        QTRY_COMPARE(status(f), RefusalText(kErrStoreNotInRegister));
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QCOMPARE(fx.ui().requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 RefusalText(kErrStoreNotInRegister));
        QCOMPARE(fx.ui().count(QStringLiteral("warning")), 1);
        QCOMPARE(fx.one(QStringLiteral("SELECT Remark || '|' || Dscp FROM xxCODE")), QStringLiteral("Shop X|100"));
        QCOMPARE(f.txtDscp->text(), QStringLiteral("150"));
        QCOMPARE(f.txtRemark->text(), QStringLiteral("Shop A"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtDscp));
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the move to the next field
        }
        QVERIFY(f.isVisible());
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QCOMPARE(f.txtDscp->text(), QStringLiteral("150"));
        QCOMPARE(fx.one(QStringLiteral("SELECT Remark || '|' || Dscp FROM xxCODE")), QStringLiteral("Shop X|100"));
        f.hide();
    }

    void updateOfARowChangedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("meanwhile"); // "", "deleted", "changed"
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            for (const char* form : {"fmID0101", "fmID0103"}) {
                QTest::addRow("%s %s: nothing meanwhile", name, form)
                    << int(kind) << QString::fromLatin1(form) << QString();
                QTest::addRow("%s %s: deleted meanwhile", name, form)
                    << int(kind) << QString::fromLatin1(form) << "deleted";
                QTest::addRow("%s %s: changed meanwhile", name, form)
                    << int(kind) << QString::fromLatin1(form) << "changed";
            }
        }
    }
    // 修正 on a row listed before another console deleted or changed it: the
    // typed remark and 確認 (Y) store nothing, the clerk is told in the
    // program's words (one box, and the status line says the same, not that
    // the input is at fault), the form stays in its edit mode with what was
    // typed, and the row is as the other console left it. A row nobody
    // touched meanwhile is saved.
    void updateOfARowChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        const bool codes = form == QLatin1String("fmID0103");
        const QString table = codes ? QStringLiteral("xxCODE") : QStringLiteral("xxPARAM");
        if (codes) {
            // A system code (its type is one of the system's), not a company's special price.
            fx.exec(QStringLiteral("INSERT INTO xxCODETYPE (CodeType, CodeDscp) VALUES ('ServType', 'types')"));
            fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                                   "('ServType', '601', 'printer', '', '', 'old')"));
        } else
            fx.params(1);
        const QString key = fx.one(QStringLiteral("SELECT RNo FROM ") + table);
        std::unique_ptr<MaintFrame> f;
        if (codes)
            f = std::make_unique<fmID0103>(fx.db());
        else
            f = std::make_unique<fmID0101>(fx.db());
        f->Form_Load();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto* remark = f->findChild<QLineEdit*>(QStringLiteral("txtRemark"));
        QVERIFY(remark);
        ClickGridCell(f->fgList, 1, 1);
        QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
        QCOMPARE(f->mode(), Maint::Mode::Update);
        if (meanwhile == QLatin1String("deleted"))
            QCOMPARE(fx.env.otherConsole({QStringLiteral("DELETE FROM %1 WHERE RNo = %2").arg(table, key)}), QString());
        if (meanwhile == QLatin1String("changed"))
            QCOMPARE(fx.env.otherConsole({QStringLiteral("UPDATE %1 SET Remark = 'theirs', UpdDate = %2 WHERE RNo = %3")
                                              .arg(table, fx.db().dialect().nowFunc, key)}),
                     QString());
        remark->setFocus();
        QTRY_VERIFY(remark->hasFocus());
        QTest::keyClick(remark, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(remark, QStringLiteral("mine"));
        fx.ui().clear();
        QTest::keyClick(remark, Qt::Key_Y, Qt::AltModifier);

        const QString stored = QStringLiteral("SELECT Remark FROM %1 WHERE RNo = %2").arg(table, key);
        if (meanwhile.isEmpty()) {
            QTRY_COMPARE(status(*f), QStringLiteral("UPDATED"));
            QCOMPARE(fx.one(stored), QStringLiteral("mine"));
            QCOMPARE(fx.ui().count(QStringLiteral("warning")), 0);
            f->hide();
            return;
        }
        const QString refusal = RefusalText(meanwhile == QLatin1String("deleted") ? kErrRowGone : kErrRowChanged);
        QTRY_COMPARE(status(*f), refusal);
        QCOMPARE(refusal,
                 meanwhile == QLatin1String("deleted")
                     ? QStringLiteral("找不到此筆資料(可能已被他人刪除),資料未存檔,請重新查詢")
                     : QStringLiteral("此筆資料已被他人修改,資料未存檔,請重新查詢"));
        QCOMPARE(fx.ui().count(QStringLiteral("warning")), 1);
        QCOMPARE(fx.ui().requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 refusal);
        QCOMPARE(f->mode(), Maint::Mode::Update);
        QVERIFY(f->cmdExec->isEnabled());
        QCOMPARE(remark->text(), QStringLiteral("mine"));
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Remark = 'mine'").arg(table)),
                 QStringLiteral("0"));
        if (meanwhile == QLatin1String("changed"))
            QCOMPARE(fx.one(stored), QStringLiteral("theirs"));
        else
            QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM ") + table), QStringLiteral("0"));
        f->hide();
    }

    // The code form: the check before a save, the rename of the service logs
    // in one go with the row, and the stamps written by the database.
    void codeForm_data() { TestDb::addDatabaseRows(); }
    void codeForm()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                               "('ServType', '601', 'printer', 'P', 'E', '')"));
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                               "('UserID', 'bob', 'Bob', '', '', '')"));
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                               "('APID', 'O''X', 'quoted', '', '', '')"));
        // The logs name no store, and so are held to none.
        for (const char* v : {"('601', 'bob')", "('601', 'Bob')", "('602', 'bob')", "('O''X', 'x')"})
            fx.exec(QStringLiteral("INSERT INTO ServiceLog (ServType, UserID) VALUES ") + QLatin1String(v));
        fmID0103 f(fx.db());
        f.Form_Load();
        QCOMPARE(f.fgList->rows(), 4);
        QCOMPARE(f.fgList->grid()->colAlignment(2), int(GridModel::AlignLeft));
        // Ordered by type, then code: APID, ServType, UserID.
        QCOMPARE(f.fgList->textMatrix(1, 1), QStringLiteral("APID"));
        auto count = [&](const QString& where) {
            return fx.one(QStringLiteral("SELECT COUNT(*) FROM ServiceLog WHERE ") + where);
        };

        // Blank code type or code: refused with its box, focus on the field.
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.cmdUpdate->click();
        f.txtCode->setText(QStringLiteral("   "));
        f.cmdExec->click();
        QCOMPARE(fx.ui().requestsOf(QStringLiteral("critical")).last().args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("需輸入代碼"));
        QCOMPARE(status(f), QStringLiteral("ErrorIO"));
        QTRY_VERIFY(f.txtCode->hasFocus());
        f.cmdCancel->click();

        // The service type 601 becomes 602: only its logs follow, and the row
        // keeps no ProgCode or DscpE.
        f.fgList->setRow(2);
        f.cmdUpdate->click();
        f.txtCodeType->setText(QStringLiteral("servtype"));
        f.txtCode->setText(QStringLiteral("603"));
        f.cmdExec->click();
        QCOMPARE(status(f), QStringLiteral("UPDATED"));
        QCOMPARE(count(QStringLiteral("ServType = '603'")), QStringLiteral("2"));
        QCOMPARE(count(QStringLiteral("ServType = '602'")), QStringLiteral("1"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ProgCode || '|' || DscpE FROM xxCODE WHERE Code = '603'")),
                 QStringLiteral("|"));

        // A failing rename leaves the code row as it was.
        fx.exec(QStringLiteral("ALTER TABLE ServiceLog RENAME TO ServiceLogAway"));
        f.cmdUpdate->click();
        f.txtCode->setText(QStringLiteral("604"));
        f.cmdExec->click();
        QCOMPARE(status(f), QStringLiteral("ErrorIO"));
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxCODE WHERE Code = '603'")), QStringLiteral("1"));
        QVERIFY(fx.ui()
                    .requestsOf(QStringLiteral("warning"))
                    .last()
                    .args.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("(ExecUpdate)")));
        fx.exec(QStringLiteral("ALTER TABLE ServiceLogAway RENAME TO ServiceLog"));
        f.cmdCancel->click();

        // The staff code: only logs holding the former code, not the description.
        f.fgList->setRow(3);
        f.cmdUpdate->click();
        f.txtCode->setText(QStringLiteral("amy"));
        f.cmdExec->click();
        QCOMPARE(count(QStringLiteral("UserID = 'amy'")), QStringLiteral("2"));
        QCOMPARE(count(QStringLiteral("UserID = 'Bob'")), QStringLiteral("1"));

        // Another type's row made a service type, its code holding an
        // apostrophe: the logs on the former code follow.
        f.fgList->setRow(1);
        f.cmdUpdate->click();
        f.txtCodeType->setText(QStringLiteral("ServType"));
        f.txtCode->setText(QStringLiteral("O'Y"));
        f.cmdExec->click();
        QCOMPARE(status(f), QStringLiteral("UPDATED"));
        QCOMPARE(count(QStringLiteral("ServType = 'O''Y'")), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("ServType = 'O''X'")), QStringLiteral("0"));

        // A type typed with a blank before it is stored trimmed and renames nothing.
        f.cmdUpdate->click();
        f.txtCodeType->setText(QStringLiteral(" ServType"));
        f.txtCode->setText(QStringLiteral("O'Z"));
        f.cmdExec->click();
        QCOMPARE(fx.one(QStringLiteral("SELECT CodeType FROM xxCODE WHERE Code = 'O''Z'")), QStringLiteral("ServType"));
        QCOMPARE(count(QStringLiteral("ServType = 'O''Y'")), QStringLiteral("1"));

        // A stamp that shows a time of day passes its check when left.
        f.txtFileDate->setText(QStringLiteral("2024/03/05 14:22:01"));
        f.txtFileDate->setFocus();
        QTRY_VERIFY(f.txtFileDate->hasFocus());
        f.txtDscp->setFocus();
        QTRY_VERIFY(f.txtDscp->hasFocus());
        f.txtUpdDate->setText(QStringLiteral("2024/13/05"));
        f.txtUpdDate->setFocus();
        QTRY_VERIFY(f.txtUpdDate->hasFocus());
        f.txtDscp->setFocus();
        QCOMPARE(status(f), QStringLiteral("ErrorDate"));
        QVERIFY(f.txtUpdDate->hasFocus());
        f.cmdQuery->click(); // skips the check
        QCOMPARE(f.mode(), Maint::Mode::Browse);

        // A new row: ProgCode and DscpE empty, the key shown.
        f.cmdAddNew->click();
        f.txtCodeType->setText(QStringLiteral("APID"));
        f.txtCode->setText(QStringLiteral("77"));
        f.cmdExec->click();
        QCOMPARE(status(f), QStringLiteral("ADDED"));
        QCOMPARE(fx.one(QStringLiteral("SELECT ProgCode || '|' || DscpE FROM xxCODE WHERE RNo = ") + f.txtRNo->text()),
                 QStringLiteral("|"));

        // Delete it again, and print the list.
        const QString added = f.txtRNo->text();
        fx.ui().answer(QStringLiteral("question"), true);
        f.cmdDelete->click();
        QCOMPARE(fx.one(QStringLiteral("SELECT COUNT(*) FROM xxCODE WHERE RNo = ") + added), QStringLiteral("0"));
        QCOMPARE(f.fgList->rows(), 4);
        fx.ui().answer(QStringLiteral("question"), false);
        f.cmdPrint->click();
        QVERIFY(printed().contains(QStringLiteral("代碼類別")));
        QVERIFY(printed().contains(QStringLiteral("amy")));
        f.hide();
    }

    // A code whose 備註 holds 30 characters makes the grid wider than the
    // page: the print still holds every column the screen shows, every
    // value whole, inside the margins.
    void wideGridPrintsWhole_data() { TestDb::addDatabaseRows(); }
    void wideGridPrintsWhole()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        const QString remark = QStringLiteral("印表機卡紙時請先關機再取出紙張並檢查滾輪是否磨損後再重新開機");
        QCOMPARE(remark.size(), 30);
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark) VALUES "
                               "('ServType', '601', '印表機故障', 'PRN', 'Printer fault', '%1')")
                    .arg(remark));
        fmID0103 f(fx.db());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        fx.ui().answer(QStringLiteral("question"), false);
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(fx.ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        const QString all = printed().join(QString());
        const GridModel& g = *f.fgList->grid();
        int shown = 0;
        for (int c = 0; c < g.cols(); ++c)
            shown += g.colHidden(c) ? 0 : g.colWidth(c);
        QVERIFY2(shown > vsp.PageWidth() - vsp.MarginLeft() - vsp.MarginRight(), "wider than the page");
        // Each title and value, one that wraps read across its lines.
        for (int c = 0; c < g.cols(); ++c)
            for (int r = 0; r < 2; ++r)
                QVERIFY2(all.contains(QString(g.textMatrix(r, c)).remove(QLatin1Char(' '))),
                         qPrintable(g.textMatrix(r, c)));
        for (const PrintItem& it : vsp.page(1).items) {
            if (it.kind == PrintItem::Picture) // the logo
                continue;
            QVERIFY2(it.rect.left() >= vsp.MarginLeft() - 0.5
                         && it.rect.right() <= vsp.PageWidth() - vsp.MarginRight() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(it.text).arg(it.rect.left()).arg(it.rect.right())));
        }
        f.hide();
    }

    // 代碼說明 longer than a line box held by default (32,767 characters):
    // the clerk opens the row, changes only 備註 and confirms; the row keeps
    // its description whole. SQLite keeps a text of any length in the
    // column; on PostgreSQL the column is widened to hold one (a central
    // database whose column is wider than ours). Where the column is as
    // ours declares it, a pasted description that long is refused by the
    // database with its reason, and the box keeps it whole.
    void longDescriptionKept_data() { TestDb::addDatabaseRows(); }
    void longDescriptionKept()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        const QString dscp = QStringLiteral("說明").repeated(20000) + QLatin1Char('!');
        QCOMPARE(dscp.size(), 40001);
        if (kind == ScratchDb::PostgreSQL)
            fx.exec(QStringLiteral("ALTER TABLE xxCODE ALTER COLUMN Dscp TYPE varchar(50000)"));
        fx.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ProdList', 'A1', '%1', '')")
                    .arg(dscp));
        const QString key = fx.one(QStringLiteral("SELECT RNo FROM xxCODE WHERE Code = 'A1'"));
        for (int opening = 0; opening < 2; ++opening) {
            fmID0103 f(fx.db());
            f.Form_Load();
            f.show();
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(f.txtDscp->text(), dscp);
            QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
            QTest::mouseClick(f.txtRemark, Qt::LeftButton);
            QTest::keyClick(f.txtRemark, Qt::Key_End);
            QTest::keyClicks(f.txtRemark, QString::number(opening));
            QTest::mouseClick(f.cmdExec, Qt::LeftButton);
            QCOMPARE(status(f), QStringLiteral("UPDATED"));
            QCOMPARE(fx.one(QStringLiteral("SELECT Dscp FROM xxCODE WHERE RNo = ") + key), dscp);
            QCOMPARE(fx.one(QStringLiteral("SELECT Remark FROM xxCODE WHERE RNo = ") + key),
                     opening == 0 ? QStringLiteral("0") : QStringLiteral("01"));
            QCOMPARE(f.txtDscp->text(), dscp);
            f.hide();
        }
        if (kind != ScratchDb::PostgreSQL)
            return;
        fx.exec(QStringLiteral("UPDATE xxCODE SET Dscp = 'short'"));
        fx.exec(QStringLiteral("ALTER TABLE xxCODE ALTER COLUMN Dscp TYPE varchar(100)"));
        fmID0103 f(fx.db());
        f.Form_Load();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(dscp);
        QTest::mouseClick(f.txtDscp, Qt::LeftButton);
        QTest::keyClick(f.txtDscp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.txtDscp, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.txtDscp->text(), dscp);
        QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        QCOMPARE(status(f), QStringLiteral("ErrorIO"));
        QCOMPARE(f.mode(), Maint::Mode::Update);
        QVERIFY(fx.ui()
                    .requestsOf(QStringLiteral("warning"))
                    .last()
                    .args.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("too long")));
        QCOMPARE(f.txtDscp->text(), dscp);
        QCOMPARE(fx.one(QStringLiteral("SELECT Dscp FROM xxCODE WHERE RNo = ") + key), QStringLiteral("short"));
        f.hide();
    }

    void codeTypePicker()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        fmID0103 f(fx.db());
        f.Form_Load();
        // No code type: no picker, the box unchanged.
        QTest::keyClick(f.txtCodeType, Qt::Key_F1);
        QCOMPARE(fx.ui().count(QStringLiteral("frmCode")), 0);
        fx.exec(QStringLiteral("INSERT INTO xxCODETYPE (CodeType, CodeDscp) VALUES ('UserID', 'staff')"));
        fx.ui().answer(
            QStringLiteral("frmCode"), true,
            {{QStringLiteral("code"), QStringLiteral("UserID")}, {QStringLiteral("dscp"), QStringLiteral("staff")}});
        QTest::keyClick(f.txtCodeType, Qt::Key_F1);
        QCOMPARE(fx.ui().count(QStringLiteral("frmCode")), 1);
        QCOMPARE(f.txtCodeType->text(), QStringLiteral("UserID"));
        QCOMPARE(f.mode(), Maint::Mode::Init);
    }
};

QTEST_MAIN(TestMaintForms)
#include "tst_maintforms.moc"
