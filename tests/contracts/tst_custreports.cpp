// The main window's customer list and the store address export, on SQLite
// and PostgreSQL: the list's rows on the page and in the export grid, the
// export's file byte for byte, its refusals and the old file kept whole.
#include "app/Cp950.h"
#include "app/Globals.h"
#include "contracts/ContractOpeners.h"
#include "contracts/CustListReport.h"
#include "contracts/StoreAddressExport.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/MainForm.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "CentralFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
// Adds a one-call insert of a customer row to the shared database fixture. Tests check ok before
// they touch conn.
struct Fixture : CentralFixture {
    using CentralFixture::CentralFixture;
    // Returns whether the insert succeeded, so callers wrap it in QVERIFY. Text values pass
    // through Quot, which lets a name such as O'Neil be stored, while the list number goes in bare
    // and TEL2 is NULL for each row.
    bool store(const QString& corp, const QString& cust, int listNo, const QString& ip = QString(),
               const QString& pwd = QString(), const QString& tel1 = QString(), const QString& contact = QString())
    {
        // The seven values go in by one arg call, which replaces all markers at once. Chained
        // calls would expand a "%2" that happened to stand inside an earlier value.
        return conn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, TEL1, "
                           "TEL2, Contact) VALUES (%1, %2, %3, %4, %5, %6, NULL, %7)")
                .arg(Quot(corp), Quot(cust), QString::number(listNo), Quot(ip), Quot(pwd), Quot(tel1), Quot(contact)));
    }
};

// Keeps the first five columns, the ones the list fills with company, store, two phones and
// contact. The grid itself is wider, so comparing whole rows would drag the spare columns into
// each expectation.
QStringList cellsOf(const GridModel& g, int row)
{
    return g.rowTexts(row).mid(0, 5);
}

// A file that can't be opened gives the marker text instead of empty bytes, so a comparison fails
// visibly when the export wrote nothing at all.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so the file holds exactly these bytes afterwards. The QFile closes on
// return, which flushes them before the export under test looks at the file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Qt calls init and cleanup around each test function and each of its data rows, so scripted
// answers and recorded requests kept in the environment don't carry over from one to the next.
class TestCustReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void texts()
    {
        // The SQL is compared to the letter, with its doubled and trailing spaces. The order by
        // company and then list number is what lets the list name a company on its first row only.
        QCOMPARE(CustListReport::listSql(),
                 QStringLiteral("select CorpName , custname , Tel1 ,Tel2, contact from "
                                "custdata  Order by corpname , listno "));
        QCOMPARE(StoreAddressExport::companyListSql(),
                 QStringLiteral("Select  distinct CorpName From CustData    Order by CorpName "));
        // The quote in the name must come out doubled, or it would end the SQL literal early.
        QCOMPARE(StoreAddressExport::storesSql(QStringLiteral("O'Neil")),
                 QStringLiteral(
                     "Select CustName , IPAddr , PWD From CustData  Where CorpName = 'O''Neil' Order by ListNo "));
        // A separator is added only where the folder lacks one: "/tmp/out" gains a slash, while
        // "/" and "D:\" already end in one and must not get a second.
        QCOMPARE(StoreAddressExport::filePath(QStringLiteral("/tmp/out")), QStringLiteral("/tmp/out/IP.txt"));
        QCOMPARE(StoreAddressExport::filePath(QStringLiteral("/")), QStringLiteral("/IP.txt"));
        QCOMPARE(StoreAddressExport::filePath(QStringLiteral("D:\\")), QStringLiteral("D:\\IP.txt"));
    }

    void custList_data() { TestDb::addDatabaseRows(); }
    void custList()
    {
        QFETCH(int, kind);
        // Skips a PostgreSQL row when no server is set up. It has to come before the fixture,
        // which opens the database of that kind.
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        frmPrint form;
        // An empty register: nothing drawn.
        QVERIFY(!CustListReport::print(form, *f.conn));
        // The refusal must leave the form without a page, not with a page of titles alone.
        QCOMPARE(form.vsp->PageCount(), 0);

        QVERIFY(f.store("xxx", "一店", 1, "", "", "02-1", "陳#1"));
        QVERIFY(f.store("xxx", "二店", 2));
        // The head store has list number 2 and goes in before the branch with number 1, so rows 3
        // and 4 below come out right only if the query sorts them.
        QVERIFY(f.store("乙", "總店", 2, "", "", "03-1", "林"));
        QVERIFY(f.store("乙", "分店", 1));
        QVERIFY(CustListReport::print(form, *f.conn));
        QCOMPARE(form.fvHeader, QStringLiteral("TOV客戶資料表"));
        const GridModel& g = *form.mirror();
        QCOMPARE(g.cols(), 10);
        // One title row and four stores.
        QCOMPARE(g.rows(), 5);
        QCOMPARE(cellsOf(g, 0), CustListReport::titles());
        // Each company on its first row only; "xxx" is a company like any other.
        QCOMPARE(cellsOf(g, 1), (QStringList{"xxx", "一店", "02-1", "", "陳#1"}));
        QCOMPARE(cellsOf(g, 2), (QStringList{"", "二店", "", "", ""}));
        QCOMPARE(cellsOf(g, 3), (QStringList{"乙", "分店", "", "", ""}));
        QCOMPARE(cellsOf(g, 4), (QStringList{"", "總店", "03-1", "", "林"}));
        // Splitting on line ends and dropping the empty tail leaves one entry for each grid row,
        // so five again.
        const QStringList csv = g.commaText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 5);
        // Only the start of the line is compared, because the columns after the fifth add their
        // own text behind it.
        QVERIFY(csv[0].startsWith(QStringLiteral("客戶名,分店名,電話1,電話2,連絡人")));
        QVERIFY(csv[3].startsWith(QStringLiteral("乙,分店,")));
        // On the page: the titles once, each row in its cells.
        const QStringList page = form.vsp->pageTexts(1);
        // count matches whole page texts. The company has two stores, so a second hit would mean
        // its name was drawn again on the second row.
        QCOMPARE(page.count(QStringLiteral("客戶名")), 1);
        QCOMPARE(page.count(QStringLiteral("xxx")), 1);
        QVERIFY(page.contains(QStringLiteral("陳#1")));
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
    }

    // "名單列印" over a company whose stores were filed under two spellings:
    // the database sorts them as one company, their stores mixed by list
    // number, and the list names the company once, as its first row spells it.
    void custListOneCompanyInTwoSpellings_data() { TestDb::addDatabaseRows(); }
    void custListOneCompanyInTwoSpellings()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The spelling changes from store 1 to store 2 and back at store 3. A list that compared
        // neighbouring names letter by letter would name the company three times.
        QVERIFY(f.store("DELTA", "一店", 1));
        QVERIFY(f.store("delta", "二店", 2));
        QVERIFY(f.store("DELTA", "三店", 3));
        QVERIFY(f.store("EPSILON", "總店", 1));
        // The registry is shared by the whole process, so it is emptied before registering and
        // again once the request has been served. Openers left behind could answer in a later
        // test.
        FormOpeners::clear();
        Contracts::registerOpeners();
        QVERIFY(FormOpeners::serve({QStringLiteral("openForm"), {{"form", "fmTOV.cmdPrintCust"}}}).ok);
        FormOpeners::clear();
        // The opener draws into the shared print form, so the test fetches that same instance and
        // reads the result from it. Hiding it keeps the window from staying open during the run.
        frmPrint* form = frmPrint::instance();
        form->hide();
        const GridModel& g = *form->mirror();
        QCOMPARE(g.rows(), 5);
        QCOMPARE(cellsOf(g, 1).mid(0, 2), (QStringList{"DELTA", "一店"}));
        QCOMPARE(cellsOf(g, 2).mid(0, 2), (QStringList{"", "二店"}));
        // This store is spelled exactly like the first one, yet its company cell must stay blank,
        // since the "delta" row between them belongs to the same company.
        QCOMPARE(cellsOf(g, 3).mid(0, 2), (QStringList{"", "三店"}));
        QCOMPARE(cellsOf(g, 4).mid(0, 2), (QStringList{"EPSILON", "總店"}));
        const QStringList page = form->vsp->pageTexts(1);
        // The two counts are added because the page must carry one spelling or the other once, not
        // each of them once.
        QCOMPARE(page.count(QStringLiteral("DELTA")) + page.count(QStringLiteral("delta")), 1);
    }

    void exportFile_data() { TestDb::addDatabaseRows(); }
    void exportFile()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The stores go in with list numbers 2, 3 and 1, so the file's order has to come from
        // ListNo. This one has no address or password, which covers empty fields in a line.
        QVERIFY(f.store("O'Neil", "板橋店", 2));
        QVERIFY(f.store("O'Neil", "桃園店", 3, "10.0.0.3", "p'3"));
        QVERIFY(f.store("O'Neil", "台北店", 1, "10.0.0.1", "pw1"));
        // Another company's store with its own password, which must not reach the file. The byte
        // comparison below would show it.
        QVERIFY(f.store("別家", "一店", 1, "10.9.9.9", "secret"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder is passed with a trailing slash and with blanks around it, so the path must
        // be trimmed and joined without a doubled separator.
        const QString folder = dir.path() + QStringLiteral("/");
        QCOMPARE(StoreAddressExport::exportStores(*f.conn, QStringLiteral("  ") + folder + QStringLiteral(" "),
                                                  QStringLiteral("O'Neil")),
                 StoreAddressExport::Outcome::Written);
        const QString path = dir.filePath(QStringLiteral("IP.txt"));
        // The expected bytes come from a stored file and not from Cp950::encode, so a mistake in
        // the encoder can't hide by appearing on both sides.
        QCOMPARE(readAll(path), readAll(TestDb::sourceDir() + QStringLiteral("/tests/contracts/ip_golden.txt")));
        // The file holds store passwords, so group and others must have no right on it whatever
        // the umask of the process. The owner must still be able to read it.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOwner);
        // The folder held no IP.txt before, so there was nothing to ask about.
        QCOMPARE(m_env->ui().count(QStringLiteral("question")), 0);
    }

    // The refusals in order, the question before an existing file, and the
    // old file kept whole whatever stops the export.
    void exportSteps()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(f.store("甲", "一店", 1, "10.0.0.1", "pw"));
        // The store is added and deleted again, which leaves a company name without any row, as
        // when its stores go away after the name was picked.
        QVERIFY(f.store("空", "空店", 1));
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM CustData WHERE CorpName = '空'")));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        using StoreAddressExport::Outcome;
        QLineEdit dirBox, corpBox;
        ElasticPanel status;
        // Fills both boxes, clears the status and presses the button. Because the caption is
        // cleared first, the returned text comes from this press alone, and an empty one means
        // that no message was shown.
        auto press = [&](const QString& folder, const QString& corp) {
            dirBox.setText(folder);
            corpBox.setText(corp);
            status.setCaption(QString());
            StoreAddressExport::cmdExportIP_Click(*f.conn, &dirBox, &corpBox, &status);
            return status.caption();
        };
        QCOMPARE(press(dir.path(), QString()), QStringLiteral("請選擇一個客戶"));
        QCOMPARE(press(QStringLiteral("   "), QStringLiteral("甲")), QStringLiteral("請輸入要轉出的目錄"));
        // A folder made only of blanks is also cleared from the box.
        QCOMPARE(dirBox.text(), QString());
        QCOMPARE(press(dir.filePath(QStringLiteral("none")), QStringLiteral("甲")),
                 QStringLiteral("要轉出的目錄不存在"));

        const QString path = dir.filePath(QStringLiteral("IP.txt"));
        const QByteArray old("old file\r\n");
        QVERIFY(writeFile(path, old));
        // No: untouched.
        m_env->ui().answer(QStringLiteral("question"), false);
        QCOMPARE(press(dir.path(), QStringLiteral("甲")), QString());
        QCOMPARE(readAll(path), old);
        // Counts from the start of the test, so a single request also shows that the three
        // refusals above ended before the question.
        const auto asked = m_env->ui().requestsOf(QStringLiteral("question"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].args.value(QStringLiteral("text")).toString(), QStringLiteral("檔案已存在，是否要繼續？"));
        // Yes, but the company has no store: "無資料" and the old file as it was.
        m_env->ui().answer(QStringLiteral("question"), true);
        QCOMPARE(press(dir.path(), QStringLiteral("空")), QStringLiteral("無資料"));
        QCOMPARE(readAll(path), old);
        // A write that fails part way leaves the old file whole and says why.
        m_env->ui().answer(QStringLiteral("question"), true);
        // Makes the output far larger than the limit set below. The heading takes 38 bytes and the
        // first store 21, so 59 fit, and the limit of 64 falls inside the next line.
        for (int i = 0; i < 200; ++i)
            QVERIFY(f.store("甲", QStringLiteral("分店%1").arg(i), i + 2, "10.0.0.2", "pw"));
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // By default the signal for passing the file size limit ends the process. Ignored, the
        // write returns an error instead, which is the failure wanted here.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the
        // soft one back afterwards.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The outcome is only stored here and checked after the limit and handler are back. A
        // failing QCOMPARE returns at once and would leave the whole process under the 64-byte
        // limit.
        const Outcome failed = StoreAddressExport::exportStores(*f.conn, dir.path(), QStringLiteral("甲"));
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(failed, Outcome::Failed);
        QCOMPARE(readAll(path), old);
        // The half-written output must not stay in the folder under another name either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("IP.txt")});
        // The one warning is that of the failed write. The earlier refusals spoke through the
        // status panel.
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 1);
        // Yes with stores: replaced.
        m_env->ui().answer(QStringLiteral("question"), true);
        QCOMPARE(press(dir.path() + QStringLiteral("/"), QStringLiteral("甲")), QString());
        QVERIFY(readAll(path).startsWith(Cp950::encode(QStringLiteral("店名,IP Address,密碼,TEL,ADSL,Remark\r\n"))));
        // Phone, ADSL and remark stay empty, but their commas are written, so each line has six
        // fields like the heading.
        QVERIFY(readAll(path).contains("10.0.0.1,pw,,,\r\n"));
    }

    // A store whose line code page 950 cannot carry: the clerk is told which
    // store and which of its fields (never the password's text), and the
    // earlier file stays as it was.
    void exportRefusesWhatBig5CannotCarry_data()
    {
        // Each row gives one store and the words the warning must contain: the store's name, then
        // in brackets the headings of the fields that don't fit.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("told");
        QTest::newRow("store name") << QStringLiteral("堃峯店") << QStringLiteral("10.0.0.2") << QStringLiteral("pw2")
                                    << QStringLiteral("堃峯店 (店名)");
        QTest::newRow("password") << QStringLiteral("二店") << QStringLiteral("10.0.0.2") << QStringLiteral("p堃w")
                                  << QStringLiteral("二店 (密碼)");
        // Two fields fail at once here, so both headings must be named, in column order and joined
        // by "、".
        QTest::newRow("name and address") << QStringLiteral("峯店") << QStringLiteral("10.0.0.한")
                                          << QStringLiteral("pw2") << QStringLiteral("峯店 (店名、IP Address)");
    }
    void exportRefusesWhatBig5CannotCarry()
    {
        QFETCH(QString, name);
        QFETCH(QString, ip);
        QFETCH(QString, pwd);
        QFETCH(QString, told);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // This store fits the code page and sorts first, so its line is ready before the bad one
        // is met. Still nothing of it may reach the old file.
        QVERIFY(f.store("甲", "一店", 1, "10.0.0.1", "pw"));
        QVERIFY(f.store("甲", name, 2, ip, pwd));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("IP.txt"));
        const QByteArray old("earlier file\r\n");
        QVERIFY(writeFile(path, old));
        QLineEdit dirBox(dir.path()), corpBox(QStringLiteral("甲"));
        ElasticPanel status;
        m_env->ui().answer(QStringLiteral("question"), true);
        StoreAddressExport::cmdExportIP_Click(*f.conn, &dirBox, &corpBox, &status);
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("IP.txt")});
        const auto shown = m_env->ui().requestsOf(QStringLiteral("warning"));
        // One warning covers the store, even where two of its fields fail.
        QCOMPARE(shown.size(), 1);
        const QString text = shown.first().args.value(QStringLiteral("text")).toString();
        QVERIFY2(text.contains(told), qPrintable(text));
        // A store that fits must not be named, or the clerk would look for a fault in the wrong
        // record.
        QVERIFY2(!text.contains(QStringLiteral("一店")), qPrintable(text));
        // Checked for each data row, also where the password itself fits.
        QVERIFY2(!text.contains(pwd), qPrintable(text));

        // Once the store's names fit, the same press writes the file.
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM CustData WHERE ListNo = 2")));
        // The earlier file still exists, so this press asks again and needs its own answer.
        m_env->ui().answer(QStringLiteral("question"), true);
        StoreAddressExport::cmdExportIP_Click(*f.conn, &dirBox, &corpBox, &status);
        QCOMPARE(readAll(path),
                 Cp950::encode(QStringLiteral("店名,IP Address,密碼,TEL,ADSL,Remark\r\n"
                                              "一店,10.0.0.1,pw,,,\r\n")));
    }

    void openers()
    {
        FormOpeners::clear();
        Contracts::registerOpeners();
        // Requests find these openers by their text, so a renamed one would fail only when its
        // button is pressed. The name is the failure message, which shows which one is absent.
        for (const char* op : {"fmTOV.cmdPrintCust", "fmTOV.cmdExportIP", "fmTOV.txtCorpName_DblClick",
                               "fmTOV.txtExportDir_DblClick", "fmGAVOInput.ShowForm"})
            QVERIFY2(FormOpeners::has(QLatin1String(op)), op);

        // The export works on the main window's own panel, not on a dialog's
        // boxes of the same names.
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QWidget host;
        // The dialog is a child of the host but a window of its own, so a search by object name
        // from the host finds the dialog's boxes too.
        auto* dialog = new QWidget(&host, Qt::Dialog);
        for (QWidget* parent : {static_cast<QWidget*>(dialog), &host}) {
            (new QLineEdit(parent))->setObjectName(QStringLiteral("txtExportDir"));
            (new QLineEdit(parent))->setObjectName(QStringLiteral("txtCorpName"));
            (new ElasticPanel(parent))->setObjectName(QStringLiteral("elaMsg"));
        }
        // Only the dialog's company box is filled. Reading it by mistake would get past the
        // "choose a customer" refusal expected from the host's empty box.
        dialog->findChild<QLineEdit*>(QStringLiteral("txtCorpName"))->setText(QStringLiteral("甲"));
        QWidget* const before = gMainForm;
        gMainForm = &host;
        const UiAnswer a = FormOpeners::serve(
            {QStringLiteral("openForm"), {{QStringLiteral("form"), QStringLiteral("fmTOV.cmdExportIP")}}});
        // Put back before the first check, because a failing check returns and would leave the
        // global pointing at a host that no longer exists.
        gMainForm = before;
        QVERIFY(a.ok);
        const auto panels = host.findChildren<ElasticPanel*>(QStringLiteral("elaMsg"));
        QCOMPARE(panels.size(), 2);
        // window() tells the two panels apart: the host's own panel must show the refusal, and the
        // dialog's must stay empty.
        for (ElasticPanel* p : panels)
            QCOMPARE(p->caption(), p->window() == &host ? QStringLiteral("請選擇一個客戶") : QString());
        FormOpeners::clear();
    }
};

QTEST_MAIN(TestCustReports)
#include "tst_custreports.moc"
