// Reconciles 5,000 selected stores against 5,000 receipt lines with
// in-memory look-ups and prints the time: half the lines match a store,
// a quarter repeat an earlier number, the rest are unknown.
#include "contracts/EICheck.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTest>

using namespace EICheck;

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
            int n = i % 4 == 3 ? 90000000 + i / 4 % 50 : i % 2 == 0 ? 10000000 + i : 20000000 + i;
            lines << Receipt{QStringLiteral("name"), businessNo(QString::number(n)), QStringLiteral("100")};
        }
        QElapsedTimer clock;
        clock.start();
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
        const qint64 ms = clock.elapsed();
        int printed = 0;
        for (const Page& p : pages)
            printed += int(p.rows.size());
        QVERIFY(printed > 0);
        qInfo().noquote() << QStringLiteral("reconcile %1 stores x %2 receipt lines: %3 ms, %4 rows on %5 pages")
                                 .arg(kStores)
                                 .arg(kLines)
                                 .arg(ms)
                                 .arg(printed)
                                 .arg(pages.size());
    }
};

QTEST_GUILESS_MAIN(BenchEICheck)
#include "bench_eicheck.moc"
