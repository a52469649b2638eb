#include "dialogs/FormConventions.h"

#include "app/Globals.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/CausesValidation.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/Twips.h"
#include "records/RecordSql.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace {

constexpr int kLiftTwips = 375;

QRect screenRect(const QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
}

// Parts of a compound control (a combo box's edit line, a grid's editor,
// a spin box's line) are not controls of the form.
bool isInternal(const QWidget* w)
{
    for (const QObject* p = w->parent(); p; p = p->parent()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow())
            break;
    }
    return false;
}

bool isTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

void setLocked(QWidget* w, bool locked)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(locked);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setReadOnly(locked);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(locked);
}

void setBack(QWidget* w, quint32 vb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, VbColor(vb));
    w->setPalette(p);
}

QList<QWidget*> controlsOf(QWidget* form)
{
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (!isInternal(w))
            out.append(w);
    return out;
}

class SelectOnEntryFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            auto* w = static_cast<QWidget*>(o);
            // A click would undo the selection as it places the cursor.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, w, [w] { SelAllText(w); });
            else
                SelAllText(w);
        }
        return false;
    }
};

SelectOnEntryFilter* selectFilter()
{
    static auto* f = new SelectOnEntryFilter(qApp);
    return f;
}

class KeyToTabFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            KeyToTab(KeyCodeOf(static_cast<QKeyEvent*>(e)));
        return false;
    }
};

KeyToTabFilter* keyFilter()
{
    static auto* f = new KeyToTabFilter(qApp);
    return f;
}

bool s_refusing = false;

const char* const kClickKeys = "ClickKeys"; // 1 a click, 2 a double click
const char* const kEscapeRole = "EscapeRole";
const char* const kOwnKeys = "OwnKeys";
const char* const kTabsAreData = "TabsAreData";
const char* const kEnterMovesOn = "EnterMovesOn"; // KeyToTab's field

bool windowFlag(const QWidget* window, const char* name)
{
    return window && window->property(name).toBool();
}

// Qt's own dialogs keep their keys: its boxes, its file, font, colour and
// print dialogs and every dialog these open in turn (the printer's
// properties behind the print dialog), those of later Qt versions too. They
// are the dialogs whose class is one of Qt's, which Qt names, public or
// internal, with "Q" and a capital letter (inside Qt's namespace, when it
// has one); the program names none of its classes so. A plain QDialog is
// one the program builds itself.
bool isQtOwnDialog(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    if (!qobject_cast<const QDialog*>(w) || mo == &QDialog::staticMetaObject)
        return false;
    const QByteArrayView full(mo->className());
    const qsizetype scope = full.lastIndexOf("::");
    const QByteArrayView name = scope < 0 ? full : full.sliced(scope + 2);
    return name.size() > 1 && name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// The dotted frame a control with click keys shows while it has the focus,
// drawn over it so the control keeps its place and its look.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* label) : QWidget(label), m_label(label)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            setGeometry(m_label->rect());
            show();
            raise();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(m_label->rect());
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(1, 1, -1, -1);
        o.backgroundColor = m_label->palette().color(m_label->backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
        QPen pen(m_label->palette().color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QWidget* m_label;
};

class ConventionFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e == m_sent)
            return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Asked of the focus before the shortcuts are looked up: it says
            // whether the key on its way is the keyboard's repeat.
            m_repeating = static_cast<QKeyEvent*>(e)->isAutoRepeat();
            return false;
        case QEvent::Shortcut:
            // A held key acts once: its repeats trigger no mnemonic.
            return m_repeating;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat())
                m_repeating = false;
            return false;
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat())
                m_repeating = false;
            else if (o->isWidgetType() && repeatActs(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            if (o->isWidgetType() && mouseKey(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e)))
                return true;
            // A key the clerk pressed between two clicks: they were no double
            // click, and a dialog that closes after a key was not closed by
            // the click before it. A key the program sends itself (the Tab a
            // cell's Tab or a field's Enter sends on, once a check's notice
            // has closed) is none of the clerk's.
            if (e->spontaneous()) {
                m_guarding = false;
                m_lastPress.invalidate();
            }
            return o->isWidgetType() && key(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // The window system hands a click to the window under the
            // pointer, which gives the focus to the control under it before
            // the control sees the click: the rest of a double click is held
            // back there already, or it would take the focus below.
            if (o->isWindowType())
                return restOfDoubleClick(static_cast<QMouseEvent*>(e));
            return o->isWidgetType() && mouse(static_cast<QWidget*>(o), static_cast<QMouseEvent*>(e));
        case QEvent::Hide:
            if (o->isWidgetType())
                hidden(static_cast<QWidget*>(o));
            return false;
        case QEvent::Polish:
            tabMovesFocus(o);
            return false;
        default:
            return false;
        }
    }

    // The operation of the click whose press came last in window was
    // refused with other values put on screen: the rest of that double
    // click is held back as a closing click's is. After a key (the button
    // pressed with Enter or Space) there is no such press.
    void holdRestOfClick(QWidget* window)
    {
        if (!window || window != m_pressWindow || !m_lastPress.isValid())
            return;
        guardRestOfLastPress();
    }

    // Nothing of the input before reaches the input after: no click held
    // back as the rest of a double click, no press taken as its first half.
    void forget()
    {
        m_repeating = false;
        m_guarding = false;
        m_swallowing = false;
        m_lastPress.invalidate();
        m_pressWindow = nullptr;
        m_pressClass = nullptr;
    }

private:
    // The keyboard's repeat of a held key, passed only where it types or
    // moves on: Enter in a field whose Enter moves to the next one, or in a
    // text box that takes line breaks. Everywhere else it would do again what
    // the first press did: press a button (Enter or Space on it, the Enter no
    // control kept that a dialog gives its default button), choose a menu's
    // item, set off a box's own Enter, or a list's Enter, F8 or menu key (its
    // double click, its right button).
    static bool repeatActs(const QWidget* w, const QKeyEvent* e)
    {
        const int k = e->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A combo box's or spin box's line is its box.
            const QWidget* box = w->parentWidget();
            const QWidget* field
                = qobject_cast<const QComboBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box) ? box : w;
            if (field->property(kEnterMovesOn).toBool())
                return false;
            if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
                return p->isReadOnly();
            if (auto* t = qobject_cast<const QTextEdit*>(w))
                return t->isReadOnly();
            return true;
        }
        if (k == Qt::Key_Space || k == Qt::Key_Select)
            return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QMenu*>(w);
        return k == Qt::Key_F8 || k == Qt::Key_Menu || (k == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier));
    }

    // The keys of what the mouse alone reaches (FormWindows.h): true when
    // the key was taken. F8 counts where it reaches the window untaken, so a
    // field with an F8 of its own (or a grid) keeps it.
    bool mouseKey(QWidget* w, const QKeyEvent* e)
    {
        if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || e->isAutoRepeat())
            return false;
        const int k = e->key();
        const int label = w->property(kClickKeys).toInt();
        if (label && w->hasFocus()
            && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space || k == Qt::Key_F8)) {
            actLater(w, label == 2);
            return true;
        }
        if (k != Qt::Key_F8 || !w->isWindow())
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != w || !focus->isEnabled() || isInternal(focus)
            || !(isTextBox(focus) || qobject_cast<QComboBox*>(focus)))
            return false;
        actLater(focus, true);
        return true;
    }

    // After the key's own step, as a click's handler runs after the click:
    // what it opens (a picker, a list) runs outside it.
    void actLater(QWidget* w, bool doubleClick)
    {
        QMetaObject::invokeMethod(
            this,
            [this, w = QPointer<QWidget>(w), doubleClick] {
                if (w && w->isVisible() && w->isEnabled())
                    act(w, doubleClick);
            },
            Qt::QueuedConnection);
    }

    // The click or double click the keys stand for. No button is named in a
    // double click, so a box does not take it as one of the mouse's (a
    // word chosen): only the form's handler of the double click acts.
    void act(QWidget* w, bool doubleClick)
    {
        const QPointer<QWidget> guard(w);
        if (doubleClick) {
            sendMouse(w, QEvent::MouseButtonDblClick, w->property(kClickKeys).toInt() ? Qt::LeftButton : Qt::NoButton);
        } else {
            sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
            if (guard)
                sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
        }
    }

    // Passed by this filter: the other rules are the mouse's own.
    void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button)
    {
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent m(type, at, w->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QEvent* const outer = std::exchange(m_sent, &m);
        QCoreApplication::sendEvent(w, &m);
        m_sent = outer;
    }

    // Tab in a multi-line text box goes to the next control, as it does
    // everywhere else in the window, unless the box's tabs are its data.
    static void tabMovesFocus(QObject* o)
    {
        const bool moves = !o->property(kTabsAreData).toBool();
        if (auto* p = qobject_cast<QPlainTextEdit*>(o))
            p->setTabChangesFocus(moves);
        else if (auto* t = qobject_cast<QTextEdit*>(o))
            t->setTabChangesFocus(moves);
    }

    static bool key(QWidget* w, QKeyEvent* e)
    {
        const int k = e->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (!enter && k != Qt::Key_Escape)
            return false;
        QWidget* window = w->window();
        if (windowFlag(window, kOwnKeys) || isQtOwnDialog(window))
            return false;
        if (enter) {
            // Enter no control kept would press the dialog's default button.
            if (w == window)
                return qobject_cast<QDialog*>(w) != nullptr;
            auto* b = qobject_cast<QPushButton*>(w);
            if (!b || !b->hasFocus() || !b->isEnabled() || e->isAutoRepeat()
                || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            b->click();
            return true;
        }
        // Escape reaching a dialog itself (no control kept it) would close it.
        return w == window && qobject_cast<QDialog*>(w) && !windowFlag(w, kEscapeRole);
    }

    bool mouse(QWidget* w, QMouseEvent* e)
    {
        if (restOfDoubleClick(e))
            return true;
        if (e->type() == QEvent::MouseButtonPress) {
            m_lastPress.start();
            m_pressWindow = w->window();
            m_pressClass = m_pressWindow->metaObject();
            m_pressAt = e->globalPosition().toPoint();
            m_pressStamp = e->timestamp();
        }
        return false;
    }

    // A press within the double-click time of the one the hold began with:
    // by this program's clock, or by the window system's, whose times the
    // events carry. A press the window system queued while a slow step ran
    // (a save waiting on another console's lock) comes late by the first
    // and still belongs to the double click by the second, as it does for
    // the window system.
    bool withinDoubleClickTime(const QMouseEvent* e) const
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (m_guard.elapsed() <= interval)
            return true;
        const quint64 at = e->timestamp();
        return m_guardStamp != 0 && at >= m_guardStamp && at - m_guardStamp <= quint64(interval);
    }

    // The second press, the double click and the releases at the place where
    // a click just closed a dialog, or where a click's operation was just
    // refused, for the double-click time: they reach no window, neither the
    // one that shows under the closed dialog nor a box shown in its place (a
    // second notice, another message box), nor the control the refused click
    // pressed, which would act on what the refusal put on screen.
    bool restOfDoubleClick(QMouseEvent* e)
    {
        if (!m_guarding && !m_swallowing)
            return false;
        if (m_guarding && !withinDoubleClickTime(e))
            m_guarding = false;
        if (e->type() == QEvent::MouseButtonRelease && m_swallowing) {
            m_swallowing = false;
            return true;
        }
        if (!m_guarding)
            return false;
        const QPoint d = e->globalPosition().toPoint() - m_guardAt;
        if (d.manhattanLength() > QGuiApplication::styleHints()->startDragDistance()) {
            // A press elsewhere: the double click is over.
            if (e->type() != QEvent::MouseButtonRelease)
                m_guarding = false;
            return false;
        }
        // Its release goes with the press held back; the release of the
        // closing click itself needs no more.
        if (e->type() != QEvent::MouseButtonRelease)
            m_swallowing = true;
        if (e->type() == QEvent::MouseButtonDblClick)
            m_guarding = false;
        return true;
    }

    void hidden(QWidget* w)
    {
        startAfresh(w);
        if (!w->isWindow() || !qobject_cast<QDialog*>(w) || w != m_pressWindow || !m_lastPress.isValid()
            || m_lastPress.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval())
            return;
        // A dialog deleted while it shows hides as the form it was no longer
        // is: no click closed it, it goes with its owner.
        if (w->metaObject() != m_pressClass)
            return;
        guardRestOfLastPress();
    }

    // A dialog the program shows again (its forms hide rather than close)
    // does not start on the button that closed it, where the focus would
    // show no frame, typed text would go nowhere and Enter would close it
    // again: it starts as at its first showing, on its first control (or
    // where the form puts the focus as it opens).
    static void startAfresh(QWidget* w)
    {
        if (!w->isWindow() || !qobject_cast<QDialog*>(w) || isQtOwnDialog(w) || windowFlag(w, kOwnKeys))
            return;
        if (QWidget* f = w->focusWidget(); qobject_cast<QAbstractButton*>(f))
            f->clearFocus();
    }

    // The rest of the double click the last press began is held back from
    // now on (restOfDoubleClick).
    void guardRestOfLastPress()
    {
        m_guarding = true;
        m_guardAt = m_pressAt;
        m_guard = m_lastPress;
        m_guardStamp = m_pressStamp;
    }

    QElapsedTimer m_lastPress;
    QPointer<QWidget> m_pressWindow;
    const QMetaObject* m_pressClass = nullptr;
    QPoint m_pressAt;
    quint64 m_pressStamp = 0; // the window system's time of the press
    bool m_guarding = false; // a click just closed a dialog, or its operation was refused
    QPoint m_guardAt;
    QElapsedTimer m_guard;
    quint64 m_guardStamp = 0;
    bool m_swallowing = false;
    QEvent* m_sent = nullptr; // a click or double click the keys stand for, while it is sent
    bool m_repeating = false; // the key on its way is the keyboard's repeat
};

// Draws a button's caption broken into lines where it needs more than one.
class WrappingCaption : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextWordWrap, pal, enabled, text, textRole);
    }
};

QPointer<ConventionFilter> s_conventions;

void installConventions()
{
    // Also runs under a QCoreApplication (programs without windows), which is
    // no QApplication to cast to.
    QCoreApplication* app = QCoreApplication::instance();
    s_conventions = new ConventionFilter(app);
    app->installEventFilter(s_conventions);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installConventions)

void GiveEscapeRole(QWidget* window)
{
    if (window)
        window->setProperty(kEscapeRole, true);
}

void GiveClickKeys(QWidget* label, bool doubleClick)
{
    if (!label)
        return;
    label->setProperty(kClickKeys, doubleClick ? 2 : 1);
    label->setFocusPolicy(Qt::StrongFocus);
    if (!label->findChild<FocusMark*>(QStringLiteral("focusMark"), Qt::FindDirectChildrenOnly))
        new FocusMark(label);
}

void KeepOwnKeys(QWidget* window)
{
    if (window)
        window->setProperty(kOwnKeys, true);
}

void KeepTabsAsText(QWidget* box)
{
    if (!box)
        return;
    box->setProperty(kTabsAreData, true);
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setTabChangesFocus(false);
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->setTabChangesFocus(false);
}

void WrapCaption(QAbstractButton* button)
{
    if (!button)
        return;
    static QPointer<WrappingCaption> style;
    if (!style) {
        style = new WrappingCaption(QApplication::style()->name());
        style->setParent(qApp);
    }
    button->setStyle(style);
    button->setProperty("WrapCaption", true);
}

namespace {

// The window that asked the box just answered, until the event loop runs
// again: the next box of the same operation is asked before any window is
// active again.
QPointer<QWidget> s_lastAsker;

void rememberAsker(QWidget* asker)
{
    static QPointer<QTimer> forget;
    if (!forget) {
        forget = new QTimer(qApp);
        forget->setSingleShot(true);
        forget->setInterval(0);
        QObject::connect(forget, &QTimer::timeout, [] { s_lastAsker = nullptr; });
    }
    s_lastAsker = asker;
    forget->start();
}

// A box answered: the window that asked it is in front again, unless
// another modal window is (a box that asked a box).
void answered(QWidget* asker)
{
    if (!asker || !asker->isVisible())
        return;
    rememberAsker(asker);
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == asker)
        asker->activateWindow();
}

} // namespace

QWidget* AskingWindow(const QWidget* except)
{
    if (QWidget* w = QApplication::activeModalWidget(); w && w != except)
        return w;
    if (QWidget* w = QApplication::activeWindow(); w && w != except && !(w->windowType() == Qt::Popup))
        return w;
    if (QWidget* w = s_lastAsker.data(); w && w != except && w->isVisible())
        return w;
    return gMainForm;
}

AskedBy::AskedBy(const QWidget* box) : m_asker(AskingWindow(box)) { }

AskedBy::~AskedBy()
{
    answered(m_asker);
}

ShownOverAsker::ShownOverAsker(QDialog* dialog) : m_dialog(dialog), m_owner(dialog ? dialog->parentWidget() : nullptr)
{
    if (!dialog)
        return;
    if (dialog->isVisible()) {
        // Shown modally already, it stays as it is; left open beside the
        // main window (the customer list's preview), it comes again modal
        // and over the window that asks.
        if (dialog->isModal())
            return;
        dialog->hide();
    }
    m_asker = AskingWindow(dialog);
    if (m_asker && m_asker != dialog->parentWidget()) {
        dialog->setParent(m_asker, dialog->windowFlags());
        m_moved = true;
    }
    // A window busy with the operation that asks stays disabled; its box
    // must still take the answer.
    dialog->setEnabled(true);
}

ShownOverAsker::~ShownOverAsker()
{
    if (m_moved && m_dialog && !m_dialog->isVisible())
        m_dialog->setParent(m_owner ? m_owner.data() : gMainForm, m_dialog->windowFlags());
    if (!m_dialog || !m_dialog->isVisible())
        answered(m_asker);
}

void CenterForm(QWidget* form)
{
    if (!form)
        return;
    const QRect s = screenRect(form);
    const QSize f = form->frameGeometry().size();
    const int lift = TwipsToPx(kLiftTwips);
    form->move(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height() - lift) / 2);
}

void CornerForm(QWidget* form)
{
    if (!form)
        return;
    const QRect s = screenRect(form);
    const QSize f = form->frameGeometry().size();
    form->move(s.x() + s.width() - f.width(), s.y() + s.height() - f.height() - TwipsToPx(kLiftTwips));
}

void SelAllText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(box)) { if (c->lineEdit()) c->lineEdit()->selectAll(); }
    else if (auto* t = qobject_cast<QTextEdit*>(box)) t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->selectAll();
}

void SelectTextOnEntry(QWidget* boxOrForm)
{
    if (!boxOrForm)
        return;
    QList<QWidget*> boxes;
    if (qobject_cast<QLineEdit*>(boxOrForm) || qobject_cast<QComboBox*>(boxOrForm))
        boxes.append(boxOrForm);
    else
        for (QWidget* w : controlsOf(boxOrForm))
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                boxes.append(w);
    for (QWidget* w : boxes) {
        w->installEventFilter(selectFilter());
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(selectFilter());
    }
}

bool KeyToTab(int keyCode)
{
    bool forward;
    if (keyCode == Key::Return || keyCode == Key::Down) forward = true;
    else if (keyCode == Key::Up) forward = false;
    else return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QPointer<QWidget> window = focus->window();
    // After the control has had its key, as the keystroke it stands for.
    QTimer::singleShot(0, window, [window, forward] {
        if (!window)
            return;
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(window, &tab);
    });
    return true;
}

void InstallKeyToTab(QWidget* controlOrForm)
{
    if (!controlOrForm)
        return;
    auto isInput = [](QWidget* w) {
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
            || qobject_cast<QAbstractSpinBox*>(w);
    };
    auto install = [](QWidget* w) {
        w->installEventFilter(keyFilter());
        w->setProperty(kEnterMovesOn, true);
    };
    if (isInput(controlOrForm)) {
        install(controlOrForm);
        return;
    }
    for (QWidget* w : controlsOf(controlOrForm))
        if (isInput(w))
            install(w);
}

void SetBackColor(QWidget* control, quint32 vbColor)
{
    const QColor color = VbColor(vbColor);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, color);
    if (qobject_cast<QLabel*>(control))
        control->setAutoFillBackground(true);
    else
        p.setColor(QPalette::Button, color);
    control->setPalette(p);
}

void SetEditMode(QWidget* form)
{
    if (!form)
        return;
    for (QWidget* w : controlsOf(form)) {
        if (isTextBox(w)) {
            const bool tabStop = w->focusPolicy() & Qt::TabFocus;
            setLocked(w, !tabStop);
            setBack(w, tabStop ? kEditBackColor : kViewBackColor);
        } else if (qobject_cast<QComboBox*>(w)) {
            w->setEnabled(true);
            setBack(w, kEditBackColor);
        } else if (qobject_cast<QRadioButton*>(w)) {
            w->setEnabled(true);
        }
    }
}

void SetViewMode(QWidget* form)
{
    if (!form)
        return;
    for (QWidget* w : controlsOf(form)) {
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("txt"))) {
            if (isTextBox(w)) {
                setLocked(w, true);
                setBack(w, kViewBackColor);
            }
        } else if (n.startsWith(QLatin1String("cbo"))) {
            w->setEnabled(false);
            setBack(w, kViewBackColor);
        } else if (n.startsWith(QLatin1String("opt")) || n.startsWith(QLatin1String("chk"))) {
            w->setEnabled(false);
        }
    }
}

void ClearForm(QWidget* form)
{
    if (!form)
        return;
    for (QWidget* w : controlsOf(form)) {
        const QString n = w->objectName();
        if (!n.startsWith(QLatin1String("txt")) && !n.startsWith(QLatin1String("cbo")))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
            c->setCurrentIndex(-1);
            c->clearEditText();
        }
    }
}

std::optional<double> FontPointsOf(const QString& text)
{
    // Read as it always was: the leading number of the text.
    const double points = Val(text);
    if (points < kLeastFontPoints || points > kMostFontPoints)
        return std::nullopt;
    return points;
}

QString FontSizeRangeMsg()
{
    return QStringLiteral("字體大小只能為%1到%2之間的數字").arg(kLeastFontPoints).arg(kMostFontPoints);
}

void ApplyFontValues(QWidget* form, bool skipGrids, const QString& fontName, const QString& fontSize)
{
    if (!form)
        return;
    const double size = FontPointsOf(fontSize).value_or(0);
    const QList<QWidget*> controls = controlsOf(form);
    auto takesFont = [skipGrids](QWidget* w) {
        if (qobject_cast<FlexGrid*>(w)) return !skipGrids;
        return isTextBox(w) || qobject_cast<QLabel*>(w) || qobject_cast<ElasticPanel*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w)
            || qobject_cast<QCheckBox*>(w) || qobject_cast<QTabBar*>(w);
    };
    // Untouched controls inside a panel must not inherit the panel's new font.
    for (QWidget* w : controls)
        if ((qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w)
             || (skipGrids && qobject_cast<FlexGrid*>(w)))
            && !w->testAttribute(Qt::WA_SetFont))
            w->setFont(w->font());
    for (QWidget* w : controls) {
        QWidget* target = w;
        // A tab control's font is its tabs' captions.
        if (auto* t = qobject_cast<QTabWidget*>(w))
            target = t->tabBar();
        else if (!takesFont(w))
            continue;
        QFont f = target->font();
        if (!fontName.isEmpty())
            f.setFamily(fontName);
        if (size > 0 && w->property("Tag").toString().isEmpty())
            f.setPointSizeF(size);
        target->setFont(f);
    }
}

void ApplyFont(QWidget* form, bool skipGrids)
{
    const QString app = ProgramSection();
    ApplyFontValues(form, skipGrids, UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontName")),
                    UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontSize")));
}

// ---------------------------------------------------------------- refused values

namespace {

// Swallows one click of a window: its press or double click and its
// release. A click in another window means the one held back is over.
class HeldClick : public QObject {
public:
    using QObject::QObject;

    void hold(QWidget* window)
    {
        if (!m_window)
            qApp->installEventFilter(this);
        m_window = window;
    }

    void release()
    {
        m_window = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        if (!o->isWidgetType())
            return false;
        const bool here = m_window && static_cast<QWidget*>(o)->window() == m_window;
        if (!here || type == QEvent::MouseButtonRelease) {
            m_window = nullptr;
            qApp->removeEventFilter(this);
        }
        return here;
    }

private:
    QPointer<QWidget> m_window;
};

QPointer<HeldClick> s_heldClick;

HeldClick* heldClick()
{
    if (!s_heldClick)
        s_heldClick = new HeldClick(QCoreApplication::instance());
    return s_heldClick;
}

} // namespace

void KeepKeysOnRefused(QWidget* holder)
{
    if (!holder)
        return;
    // The focus going back is no leaving of the control it passes through.
    const bool outer = std::exchange(s_refusing, true);
    holder->setFocus(Qt::OtherFocusReason);
    SelAllText(holder);
    s_refusing = outer;
}

void HoldBackClick(QWidget* holder)
{
    if (holder)
        heldClick()->hold(holder->window());
}

void HoldRestOfClick(QWidget* control)
{
    if (control && s_conventions)
        s_conventions->holdRestOfClick(control->window());
}

void ForgetPendingInput()
{
    if (s_conventions)
        s_conventions->forget();
    // A program without windows (a QCoreApplication) never held a click.
    if (s_heldClick)
        s_heldClick->release();
    s_lastAsker = nullptr;
}

// ---------------------------------------------------------------- field check

FieldCheck::FieldCheck(QWidget* box, Check check) : QObject(box), m_box(box), m_check(std::move(check))
{
    box->installEventFilter(this);
}

FieldCheck* FieldCheck::attach(QWidget* box, Check check)
{
    if (!box || !check)
        return nullptr;
    return new FieldCheck(box, std::move(check));
}

bool FieldCheck::validate()
{
    // Why the value was refused holds until the box's value is accepted.
    return m_refusals.run([this] {
        if (m_check(m_box))
            return true;
        KeepKeysOnRefused(m_box);
        emit refused(m_box);
        return false;
    });
}

bool FieldCheck::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_box || e->type() != QEvent::FocusOut || s_refusing)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason)
        return false;
    // A window going away (hidden, or deleted with its controls) asks
    // nothing of its boxes: the form behind the check may be half gone.
    if (!m_box->window()->isVisible())
        return false;
    QWidget* next = QApplication::focusWidget();
    if (next && next->window() != m_box->window())
        return false;
    if (next && !CausesValidation(next))
        return false;
    if (validate())
        return false;
    // The control clicked while the box refused its value gets no click.
    if (next && reason == Qt::MouseFocusReason && next != m_box)
        HoldBackClick(m_box);
    // The box has the focus back: it must not act on having lost it
    // (a text box would drop the selection made for typing over).
    return true;
}

void KeepPlaceWhenHidden(QWidget* control)
{
    if (!control)
        return;
    QSizePolicy p = control->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    control->setSizePolicy(p);
}

void KeepButtonPlaces(QWidget* root)
{
    if (!root)
        return;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        KeepPlaceWhenHidden(b);
}

void PaintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

DisabledWindow::DisabledWindow(QWidget* control) : m_window(control ? control->window() : nullptr)
{
    if (!m_window)
        return;
    m_wasEnabled = m_window->isEnabled();
    m_focus = m_window->focusWidget();
    m_window->setEnabled(false);
}

DisabledWindow::~DisabledWindow()
{
    if (!m_window)
        return;
    m_window->setEnabled(m_wasEnabled);
    // Nothing in a disabled window can take the focus, so a window without
    // one lost it to the operation; one that has it again chose it since.
    const QWidget* now = m_window->focusWidget();
    if (m_wasEnabled && m_focus && (!now || !now->isVisibleTo(m_window)) && m_focus->window() == m_window
        && m_focus->isVisibleTo(m_window) && m_focus->isEnabled() && m_focus->focusPolicy() != Qt::NoFocus)
        m_focus->setFocus(Qt::OtherFocusReason);
}

BusyWindow::BusyWindow(QWidget* control) : m_disabled(control)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

WaitPointer::WaitPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitPointer::~WaitPointer()
{
    QApplication::restoreOverrideCursor();
}
