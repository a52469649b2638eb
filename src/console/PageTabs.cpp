#include "console/PageTabs.h"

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
        if (e->button() == Qt::LeftButton && i >= 0 && i != currentIndex()) {
            m_owner->switchTo(i);
            e->accept();
            return;
        }
        QTabBar::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
            const int to = currentIndex() + (e->key() == Qt::Key_Left ? -1 : 1);
            if (to >= 0 && to < count())
                m_owner->switchTo(to);
            e->accept();
            return;
        }
        QTabBar::keyPressEvent(e);
    }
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
}

PageTabs::~PageTabs() = default;

int PageTabs::addPage(QWidget* page, const QString& caption)
{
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

void PageTabs::setCurrentPageDirect(int page)
{
    if (page < 0 || page >= count())
        return;
    m_bar->setCurrentIndex(page);
    m_stack->setCurrentIndex(page);
    emit pageChanged(page);
}
