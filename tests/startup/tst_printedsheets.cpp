// What reaches a real print queue when the clerk prints through the preview's
// "&P 列印": the service list with a log whose remark runs over several
// pages, and the code table's grid wider than the page. Every line and every
// column must be on the sheets the queue receives, inside the margins.
//
// Needs the private print spooler scripts/test starts (CUPS_SERVER and
// TOV_PRINTQ_JOBS, the folder where each job lands as job-<id>-<queue>.pdf
// beside its .opts); without it the tests skip.
#include "TestEnv.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/FlexGrid.h"
#include "maintenance/fmID0103.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/fmQryServ.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kQueue = QStringLiteral("A4辦公室");

// One word of a printed page as pdftotext reads it, in points.
struct Word {
    QString text;
    double left, top, right, bottom;
};

QString jobsFolder()
{
    return qEnvironmentVariable("TOV_PRINTQ_JOBS");
}

// This program's jobs on the queue: test programs print side by side, each
// as a spooler user of its own (CUPS_USER), named in the options the spooler
// writes beside a job once its document is whole.
QStringList jobsOf(const QString& queue)
{
    const QString me = qEnvironmentVariable("CUPS_USER");
    const QDir dir(jobsFolder());
    QStringList jobs;
    for (const QString& opts :
         dir.entryList({QStringLiteral("job-*-") + queue + QStringLiteral(".opts")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(opts));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (!me.isEmpty()
            && !QString::fromUtf8(f.readAll()).contains(QStringLiteral("\nuser=") + me + QLatin1Char('\n')))
            continue;
        jobs << opts.chopped(5) + QStringLiteral(".pdf");
    }
    return jobs;
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The job of the queue that was not there before, once its document is whole.
QString nextJob(const QString& queue, const QStringList& before)
{
    QString path;
    auto complete = [&]() {
        for (const QString& name : jobsOf(queue)) {
            if (before.contains(name))
                continue;
            const QString file = QDir(jobsFolder()).filePath(name);
            int code = -1;
            run(QStringLiteral("pdfinfo"), {file}, &code);
            if (code == 0) {
                path = file;
                return true;
            }
        }
        return false;
    };
    // A busy machine's spooler may take a while; the wait is on the file.
    for (int i = 0; i < 1200 && !complete(); ++i)
        QTest::qWait(100);
    return path;
}

// Page sizes in points, one per page.
QList<QSizeF> pageSizes(const QString& pdf)
{
    const QString info
        = run(QStringLiteral("pdfinfo"),
              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+))"));
    QList<QSizeF> out;
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto s = m.next();
        out << QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    }
    return out;
}

QList<QList<Word>> pageWords(const QString& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<Word>> pages;
    for (const QString& page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<Word> words;
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto w = m.next();
            words << Word{w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                          w.captured(4).toDouble()};
        }
        pages << words;
    }
    return pages;
}

// The clerk's "&P 列印" on the preview the report opened.
void printFromPreview()
{
    frmPrint* preview = frmPrint::instance();
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTest::mouseClick(preview->cmdPrint, Qt::LeftButton);
    preview->hide();
}

} // namespace

class TestPrintedSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (jobsFolder().isEmpty())
            QSKIP("no print spooler (TOV_PRINTQ_JOBS is not set)");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }

    // A log whose remark has 120 lines: every line, the follow-up and the
    // contact reach the queue, in order, above each sheet's footer.
    void longLogOnTheQueue()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite));
        DbConnection& db = *env.central();
        QStringList remark;
        for (int i = 1; i <= 120; ++i)
            remark << QStringLiteral("處理第%1行").arg(i);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, TEL1, Contact) "
                                          "VALUES ('全家', '台北店', '02-1', '陳')")));
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, "
                                      "FileDate, ProcessRmk, FollowRmk, Contact, UserID) VALUES ('N1', '全家', "
                                      "'台北店', '101', %1, %2, %3, '再確認一次', '王小明', 'amy')")
                           .arg(QuotDate(QStringLiteral("2024/03/10")), QuotDate(QStringLiteral("2024/03/10 10:00:00")),
                                Quot(remark.join(QStringLiteral("\r\n"))))));
        fmQryServ::ShowForm(QStringLiteral("全家"), QString(), QString(), true);
        fmQryServ* f = fmQryServ::existing();
        QVERIFY(f);
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QCOMPARE(env.ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        const QStringList before = jobsOf(kQueue);
        printFromPreview();
        delete f;
        QCOMPARE(env.ui().count(QStringLiteral("warning")), 0);
        const QString job = nextJob(kQueue, before);
        QVERIFY2(!job.isEmpty(), "no job reached the queue");

        const QList<QSizeF> sizes = pageSizes(job);
        QCOMPARE(sizes.size(), vsp.PageCount());
        QVERIFY(sizes.size() >= 2);
        const QList<QList<Word>> pages = pageWords(job);
        QCOMPARE(pages.size(), sizes.size());
        QStringList expected = remark;
        expected << QStringLiteral("處理過程:") << QStringLiteral("再確認一次(陳") << QStringLiteral("連絡人：王小明");
        QStringList printed;
        for (int n = 0; n < pages.size(); ++n) {
            const double bottom = sizes.at(n).height() - vsp.MarginBottom() / 20.0;
            for (const Word& w : pages.at(n)) {
                if (!expected.contains(w.text))
                    continue;
                printed << w.text;
                QVERIFY2(w.bottom <= bottom + 0.5,
                         qPrintable(QStringLiteral("%1 on sheet %2 ends at %3 of %4")
                                        .arg(w.text)
                                        .arg(n + 1)
                                        .arg(w.bottom)
                                        .arg(sizes.at(n).height())));
            }
        }
        QCOMPARE(printed, expected);
    }

    // The code table with a 30-character 備註: every column the grid shows,
    // its title and its value, is on the sheet, inside the side margins.
    void wideGridOnTheQueue()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite));
        const QString remark = QStringLiteral("印表機卡紙時請先關機再取出紙張並檢查滾輪是否磨損後再重新開機");
        QVERIFY(env.central()->execute(
            QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate) "
                           "VALUES ('ServType', '601', '印表機故障', 'PRN', 'Printer', %1, %2, %3)")
                .arg(Quot(remark), QuotDate(QStringLiteral("2024/03/10 10:15:30")),
                     QuotDate(QStringLiteral("2024/03/11 08:00:00")))));
        fmID0103 f(*env.central());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        env.ui().answer(QStringLiteral("question"), false);
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(env.ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        const QStringList before = jobsOf(kQueue);
        printFromPreview();
        f.hide();
        QCOMPARE(env.ui().count(QStringLiteral("warning")), 0);
        const QString job = nextJob(kQueue, before);
        QVERIFY2(!job.isEmpty(), "no job reached the queue");

        const QList<QSizeF> sizes = pageSizes(job);
        QCOMPARE(sizes.size(), 1);
        const QList<QList<Word>> pages = pageWords(job);
        QCOMPARE(pages.size(), 1);
        QString all;
        for (const Word& w : pages.first()) {
            all += w.text;
            QVERIFY2(w.left >= vsp.MarginLeft() / 20.0 - 0.5
                         && w.right <= sizes.first().width() - vsp.MarginRight() / 20.0 + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(w.text).arg(w.left).arg(w.right)));
        }
        const GridModel& g = *f.fgList->grid();
        for (int c = 0; c < g.cols(); ++c) {
            if (g.colHidden(c))
                continue;
            for (int r = 0; r < g.rows(); ++r) {
                const QString cell = QString(g.textMatrix(r, c)).remove(QLatin1Char(' '));
                QVERIFY2(all.contains(cell), qPrintable(cell));
            }
        }
    }
};

QTEST_MAIN(TestPrintedSheets)
#include "tst_printedsheets.moc"
