/*
 * Exercises the input box end to end: what it proposes, which keys and buttons close it, and what
 * the caller's variable holds afterwards. ShowInput does not return until the box is closed, so a
 * test first puts an Operator on the stack and then calls ShowInput; the Operator's timers fire
 * inside the modal event loop and do the typing and clicking there. Results pass through locals
 * captured by reference and are compared after the box has closed. Two tests differ: titles() only
 * prepares the box, and throughTheSeam() uses the shared instance through AskInput.
 */
#include "app/Globals.h"
#include "core/AskInput.h"
#include "dialogs/RealUi.h"
#include "dialogs/frmInput.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QStyleHints>
#include <QTest>
#include <functional>

// Runs the operator's actions once the box is on screen; a watchdog closes
// it if the actions leave it open, so no test can hang on the modal show.
class Operator : public QObject {
public:
    // Only queues two timers, so it has to be built before ShowInput is called. Both timers have
    // this object as their context, so whatever is still pending is dropped when the Operator goes
    // out of scope.
    Operator(frmInput* box, std::function<void(frmInput*)> actions) : m_box(box), m_actions(std::move(actions))
    {
        QTimer::singleShot(0, this, [this] { poll(); });
        QTimer::singleShot(5000, this, [this] {
            if (m_box->isVisible()) {
                timedOut = true;
                m_box->reject();
            }
        });
    }
    bool ran = false;
    bool timedOut = false;

private:
    void poll()
    {
        // The first poll can come before the box is visible, so it tries again every 10 ms and
        // runs the actions exactly once.
        if (!m_box->isVisible()) {
            QTimer::singleShot(10, this, [this] { poll(); });
            return;
        }
        // Set before the actions run: it tells that the box appeared, not that the actions got to
        // their end.
        ran = true;
        m_actions(m_box);
    }
    // Not owned. The tests declare the box ahead of its Operator, so the box outlives the timers
    // that use this pointer.
    frmInput* m_box;
    std::function<void(frmInput*)> m_actions;
};

class TestFrmInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A title of its own, so that titles() and throughTheSeam() can tell the application title
    // from an empty one.
    void initTestCase() { gAppTitle = QStringLiteral("TOV 測試"); }

    void okOnUnchangedProposal()
    {
        frmInput box;
        QString out = QStringLiteral("before");
        QString title, prompt;
        Operator op(&box, [&](frmInput* b) {
            title = b->windowTitle();
            prompt = b->lblPrompt()->text();
            QTest::mouseClick(b->cmdOK(), Qt::LeftButton);
        });
        // The proposal goes in as the number 5901 and comes back as the text "5901", replacing
        // "before".
        QVERIFY(box.ShowInput(out, QStringLiteral("請輸入連接埠"), 5901, QStringLiteral("VNC連線")));
        QVERIFY(op.ran && !op.timedOut);
        QCOMPARE(out, QStringLiteral("5901"));
        QCOMPARE(title, QStringLiteral("VNC連線"));
        QCOMPARE(prompt, QStringLiteral("請輸入連接埠"));
        QVERIFY(!box.isVisible()); // hidden, kept for the next use
    }

    void firstKeyReplacesProposal()
    {
        frmInput box;
        QString out;
        QString selected;
        QWidget* focused = nullptr;
        Operator op(&box, [&](frmInput* b) {
            // Read before any key is sent: the whole proposal must already be selected, which is
            // why typing "new" leaves "new" and not "old textnew".
            selected = b->txtInputStr()->textCursor().selectedText();
            // A failing QVERIFY here returns from the lambda only. The box then stays open until
            // the watchdog rejects it, and the check on ShowInput fails in turn.
            QVERIFY(QTest::qWaitForWindowActive(b));
            focused = b->focusWidget();
            QTest::keyClicks(b->txtInputStr(), QStringLiteral("new"));
            QTest::mouseClick(b->cmdOK(), Qt::LeftButton);
        });
        QVERIFY(box.ShowInput(out, QStringLiteral("p"), QStringLiteral("old text")));
        QCOMPARE(selected, QStringLiteral("old text"));
        QCOMPARE(focused, static_cast<QWidget*>(box.txtInputStr()));
        QCOMPARE(out, QStringLiteral("new"));
    }

    void emptiedBoxIsAnAnswer()
    {
        frmInput box;
        QString out = QStringLiteral("before");
        Operator op(&box, [](frmInput* b) {
            // The proposal "x" is selected, so one Delete empties the box. OK must still answer
            // true and overwrite "before" with an empty text, which keeps an empty answer distinct
            // from Cancel.
            QTest::keyClick(b->txtInputStr(), Qt::Key_Delete);
            QTest::mouseClick(b->cmdOK(), Qt::LeftButton);
        });
        QVERIFY(box.ShowInput(out, QStringLiteral("p"), QStringLiteral("x")));
        QCOMPARE(out, QString());
    }

    void enterBreaksLineEscapeDoesNothing()
    {
        frmInput box;
        QString out;
        bool visibleAfterKeys = false;
        Operator op(&box, [&](frmInput* b) {
            QTest::keyClicks(b->txtInputStr(), QStringLiteral(" a "));
            // Return belongs to the text field and adds a line break; it must not press OK.
            QTest::keyClick(b->txtInputStr(), Qt::Key_Return);
            QTest::keyClicks(b->txtInputStr(), QStringLiteral("b"));
            QTest::keyClick(b->txtInputStr(), Qt::Key_Escape);
            // Escape goes to the field and then to the box itself, because a QDialog by default
            // rejects on Escape. Visibility is sampled before the OK click, which would hide the
            // box anyway.
            QTest::keyClick(b, Qt::Key_Escape);
            visibleAfterKeys = b->isVisible();
            QTest::mouseClick(b->cmdOK(), Qt::LeftButton);
        });
        QVERIFY(box.ShowInput(out, QStringLiteral("輸入公告事項")));
        QVERIFY(visibleAfterKeys);
        QCOMPARE(out, QStringLiteral(" a \nb")); // blanks and line breaks as typed
    }

    // A proposal with CR LF line breaks (a note from the database) comes back with them.
    void crlfProposalKept()
    {
        // The box before this one was closed with its OK just now: a click
        // there within the double-click time is the rest of a double click,
        // which no box shown next takes.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        frmInput box;
        QString out;
        Operator op(&box, [](frmInput* b) { QTest::mouseClick(b->cmdOK(), Qt::LeftButton); });
        // QPlainTextEdit hands its text back with LF alone, so an untouched proposal matches only
        // if the box brings the CR LF back.
        QVERIFY(box.ShowInput(out, QStringLiteral("請輸入此客戶的注意事項"), QStringLiteral("一\r\n二")));
        QCOMPARE(out, QStringLiteral("一\r\n二"));
    }

    void cancelAndCloseLeaveVariable_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelAndCloseLeaveVariable()
    {
        QFETCH(bool, closeBox);
        frmInput box;
        QString out = QStringLiteral("before");
        Operator op(&box, [&](frmInput* b) {
            QTest::keyClicks(b->txtInputStr(), QStringLiteral("typed"));
            // Both ways out must count as a refusal: close() arrives as a close event, the other
            // as a press of the button.
            if (closeBox)
                b->close();
            else
                QTest::mouseClick(b->cmdCancel(), Qt::LeftButton);
        });
        // The typed text is thrown away: the answer is false and the variable still reads
        // "before".
        QVERIFY(!box.ShowInput(out, QStringLiteral("p"), QStringLiteral("x")));
        QVERIFY(op.ran && !op.timedOut);
        QCOMPARE(out, QStringLiteral("before"));
        // The next call starts anew.
        Operator again(&box, [](frmInput* b) { QTest::mouseClick(b->cmdOK(), Qt::LeftButton); });
        // Called without a proposal on the same box; the empty result shows that neither "x" nor
        // "typed" was carried over from the cancelled use.
        QVERIFY(box.ShowInput(out, QStringLiteral("q")));
        QCOMPARE(out, QString());
    }

    void titles()
    {
        frmInput box;
        box.prepare(QStringLiteral("p"));
        QCOMPARE(box.windowTitle(), gAppTitle);
        // A title left out falls back to gAppTitle, but an empty one that is passed explicitly
        // stays empty. The QVariant() in between is an empty proposal.
        box.prepare(QStringLiteral("p"), QVariant(), QString());
        QCOMPARE(box.windowTitle(), QString());
        // The prompt need not be text: the number 12345 is shown as "12345".
        box.prepare(12345);
        QCOMPARE(box.lblPrompt()->text(), QStringLiteral("12345"));
        QCOMPARE(box.txtInputStr()->toPlainText(), QString());
    }

    void tabOrder()
    {
        frmInput box;
        QList<QWidget*> order;
        Operator op(&box, [&](frmInput* b) {
            QVERIFY(QTest::qWaitForWindowActive(b));
            order << b->focusWidget();
            for (int i = 0; i < 3; ++i) {
                // Sent to whichever widget has the focus at that moment. Three presses go from the
                // text to Cancel, to OK and back to the text, so Tab has to leave the field and
                // not type a tab character.
                QTest::keyClick(b->focusWidget(), Qt::Key_Tab);
                order << b->focusWidget();
            }
            QTest::mouseClick(b->cmdCancel(), Qt::LeftButton);
        });
        QString out;
        box.ShowInput(out, QStringLiteral("p"));
        QCOMPARE(order, (QList<QWidget*>{box.txtInputStr(), box.cmdCancel(), box.cmdOK(), box.txtInputStr()}));
    }

    // Program code reaches the shared box through the UI seam.
    void throughTheSeam()
    {
        RealUi::install();
        RegisterInputUi();
        // Checked first because AskInput below reaches the box by this handler name.
        QVERIFY(RealUi::hasHandler(QStringLiteral("frmInput")));
        QString out = QStringLiteral("before");
        {
            // The shared box outlives the test, so each Operator gets a block of its own; leaving
            // the block drops its watchdog before the next Operator works on the same box.
            Operator op(frmInput::instance(), [](frmInput* b) {
                QTest::keyClicks(b->txtInputStr(), QStringLiteral("123456789"));
                QTest::mouseClick(b->cmdOK(), Qt::LeftButton);
            });
            // The typed digits replace the selected "old". No title is passed, hence the
            // application title two lines on.
            QVERIFY(AskInput(&out, QStringLiteral("TV6連線ID:"), QStringLiteral("old")));
            QCOMPARE(out, QStringLiteral("123456789"));
            QCOMPARE(frmInput::instance()->windowTitle(), gAppTitle);
        }
        {
            Operator op(frmInput::instance(), [](frmInput* b) { QTest::mouseClick(b->cmdCancel(), Qt::LeftButton); });
            QVERIFY(!AskInput(&out, QStringLiteral("請輸入組別名稱")));
            QCOMPARE(out, QStringLiteral("123456789"));
        }
        // Takes the real UI out of the seam again at the end of the test.
        Ui::install(nullptr);
    }
};

QTEST_MAIN(TestFrmInput)
#include "tst_frminput.moc"
