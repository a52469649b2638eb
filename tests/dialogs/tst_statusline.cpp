#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/StatusLine.h"
#include "ScriptedUi.h"
#include "TypedKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kRefusal = QStringLiteral("必需為數字");
const QString kLater = QStringLiteral("查詢完成");

bool digits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A form with a checked box, a box after it and the status line where the
// check says why it refuses.
struct Form {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
    ElasticPanel* panel = new ElasticPanel(&window);
    Form()
    {
        auto* v = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(next), static_cast<QWidget*>(panel)})
            v->addWidget(w);
        panel->setMinimumHeight(20);
        FieldCheck::attach(box, [this](QWidget*) {
            if (digits(box->text()))
                return true;
            DispElaMsg(*panel, kRefusal);
            return false;
        });
        window.resize(400, 300);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class TestStatusLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Why a box's value was refused leaves the status line once the box
    // takes a value; a message shown after it stays.
    void boxRefusalLeavesWhenMended_data()
    {
        QTest::addColumn<bool>("laterMessage");
        QTest::newRow("refusal alone") << false;
        QTest::newRow("a later message") << true;
    }
    void boxRefusalLeavesWhenMended()
    {
        QFETCH(bool, laterMessage);
        ScriptedUi ui;
        Form f;
        QVERIFY(f.show());
        f.box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.box);
        QVERIFY(!TypeOverAndLeave(f.box, QStringLiteral("12a")));
        QCOMPARE(f.panel->caption(), kRefusal);
        if (laterMessage)
            DispElaMsg(*f.panel, kLater);
        QVERIFY(TypeOverAndLeave(f.box, QStringLiteral("12")));
        QCOMPARE(QApplication::focusWidget(), f.next);
        QCOMPARE(f.panel->caption(), laterMessage ? kLater : QString());
    }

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
