#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/StatusLine.h"
#include "QueuedClicks.h"
#include "ScriptedUi.h"
#include "TypedKeys.h"
#include "WorkTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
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

    // The message shows with a full gauge and two beeps, and the caller goes
    // on at once: nothing the window system queued meanwhile (a click that
    // closes the window) runs in the middle of the step that shows it. The
    // gauge empties a moment later, from a timer still running when the
    // caller goes on (not waited out in the call).
    void messageFlashesWithoutWaiting()
    {
        ScriptedUi ui;
        ElasticPanel panel;
        panel.show();
        bool ranInside = false;
        QTimer::singleShot(0, &panel, [&] { ranInside = true; });
        QElapsedTimer t;
        t.start();
        DispElaMsg(panel, QStringLiteral("存檔完成"));
        const auto* flash = panel.findChild<QTimer*>(QStringLiteral("flash"));
        QVERIFY(flash && flash->isActive());
        QVERIFY(!ranInside);
        QCOMPARE(panel.caption(), QStringLiteral("存檔完成"));
        QCOMPARE(panel.floodPercent(), 100);
        QCOMPARE(ui.count(QStringLiteral("beep")), 2);
        QTRY_COMPARE(panel.floodPercent(), 0);
        QVERIFY(t.elapsed() >= 190);
        QVERIFY(ranInside);
        QCOMPARE(panel.caption(), QStringLiteral("存檔完成"));
    }

    // A store's reply of 2 MB, one line or many, on the status line: shown at
    // once (the line draws what it holds of it), kept whole as the caption.
    void longMessageShowsAtOnce_data()
    {
        QTest::addColumn<QString>("line"); // repeated to 2 MB
        QTest::newRow("lines") << QStringLiteral("資料表 PRODUCT 的欄位 PRODNO 不可為 NULL (SQLState 23000)\r\n");
        QTest::newRow("one line") << QStringLiteral("Violation_of_PRIMARY_KEY_constraint_PK_PRODUCT.");
    }
    void longMessageShowsAtOnce()
    {
        QFETCH(QString, line);
        QString text;
        while (text.size() < 2 * 1024 * 1024)
            text += line;
        ScriptedUi ui;
        ElasticPanel panel;
        panel.resize(800, 24);
        panel.setWordWrap(true);
        panel.show();
        WorkTimer t;
        t.start();
        DispElaMsg(panel, text);
        for (int i = 0; i < 4; ++i) // the window drawn again, as it is while the flash runs
            panel.grab();
        const qint64 ms = t.elapsed();
        QVERIFY2(ms < 1500, qPrintable(QString::number(ms)));
        QCOMPARE(panel.caption(), text);
    }

    // A second message while the gauge is full keeps it full its own while:
    // the gauge empties a full flash after the second message, not what was
    // left of the first one's. The first flash is left to run for a while
    // without the event loop turning, so it cannot end before the second
    // message however long the test is stopped.
    void secondMessageFlashesItsOwnWhile()
    {
        ScriptedUi ui;
        ElasticPanel panel;
        panel.show();
        DispElaMsg(panel, QStringLiteral("必需為數字"));
        QThread::msleep(120);
        QElapsedTimer second;
        second.start();
        DispElaMsg(panel, kLater);
        QCOMPARE(panel.floodPercent(), 100);
        QTRY_COMPARE(panel.floodPercent(), 0);
        QVERIFY(second.elapsed() >= 190);
        QCOMPARE(panel.caption(), kLater);
    }

    // A form closed while the gauge is full takes the panel with it.
    void panelGoneWhileFull()
    {
        ScriptedUi ui;
        auto* panel = new ElasticPanel;
        panel->show();
        QPointer<ElasticPanel> watch(panel);
        DispElaMsg(*panel, QStringLiteral("存檔完成"));
        delete panel;
        QTest::qWait(300);
        QVERIFY(watch.isNull());
    }

    // A box refuses its value and a click on the window's cancel button was
    // already queued: the refusal is said and the focus stays in the box,
    // then the click closes the window (deleted on close) with the check
    // long over.
    void closedByAClickQueuedDuringTheRefusal()
    {
        ScriptedUi ui;
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new QLineEdit(window);
        auto* next = new QLineEdit(window);
        auto* panel = new ElasticPanel(window);
        auto* cancel = new QPushButton(QStringLiteral("取消"), window);
        cancel->setProperty("CausesValidation", false);
        auto* v = new QVBoxLayout(window);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(next), static_cast<QWidget*>(panel),
                           static_cast<QWidget*>(cancel)})
            v->addWidget(w);
        FieldCheck::attach(box, [box, panel](QWidget*) {
            if (digits(box->text()))
                return true;
            DispElaMsg(*panel, kRefusal);
            // The check goes on with its box and the window after saying why.
            box->setProperty("refused", true);
            return false;
        });
        QObject::connect(cancel, &QPushButton::clicked, window, &QWidget::close);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPointer<QWidget> alive(window);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("12a"));
        QueueClick(cancel);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(alive);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(panel->caption(), kRefusal);
        QVERIFY(box->property("refused").toBool());
        QTRY_VERIFY(alive.isNull());
    }
};

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
