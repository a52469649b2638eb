// Every window the main window and its forms open, walked as a clerk meets
// it: each visible control shows its text and frame whole, Enter on a
// focused button presses it (and Enter in a text box presses none), and
// Escape closes only the windows where it has a role (the previews'
// and the calendar's "離開", the pickers, the add-store dialog's cancel),
// and Tab in a multi-line text box moves on to the next control, typing
// nothing, except in the SQL console's boxes, whose scripts keep their tabs.
//
// The forms are opened through the main window's buttons and the requests
// the program sends, the windows a form opens through that form's own
// buttons and double clicks, on sample records of the scratch database;
// boxes a form asks for on the way are answered by the scripted seam, the
// shared dialogs and the previews are the real ones.
#include "OffscreenScreen.h"
#include "ScriptedUi.h"
#include "WalkUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "GridClicks.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/fmTOV.h"
#include "core/Ui.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmPickF1.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmPickServType.h"
#include "dialogs/frmSelect.h"
#include "printing/Fonts.h"
#include "printing/PreviewForm.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPTOV.h"
#include "orders/fmQryPM.h"
#include "remote/StoreTools.h"
#include "remote/fmWSINFO.h"
#include "service/fmQryServ.h"
#include "service/fmServLog.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlConsole.h"
#include "remote/fmSetAuthority.h"
#include "sqlconsole/fmSampleConn.h"
#include "startup/bmTOV.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Windows where Escape has a role of its own (hide, cancel, leave).
bool escapeMayClose(const QWidget* w)
{
    static const QSet<QString> names
        = {QStringLiteral("frmPickF1"),       QStringLiteral("frmPickF2"), QStringLiteral("frmSelect"),
           QStringLiteral("frmPickServType"), QStringLiteral("frmFgDate"), QStringLiteral("frmANumKey"),
           QStringLiteral("frmMsg"),          QStringLiteral("frmPrint"),  QStringLiteral("frmVSPBlank"),
           QStringLiteral("frmVSPTOV"),       QStringLiteral("fmAddCust")};
    return names.contains(w->objectName());
}

// The keypad takes Enter as "確定" whatever has the focus.
bool ownsEnter(const QWidget* w)
{
    return w->objectName() == QLatin1String("frmANumKey") || w->objectName() == QLatin1String("frmMsg");
}

QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

// A part of a compound control (a combo box's line, a grid's header, a
// scroll area's bars), not a control of the form.
bool isPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return true;
    return false;
}

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const ElasticPanel*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Content that may be larger than what holds it: a scroll area's page.
bool scrolls(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

QString nameOf(const QWidget* w)
{
    const QString n = w->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

class Walker {
public:
    QStringList faults;
    QStringList walked;
    int fitFaults = 0;
    int enterFaults = 0;
    int escapeFaults = 0;
    int tabFaults = 0;

    // Windows already there are not new.
    void remember()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                see(w);
    }

    // Walks every window shown since the last call; closes the ones it
    // walked unless keep.
    void walkNew(bool keep = false)
    {
        QList<QPointer<QWidget>> windows;
        QSet<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            windows << w;
            if (w->isVisible())
                shown.insert(w);
        }
        // A window closed since is new when it shows again.
        m_seen.intersect(shown);
        for (const QPointer<QWidget>& w : std::as_const(windows)) {
            if (!w || !w->isVisible() || m_seen.contains(w) || w->windowType() == Qt::Popup
                || w->windowType() == Qt::ToolTip)
                continue;
            see(w);
            QPointer<QWidget> guard(w);
            walk(w);
            if (guard && !keep && guard->isVisible()) {
                guard->close();
                if (guard && guard->isVisible())
                    guard->hide();
            }
        }
    }

    // Opens something that may show a modal window: the modal windows are
    // walked and closed from inside their own loop.
    template <class Open>
    void open(const QString& what, Open openIt)
    {
        const int before = walked.size();
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget())
                walkNew();
        });
        poll.start();
        openIt();
        poll.stop();
        walkNew();
        // Buttons that show no window here: the notification link without its
        // host, the address export writing its file.
        static const QSet<QString> windowless = {QStringLiteral("cmdSMS2"), QStringLiteral("cmdExportIP")};
        if (walked.size() == before && !windowless.contains(what))
            faults << what + QStringLiteral(": no window shown");
    }

    // Opens a form (parent) and, once it shows, acts in it as the operator
    // would to open another window from it: that window is walked, the
    // parent is not walked again and is closed afterwards.
    template <class Open, class Act>
    void openFrom(const QString& what, const QString& parent, Open openParent, Act act)
    {
        const int before = walked.size();
        bool acted = false;
        auto actIn = [&](QWidget* p) {
            acted = true;
            see(p);
            QPointer<QWidget> guard(p);
            act(p);
            if (guard && guard->isVisible())
                guard->close();
        };
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (m->objectName() == parent) {
                // From a timer of its own: this one keeps walking what the act opens.
                if (!acted) {
                    acted = true;
                    QTimer::singleShot(0, m, [&actIn, m] { actIn(m); });
                }
                return;
            }
            walkNew();
        });
        poll.start();
        openParent();
        if (!acted)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == parent) {
                    actIn(w);
                    break;
                }
        poll.stop();
        walkNew();
        if (!acted)
            faults << what + QStringLiteral(": ") + parent + QStringLiteral(" not shown");
        else if (walked.size() == before)
            faults << what + QStringLiteral(": no window shown");
    }

    void walk(QWidget* window)
    {
        const QString wn = nameOf(window);
        walked << wn;
        // What the checks themselves bring up modally is closed unwalked.
        QTimer stray;
        stray.setInterval(0);
        QObject::connect(&stray, &QTimer::timeout, [window] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != window && m->isVisible()) {
                m->close();
            }
        });
        stray.start();
        window->activateWindow();
        if (!window->isActiveWindow())
            (void)QTest::qWaitForWindowActive(window, 200);
        checkFit(window, wn);
        if (!ownsEnter(window))
            checkEnter(window, wn);
        checkTab(window, wn);
        checkEscape(window, wn);
    }

    void checkFit(QWidget* window, const QString& wn)
    {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(window) || !isControl(c) || isPart(c, window) || c->isWindow())
                continue;
            const QString cn = wn + QLatin1Char('.') + nameOf(c);
            QWidget* p = c->parentWidget();
            const QRect inside(QPoint(), p->size());
            // A control placed wholly out of sight is there for its key alone.
            if (!inside.intersects(c->geometry()))
                continue;
            if (!scrolls(c) && !inside.contains(c->geometry())) {
                fit(cn,
                    QStringLiteral("outside its parent: %1 in %2x%3")
                        .arg(rectText(c->geometry()))
                        .arg(p->width())
                        .arg(p->height()));
                continue;
            }
            const QFontMetrics fm = c->fontMetrics();
            QString text;
            QSize need;
            QSize room = c->size();
            if (auto* l = qobject_cast<QLabel*>(c)) {
                if (l->text().isEmpty() || l->pixmap().toImage().width() > 0)
                    continue;
                text = l->text();
                if (l->wordWrap())
                    need = QSize(0, l->heightForWidth(l->width()));
                else
                    need = QSize(l->sizeHint().width(), fm.height());
            } else if (auto* b = qobject_cast<QPushButton*>(c)) {
                text = plain(b->text());
                if (text.isEmpty())
                    continue;
                if (b->property("WrapCaption").toBool())
                    need = fm.boundingRect(QRect(0, 0, b->width() - 6, 10000), Qt::AlignCenter | Qt::TextWordWrap, text)
                               .size();
                else
                    need = QSize(fm.horizontalAdvance(text) + 6, fm.height());
            } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
                text = plain(static_cast<QAbstractButton*>(c)->text());
                if (text.isEmpty())
                    continue;
                need = QSize(c->sizeHint().width(), fm.height());
            } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
                text = g->title();
                if (text.isEmpty())
                    continue;
                need = QSize(fm.horizontalAdvance(plain(text)) + 12, 0);
            } else if (auto* e = qobject_cast<ElasticPanel*>(c)) {
                // A status line shows whatever message comes; its captions are not the form's.
                text = e->caption();
                if (text.isEmpty() || e->objectName() == QLatin1String("elaMsg"))
                    continue;
                const QRect r = e->contentsRect().adjusted(2, 1, -2, -1);
                room = r.size();
                int flags = int(e->captionAlignment());
                if (e->wordWrap())
                    flags |= Qt::TextWordWrap;
                need = fm.boundingRect(r, flags, text).size();
            } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                       || qobject_cast<QAbstractSpinBox*>(c)) {
                need = QSize(0, fm.height());
            } else {
                continue;
            }
            if (need.width() > room.width() || need.height() > room.height())
                fit(cn,
                    QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                        .arg(text)
                        .arg(need.width())
                        .arg(need.height())
                        .arg(room.width())
                        .arg(room.height()));
        }
        for (QTabBar* bar : window->findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(window))
                continue;
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i)
                    && bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i))))
                    fit(wn + QStringLiteral(".tab ") + bar->tabText(i), QStringLiteral("caption cut"));
        }
    }

    void checkEnter(QWidget* window, const QString& wn)
    {
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        QList<QPushButton*> live;
        for (QPushButton* b : buttons)
            if (b->isVisibleTo(window) && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) && b->window() == window)
                live << b;
        // Pressing is seen as a toggle: the buttons take no action meanwhile.
        struct Saved {
            QPointer<QPushButton> b;
            bool checkable;
            bool checked;
        };
        QList<Saved> saved;
        for (QPushButton* b : live) {
            saved.append({b, b->isCheckable(), b->isChecked()});
            b->blockSignals(true);
            b->setCheckable(true);
            b->setChecked(false);
        }
        auto pressed = [&] {
            QStringList names;
            for (Saved& s : saved)
                if (s.b && s.b->isChecked()) {
                    names << nameOf(s.b);
                    s.b->setChecked(false);
                }
            return names;
        };
        for (Saved& s : saved) {
            if (!s.b || !window->isVisible())
                continue;
            s.b->setFocus(Qt::TabFocusReason);
            if (!s.b->hasFocus())
                continue;
            QTest::keyClick(s.b, Qt::Key_Return);
            const QStringList p = pressed();
            if (!p.contains(nameOf(s.b))) {
                ++enterFaults;
                faults << wn + QLatin1Char('.') + nameOf(s.b) + QStringLiteral(": Enter does not press it");
            }
        }
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            if (!window->isVisible() || !e->isVisibleTo(window) || !e->isEnabled() || isPart(e, window))
                continue;
            e->setFocus(Qt::TabFocusReason);
            if (!e->hasFocus())
                continue;
            QTest::keyClick(e, Qt::Key_Return);
            const QStringList p = pressed();
            if (!p.isEmpty()) {
                ++enterFaults;
                faults << wn + QLatin1Char('.') + nameOf(e) + QStringLiteral(": Enter pressed ")
                        + p.join(QLatin1Char(','));
            }
            // The move to the next field is queued; it must not outlive the walk.
            QCoreApplication::processEvents();
        }
        for (Saved& s : saved) {
            if (!s.b)
                continue;
            s.b->setChecked(s.checked);
            s.b->setCheckable(s.checkable);
            s.b->blockSignals(false);
        }
    }

    void checkTab(QWidget* window, const QString& wn)
    {
        QList<QAbstractScrollArea*> boxes;
        for (auto* t : window->findChildren<QPlainTextEdit*>())
            if (!t->isReadOnly())
                boxes << t;
        for (auto* t : window->findChildren<QTextEdit*>())
            if (!t->isReadOnly())
                boxes << t;
        for (QAbstractScrollArea* box : std::as_const(boxes)) {
            if (!window->isVisible() || !box->isVisibleTo(window) || !box->isEnabled() || isPart(box, window)
                || box->window() != window)
                continue;
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            auto* rich = qobject_cast<QTextEdit*>(box);
            auto textOf = [&] { return plain ? plain->toPlainText() : rich->toPlainText(); };
            const QString before = textOf();
            box->setFocus(Qt::TabFocusReason);
            if (!box->hasFocus())
                continue;
            QTest::keyClick(box, Qt::Key_Tab);
            const bool script = qobject_cast<SqlCommandBox*>(box);
            const bool typed = textOf() != before;
            const bool left = !box->hasFocus();
            if (script ? (!typed || left) : (typed || !left)) {
                ++tabFaults;
                faults << wn + QLatin1Char('.') + nameOf(box)
                        + (script ? QStringLiteral(": Tab does not type a tab")
                                  : QStringLiteral(": Tab types into it"));
            }
            if (typed) {
                if (plain)
                    plain->setPlainText(before);
                else
                    rich->setPlainText(before);
            }
        }
    }

    void checkEscape(QWidget* window, const QString& wn)
    {
        if (!window->isVisible())
            return;
        QPointer<QWidget> guard(window);
        const bool mayClose = escapeMayClose(window);
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        const bool closed = !guard || !guard->isVisible();
        if (closed && !mayClose) {
            ++escapeFaults;
            faults << wn + QStringLiteral(": Escape closes it");
        }
    }

private:
    void fit(const QString& control, const QString& why)
    {
        ++fitFaults;
        faults << control + QStringLiteral(": ") + why;
    }
    static QString rectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // A window deleted is forgotten: another may be made at its address.
    void see(QWidget* w)
    {
        if (!m_seen.contains(w))
            QObject::connect(w, &QObject::destroyed, &m_context, [this, w] { m_seen.remove(w); });
        m_seen.insert(w);
    }

    QSet<QWidget*> m_seen;
    QObject m_context;
};

} // namespace

class TestFormWalk : public QObject {
    Q_OBJECT
private slots:
    void everyWindow();
};

void TestFormWalk::everyWindow()
{
    // The store forms the register opens are walked too.
    WalkUi ui(WalkUi::sharedDialogs() + QSet<QString>{QStringLiteral("fmAddCust"), QStringLiteral("fmSampleConn")});
    TestEnv env(ui);
    QVERIFY(env.ok());
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
    QVERIFY2(env.openCentral(ScratchDb::SQLite,
                             {QStringLiteral("db/sqlite/central.sql"), QStringLiteral("db/sqlite/seed.sql")}),
             qPrintable(env.error()));
    QVERIFY(gConn->execute(QStringLiteral(
        "INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, TEL1, Contact, MCDateE, MCAmt, CustNo, "
        "FileDate) VALUES ('全家', '台北店', 1, '10.1.1.2', 'pw2', '02-222', '張三', '2026/01/01', '500', 'C1', "
        "'2024/01/01 00:00:00')")));
    // A service log, an order and a workstation of that store, for the
    // windows opened on an existing record.
    const QString today = QuotDate(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    for (const QString& insert :
         {QStringLiteral("INSERT INTO ServiceLog (ServNo, RecDate, RecTime, CorpName, CustName, ServType, "
                         "ProcessRmk, Contact, UserID, FileDate) VALUES ('S0001', %1, '10:00', '全家', '台北店', "
                         "'當機', '重新開機', '張三', 'tester', %1)"),
          QStringLiteral("INSERT INTO PM_H (OrderNo, CorpName, CustName, RecDate, OrderDate, SendDate, UserID, "
                         "TotalAmt, FileDate) VALUES ('P0001', '全家', '台北店', %1, %1, %1, 'tester', 100, "
                         "%1)"),
          QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, "
                         "OrderQty, Price, Amt, FileDate) VALUES ('P0001', '全家', '台北店', %1, 1, 'S1', '紙捲', 2, "
                         "2, 50, 100, %1)"),
          QStringLiteral("INSERT INTO WSINFO (CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, "
                         "FileDate) VALUES ('全家', '台北店', 'POS1', '01', '192.168.1.10', '5900', 'vnc', %1)")})
        QVERIFY2(gConn->execute(insert.arg(today)), qPrintable(insert));
    RegisterFormOpeners();
    registerSharedDialogs();

    // The forms' font names map to the installed fonts, as at the program's start.
    InstallFontSubstitutions();
    Walker walker;
    auto* main = new fmTOV;
    const std::unique_ptr<fmTOV> mainOwner(main);
    main->setProgramEnder([] {});
    gMainForm = main;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    ClickGridCell(main->page0->fgCorp, 1, 0);
    ClickGridCell(main->page0->fgIP, 1, 3);

    // The main window, page by page.
    for (int page = 0; page < MainWindow::PageCount; ++page) {
        main->makePage(page);
        main->tabPage->setCurrentPageDirect(page);
        QCoreApplication::processEvents();
        walker.walk(main);
        QVERIFY(main->isVisible());
    }
    main->tabPage->setCurrentPageDirect(MainWindow::PageConnect);
    walker.remember();

    // Every form button, clicked.
    for (const MainWindow::FormButton& b : MainWindow::FormButtons()) {
        auto* button = main->findChild<QPushButton*>(QLatin1String(b.button));
        if (!button)
            continue;
        walker.open(QLatin1String(b.button), [button] { button->click(); });
    }

    // The shared pickers, boxes and previews with sample arguments.
    QLineEdit code, dscp;
    const QString sql = QStringLiteral("SELECT CorpName, CustName FROM CustData");
    // The register's add-store dialog, the operators' rights and the SQL
    // console's sample connection.
    walker.open(QStringLiteral("cmdAddStore"), [main] { main->page0->cmdAddStore->click(); });
    // The forms opened from a store row and from other forms.
    const CurrentStore store = main->page0->selectedStore();
    for (const char* form : {"fmGAVOInput.ShowForm", "fmCustRecQry.FormShow"})
        walker.open(QLatin1String(form), [&store, form] { OpenForm(QLatin1String(form), store); });
    walker.open(QStringLiteral("frmMsg"), [] { frmMsg::SHOWMSG(QStringLiteral("存檔完成"), 1); });
    walker.open(QStringLiteral("fmSetAuthority"), [] {
        StoreUsers::RightFlags flags;
        RegisterSetAuthorityUi();
        AskRightFlags(flags);
    });
    walker.open(QStringLiteral("fmSampleConn"), [] {
        QString text;
        fmSampleConn::Ask(&text);
    });
    walker.open(QStringLiteral("frmSure"), [] { SureMsg(QStringLiteral("是否確定?")); });
    walker.open(QStringLiteral("frmInput"), [] {
        Ui::instance().run({QStringLiteral("frmInput"), {{QStringLiteral("prompt"), QStringLiteral("請輸入")}}});
    });
    walker.open(QStringLiteral("frmCode"), [&] { frmCode::ShowPick(sql, &code, &dscp); });
    walker.open(QStringLiteral("frmPickF2"), [&] { frmPickF2::ShowPick(sql, &code, &dscp); });
    walker.open(QStringLiteral("frmCombo"), [&] { frmCombo::ShowPick(sql, &code, &dscp); });
    walker.open(QStringLiteral("frmPickF1"), [] {
        QString item;
        GridModel& list = frmPickF1::list();
        list.setRows(0);
        list.addRow({QStringLiteral("項目一")});
        frmPickF1::PickList(&item);
    });
    walker.open(QStringLiteral("frmSelect"), [] {
        frmSelect::AddLine(QStringLiteral("第一行"));
        frmSelect::PickList(QStringLiteral("選取"));
    });
    walker.open(QStringLiteral("frmPickServType"),
                [] { frmPickServType::Pick(QStringLiteral("SELECT CorpName, CustName FROM CustData")); });
    walker.open(QStringLiteral("frmFgDate"), [] { frmFgDate::PickDate(QDate(2026, 12, 15)); });
    walker.open(QStringLiteral("frmANumKey"), [] {
        QString text;
        frmANumKey::ShowInput(&text, QStringLiteral("1"));
    });

    // The windows opened from inside other forms: a listed log from the
    // service-log query, an order from the order query and the customer's
    // order record from there, the repair slip from a new log.
    walker.openFrom(
        QStringLiteral("fmQryServ.fgList"), QStringLiteral("fmQryServ"),
        [main] { main->findChild<QPushButton*>(QStringLiteral("cmdQryServLog"))->click(); },
        [](QWidget* w) {
            auto* f = static_cast<fmQryServ*>(w);
            QTest::mouseClick(f->cmdQry, Qt::LeftButton);
            DoubleClickGridCell(f->fgList, 1, 2);
        });
    walker.openFrom(
        QStringLiteral("fmQryPM.cmdUpdate"), QStringLiteral("fmQryPM"),
        [main] { main->findChild<QPushButton*>(QStringLiteral("cmdUpdOrder"))->click(); },
        [](QWidget* w) {
            auto* f = static_cast<fmQryPM*>(w);
            ClickGridCell(f->fgOrder, 1, 1);
            QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
        });
    walker.openFrom(
        QStringLiteral("fmQryPM.cmdQryCustOrder"), QStringLiteral("fmQryPM"),
        [main] { main->findChild<QPushButton*>(QStringLiteral("cmdUpdOrder"))->click(); },
        [](QWidget* w) {
            auto* f = static_cast<fmQryPM*>(w);
            ClickGridCell(f->fgOrder, 1, 1);
            QTest::mouseClick(f->cmdQryCustOrder, Qt::LeftButton);
        });
    walker.openFrom(
        QStringLiteral("fmServLog.cmdPrint1"), QStringLiteral("fmServLog"),
        [main] { main->findChild<QPushButton*>(QStringLiteral("cmdServInput"))->click(); },
        [](QWidget* w) { QTest::mouseClick(static_cast<fmServLog*>(w)->cmdPrint1, Qt::LeftButton); });

    // The store tools' output window, with a command that ends at once.
    UserSettings::setText(StoreTools::kPingCommand, QStringLiteral("echo {host}"));
    walker.open(QStringLiteral("cmdECHO"), [main] { QTest::mouseClick(main->page0->cmdECHO, Qt::LeftButton); });

    // The SQL console's tools on the result grid: the record and column
    // generators and the schema comparison, from the grid's menu.
    main->makePage(MainWindow::PageSQL);
    main->tabPage->setCurrentPageDirect(MainWindow::PageSQL);
    GridModel& result = *main->fgSQL->grid();
    auto fillResult
        = [&result](const QString& tag, const QStringList& captions, const QStringList& types, const QStringList& row) {
              result.setCols(int(captions.size()));
              result.setRows(1);
              result.setFixedRows(1);
              for (int c = 0; c < captions.size(); ++c) {
                  result.setTextMatrix(0, c, captions[c]);
                  result.setColData(c, types[c]);
              }
              result.addRow(row);
              result.setTag(tag);
              result.setCurrentCell(1, 1);
          };
    fillResult(QStringLiteral("HAVETYPE_CUSTDATA"), {"RNo", "CorpName", "MCAmt", "FileDate"}, {"N", "C", "N", "D"},
               {"1", "全家", "500", "2024/01/01"});
    walker.open(QStringLiteral("pupUpdateDB"), [main] { main->gridMenu->pupUpdateDB->trigger(); });
    fillResult(QStringLiteral("SCHEMA_CUSTDATA"), {"TableName", "FieldName", "DataType", "Size"}, {"C", "C", "C", "C"},
               {"CUSTDATA", "CorpName", "nvarchar", "50"});
    walker.open(QStringLiteral("pupUPDField"), [main] { main->gridMenu->pupUPDField->trigger(); });
    walker.open(QStringLiteral("pupCompDB"), [main] { main->gridMenu->pupCompDB->trigger(); });
    walker.open(QStringLiteral("cmdSetMacro"), [main] { main->console->cmdSetMacro()->click(); });
    result.setRows(1);
    main->tabPage->setCurrentPageDirect(MainWindow::PageConnect);

    // The workstation register, which no button opens, and the titled
    // preview, which no report uses yet, through their own show.
    walker.open(QStringLiteral("fmWSINFO"), [] {
        QString corp = QStringLiteral("全家"), shop = QStringLiteral("台北店"), srv, port, pwd, ip, shopPwd;
        fmWSINFO::instance().ShowForm(corp, shop, srv, port, pwd, ip, shopPwd);
    });
    walker.open(QStringLiteral("frmVSPTOV"), [] {
        frmVSPTOV preview(gMainForm);
        preview.fvTitle = QStringLiteral("客戶名單");
        preview.fvHeadLine1 = QStringLiteral("列印日期: 2026/12/15");
        preview.vsp->StartDoc();
        preview.vsp->Text(QStringLiteral("全家 台北店"));
        preview.vsp->EndDoc();
        ShowPreview(preview);
    });

    qInfo().noquote() << "walked" << walker.walked.size() << "windows:" << walker.walked.join(QLatin1Char(' '));
    qInfo().noquote() << "faults: fit" << walker.fitFaults << "enter" << walker.enterFaults << "escape"
                      << walker.escapeFaults << "tab" << walker.tabFaults;
    for (const QString& f : std::as_const(walker.faults))
        qInfo().noquote() << f;
    gMainForm = nullptr;
    QVERIFY2(walker.faults.isEmpty(), qPrintable(QString::number(walker.faults.size()) + QStringLiteral(" faults")));
}

// The windows at their own sizes on a desktop screen: the offscreen
// platform's default screen of 800 x 600 would squeeze the main window.
TOV_TEST_MAIN_ON_SCREEN(TestFormWalk, 1280, 1024)
#include "tst_formwalk.moc"
