#pragma once
// The main window over the stand-in store agent (see AgentFixture.h): the
// operator "tester", a 10 s wait for replies (no test hangs on a silent
// agent), the window made on demand once the test has filled the central
// database, and the operator's road to a logged-in store.
//
// Header only: the console tests link the main window.
#include "ActingUi.h"
#include "AgentFixture.h"
#include "GridClicks.h"

#include "console/CustomerPage.h"
#include "console/PageTabs.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/UserSettings.h"
#include "dialogs/FlexGrid.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/fmUpdateDB.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

class WindowFixture : public AgentFixture {
public:
    explicit WindowFixture(QChar separator) : AgentFixture(separator)
    {
        gUserID = QStringLiteral("tester");
        if (ok() && !UserSettings::setText(AgentSession::kReplyTimeLimit, QStringLiteral("10")))
            m_error = QStringLiteral("the reply time limit was not set");
    }
    ~WindowFixture() override { delete window; }

    // The store 測試公司 / 台北店 at 127.0.0.1 with the agent's password, as
    // the register's first company and store.
    bool addStore()
    {
        return central().execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, FileDate) VALUES "
                           "('測試公司', '台北店', 1, '127.0.0.1', '7249', '2024/01/01 00:00:00')"));
    }

    // The main window, shown (a window made before goes first); ending the
    // program does nothing.
    fmTOV* makeWindow()
    {
        delete window;
        window = nullptr;
        window = new fmTOV;
        window->setProgramEnder([] {});
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            m_error = QStringLiteral("the main window was not shown");
        return window;
    }

    // The operator's road: the company, the store (not its mark column), the
    // connect button; true once the green lamp shows.
    bool pickStoreAndConnect()
    {
        ClickGridCell(window->page0->fgCorp, 1, 0);
        if (window->page0->fgIP->rows() != 2)
            return false;
        ClickGridCell(window->page0->fgIP, 1, StoreList::ColIPAddr);
        QTest::mouseClick(window->page0->cmdConnect, Qt::LeftButton);
        return waitFor([this] { return window->loggedIn(); });
    }

    // A click on a page's tab, as the clerk turns pages; true when that page
    // is current afterwards.
    bool clickTab(int page)
    {
        QTabBar* bar = window->tabPage->findChild<QTabBar*>();
        if (!bar)
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        return window->tabPage->currentPage() == page;
    }

    // 新增/更改記錄 opened on the result grid's first row and 新增Record
    // pressed: the Table Name the form showed (the statement goes to the
    // command box).
    QString newRecordFromFirstRow()
    {
        ActingUi acting;
        QString table = QStringLiteral("<not opened>");
        acting.actions[QStringLiteral("fmUpdateDB")] = [&table](const UiRequest&) {
            table = fmUpdateDB::instance()->txtTableName->text();
            fmUpdateDB::instance()->cmdAddNew->click();
            return UiAnswer{true, {}};
        };
        window->fgSQL->grid()->setCurrentCell(1, 0);
        window->gridMenu->pupUpdateDB->trigger();
        return table;
    }

    fmTOV* window = nullptr;
};
