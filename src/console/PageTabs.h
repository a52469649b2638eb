#pragma once
// The main window's page control: a tab bar over a stack of pages that asks
// a guard before the current page changes, whether the operator clicks a
// tab, moves with the keys or code asks for a page. The guard may refuse.
#include <QWidget>
#include <functional>

class QStackedWidget;
class PageTabBar;

class PageTabs : public QWidget {
    Q_OBJECT
public:
    // oldPage, newPage, cancel: setting cancel keeps the current page.
    using Guard = std::function<void(int oldPage, int newPage, bool& cancel)>;

    explicit PageTabs(QWidget* parent = nullptr);
    ~PageTabs() override;

    void setGuard(Guard guard) { m_guard = std::move(guard); }
    int addPage(QWidget* page, const QString& caption);
    int count() const;
    QWidget* page(int index) const;
    // Puts page in the place of the one at index (a stand-in until a page is
    // first needed), which is deleted; the current page stays current.
    void replacePage(int index, QWidget* page);
    QString caption(int index) const;
    int currentPage() const;
    // Through the guard; true when the page is now current.
    bool switchTo(int page);
    // Without the guard (start-up).
    void setCurrentPageDirect(int page);

signals:
    void pageChanged(int page);

private:
    PageTabBar* m_bar;
    QStackedWidget* m_stack;
    Guard m_guard;
};
