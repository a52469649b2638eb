// The e-invoice reconciliation: the month from the file name, the receipt
// reader, the reconciliation on one small fixture (page and status per
// row), the drawn pages, and one run against the databases.
#include "app/Cp950.h"
#include "contracts/EICheck.h"
#include "contracts/EICheckData.h"
#include "contracts/EIReports.h"
#include "printing/ReportPrinter.h"

#include <QIODevice>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace EICheck;

namespace {

// A receipt file made as it is read: three headings, then `lines` lines from
// a pattern, never held whole. It counts the bytes it handed out, so a
// test sees how far ahead of the receipt in hand the reader has read.
class GeneratedFile : public QIODevice {
public:
    GeneratedFile(qint64 lines, std::function<QByteArray(qint64)> line) : m_lines(lines), m_line(std::move(line))
    {
        m_head = QByteArray("head\r\nhead\r\nhead\r\n");
        m_lineSize = m_line(0).size();
    }
    // Random access makes pos() and size() usable, and readData depends on both.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_head.size() + m_lines * m_lineSize; }
    // The furthest offset reached in the file, not the sum of the reads.
    qint64 handedOut() const { return m_handedOut; }
    // The end of receipt line n (counted from 0) in the file.
    qint64 endOfLine(qint64 n) const { return m_head.size() + (n + 1) * m_lineSize; }

protected:
    // Builds the bytes from the current position. The headings take 18 bytes, so with two-byte
    // lines offset 21 lies in line (21 - 18) / 2 = 1 at index 1, its line feed. At the end of the
    // file nothing is copied and the result is 0.
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 at = pos();
        qint64 n = 0;
        while (n < maxSize && at < size()) {
            char c;
            if (at < m_head.size()) {
                c = m_head.at(at);
            } else {
                const qint64 k = (at - m_head.size()) / m_lineSize;
                if (k != m_lineNo) {
                    m_lineNo = k;
                    m_text = m_line(k);
                }
                c = m_text.at((at - m_head.size()) % m_lineSize);
            }
            data[n++] = c;
            ++at;
        }
        // Taking the maximum keeps a second read of an earlier part from lowering or inflating the
        // count.
        m_handedOut = std::max(m_handedOut, at);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_lines;
    std::function<QByteArray(qint64)> m_line;
    QByteArray m_head;
    qint64 m_lineSize = 0;
    qint64 m_handedOut = 0;
    qint64 m_lineNo = -1;
    QByteArray m_text;
};

// Terms that differ only in end date and fee. Without an end date endAt stays as constructed, so
// the store counts as still in use.
Terms terms(const QString& end = QString(), const QString& fee = QStringLiteral("100"))
{
    Terms t;
    t.openDate = QStringLiteral("2023/01/01");
    t.billDate = QStringLiteral("2024/02/01");
    t.endDate = end;
    if (!end.isEmpty())
        t.endAt = QDateTime(QDate::fromString(end, QStringLiteral("yyyy/MM/dd")), QTime(0, 0));
    t.fee = fee;
    return t;
}

// The fixture's back office and stores.
struct Fixture {
    // Two customers may share a business number, but the customer number is unique, so it is the
    // key.
    QHash<QString, Customer> byCustNo; // back office, by customer number
    // A customer found by a receipt but absent here is known to the back office and not to the
    // store register. C88 is that case.
    QHash<QString, Terms> storeTerms; // store records of receipt customers
    int lookups = 0;

    // Each customer stands for one case: C3 and C4 share a business number, C9 ended in the middle
    // of January, C88 has neither salesperson nor store record, and C55 is paid by two receipt
    // lines.
    Fixture()
    {
        auto cust = [this](const QString& no, const QString& name, const QString& bno, const QString& sales) {
            byCustNo.insert(no, {no, name, bno, sales});
        };
        cust("C1", "clean", "00000001", "amy");
        cust("C2", "unpaid", "00000002", "amy");
        cust("C3", "first twin", "00000003", "bob");
        cust("C4", "second twin", "00000003", "bob");
        cust("C9", "ended", "00000009", "amy");
        cust("C55", "twice", "00000055", "carl");
        cust("C88", "no store", "00000088", "");
        storeTerms.insert("C9", terms("2024/01/15"));
        storeTerms.insert("C55", terms());
    }
    // Hands the reconciler its three lookups as lambdas over this fixture: customer by number,
    // customer by business number, and terms by customer number. They capture this, so the fixture
    // must outlive the reconciler.
    Reconciler reconciler()
    {
        return Reconciler(
            Period{QDate(2024, 2, 1), QDate(2024, 2, 29)},
            [this](const QString& no, Customer* c) {
                ++lookups;
                if (!byCustNo.contains(no))
                    return Found::No;
                *c = byCustNo.value(no);
                return Found::Yes;
            },
            [this](const QString& bno, Customer* c) {
                ++lookups;
                // A QHash has no fixed order, so for the shared number 00000003 this may give
                // either twin. No expectation may depend on which one it is.
                for (const Customer& k : byCustNo) {
                    if (k.bno2 == bno) {
                        *c = k;
                        return Found::Yes;
                    }
                }
                return Found::No;
            },
            [this](const QString& no, Terms* t) {
                ++lookups;
                if (!storeTerms.contains(no))
                    return Found::No;
                *t = storeTerms.value(no);
                return Found::Yes;
            });
    }
};

} // namespace

class TestEICheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An invalid date pair means that the path must be refused. The names carry a year of the
    // Republic of China calendar and a month: 11302 is 113 + 1911 = 2024, February, which ends on
    // the 29th.
    void period_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("February of a leap year") << "/in/雲帆11302.csv" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("December") << "11312.csv" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("no extension") << "/in/11401" << QDate(2025, 1, 1) << QDate(2025, 1, 31);
        QTest::newRow("words") << "receipt.csv" << QDate() << QDate();
        QTest::newRow("month 13") << "11313.csv" << QDate() << QDate();
        QTest::newRow("month 00") << "11300.csv" << QDate() << QDate();
        QTest::newRow("too short") << "1302.csv" << QDate() << QDate();
        // The digits and the dot belong to the folder. Cutting at the last dot of the whole path
        // would lose the file name and could take 11401 for the month.
        QTest::newRow("dot in a folder only") << "/in.11401/receipt" << QDate() << QDate();
    }
    void period()
    {
        QFETCH(QString, path);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        Period p;
        // The result has to agree with the row both ways, and the period is looked at only when
        // one was found.
        QCOMPARE(periodOf(path, &p), first.isValid());
        if (first.isValid()) {
            QCOMPARE(p.first, first);
            QCOMPARE(p.last, last);
        }
    }

    void reader()
    {
        // Three heading lines, then lines of six items, of which the second is the name, the third
        // the business number and the sixth the amount. The text is encoded to code page 950
        // first, as the reader takes bytes.
        const QString text = QStringLiteral("雲帆收款明細\r\n期間,113/02\r\n序,名稱,統編,a,b,金額\r\n"
                                            "1,澄岳資訊,1234567,x,y,1500\r\n2,測試商行,87654321.0,x,y,300\r\n");
        QList<Receipt> r;
        int bad = -1;
        QVERIFY(readReceipts(Cp950::encode(text), &r, &bad));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].name, QStringLiteral("澄岳資訊"));
        // Seven digits gain a leading zero, because a number that lost it in a spreadsheet must
        // still match the eight-digit one.
        QCOMPARE(r[0].bno, QStringLiteral("01234567"));
        QCOMPARE(r[0].amount, QStringLiteral("1500"));
        QCOMPARE(r[1].bno, QStringLiteral("87654321"));
        QCOMPARE(businessNo(QStringLiteral(" 12ab")), QStringLiteral("00000012"));
        QCOMPARE(businessNo(QString()), QStringLiteral("00000000"));
        // Headings only: no line.
        QVERIFY(readReceipts(Cp950::encode(QStringLiteral("a\r\nb\r\nc\r\n")), &r, &bad));
        // The list held two receipts from the call before, so it must be emptied even when the
        // file has none.
        QVERIFY(r.isEmpty());
        // Five items, or an empty line, stop the reading at that line.
        QVERIFY(!readReceipts(Cp950::encode(text + QStringLiteral("3,短,1,2,3\r\n")), &r, &bad));
        // Lines count from 1 with the headings included: three headings, two receipts, then the
        // short line, which is 6.
        QCOMPARE(bad, 6);
        QVERIFY(!readReceipts(Cp950::encode(text + QStringLiteral("\r\n4,a,1,2,3,4\r\n")), &r, &bad));
        // The complete line behind the empty one must not rescue the file. The empty line is the
        // one reported.
        QCOMPARE(bad, 6);
    }

    // The expected texts follow one pattern: take the leading number, round it to a whole one and
    // pad it with zeros to eight digits.
    void businessNumbers_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("bno");
        QTest::newRow("seven digits") << "1234567"
                                      << "01234567";
        QTest::newRow("decimal point") << "87654321.0"
                                       << "87654321";
        QTest::newRow("half rounds up") << "12345678.5"
                                        << "12345679";
        QTest::newRow("below half") << "12345678.49"
                                    << "12345678";
        // The exponent is worked out, so 1.5e1 becomes 15 and is then padded.
        QTest::newRow("exponent") << "1.5e1"
                                  << "00000015";
        QTest::newRow("small") << "0.4"
                               << "00000000";
        // The sign stands before the eight digits and isn't counted among them.
        QTest::newRow("negative") << "-5"
                                  << "-00000005";
        QTest::newRow("text after") << " 12ab"
                                    << "00000012";
        QTest::newRow("none") << ""
                              << "00000000";
        // Beyond 64 bits: the digits as written, no wrapped value.
        QTest::newRow("twenty nines") << "99999999999999999999"
                                      << "99999999999999999999";
        // One more than the largest signed 64-bit value, where a conversion through such an
        // integer would fail or wrap.
        QTest::newRow("2^63") << "9223372036854775808"
                              << "9223372036854775808";
        QTest::newRow("negative beyond 64 bits") << "-9223372036854775809"
                                                 << "-9223372036854775809";
        // Rounding up carries through all twenty nines and adds a digit, so the result is a 1 with
        // twenty zeros.
        QTest::newRow("carry through nines") << "99999999999999999999.5"
                                             << "100000000000000000000";
        QTest::newRow("exponent beyond 64 bits") << "1e20"
                                                 << "100000000000000000000";
        // Written out, this number would need about a million million digits, so the item is kept
        // as it stands.
        QTest::newRow("exponent beyond any length") << "1e999999999999"
                                                    << "1e999999999999";
    }
    void businessNumbers()
    {
        QFETCH(QString, item);
        QTEST(businessNo(item), "bno");
    }

    // The file is read a line at a time: the reader stops at the first short
    // line having read no more than a buffer past it, and hands each receipt
    // over before it reads much further, whatever the size of the file.
    void boundedReading_data()
    {
        // The stop reason travels as an int, which a test column holds without registering the
        // enum. A receipt count of -1 stands for as many as the file has lines.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("receipts");
        // 20 MB of empty lines, and of distinct business numbers.
        QTest::newRow("empty lines") << QByteArray("\r\n") << int(ReadStop::ShortLine) << 0;
        QTest::newRow("distinct numbers") << QByteArray("1,a,%1,x,y,100\r\n") << int(ReadStop::Done) << -1;
    }
    void boundedReading()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, stop);
        QFETCH(int, receipts);
        // The two characters "%1" give way to an eight-digit number, so the 16-byte pattern makes
        // lines of 22 bytes, and 20 MB hold 953250 of them.
        const qint64 lineSize = line.contains("%1") ? line.size() - 2 + 8 : line.size();
        const qint64 lines = 20 * 1024 * 1024 / lineSize;
        GeneratedFile file(lines, [line](qint64 k) {
            // Counting up from 10000000, the last number is 10953249. All have eight digits, which
            // keeps the lines equally long as GeneratedFile needs.
            return line.contains("%1") ? QByteArray(line).replace("%1", QByteArray::number(10000000 + k)) : line;
        });
        QVERIFY(file.open(QIODevice::ReadOnly));
        qint64 taken = 0;
        qint64 ahead = 0;
        int lineNo = -1;
        const ReadStop got = readReceipts(
            file,
            [&](const Receipt& r) {
                // The receipts must come in file order with none lost or doubled. After a wrong
                // number taken no longer moves, and the count below falls short.
                if (r.bno != QString::number(10000000 + taken))
                    return false;
                // Compares the furthest byte read with the end of the receipt just delivered and
                // keeps the largest gap. A reader that loaded the whole file first would show
                // nearly 20 MB here.
                ahead = std::max(ahead, file.handedOut() - file.endOfLine(taken));
                ++taken;
                return true;
            },
            &lineNo);
        QCOMPARE(int(got), stop);
        QCOMPARE(taken, receipts < 0 ? lines : qint64(receipts));
        // Never more than a read buffer and one longest line ahead.
        QVERIFY2(ahead <= 2 * kMaxLineBytes, qPrintable(QString::number(ahead)));
        if (got == ReadStop::ShortLine) {
            // The first line after the three headings, already too short. The bound below shows
            // that the rest of the 20 MB was left unread.
            QCOMPARE(lineNo, 4);
            QVERIFY2(file.handedOut() <= 2 * kMaxLineBytes, qPrintable(QString::number(file.handedOut())));
        }
    }

    // A line longer than any receipt line stops the reading at that line,
    // read to its end a piece at a time; long headings are skipped.
    void longLines()
    {
        // Three times the limit, so the line can't fit one buffer and has to be read in several
        // pieces.
        const QByteArray longLine(3 * kMaxLineBytes, 'x');
        QList<Receipt> r;
        int bad = -1;
        QVERIFY(readReceipts(longLine + "\r\nb\r\nc\r\n1,a,2,x,y,3\r\n", &r, &bad));
        QCOMPARE(r.size(), 1);
        QVERIFY(!readReceipts("a\r\nb\r\nc\r\n1,a,2,x,y,3\r\n" + longLine + "\r\n1,a,2,x,y,3\r\n", &r, &bad));
        // Three headings and one good receipt come first, so the long line is the fifth. It counts
        // as one line however many pieces it took.
        QCOMPARE(bad, 5);
        // The receipt before the long line stays in the list, and the one behind it is not read.
        QCOMPARE(r.size(), 1);
    }

    void reconcile_data()
    {
        QTest::addColumn<bool>("stopUse");
        QTest::newRow("without ended stores") << false;
        QTest::newRow("with ended stores") << true;
    }
    void reconcile()
    {
        QFETCH(bool, stopUse);
        Fixture fx;
        Reconciler rec = fx.reconciler();
        // A failing QVERIFY leaves only this lambda, not the test, but the failure is recorded all
        // the same.
        auto store = [&](const QString& no, const QString& corp, const QString& cust, const Terms& t = terms()) {
            QVERIFY(rec.addStore({no, corp, cust, t}));
        };
        store("C1", "Corp", "s1");
        store("C2", "Corp", "s2");
        store("C3", "Corp", "s3");
        store("C4", "Corp", "s4");
        // A store without a customer number can't be looked up, so it has no salesperson. It is
        // listed among the unassigned rows under its corporation and store names, "A-B".
        store("", "A", "B");
        store("C7", "Corp", "s7", terms("2024/02/01")); // unknown to the back office, ends on day 1
        for (const Receipt& r : QList<Receipt>{{"x", "00000001", "100"},
                                               {"x", "00000003", "50"},
                                               {"x", "00000003", "60"}, // replaces the first twin's amount
                                               {"x", "00000009", "100"}, // a store ended before the month
                                               {"nobody", "00000077", "10"},
                                               {"x", "00000088", "20"},
                                               {"x", "00000055", "30"},
                                               {"x", "00000055", "40"}}) // matches the row the line before made
            QVERIFY(rec.addReceipt(r));
        // In order of first appearance and not sorted: the empty name comes third, from rows
        // without a salesperson, and carl last, with the receipt for C55.
        QCOMPARE(rec.salespersons(), (QStringList{"amy", "bob", "", "carl"}));

        struct Expect {
            QString page;
            QString name;
            QString status;
        };
        // What is absent matters too. "clean" was paid, "first twin" and "twice" were matched by
        // receipts, so none of them has a line, although the amounts 60 and 40 differ from the fee
        // of 100.
        QList<Expect> expected = {
            {"amy", "unpaid", "雲帆未收。"},
            {"amy", "ended", "澄岳未收。已停用"},
            {"bob", "second twin", "雲帆未收。"},
            {"異常", "A-B", "雲帆未收。"},
        };
        // The store C7 ended on the first day of the month and shows up only when ended stores are
        // asked for. The back office doesn't know it, so its name is empty.
        if (stopUse)
            expected << Expect{"異常", "", "雲帆未收。"};
        expected << Expect{"異常", "nobody", "澄岳未收,GAVO未登錄。"}
                 << Expect{"異常", "no store", "澄岳未收,TOV未登錄。"};

        QList<Expect> got;
        const QList<Page> pages = rec.pages(stopUse);
        // Flattens the pages into one list, so that page order, row order and status are checked
        // together.
        for (const Page& p : pages) {
            for (const Row& r : p.rows)
                got << Expect{p.unassigned ? QStringLiteral("異常") : p.sales, r.cells[2], statusText(r)};
        }
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].page, expected[i].page);
            QCOMPARE(got[i].name, expected[i].name);
            QCOMPARE(got[i].status, expected[i].status);
        }
        // Pages for amy, bob and the unassigned rows. Carl's only row was matched, and a
        // salesperson with nothing to report gets no page.
        QCOMPARE(pages.size(), 3);
        // The first twin kept the later amount, and its row was dropped.
        const Row& twin = rec.rows()[2];
        // The row is the third store added. It is still in rows() with the second receipt's
        // amount, and its empty code is what keeps it off the pages.
        QCOMPARE(twin.cells[7], QStringLiteral("60"));
        QVERIFY(twin.code.isEmpty());
        // The fields are business number, customer number, name, opening, billing and end dates,
        // then fee and received amount around a slash, and last the status, closed by a semicolon.
        QCOMPARE(reportLine(pages[0].rows[1]),
                 QStringLiteral("00000009|C9|ended|2023/01/01|2024/02/01|2024/01/15|100/100|澄岳未收。已停用;"));
        // Missing values leave their places empty, so the bars still line up. Nothing was
        // received, so the slash has no amount behind it.
        QCOMPARE(reportLine(pages[2].rows[0]), QStringLiteral("||A-B|2023/01/01|2024/02/01||100/|雲帆未收。;"));
    }

    // A row's texts read back as they were last set, in any order and of
    // any length, long ones and emptied ones included, the others untouched.
    void rowTexts_data()
    {
        // The lengths lie on both sides of what 15 and 16 bits can count, so a cell length or
        // offset kept in too small a type would show.
        QTest::addColumn<int>("length");
        for (int n : {0, 1, 0x7fff, 0x8000, 0x10000, 0x12345})
            QTest::addRow("length %d", n) << n;
    }
    void rowTexts()
    {
        QFETCH(int, length);
        // Each cell has its own letter and each round its own digit: cell 5 in round 3 is a run of
        // "f" and then "3". A text from the wrong cell or an older round can't pass for the right
        // one.
        const auto text
            = [length](int c, int round) { return QString(length, QChar(u'a' + c)) + QString::number(round); };
        // Cells are set out of order, then made shorter, emptied and made longer again. Cells 1,
        // 4, 6 and 8 are never set and must stay empty throughout.
        const QList<std::pair<int, QString>> sets = {
            {9, text(9, 1)}, {0, text(0, 1)}, {5, text(5, 1)}, {2, "x"},        {7, text(7, 1)},
            {5, "short"},    {0, QString()},  {3, text(3, 2)}, {9, text(9, 2)}, {2, text(2, 2)},
            {5, text(5, 3)}, {0, text(0, 3)}, {7, ""},
        };
        Row row;
        QString want[RowCells::kCount];
        for (const auto& [c, t] : sets) {
            row.cells[c] = t;
            want[c] = t;
            // Reading through a const reference uses the read access of the cells, so the check
            // itself can't set anything.
            const Row& shown = row;
            // All cells are compared after each step, so a change that spoils a neighbour is
            // caught at the step that did it.
            for (int i = 0; i < RowCells::kCount; ++i)
                QVERIFY2(shown.cells[i] == want[i],
                         qPrintable(QStringLiteral("cell %1 after setting %2").arg(i).arg(c)));
        }
    }

    void drawn()
    {
        const Period period{QDate(2024, 2, 1), QDate(2024, 2, 29)};
        Row r;
        r.cells[0] = QStringLiteral("00000002");
        // The name contains the separators of the report line. On the printed page it must come
        // out unchanged and in one piece.
        r.cells[2] = QStringLiteral("unpaid; really|so");
        r.code = QStringLiteral("CX");
        Page amy{QStringLiteral("amy"), false, {r}};
        // An unassigned page without rows. It is still printed, under the heading for exceptions,
        // which makes the page count 2.
        Page rest{QString(), true, {}};
        ReportPrinter vsp;
        vsp.StartDoc();
        // The print date is passed in and not taken from the clock, so the expected text below
        // stays the same on any day.
        EIReports::printCheck(vsp, period, {amy, rest}, QDate(2024, 3, 5));
        vsp.EndDoc();
        QCOMPARE(vsp.PageCount(), 2);
        const QStringList first = vsp.pageTexts(1);
        // Each text must match a whole entry of the page, so the dates and the salesperson are
        // checked together with their labels.
        for (const char* t : {"電子發票服務檢查表", "列印日期:2024/03/05", "帳務日期:2024/02/01 - 2024/02/29",
                              "業務:amy", "統編", "狀態", "unpaid; really|so", "雲帆未收。"})
            QVERIFY2(first.contains(QString::fromUtf8(t)), t);
        QVERIFY(vsp.pageTexts(2).contains(QStringLiteral("業務:異常")));
    }

    // A salesperson's page of many rows runs on over printed pages: every
    // row comes once, in order, and each printed page opens with the
    // column titles.
    void drawnLong_data()
    {
        // Row counts just below, at and just above 512, and one past twice that number, where a
        // row could be lost or doubled between two blocks.
        QTest::addColumn<int>("rows");
        for (int n : {511, 512, 513, 1100})
            QTest::addRow("%d rows", n) << n;
    }
    void drawnLong()
    {
        QFETCH(int, rows);
        Page amy{QStringLiteral("amy"), false, {}};
        for (int i = 0; i < rows; ++i) {
            Row r;
            // Four digits with leading zeros make each name unique, so a lost, repeated or
            // displaced row can be told by its text.
            r.cells[2] = QStringLiteral("row%1").arg(i, 4, 10, QLatin1Char('0'));
            r.code = QStringLiteral("CX");
            amy.rows << r;
        }
        ReportPrinter vsp;
        vsp.StartDoc();
        EIReports::printCheck(vsp, Period{QDate(2024, 2, 1), QDate(2024, 2, 29)}, {amy}, QDate(2024, 3, 5));
        vsp.EndDoc();
        QVERIFY(vsp.PageCount() > 1);
        QStringList names;
        for (int page = 1; page <= vsp.PageCount(); ++page) {
            const QStringList texts = vsp.pageTexts(page);
            // The title is looked for on each printed page, the last one included, and a failure
            // reports the page number.
            QVERIFY2(texts.contains(QStringLiteral("統編")), qPrintable(QString::number(page)));
            for (const QString& t : texts) {
                // Only the row names start this way, so titles, dates and status texts are left
                // out of the count.
                if (t.startsWith(QLatin1String("row")))
                    names << t;
            }
        }
        // Checked before the loop, so that names.at(i) stays in range. Together they show that
        // each row came once and in order.
        QCOMPARE(names.size(), rows);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(names.at(i), QStringLiteral("row%1").arg(i, 4, 10, QLatin1Char('0')));
    }
};

QTEST_MAIN(TestEICheck)
#include "tst_eicheck.moc"
