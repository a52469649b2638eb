/*
 * Joins a tab bar and a widget stack into one paged control whose bar and stack keep the same
 * index. Clicks and keys on the bar, and Ctrl+Tab or Ctrl+PageUp/PageDown from anywhere in the
 * window, end in switchTo, which asks the owner's guard before anything moves. Only then does
 * setCurrentPageDirect move bar and stack and emit pageChanged. Pages are appended to both parts
 * together, which keeps their numbering equal.
 */
#include "console/PageTabs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

// The bar never changes its tab by itself: every change goes through the
// owner's guard.
class PageTabBar : public QTabBar {
public:
    PageTabBar(PageTabs* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const int i = tabAt(e->position().toPoint());
        // A left press on another tab is not passed to QTabBar, which would select the tab before
        // the guard was asked.
        if (e->button() == Qt::LeftButton && i >= 0 && i != currentIndex()) {
            m_owner->switchTo(i);
            e->accept();
            return;
        }
        QTabBar::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            QTabBar::keyPressEvent(e);
            return;
        }
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            m_owner->stepOver(e->key() == Qt::Key_Left ? -1 : 1, false);
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            m_owner->toEnd(e->key() == Qt::Key_End);
            break;
        default:
            QTabBar::keyPressEvent(e);
            return;
        }
        e->accept();
    }
    // QTabBar would change its tab on a wheel turn; ignored, the event goes on to the parent.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }

private:
    PageTabs* m_owner;
};

PageTabs::PageTabs(QWidget* parent) : QWidget(parent)
{
    m_bar = new PageTabBar(this);
    m_bar->setObjectName(QStringLiteral("tabPageBar"));
    m_bar->setExpanding(false);
    m_stack = new QStackedWidget(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_bar);
    v->addWidget(m_stack, 1);

    // Wherever the focus is in the window, before the control that has it
    // (a grid or a text box would take Ctrl+Tab as its own).
    qApp->installEventFilter(this);
}

bool PageTabs::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !o->isWidgetType())
        return QWidget::eventFilter(o, e);
    auto* w = static_cast<QWidget*>(o);
    auto* k = static_cast<QKeyEvent*>(e);
    // Keys of the numeric pad carry KeypadModifier, which would fail the exact comparison with
    // Ctrl below.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    int step = 0;
    // Qt usually reports Shift+Tab as Key_Backtab, so either that key or the Shift modifier means
    // a step back.
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (m & Qt::ControlModifier)
        && !(m & (Qt::AltModifier | Qt::MetaModifier)))
        step = (k->key() == Qt::Key_Backtab || (m & Qt::ShiftModifier)) ? -1 : 1;
    else if ((k->key() == Qt::Key_PageDown || k->key() == Qt::Key_PageUp) && m == Qt::ControlModifier)
        step = k->key() == Qt::Key_PageDown ? 1 : -1;
    // Once, where the key is sent: to the control with the focus (or to
    // the window, when none has it).
    const bool sentHere = w->hasFocus() || (!QApplication::focusWidget() && w == window());
    // An application-wide filter also sees keys of other windows, and the same key again as it
    // passes up to parent widgets; without these tests one press could step several pages.
    if (!step || w->window() != window() || !sentHere || !isVisible())
        return QWidget::eventFilter(o, e);
    stepOver(step, true);
    return true;
}

PageTabs::~PageTabs() = default;

int PageTabs::addPage(QWidget* page, const QString& caption)
{
    // The first tab added becomes current by itself; the blocker keeps the bar from signalling
    // that.
    const QSignalBlocker block(m_bar);
    m_stack->addWidget(page);
    return m_bar->addTab(caption);
}

int PageTabs::count() const { return m_stack->count(); }
QWidget* PageTabs::page(int index) const { return m_stack->widget(index); }
void PageTabs::replacePage(int index, QWidget* page)
{
    QWidget* old = m_stack->widget(index);
    if (!old || !page || old == page)
        return;
    const bool current = m_stack->currentIndex() == index;
    // The new page pushes the old one to index + 1 and is made current before the old one goes, so
    // the stack never falls back to a neighbour. The old page is deleted at once; pointers to it
    // must not be used afterwards.
    m_stack->insertWidget(index, page);
    if (current)
        m_stack->setCurrentIndex(index);
    m_stack->removeWidget(old);
    delete old;
}

QString PageTabs::caption(int index) const { return m_bar->tabText(index); }
int PageTabs::currentPage() const { return m_stack->currentIndex(); }

bool PageTabs::switchTo(int page)
{
    if (page < 0 || page >= count())
        return false;
    const int old = currentPage();
    // Already being there counts as success, without asking the guard or emitting pageChanged.
    if (page == old)
        return true;
    bool cancel = false;
    if (m_guard)
        m_guard(old, page, cancel);
    if (cancel)
        return false;
    setCurrentPageDirect(page);
    return true;
}

bool PageTabs::stepOver(int step, bool wrap)
{
    const int n = count();
    const int from = currentPage();
    for (int i = 1; i < n; ++i) {
        int to = from + step * i;
        // The second modulo keeps a negative target in range: of 9 pages, one step back from 0
        // gives -1, then 8. Refused pages are passed over, each after its own guard call.
        if (wrap)
            to = ((to % n) + n) % n;
        else if (to < 0 || to >= n)
            return false;
        if (switchTo(to))
            return true;
    }
    return false;
}

bool PageTabs::toEnd(bool last)
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const int to = last ? n - 1 - i : i;
        // Reaching the current page ends the search, so End never moves backwards when the pages
        // beyond are refused.
        if (to == currentPage())
            return true;
        if (switchTo(to))
            return true;
    }
    return false;
}

void PageTabs::setCurrentPageDirect(int page)
{
    if (page < 0 || page >= count())
        return;
    // No guard is asked here. The signal comes last, so its receivers already find the new page in
    // currentPage().
    m_bar->setCurrentIndex(page);
    m_stack->setCurrentIndex(page);
    emit pageChanged(page);
}
