// Every window the main window opens, worked by the keys alone as a keyboard
// clerk works it. The clerk picks a store with the arrow keys and Enter,
// goes to the button's page with Ctrl+Tab and to the button with Tab, and
// presses it with Enter. In the window that opens, Tab reaches every
// control that acts (its tab pages turned with the arrow keys): each box is
// typed into and given F8 (the double click of a field), each check box
// Space, each list the arrows, Enter, F8 and the menu key; then every
// button is pressed with Enter, the window opened again by its button
// where one closed it, and last the window is left by its keys. The boxes
// and windows these open are answered by their keys too, the forms among
// them walked the same way.
//
// What the clerk must never meet: the focus nowhere (keys typed reach
// nothing) or out of the window in front, a control Tab does not reach, a
// key kept in a control (Tab that does not go on), the keypad taking a blank
// or a "-" as a press, a window no key leaves. The table is the main
// window's own table of form buttons, so a window added to it is walked too.
#include "OffscreenScreen.h"
#include "ScriptedUi.h"
#include "WalkUi.h"
#include "TestDb.h"
#include "TestAgent.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmANumKey.h"
#include "printing/Fonts.h"
#include "remote/StoreTools.h"
#include "startup/bmTOV.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>


namespace {

QString nameOf(const QObject* w)
{
    if (!w)
        return QStringLiteral("(none)");
    const QString n = w->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

bool isPreview(const QWidget* w)
{
    static const QSet<QString> names
        = {QStringLiteral("frmPrint"), QStringLiteral("frmVSPBlank"), QStringLiteral("frmVSPTOV")};
    return names.contains(w->objectName());
}

bool isPicker(const QWidget* w)
{
    static const QSet<QString> names
        = {QStringLiteral("frmCode"),   QStringLiteral("frmCombo"),  QStringLiteral("frmPickF1"),
           QStringLiteral("frmPickF2"), QStringLiteral("frmSelect"), QStringLiteral("frmPickServType")};
    return names.contains(w->objectName());
}

// A button that leaves its window, pressed after the others.
bool leaves(const QAbstractButton* b)
{
    static const QStringList captions = {QStringLiteral("離開"), QStringLiteral("取消"), QStringLiteral("結束"),
                                         QStringLiteral("關閉"), QStringLiteral("主畫面")};
    const QString t = b->text();
    for (const QString& c : captions)
        if (t.contains(c))
            return true;
    return false;
}

// A part of a compound control (a combo box's line, a grid's editor or
// header, a scroll area's bars), not a control of the form.
bool isPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QTextEdit*>(p)
            || qobject_cast<const QPlainTextEdit*>(p))
            return true;
    return false;
}

// The controls of a window that act: the keys must reach each of them.
bool acts(const QWidget* c, const QWidget* window)
{
    if (c->window() != window || !c->isVisibleTo(window) || !c->isEnabled() || isPart(c, window))
        return false;
    const QWidget* parent = c->parentWidget();
    // Out of sight above the page on purpose, reached by Tab all the same.
    if (parent && !QRect(QPoint(), parent->size()).intersects(c->geometry()))
        return qobject_cast<const QAbstractButton*>(c) != nullptr;
    // A button (a check box among them) acts whatever its form made of it;
    // a box, a list or a label acts where the form lets Tab reach it (a box
    // Tab passes over only shows).
    // A radio button of a group is reached through the one chosen, the
    // arrow keys going on to the others.
    if (auto* radio = qobject_cast<const QRadioButton*>(c))
        return !radio->autoExclusive() || radio->isChecked();
    if (qobject_cast<const QAbstractButton*>(c))
        return true;
    if (!(c->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* box = qobject_cast<const QLineEdit*>(c))
        return !box->isReadOnly() || c->focusPolicy() & Qt::TabFocus;
    return qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QTextEdit*>(c) || qobject_cast<const QLabel*>(c)
        || qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractItemView*>(c)
        || qobject_cast<const QTabBar*>(c) || c->property("ClickKeys").toInt() > 0;
}

// A check box or a radio button: toggled in its place, not pressed.
bool isToggle(const QWidget* w)
{
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// What a box takes: a date where a date goes, a month, a number, a word.
QString valueFor(const QWidget* box)
{
    const QString n = box->objectName();
    if (n.contains(QLatin1String("Date"), Qt::CaseInsensitive))
        return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (n.contains(QLatin1String("Month"), Qt::CaseInsensitive))
        return QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    for (const char* number : {"Amt", "Price", "Qty", "Port", "Year", "No", "Count", "Size", "Prec", "Decimal"})
        if (n.contains(QLatin1String(number)))
            return QStringLiteral("12");
    return QStringLiteral("K1");
}

class Clerk {
public:
    QStringList faults;
    QStringList walked;
    int tried = 0; // controls tried, boxes answered
    int pressed = 0; // buttons pressed
    QSet<QAbstractItemView*> m_listsTried; // with rows

    void fault(const QString& where, const QString& what) { faults << where + QStringLiteral(": ") + what; }

    // Lets what a key set off run: the steps it queued, a window shown.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // A key where the focus is, as the keyboard sends it; false when the
    // focus is nowhere.
    bool key(const QString& where, int k, Qt::KeyboardModifiers m = {})
    {
        QWidget* f = QApplication::focusWidget();
        if (!f) {
            fault(where, QStringLiteral("the focus is nowhere, a key reaches nothing"));
            return false;
        }
        QTest::keyClick(f, Qt::Key(k), m);
        settle();
        return true;
    }
    // The main window's page by Ctrl+Tab, as far round as the bar goes.
    bool turnTo(PageTabs* tabs, int page)
    {
        for (int i = 0; i < tabs->count() && tabs->currentPage() != page; ++i)
            key(QStringLiteral("fmTOV"), Qt::Key_Tab, Qt::ControlModifier);
        return tabs->currentPage() == page;
    }
    bool type(const QString& where, const QString& text)
    {
        for (QChar c : text) {
            QWidget* f = QApplication::focusWidget();
            if (!f) {
                fault(where, QStringLiteral("the focus is nowhere while typing"));
                return false;
            }
            // A character beyond the keys' letters comes as an input method
            // sends it: as text.
            if (c.unicode() < 128)
                QTest::keyClicks(f, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        settle();
        return true;
    }

    // Tab on from where the focus is (Ctrl+Tab out of a list, whose Tab goes
    // from cell to cell); a value the box refuses is cleared and Tab
    // pressed again, as the clerk does.
    bool tabOn(QWidget* window, bool back = false)
    {
        const QString where = nameOf(window);
        QWidget* before = QApplication::focusWidget();
        if (!before)
            return key(where, Qt::Key_Tab);
        const auto* list = qobject_cast<QAbstractItemView*>(before);
        const Qt::KeyboardModifiers m = (list && list->tabKeyNavigation() ? Qt::ControlModifier : Qt::NoModifier)
            | (back ? Qt::ShiftModifier : Qt::NoModifier);
        key(where, Qt::Key_Tab, m);
        if (QApplication::focusWidget() != before || !window->isVisible())
            return true;
        if (qobject_cast<QLineEdit*>(before)) {
            key(where, Qt::Key_A, Qt::ControlModifier);
            key(where, Qt::Key_Delete);
            key(where, Qt::Key_Tab, m);
        }
        if (QApplication::focusWidget() == before) {
            fault(where + QLatin1Char('.') + nameOf(before), QStringLiteral("Tab stays in it"));
            return false;
        }
        return true;
    }

    // No window active once a window it showed has gone: the window under
    // it becomes the active one, as a window manager makes it. (Without a
    // window manager a menu that has closed may stay the active window.)
    void frontAgain(QWidget* window)
    {
        const QWidget* active = QApplication::activeWindow();
        if ((active && active->isVisible()) || !window->isVisible())
            return;
        window->activateWindow();
        waitActive(window);
    }

    // Tab (at most round the window twice) until target has the focus.
    bool tabTo(QWidget* window, QWidget* target)
    {
        frontAgain(window);
        for (int i = 0; i < 400 && window->isVisible(); ++i) {
            QWidget* f = QApplication::focusWidget();
            if (f == target)
                return true;
            if (!f || f->window() != window) {
                fault(nameOf(window), QStringLiteral("the focus is out of the window (on %1)").arg(nameOf(f)));
                return false;
            }
            if (!tabOn(window))
                return false;
        }
        return QApplication::focusWidget() == target;
    }

    // The focus must be in the window in front (once the window system
    // has made it the active one: where a window it showed has gone and no
    // window is active, the window under it becomes so, as a window
    // manager makes it).
    void checkFocus(QWidget* window, const QString& after)
    {
        frontAgain(window);
        QDeadlineTimer by(3000);
        while (
            !by.hasExpired()
            && (!QApplication::focusWidget() || QApplication::focusWidget()->window() != QApplication::activeWindow()))
            QTest::qWait(5);
        QWidget* f = QApplication::focusWidget();
        if (!f)
            fault(nameOf(window), QStringLiteral("after %1 the focus is nowhere").arg(after));
        else if (window->isVisible() && f->window() != window && !QApplication::activeModalWidget())
            fault(nameOf(window),
                  QStringLiteral("after %1 the focus is on %2 of %3").arg(after, nameOf(f), nameOf(f->window())));
    }

    // ---- the windows a key shows over the one at work ---------------------------------

    // Answers, by its keys, each window shown over `over` while it lives.
    class Watch {
    public:
        Watch(Clerk& clerk, QWidget* over, int depth) : m_clerk(clerk), m_over(over), m_depth(depth)
        {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    m_before.insert(w);
            m_timer.setInterval(5);
            QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
            m_timer.start();
        }

    private:
        void poll()
        {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                // A menu the menu key opened: seen, and left with Escape.
                QTest::keyClick(popup, Qt::Key_Escape);
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || m_before.contains(w) || w == m_over || w->windowType() == Qt::ToolTip)
                    continue;
                // Only the window in front: a form behind a box it asks is
                // answered once the box is.
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != w)
                    continue;
                // Answered (and left) before the next poll: a window shown
                // again later is answered again.
                m_clerk.answer(w, m_depth);
                return;
            }
        }

        Clerk& m_clerk;
        QPointer<QWidget> m_over;
        int m_depth;
        QSet<QWidget*> m_before;
        QTimer m_timer;
    };

    bool waitActive(QWidget* w)
    {
        QDeadlineTimer by(10000);
        while (w->isVisible() && QApplication::activeWindow() != w && !by.hasExpired())
            QTest::qWait(5);
        return QApplication::activeWindow() == w;
    }

    void answer(QWidget* box, int depth)
    {
        const QPointer<QWidget> guard(box);
        const QString where = nameOf(box);
        if (!waitActive(box)) {
            if (guard && guard->isVisible()) {
                fault(where, QStringLiteral("shown without becoming the active window"));
                guard->close();
            }
            return;
        }
        const Watch watch(*this, box, depth + 1);
        walked << QLatin1Char('[') + where + QLatin1Char(']');
        if (box->objectName() == QLatin1String("frmANumKey")) {
            // Typed as on the keyboard: the blank and "-" press nothing.
            type(where, QStringLiteral("ab-12 3"));
            if (!guard || !guard->isVisible()) {
                fault(where, QStringLiteral("closed by a typed character"));
                return;
            }
            const QString shown = static_cast<frmANumKey*>(box)->text();
            if (!shown.endsWith(QLatin1String("AB123")))
                fault(where, QStringLiteral("typed \"ab-12 3\" shows %1").arg(shown));
            key(where, Qt::Key_Return);
        } else if (box->objectName() == QLatin1String("frmMsg")) {
            key(where, Qt::Key_Space);
        } else if (box->objectName() == QLatin1String("frmFgDate")) {
            key(where, Qt::Key_PageDown);
            key(where, Qt::Key_PageUp);
            key(where, Qt::Key_Return);
        } else if (box->objectName() == QLatin1String("frmInput")) {
            type(where, QStringLiteral("k"));
            key(where, Qt::Key_Return);
        } else if (box->objectName() == QLatin1String("frmSure") || isPicker(box)) {
            key(where, Qt::Key_Return);
        } else if (isPreview(box)) {
            key(where, Qt::Key_Escape);
        } else if (depth < 3) {
            walkWindow(box, depth);
        }
        if (guard && guard->isVisible())
            leave(guard);
    }

    // Leaves a window by its keys: Escape, else its leaving button.
    void leave(QWidget* w)
    {
        const QPointer<QWidget> guard(w);
        const QString where = nameOf(w);
        if (QApplication::activeWindow() == w)
            key(where, Qt::Key_Escape);
        if (!guard || !guard->isVisible())
            return;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!guard || !guard->isVisible())
                return;
            if (!b->isVisibleTo(w) || !b->isEnabled() || !leaves(b))
                continue;
            if (tabTo(w, b))
                key(where, Qt::Key_Return);
        }
        if (guard && guard->isVisible()) {
            fault(where, QStringLiteral("no key leaves it"));
            if (auto* d = qobject_cast<QDialog*>(guard.data()))
                d->reject();
            if (guard && guard->isVisible())
                guard->close();
            if (guard && guard->isVisible())
                guard->hide();
        }
    }

    // ---- a window walked -----------------------------------------------------------

    struct Progress {
        bool filled = false; // every control tried once
        QStringList buttons; // the buttons met
        QStringList pressed; // the buttons pressed so far
        bool more() const
        {
            for (const QString& b : buttons)
                if (!pressed.contains(b))
                    return true;
            return false;
        }
    };

    // Walks window: every control reached by Tab and tried, then every
    // button pressed. Returns when the window has gone (its opener may show
    // it again for the buttons left, with the same progress) or is left.
    void walkWindow(QWidget* window, int depth, Progress* progress = nullptr)
    {
        Progress own;
        Progress& p = progress ? *progress : own;
        QPointer<QWidget> w(window);
        const QString where = nameOf(window);
        if (!p.filled)
            walked << where;
        if (!waitActive(w)) {
            fault(where, QStringLiteral("shown without becoming the active window"));
            return;
        }
        Watch watch(*this, w, depth);
        settle();
        checkFocus(w, QStringLiteral("opening"));
        // It opens where the clerk types, not on the button that leaves it.
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && b->window() == w && leaves(b))
            fault(where, QStringLiteral("opens with the focus on %1").arg(nameOf(b)));
        if (!p.filled) {
            p.filled = true;
            fill(w, where);
        }
        // Every button pressed with Enter, in rounds (a button may enable or
        // show others, or fill a list whose rows the keys then open), the
        // leaving ones last.
        for (int round = 0; round < 4 && w && w->isVisible(); ++round) {
            const bool last = round == 3;
            // Each page of a tab control in turn, by the arrow keys on its bar.
            QTabBar* bar = nullptr;
            for (QTabBar* b : w->findChildren<QTabBar*>())
                if (b->isVisibleTo(w) && b->window() == w)
                    bar = b;
            const int pages = bar ? bar->count() : 1;
            for (int page = 0; page < pages && w && w->isVisible(); ++page) {
                if (bar && (!w || !turnTo(w, bar, page)))
                    break;
                if (round > 0 && !last)
                    retryLists(w, where);
                if (!pressButtons(w, where, p, last))
                    return;
            }
        }
        if (w && w->isVisible())
            leave(w);
    }

    // The buttons shown, not pressed yet, pressed with Enter (the leaving
    // ones, or the others); false when the window has gone.
    bool pressButtons(QWidget* window, const QString& where, Progress& p, bool leaving)
    {
        const QPointer<QWidget> w(window); // a form may go with its window
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (isToggle(b) || !acts(b, w))
                continue;
            if (!p.buttons.contains(nameOf(b)))
                p.buttons << nameOf(b);
            if (!p.pressed.contains(nameOf(b)) && leaves(b) == leaving)
                buttons << b;
        }
        for (const QPointer<QAbstractButton>& b : buttons) {
            if (!w || !w->isVisible())
                return false;
            if (!b || !acts(b, w))
                continue;
            if (!tabTo(w, b)) {
                fault(where + QLatin1Char('.') + nameOf(b), QStringLiteral("not reached by Tab"));
                continue;
            }
            p.pressed << nameOf(b);
            ++pressed;
            key(where, Qt::Key_Return);
            if (w && w->isVisible()) {
                settle();
                checkFocus(w, nameOf(b));
            }
        }
        return w && w->isVisible();
    }

    // A tab control's page by the arrow keys on its bar.
    bool turnTo(QWidget* w, QTabBar* bar, int page)
    {
        if (bar->currentIndex() == page)
            return true;
        if (!tabTo(w, bar))
            return false;
        for (int i = 0; i < bar->count() && bar->currentIndex() != page; ++i)
            key(nameOf(w), bar->currentIndex() < page ? Qt::Key_Right : Qt::Key_Left);
        return bar->currentIndex() == page;
    }

    // The lists the buttons filled, tried again: Enter, F8 and the menu key
    // on their rows.
    void retryLists(QWidget* w, const QString& where)
    {
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            if (!w->isVisible())
                return;
            if (!acts(v, w) || !v->model() || v->model()->rowCount() == 0 || m_listsTried.contains(v))
                continue;
            if (!tabTo(w, v))
                continue;
            m_listsTried.insert(v);
            ++tried;
            tryControl(w, v, where);
        }
    }

    // A window a button of the main window showed: a report's preview is
    // looked at and left (its print goes to a printer), a form walked.
    void open(QWidget* w, Progress* progress)
    {
        if (isPreview(w)) {
            walked << nameOf(w);
            answer(w, 1);
        } else {
            walkWindow(w, 1, progress);
        }
    }

    // Tab round the window (and round each of its tab pages), trying every
    // control that acts as the clerk does.
    void fill(QWidget* w, const QString& where)
    {
        QSet<QWidget*> done;
        auto round = [&] {
            // In the order Tab goes.
            QList<QPointer<QWidget>> targets;
            for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
                if (acts(c, w) && (!qobject_cast<QAbstractButton*>(c) || isToggle(c)) && !qobject_cast<QTabBar*>(c)
                    && !done.contains(c))
                    targets << c;
            for (QWidget* c : w->findChildren<QWidget*>())
                if (acts(c, w) && (!qobject_cast<QAbstractButton*>(c) || isToggle(c)) && !qobject_cast<QTabBar*>(c)
                    && !done.contains(c) && !targets.contains(QPointer<QWidget>(c)))
                    targets << c;
            for (const QPointer<QWidget>& c : targets) {
                if (!w->isVisible())
                    return;
                if (!c || !acts(c, w))
                    continue;
                if (!tabTo(w, c)) {
                    fault(where + QLatin1Char('.') + nameOf(c), QStringLiteral("not reached by Tab"));
                    continue;
                }
                done.insert(c);
                ++tried;
                tryControl(w, c, where);
                if (w->isVisible())
                    checkFocus(w, nameOf(c));
            }
        };
        round();
        // Each further page of a tab control, turned with the arrow keys on its bar.
        for (QTabBar* bar : w->findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(w) || !w->isVisible())
                continue;
            for (int i = 1; i < bar->count() && w->isVisible(); ++i) {
                if (!tabTo(w, bar)) {
                    fault(where + QStringLiteral(".tabs"), QStringLiteral("not reached by Tab"));
                    break;
                }
                const int at = bar->currentIndex();
                key(where, at < bar->count() - 1 ? Qt::Key_Right : Qt::Key_Left);
                if (bar->currentIndex() == at)
                    fault(where + QStringLiteral(".tabs"), QStringLiteral("the arrow keys turn no page"));
                round();
            }
        }
    }

    void tryControl(QWidget* w, QWidget* c, const QString& where)
    {
        const QString name = where + QLatin1Char('.') + nameOf(c);
        if (auto* box = qobject_cast<QLineEdit*>(c)) {
            // Typed over: the value the window opened with, or one of the
            // box's kind where it opened empty.
            const QString value = box->text().isEmpty() ? valueFor(box) : box->text();
            key(name, Qt::Key_A, Qt::ControlModifier);
            type(name, value);
            if (QApplication::focusWidget() == box)
                key(name, Qt::Key_F8);
        } else if (qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c)) {
            type(name, QStringLiteral("typed by keys"));
        } else if (qobject_cast<QCheckBox*>(c)) {
            key(name, Qt::Key_Space);
        } else if (qobject_cast<QRadioButton*>(c)) {
            // The others of its group by the arrow keys, and back.
            key(name, Qt::Key_Down);
            key(name, Qt::Key_Up);
        } else if (qobject_cast<QComboBox*>(c)) {
            key(name, Qt::Key_Down);
        } else if (qobject_cast<QAbstractItemView*>(c)) {
            key(name, Qt::Key_Down);
            key(name, Qt::Key_Up);
            for (int k : {int(Qt::Key_Return), int(Qt::Key_F8), int(Qt::Key_Menu)}) {
                if (!w->isVisible() || QApplication::focusWidget() != c)
                    break;
                key(name, k);
            }
        } else if (qobject_cast<QLabel*>(c)) {
            key(name, Qt::Key_Return);
        }
    }
};

} // namespace

class TestKeyWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFormButton_data();
    void everyFormButton();
    void consolePage();

private:
    std::unique_ptr<WalkUi> m_ui;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<fmTOV> m_main;
};

void TestKeyWalk::initTestCase()
{
    m_ui = std::make_unique<WalkUi>();
    m_env = std::make_unique<TestEnv>(*m_ui);
    QVERIFY(m_env->ok());
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite,
                                {QStringLiteral("db/sqlite/central.sql"), QStringLiteral("db/sqlite/seed.sql")}),
             qPrintable(m_env->error()));
    // A store at this computer's loopback address, so what reaches the
    // store is refused at once; a log, an order and a bill of it.
    const QString today = QuotDate(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    QVERIFY(gConn->execute(
        QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, TEL1, Contact, MCDateE, MCAmt, "
                       "CustNo, FileDate) VALUES ('全家', '台北店', 1, '127.0.0.1', 'pw2', '02-222', '張三', "
                       "'2026/01/01', '500', 'C1', '2024/01/01 00:00:00')")));
    for (const QString& insert : {
             QStringLiteral("INSERT INTO ServiceLog (ServNo, RecDate, RecTime, CorpName, CustName, ServType, "
                            "ProcessRmk, Contact, UserID, FileDate) VALUES ('S0001', %1, '10:00', '全家', '台北店', "
                            "'799', '重新開機', '張三', 'tester', %1)"),
             QStringLiteral("INSERT INTO PM_H (OrderNo, CorpName, CustName, RecDate, OrderDate, UserID, TotalAmt, "
                            "FileDate) VALUES ('P0001', '全家', '台北店', %1, %1, 'tester', 100, %1)"),
             QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName, BillMonthB, PayAmt, DueDate, BillDate, "
                            "UserID, BillFlag, FileDate) VALUES ('20240105A00001', '全家', '台北店', '202401', 1050, "
                            "%1, %1, 'tester', '', %1)"),
             QStringLiteral(
                 "INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, Qty, OrderQty, "
                 "Price, Amt, FileDate) VALUES ('P0001', '全家', '台北店', 1, 'S1', '紙捲', 2, 2, 50, 100, %1)"),
         })
        QVERIFY2(gConn->execute(insert.arg(today)), qPrintable(insert));
    // The tools a button starts: none that reaches out of the test.
    UserSettings::setText(StoreTools::kPingCommand, QStringLiteral("true {host}"));
    UserSettings::setText(StoreTools::kFtpCommand, QStringLiteral("true {host}"));
    RegisterFormOpeners();
    registerSharedDialogs();
    InstallFontSubstitutions();

    m_main = std::make_unique<fmTOV>();
    m_main->setProgramEnder([] {});
    gMainForm = m_main.get();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestKeyWalk::cleanupTestCase()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main.get() && w->isVisible())
            w->close();
    gMainForm = nullptr;
    m_main.reset();
    m_env.reset();
    m_ui.reset();
}

void TestKeyWalk::everyFormButton_data()
{
    QTest::addColumn<QString>("button");
    for (const MainWindow::FormButton& b : MainWindow::FormButtons())
        QTest::newRow(b.button) << QString::fromLatin1(b.button);
}

void TestKeyWalk::everyFormButton()
{
    QFETCH(QString, button);
    fmTOV* main = m_main.get();
    Clerk clerk;
    main->activateWindow();
    QVERIFY(clerk.waitActive(main));
    // The store: the first company of the company list and its first store
    // in the store grid with Ctrl+Home, and Enter on the store.
    PageTabs* tabs = main->tabPage;
    auto toPage = [&](int page) { return clerk.turnTo(tabs, page); };
    if (!QApplication::focusWidget())
        QTest::keyClick(main, Qt::Key_Tab);
    QVERIFY(toPage(MainWindow::PageConnect));
    QVERIFY(clerk.tabTo(main, main->page0->fgCorp));
    clerk.key(QStringLiteral("fgCorp"), Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(clerk.tabTo(main, main->page0->fgIP));
    clerk.key(QStringLiteral("fgIP"), Qt::Key_Home, Qt::ControlModifier);
    {
        const Clerk::Watch boxes(clerk, main, 1); // the store's warranty remark, if any
        clerk.key(QStringLiteral("fgIP"), Qt::Key_Return);
    }
    QVERIFY2(main->page0->hasStoreRow(), "no store chosen by the keys");
    // Every page the guard lets in, once round with Ctrl+Tab (a page is made
    // when first shown), back on the first.
    QSet<int> shownPages;
    for (int i = 0; i < tabs->count(); ++i) {
        clerk.key(QStringLiteral("fmTOV"), Qt::Key_Tab, Qt::ControlModifier);
        shownPages.insert(tabs->currentPage());
        if (tabs->currentPage() == MainWindow::PageConnect)
            break;
    }
    QCOMPARE(tabs->currentPage(), int(MainWindow::PageConnect));
    // Without a store connected the guard refuses 資料庫維護 and 連線IDMENU alone.
    QCOMPARE(shownPages.size(), tabs->count() - 2);
    auto* target = main->findChild<QPushButton*>(button);
    QVERIFY2(target, qPrintable(button + QStringLiteral(" is no button of the main window")));

    // The button's page, by Ctrl+Tab over the pages the guard refuses.
    int page = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->page(i)->isAncestorOf(target))
            page = i;
    if (page >= 0)
        QVERIFY2(toPage(page), qPrintable(QStringLiteral("page %1 not reached by Ctrl+Tab").arg(page)));
    QVERIFY2(clerk.tabTo(main, target), qPrintable(button + QStringLiteral(" not reached by Tab")));

    // Pressed with Enter; each window it shows walked, and the button
    // pressed again while buttons of its window are left to press.
    Clerk::Progress progress;
    bool anyShown = false;
    for (int opening = 0; opening < 8; ++opening) {
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        QPointer<QWidget> shown;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (shown)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w->windowType() != Qt::ToolTip
                    && w->windowType() != Qt::Popup) {
                    shown = w;
                    anyShown = true;
                    clerk.open(w, &progress);
                    return;
                }
        });
        watch.start();
        if (opening > 0 && !clerk.tabTo(main, target))
            break;
        clerk.key(button, Qt::Key_Return);
        // A window shown without a modal loop of its own is walked here.
        if (!shown)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!shown && w->isVisible() && !before.contains(w) && w->windowType() != Qt::ToolTip
                    && w->windowType() != Qt::Popup) {
                    shown = w;
                    anyShown = true;
                    clerk.open(w, &progress);
                }
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), 60000);
        watch.stop();
        Clerk::settle();
        if (!shown)
            break;
        clerk.checkFocus(main, QStringLiteral("closing the window"));
        if (!progress.more())
            break;
    }
    static const QSet<QString> windowless = {QStringLiteral("cmdSMS2"), QStringLiteral("cmdExportIP")};
    if (!anyShown && !windowless.contains(button))
        clerk.fault(button, QStringLiteral("no window shown"));
    qInfo().noquote() << button << "walked:" << clerk.walked.join(QLatin1Char(' '))
                      << "- controls tried:" << clerk.tried << "buttons pressed:" << clerk.pressed;
    for (const QString& f : std::as_const(clerk.faults))
        qInfo().noquote() << f;
    QVERIFY2(clerk.faults.isEmpty(), qPrintable(clerk.faults.join(QLatin1Char('\n'))));
    // The keys are back in the main window.
    clerk.frontAgain(main);
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == main);
}

// 資料庫維護, which opens on a store logged in: the clerk connects the store
// by the keys and turns to the page, where every control that acts is
// reached by the keys, round the window with Shift+Tab from the command box
// (which keeps Tab for itself) and with Tab from the page bar on to the box,
// Tab kept in no control but the box.
void TestKeyWalk::consolePage()
{
    fmTOV* main = m_main.get();
    const QChar sep(30);
    TestAgent agent;
    QVERIFY(agent.start());
    agent.setPassword(QStringLiteral("pw2"));
    agent.setSeparator(sep);
    agent.scriptAlways(QStringLiteral("LTable"),
                       TestAgent::reply(TestAgent::frame(QStringLiteral("LTABLE"), QStringLiteral("00"), 2,
                                                         QStringLiteral("CustData") + sep + QStringLiteral("Bill"))));
    // The system code's agent listens here.
    QComboBox* apid = main->page0->cboAPID;
    apid->setItemData(apid->currentIndex(), agent.port());
    Clerk clerk;
    main->activateWindow();
    QVERIFY(clerk.waitActive(main));
    PageTabs* tabs = main->tabPage;
    auto toPage = [&](int page) { return clerk.turnTo(tabs, page); };
    QVERIFY(toPage(MainWindow::PageConnect));
    QVERIFY(clerk.tabTo(main, main->page0->fgCorp));
    clerk.key(QStringLiteral("fgCorp"), Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(clerk.tabTo(main, main->page0->fgIP));
    clerk.key(QStringLiteral("fgIP"), Qt::Key_Home, Qt::ControlModifier);
    {
        const Clerk::Watch boxes(clerk, main, 1);
        clerk.key(QStringLiteral("fgIP"), Qt::Key_Return);
    }
    QVERIFY(clerk.tabTo(main, main->page0->cmdConnect));
    {
        const Clerk::Watch boxes(clerk, main, 1);
        clerk.key(QStringLiteral("cmdConnect"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(main->loggedIn(), 20000);
    }
    QVERIFY(toPage(MainWindow::PageSQL));
    QWidget* box = QApplication::focusWidget();
    QVERIFY2(qobject_cast<QPlainTextEdit*>(box), qPrintable(nameOf(box)));
    QWidget* page = tabs->page(MainWindow::PageSQL);
    QList<QWidget*> controls;
    for (QWidget* c : page->findChildren<QWidget*>())
        if (acts(c, main))
            controls << c;

    QSet<QWidget*> reached;
    // One key, and what it reached; the keys kept in a control (a list
    // passes its rows first) are a fault.
    auto step = [&](bool back) {
        QWidget* before = QApplication::focusWidget();
        const auto* list = qobject_cast<QAbstractItemView*>(before);
        const int row = list ? list->currentIndex().row() : -1;
        clerk.key(QStringLiteral("fmTOV"), back ? Qt::Key_Backtab : Qt::Key_Tab,
                  back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* after = QApplication::focusWidget();
        if (!after || after->window() != main) {
            clerk.fault(QStringLiteral("fmTOV"),
                        QStringLiteral("the focus is out of the window (on %1)").arg(nameOf(after)));
            return false;
        }
        if (after == before && (!list || list->currentIndex().row() == row)) {
            clerk.fault(QStringLiteral("fmTOV.") + nameOf(before), QStringLiteral("Tab stays in it"));
            return false;
        }
        reached.insert(after);
        return true;
    };
    QTabBar* bar = tabs->findChild<QTabBar*>();
    int keys = 0;
    while (QApplication::focusWidget() != bar && keys++ < 400 && step(true)) {
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
    keys = 0;
    while (QApplication::focusWidget() != box && keys++ < 400 && step(false)) {
    }
    QCOMPARE(QApplication::focusWidget(), box);
    for (QWidget* c : std::as_const(controls))
        if (!reached.contains(c))
            clerk.fault(QStringLiteral("fmTOV.") + nameOf(c), QStringLiteral("not reached by Tab"));
    qInfo().noquote() << "資料庫維護: controls reached" << reached.size() << "of the page's" << controls.size();
    for (const QString& f : std::as_const(clerk.faults))
        qInfo().noquote() << f;
    QVERIFY2(clerk.faults.isEmpty(), qPrintable(clerk.faults.join(QLatin1Char('\n'))));
    // The store let go before its agent goes.
    main->page0->cmdClose->click();
    QTRY_VERIFY(!main->loggedIn());
}

// The windows at their own sizes on a desktop screen.
TOV_TEST_MAIN_ON_SCREEN(TestKeyWalk, 1280, 1024)
#include "tst_keywalk.moc"
