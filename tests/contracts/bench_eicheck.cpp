// Reconciles 5,000 selected stores against 5,000 receipt lines with
// in-memory look-ups and prints the time: half the lines match a store,
// a quarter repeat an earlier number, the rest are unknown. Then reads
// 20 MB receipt files from disk and prints how far the peak memory grew.
#include "contracts/EICheck.h"
#include "contracts/EIReports.h"
#include "printing/ReportPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace EICheck;

// The slots print measurements and set no limits on them: a slow or memory-hungry run still
// passes, and only a refused step or an empty reconcile result fails.
class BenchEICheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reconcile()
    {
        constexpr int kStores = 5000;
        constexpr int kLines = 5000;
        QHash<QString, Customer> byNo, byBno;
        QList<Store> stores;
        for (int i = 0; i < kStores; ++i) {
            const QString no = QStringLiteral("C%1").arg(i);
            // The number goes through businessNo() here and for the receipt lines below, so both
            // sides have the same form when they are compared.
            const Customer c{no, QStringLiteral("store %1").arg(i), businessNo(QString::number(10000000 + i)),
                             QStringLiteral("sales %1").arg(i % 7)};
            byNo.insert(no, c);
            byBno.insert(c.bno2, c);
            Terms t;
            t.fee = QStringLiteral("100");
            stores << Store{no, QStringLiteral("Corp"), QStringLiteral("s%1").arg(i), t};
        }
        QList<Receipt> lines;
        for (int i = 0; i < kLines; ++i) {
            // By i modulo 4: 0 and 2 give the number of store i, 1 gives a number used once that
            // no store has, and 3 cycles through 50 unknown numbers. So i = 3 gives 90000000, i =
            // 7 gives 90000001, and i = 203 gives 90000000 again.
            int n = i % 4 == 3 ? 90000000 + i / 4 % 50 : i % 2 == 0 ? 10000000 + i : 20000000 + i;
            lines << Receipt{QStringLiteral("name"), businessNo(QString::number(n)), QStringLiteral("100")};
        }
        // Started after the test data is built, so only the reconciler's own work is timed.
        QElapsedTimer clock;
        clock.start();
        // The look-ups capture the hashes by reference, so these must outlive rec. Each one fills
        // *c only when it answers Found::Yes. The last one finds no terms; the stores bring their
        // own fee of 100.
        Reconciler rec(
            Period{QDate(2024, 2, 1), QDate(2024, 2, 29)},
            [&](const QString& no, Customer* c) {
                const auto it = byNo.constFind(no);
                if (it == byNo.constEnd())
                    return Found::No;
                *c = *it;
                return Found::Yes;
            },
            [&](const QString& bno, Customer* c) {
                const auto it = byBno.constFind(bno);
                if (it == byBno.constEnd())
                    return Found::No;
                *c = *it;
                return Found::Yes;
            },
            [](const QString&, Terms*) { return Found::No; });
        for (const Store& s : stores)
            QVERIFY(rec.addStore(s));
        for (const Receipt& r : lines)
            QVERIFY(rec.addReceipt(r));
        const QList<Page> pages = rec.pages(true);
        // Read before the rows are counted, which keeps the counting out of the figure.
        const qint64 ms = clock.elapsed();
        int printed = 0;
        for (const Page& p : pages)
            printed += int(p.rows.size());
        // A time for a run that produced nothing would mean little.
        QVERIFY(printed > 0);
        qInfo().noquote() << QStringLiteral("reconcile %1 stores x %2 receipt lines: %3 ms, %4 rows on %5 pages")
                                 .arg(kStores)
                                 .arg(kLines)
                                 .arg(ms)
                                 .arg(printed)
                                 .arg(pages.size());
    }

    // A 20 MB receipt file read and reconciled from disk, every line a
    // business number nobody knows (each one becomes a printed row), and one
    // of empty lines (the run stops at line 4): the growth of the process's
    // peak resident memory, against the file's size; the last case also
    // draws the report's pages.
    void receiptFilePeak_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("print");
        // The peak never falls while the process runs, so a case shows only what it adds above all
        // earlier ones. The order of these rows therefore affects the figures.
        QTest::newRow("empty lines") << QByteArray("\r\n") << false;
        QTest::newRow("distinct numbers") << QByteArray("1,a,%1,x,y,100\r\n") << false;
        QTest::newRow("distinct numbers printed") << QByteArray("1,a,%1,x,y,100\r\n") << true;
    }
    void receiptFilePeak()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(bool, print);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("11302.csv"));
        {
            // The inner block closes the file, so everything is on disk before its size is taken
            // and it is opened for reading.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("head\r\nhead\r\nhead\r\n");
            // replace() changes its object, hence the copy of the pattern. A numbered line is 22
            // bytes, so about 953,000 of them reach the 20 MB and the numbers keep eight digits
            // throughout.
            for (qint64 k = 0; f.size() < 20 * 1024 * 1024; ++k)
                f.write(QByteArray(pattern).replace("%1", QByteArray::number(10000000 + k)));
        }
        const qint64 fileSize = QFileInfo(path).size();
        // Taken after the file is written, so the cost of writing it is not counted as growth.
        const qint64 before = peakKiB();
        Reconciler rec(
            Period{QDate(2024, 2, 1), QDate(2024, 2, 29)}, [](const QString&, Customer*) { return Found::No; },
            [](const QString&, Customer*) { return Found::No; }, [](const QString&, Terms*) { return Found::No; });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        int lineNo = 0;
        // Receipts go straight into the reconciler one at a time; no list of them is built here
        // that would add to the peak.
        readReceipts(
            file, [&rec](const Receipt& r) { return rec.addReceipt(r); }, &lineNo);
        const QList<Page> pages = rec.takePages(true);
        int drawn = 0;
        if (print) {
            ReportPrinter vsp;
            vsp.StartDoc();
            EIReports::printCheck(vsp, Period{QDate(2024, 2, 1), QDate(2024, 2, 29)}, pages, QDate(2024, 3, 5));
            vsp.EndDoc();
            drawn = vsp.PageCount();
        }
        // Measured while the pages are still held and after any drawing, so both are part of the
        // growth.
        const qint64 grown = peakKiB() - before;
        qsizetype rows = 0;
        for (const Page& p : pages)
            rows += p.rows.size();
        // The arguments follow the marker numbers, not the order in the text: %6 is printed before
        // %4 but supplied last. Growth is in KiB and the file size in bytes, so 61,440 KiB against
        // 20,971,520 bytes prints as 60 MB and 3.0 x the file.
        qInfo().noquote()
            << QStringLiteral(
                   "receipt file of %1 MB, %2: %3 rows, %6 pages drawn, peak memory grew %4 MB (%5 x the file)")
                   .arg(fileSize / (1024 * 1024))
                   .arg(QString::fromLatin1(QTest::currentDataTag()))
                   .arg(rows)
                   .arg(grown / 1024)
                   .arg(double(grown) * 1024 / double(fileSize), 0, 'f', 1)
                   .arg(drawn);
    }

private:
    // The process's peak resident memory so far (VmHWM), in KiB.
    static qint64 peakKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        // Where /proc is absent both readings are 0, and the growth prints as 0 rather than
        // failing the test.
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        // The line looks like "VmHWM:   123456 kB": mid(6) drops the label, and the first word
        // after trimming is the number.
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below for the
// slots to be found and linked.
QTEST_MAIN(BenchEICheck)
#include "bench_eicheck.moc"
