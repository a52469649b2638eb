/*
 * Checks the yes/no box at three levels: the pure arithmetic of the button positions, a prepared
 * but unshown box, and the modal show with its answer. SHOWMSG blocks until the box is closed, so
 * whenShown must be called first; its timer then does the clicking from inside the modal loop.
 * Added lines stay with a box from one prepare to the next until they are cleared or the box is
 * closed, so the order of calls within a test matters. The last tests go through the UI seam,
 * first with a scripted UI, then with the real one, and put the former UI back at the end.
 */
#include "core/Db.h"
#include "core/Ui.h"
#include "dialogs/RealUi.h"
#include "dialogs/Twips.h"
#include "dialogs/frmSure.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTest>
#include <functional>

// The confirmation box: layout figures, list, answers.
class TestFrmSure : public QObject {
    Q_OBJECT

    // Runs what once the modal box is up (it never waits on a person); the
    // box is then closed by Cancel in any case so no test can hang.
    static void whenShown(frmSure* box, std::function<void()> what)
    {
        auto* timer = new QTimer(box);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, box, [box, timer, what] {
            if (!box->isVisible())
                return;
            // Stopped before what() runs, because the actions may let events through and a further
            // tick would run them a second time. It deletes itself later, as it is still inside
            // its own signal here.
            timer->stop();
            timer->deleteLater();
            what();
            if (box->isVisible())
                QTimer::singleShot(0, box, [box] { if (box->isVisible()) box->cmdCancel()->click(); });
        });
        timer->start();
    }

private Q_SLOTS:
    void buttonLayout_data()
    {
        QTest::addColumn<QString>("ret");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<double>("okLeft");
        QTest::addColumn<double>("cancelLeft");
        // A single button is centred: (6195 - 1875) / 2 = 2160. The 0.0 is a filler, since the
        // position of a hidden Cancel is not compared.
        QTest::newRow("N") << "N" << false << 2160.0 << 0.0;
        QTest::newRow("n") << "n" << false << 2160.0 << 0.0;
        // Two buttons leave three equal gaps: (6195 - 2 * 1875) / 3 = 815, which puts Cancel at
        // 815 + 1875 + 815 = 3505.
        QTest::newRow("Y") << "Y" << true << 815.0 << 3505.0;
        QTest::newRow("empty") << "" << true << 815.0 << 3505.0;
        // Only a bare N, in either case, removes Cancel. "No" is treated like any other value and
        // keeps both buttons.
        QTest::newRow("other") << "No" << true << 815.0 << 3505.0;
    }
    void buttonLayout()
    {
        QFETCH(QString, ret);
        QFETCH(bool, cancelShown);
        QFETCH(double, okLeft);
        QFETCH(double, cancelLeft);
        const auto l = frmSure::layoutButtons(6195, 1875, 1875, ret);
        QCOMPARE(l.cancelShown, cancelShown);
        QCOMPARE(l.okLeft, okLeft);
        if (cancelShown)
            QCOMPARE(l.cancelLeft, cancelLeft);

        // The same row is now checked on a real box, where the twips have become pixels.
        frmSure box;
        box.prepare(QStringLiteral("訊息"), QStringLiteral("T"), ret);
        // The box is never shown here, so isVisible() would be false for every child;
        // isVisibleTo() asks whether the button would appear along with the box.
        QCOMPARE(box.cmdCancel()->isVisibleTo(&box), cancelShown);
        QCOMPARE(box.cmdOK()->x(), TwipsToPx(okLeft));
        QCOMPARE(box.cmdOK()->y(), TwipsToPx(90));
        QCOMPARE(box.cmdOK()->width(), TwipsToPx(1875));
        if (cancelShown)
            QCOMPARE(box.cmdCancel()->x(), TwipsToPx(cancelLeft));
        QCOMPARE(box.width(), TwipsToPx(6195));
    }

    void captionsAndPanels()
    {
        frmSure box;
        box.prepare(QStringLiteral("是否用#做為日期資料的引號?"), QString(), QStringLiteral("Y"), nullptr, QStringLiteral("是"),
                    QStringLiteral("否"));
        QCOMPARE(box.cmdOK()->text(), QStringLiteral("是"));
        QCOMPARE(box.cmdCancel()->text(), QStringLiteral("否"));
        // An empty title that is passed stays empty; only a title left out gives the default 訊息視窗
        // checked below.
        QCOMPARE(box.windowTitle(), QString());
        QVERIFY(box.ela1()->isVisibleTo(&box));
        QVERIFY(!box.elaList()->isVisibleTo(&box));
        // Neither button is marked as default, so the box does not single one out as the answer to
        // Enter.
        QVERIFY(!box.cmdOK()->isDefault() && !box.cmdCancel()->isDefault());
        // A message of blanks hides the message panel; the buttons stay.
        box.prepare(QStringLiteral("   "));
        QVERIFY(!box.ela1()->isVisibleTo(&box));
        QVERIFY(box.cmdOK()->isVisibleTo(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("訊息視窗"));
        // Line breaks arrive as CR LF.
        box.prepare(QStringLiteral("a\r\nb"));
        // The message is held with plain LF, so a text compared with it must not contain CR.
        QCOMPARE(box.message(), QStringLiteral("a\nb"));
    }

    void heights()
    {
        frmSure box;
        box.prepare(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("N"), nullptr, QStringLiteral("確定"),
                    QStringLiteral("取消"), true);
        // heightTwips() is the outer height including the window frame, while the widget's own
        // height leaves out kFrameHeight; hence the subtraction in the next check.
        QCOMPARE(box.heightTwips(), 4200);
        QCOMPARE(box.height(), TwipsToPx(4200 - frmSure::kFrameHeight));
        // The buttons' panel stays along the bottom.
        QCOMPARE(box.elaSure()->geometry().bottom() + 1, box.height());
        box.prepare(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("N"));
        QCOMPARE(box.heightTwips(), 5910);
        QCOMPARE(box.height(), TwipsToPx(5910 - frmSure::kFrameHeight));
        // One line without TAB: one column, the list stays hidden, yet the
        // short height is no longer given.
        box.AddLine(QStringLiteral("only"));
        // The last argument asks for the short size again, exactly as in the first call; the one
        // line added since then is the only difference.
        box.prepare(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("N"), nullptr, QStringLiteral("確定"),
                    QStringLiteral("取消"), true);
        QVERIFY(!box.elaList()->isVisibleTo(&box));
        QCOMPARE(box.heightTwips(), 5910);
    }

    void addedLinesStayUntilCleared()
    {
        frmSure box;
        box.AddLine(QStringLiteral("a\tb"));
        box.AddLine(QStringLiteral("c\td\te"));
        // The grid is as wide as its longest line: "a" TAB "b" needs 2 columns, and the second
        // line widens it to 3.
        QCOMPARE(box.gridCols(), 3);
        QCOMPARE(box.gridRows(), 2);
        box.prepare(QStringLiteral("m"));
        QVERIFY(box.elaList()->isVisibleTo(&box));
        box.prepare(QStringLiteral("again"));
        // Preparing again replaces the message but keeps the lines.
        QCOMPARE(box.gridRows(), 2);
        box.SetList(1, 1, 9);
        QCOMPARE(box.fixedCols(), 1);
        QCOMPARE(box.fixedRows(), 1);
        QCOMPARE(box.fgList()->font().pointSizeF(), 9.0);
        // Resets everything at once: lines, columns, fixed cells and message, and the font goes
        // from 9 back to 12 points.
        box.ClearMsgFrom();
        QCOMPARE(box.gridRows(), 0);
        QCOMPARE(box.gridCols(), 0);
        QCOMPARE(box.fixedCols(), 0);
        QCOMPARE(box.message(), QString());
        QCOMPARE(box.fgList()->font().pointSizeF(), 12.0);
    }

    void recordSetAsCard()
    {
        ScratchDb db{ScratchDb::SQLite};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE t (Name TEXT, Qty INTEGER)")));
        frmSure box;
        RecordSet none = c->query(QStringLiteral("SELECT Name, Qty FROM t"));
        // An empty record set is reported as false and adds nothing, so the list panel stays
        // hidden below.
        QCOMPARE(box.PickRST(none), false);
        box.prepare(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("Y"), nullptr);
        QVERIFY(!box.elaList()->isVisibleTo(&box));

        QVERIFY(c->execute(QStringLiteral("INSERT INTO t VALUES ('甲', 3), ('乙', NULL)")));
        // SQLite sorts NULL lowest, so the descending order puts 甲 with 3 first and 乙 with NULL
        // last. The cell checks below rely on that order.
        RecordSet rs = c->query(QStringLiteral("SELECT Name, Qty FROM t ORDER BY Qty DESC"));
        box.prepare(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("Y"), &rs);
        // Filling the grid reads the record set to its end, so the caller cannot go on reading
        // from it without moving back.
        QVERIFY(rs.eof());
        QCOMPARE(box.gridRows(), 2);
        // The set is laid on its side: a field is a row and a record a column. Two fields and two
        // records give 2 rows and 1 + 2 columns, the first being the fixed one with the field
        // names.
        QCOMPARE(box.gridCols(), 3);
        QCOMPARE(box.fixedCols(), 1);
        QCOMPARE(box.cell(0, 0), QStringLiteral("Name"));
        QCOMPARE(box.cell(1, 0), QStringLiteral("Qty"));
        QCOMPARE(box.cell(0, 1), QStringLiteral("甲"));
        QCOMPARE(box.cell(1, 1), QStringLiteral("3"));
        // NULL becomes an empty cell, not a 0 or a word.
        QCOMPARE(box.cell(1, 2), QString()); // Null
        QVERIFY(box.elaList()->isVisibleTo(&box));
    }

    // OK answers true; the next use, closed through the title bar, answers
    // false although the previous answer was true. Escape does nothing.
    void answerIsResetAndCloseIsCancel()
    {
        frmSure box;
        whenShown(&box, [&] { box.cmdOK()->click(); });
        QVERIFY(box.SHOWMSG(QStringLiteral("刪除?")));
        QVERIFY(!box.isVisible());

        bool stayedAfterEscape = false;
        whenShown(&box, [&] {
            QTest::keyClick(&box, Qt::Key_Escape);
            // Sampled between Escape and close(), because the answer alone could not tell which of
            // the two had closed the box.
            stayedAfterEscape = box.isVisible();
            box.close();
        });
        QVERIFY(!box.SHOWMSG(QStringLiteral("刪除?")));
        QVERIFY(stayedAfterEscape);

        // Closing unloaded the box: its lines are gone at the next use.
        box.AddLine(QStringLiteral("x\ty"));
        whenShown(&box, [&] { box.close(); });
        QVERIFY(!box.SHOWMSG(QStringLiteral("m")));
        // prepare() by itself keeps lines, as addedLinesStayUntilCleared shows, so the 0 rows here
        // come from the close.
        box.prepare(QStringLiteral("m"));
        QCOMPARE(box.gridRows(), 0);

        // A line added after the close loads the box first and stays for the next show.
        whenShown(&box, [&] { box.close(); });
        QVERIFY(!box.SHOWMSG(QStringLiteral("m")));
        box.AddLine(QStringLiteral("x\ty"));
        box.prepare(QStringLiteral("m"));
        QCOMPARE(box.gridRows(), 1);
        QVERIFY(box.elaList()->isVisibleTo(&box));

        whenShown(&box, [&] { box.cmdCancel()->click(); });
        QVERIFY(!box.SHOWMSG(QStringLiteral("m")));
    }

    void enterPressesFocusedButton()
    {
        frmSure box;
        whenShown(&box, [&] {
            // The key goes to the button directly; the focus is set first so that the situation
            // matches a user who has tabbed there.
            box.cmdOK()->setFocus();
            QTest::keyClick(box.cmdOK(), Qt::Key_Return);
        });
        QVERIFY(box.SHOWMSG(QStringLiteral("m")));
        whenShown(&box, [&] {
            box.cmdCancel()->setFocus();
            QTest::keyClick(box.cmdCancel(), Qt::Key_Space);
        });
        // The same box has just answered true, so this also shows that the earlier answer does not
        // linger.
        QVERIFY(!box.SHOWMSG(QStringLiteral("m")));
    }

    // Program code reaches the box through the seam.
    void throughTheSeam()
    {
        {
            // Lives only in this block, so it is gone before the real UI is installed below.
            ScriptedUi ui;
            ui.answer(QStringLiteral("frmSure"), true);
            QVERIFY(SureMsg(QStringLiteral("刪除客戶?"), QStringLiteral("刪除客戶")));
            // value(0) gives an empty request if none was recorded, so the checks fail cleanly
            // where an index out of range would not.
            const UiRequest r = ui.requests.value(0);
            QCOMPARE(r.dialog, QStringLiteral("frmSure"));
            QCOMPARE(r.args.value(QStringLiteral("msg")).toString(), QStringLiteral("刪除客戶?"));
            QCOMPARE(r.args.value(QStringLiteral("title")).toString(), QStringLiteral("刪除客戶"));
            // Only message and title were passed. This and the next three checks fix the defaults:
            // both buttons shown, their captions, and the normal height.
            QCOMPARE(r.args.value(QStringLiteral("return")).toString(), QStringLiteral("Y"));
            QCOMPARE(r.args.value(QStringLiteral("okTitle")).toString(), QStringLiteral("確定"));
            QCOMPARE(r.args.value(QStringLiteral("cancelTitle")).toString(), QStringLiteral("取消"));
            QCOMPARE(r.args.value(QStringLiteral("shortSize")).toBool(), false);
        }
        // install() hands back the UI that was in place; it is kept so that the last line can
        // restore it.
        Ui* before = Ui::install(nullptr);
        RealUi::install();
        frmSure* box = frmSure::instance();
        // Asking twice must give the same object, otherwise whenShown would wait on a box other
        // than the one SureMsg opens.
        QCOMPARE(frmSure::instance(), box);
        whenShown(box, [&] {
            QCOMPARE(box->windowTitle(), QStringLiteral("訊息視窗"));
            // "N" reaches the real box as a hidden Cancel. A check that fails here leaves only the
            // lambda; the fallback in whenShown then cancels the box and SureMsg answers false.
            QVERIFY(!box->cmdCancel()->isVisible());
            box->cmdOK()->click();
        });
        QVERIFY(SureMsg(QStringLiteral("連接資料庫失敗,系統結束..."), QStringLiteral("訊息視窗"), QStringLiteral("N")));
        bool called = false;
        // Handlers are looked up by dialog name, so a test can add one of its own. It captures a
        // local by reference and must not be called after this test.
        RealUi::registerHandler(QStringLiteral("frmTest"), [&](const UiRequest&) {
            called = true;
            return UiAnswer{true, {}};
        });
        QVERIFY(Ui::instance().run({QStringLiteral("frmTest"), {}}).ok);
        QVERIFY(called);
        // A name without a handler gets an answer that is not ok, so a caller takes it as a
        // refusal.
        QVERIFY(!Ui::instance().run({QStringLiteral("noSuchDialog"), {}}).ok);
        Ui::install(before);
    }

    // The OK boxes of the seam: the scripted double records the kind, the
    // real seam shows a message box with that kind's icon.
    void okBoxes_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << false << int(QMessageBox::Warning);
        QTest::newRow("critical") << true << int(QMessageBox::Critical);
    }
    void okBoxes()
    {
        QFETCH(bool, critical);
        QFETCH(int, icon);
        const QString kind = critical ? QStringLiteral("critical") : QStringLiteral("warning");
        // One call for both kinds, used first against the scripted UI and then against the real
        // one. It must return 1, the answer for OK, in both cases.
        auto show = [&] {
            return critical ? CriticalBox(QStringLiteral("TOV"), QStringLiteral("系統代號載入失敗"))
                            : WarningBox(QStringLiteral("TOV"), QStringLiteral("系統代號載入失敗"));
        };
        {
            ScriptedUi ui;
            QCOMPARE(show(), 1);
            QCOMPARE(ui.requests.size(), 1);
            QCOMPARE(ui.requests[0].dialog, kind);
            QCOMPARE(ui.requests[0].args.value(QStringLiteral("text")).toString(), QStringLiteral("系統代號載入失敗"));
            QCOMPARE(ui.requests[0].args.value(QStringLiteral("title")).toString(), QStringLiteral("TOV"));
        }
        Ui* before = Ui::install(nullptr);
        RealUi::install();
        // No icon seen yet; a message box that never appeared cannot match the expected icon.
        int seenIcon = -1;
        QString seenText;
        // whenShown cannot be used, as the message box is created inside the seam and no pointer
        // to it exists yet. The timer therefore has no parent and is deleted by hand after the
        // call.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [&] {
            // Finds the box as the active modal widget; until there is one, the tick does nothing
            // and the timer goes on.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            // Icon and text are copied before the click, since the box may no longer exist once it
            // has been closed.
            seenIcon = int(box->icon());
            seenText = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        timer->start();
        QCOMPARE(show(), 1);
        delete timer;
        // Restored before the last two comparisons, because a failing QCOMPARE returns from the
        // test at once.
        Ui::install(before);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenText, QStringLiteral("系統代號載入失敗"));
    }
};

QTEST_MAIN(TestFrmSure)
#include "tst_frmsure.moc"
