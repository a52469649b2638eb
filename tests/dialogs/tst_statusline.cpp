#include "dialogs/ElasticPanel.h"
#include "dialogs/StatusLine.h"
#include "ScriptedUi.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

class TestStatusLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageStaysGaugeEmptiesTwoBeeps()
    {
        ScriptedUi ui;
        ElasticPanel panel;
        panel.show();
        int seenFlood = -1;
        // The gauge is full while the status line waits, and events still run.
        QTimer::singleShot(50, &panel, [&] { seenFlood = panel.floodPercent(); });
        QElapsedTimer t;
        t.start();
        DispElaMsg(panel, QStringLiteral("存檔完成"));
        QVERIFY(t.elapsed() >= 190);
        QCOMPARE(seenFlood, 100);
        QCOMPARE(panel.caption(), QStringLiteral("存檔完成"));
        QCOMPARE(panel.floodPercent(), 0);
        QCOMPARE(ui.count(QStringLiteral("beep")), 2);
    }

    void panelClosedDuringTheWait()
    {
        // A form closed while its status line waits takes the panel with it.
        ScriptedUi ui;
        auto* panel = new ElasticPanel;
        panel->show();
        QTimer::singleShot(50, panel, [panel] { panel->deleteLater(); });
        QPointer<ElasticPanel> watch(panel);
        DispElaMsg(*panel, QStringLiteral("存檔完成"));
        QVERIFY(watch.isNull());
    }
};

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
