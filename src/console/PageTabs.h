#pragma once
// The main window's page control: a tab bar over a stack of pages that asks
// a guard before the current page changes, whether the operator clicks a
// tab, moves with the keys or code asks for a page. The guard may refuse.
//
// The keys go on over a page the guard refuses to the next one it lets in,
// so every page it lets in is reached by the keyboard: Right and Left on the
// bar (up to the last page and the first), Home and End (the first page and
// the last it lets in), and anywhere in the window Ctrl+Tab and
// Ctrl+PageDown (the next page, round from the last to the first),
// Ctrl+Shift+Tab and Ctrl+PageUp (the previous one).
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
    // The first page from the current one on, step pages at a time (1 on,
    // -1 back), that the guard lets in, going round at the ends when wrap;
    // true when one did. The pages refused on the way stay as they were.
    bool stepOver(int step, bool wrap);
    // The first page (or the last) the guard lets in, from that end on.
    bool toEnd(bool last);

signals:
    void pageChanged(int page);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    PageTabBar* m_bar;
    QStackedWidget* m_stack;
    Guard m_guard;
};
