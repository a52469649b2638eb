// The main window and its connection to a store's agent: the session's
// signals onto the window's controls, the window's buttons onto the session,
// and the SQL console onto both.
#include "console/fmTOV.h"

#include "app/Globals.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/StoreList.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/Updater.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/DataPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace MainWindow;

void fmTOV::wireAgent()
{
    session->setSqlGrid(mfgResult);
    session->setResultGrid(mfgResult);
    console->setSender(session);

    connect(session, &AgentSession::lampChanged, this, [this](AgentSession::Lamp l) { showLamp(int(l)); });
    connect(session, &AgentSession::modeTextChanged, lblMode, &QLabel::setText);
    connect(session, &AgentSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(session, &AgentSession::message, this,
            [this](AgentSession::MessageKind k, const QString& t) { onAgentMessage(int(k), t); });
    connect(session, &AgentSession::statusLabelChanged, this, [this](const QString& caption, const QString& tag) {
        lblStatus->setText(caption);
        lblStatus->setProperty("Tag", tag);
    });
    connect(session, &AgentSession::useMenuReset, this, [this](bool enabled) {
        // The login has just read the agent's main-menu database.
        mvMenuDB = session->menuDB();
        m_useMenuEnabled = enabled;
        if (chkUseMenu) {
            chkUseMenu->setChecked(false);
            chkUseMenu->setEnabled(enabled);
        }
    });
    connect(session, &AgentSession::buttonsShown, this, [this](bool batchToo) {
        // The console decides: nothing comes back while its batch runs.
        if (batchToo)
            console->ShowConsoleButtons();
        else
            console->ShowQueryButton();
    });
    connect(session, &AgentSession::customerPageRequested, this, [this] { tabPage->switchTo(PageConnect); });
    connect(session, &AgentSession::tableListReceived, console, &SqlConsole::ShowTableList);
    connect(session, &AgentSession::fieldListReceived, console, &SqlConsole::ShowFieldList);
    connect(session, &AgentSession::autoSaveRequested, console, &SqlConsole::AutoSaveSQL);
    connect(session, &AgentSession::closed, this, &fmTOV::onAgentClosed);
    connect(session, &AgentSession::resultFilled, this, &fmTOV::onResultFilled);
}

void fmTOV::showLamp(int lamp)
{
    const auto l = AgentSession::Lamp(lamp);
    page0->shpGo->setVisible(l == AgentSession::Lamp::Go);
    page0->shpWait->setVisible(l == AgentSession::Lamp::Wait);
    page0->shpError->setVisible(l == AgentSession::Lamp::Error);
}

void fmTOV::onAgentMessage(int kind, const QString& text)
{
    switch (AgentSession::MessageKind(kind)) {
    case AgentSession::MessageKind::Panel:
        DispElaMsg(text);
        break;
    case AgentSession::MessageKind::PanelText:
        elaMsg->setCaption(text);
        break;
    case AgentSession::MessageKind::CriticalBox:
        CriticalBox(gAppTitle, text);
        break;
    case AgentSession::MessageKind::WarningBox:
        WarningBox(gAppTitle, text);
        break;
    }
}

void fmTOV::onResultFilled(GridModel* grid)
{
    // Every column to its contents, the header included: widths of an
    // earlier result (or dragged by hand) belong to other columns.
    for (FlexGrid* g : findChildren<FlexGrid*>()) {
        if (g->grid() == grid && g->cols() > 0)
            g->autoSize(0, g->cols() - 1);
    }
}

void fmTOV::onAgentClosed()
{
    GridModel& g = *mfgResult;
    if (g.rows() <= 1)
        return;
    // Only the SQL page's buttons freeze the grid: frozen means the page is there.
    if (g.frozenCols() > 0 && cmdFrozenCols)
        cmdFrozenCols_Click();
    if (g.frozenRows() > 0 && cmdFrozenRows)
        cmdFrozenRows_Click();
    g.setRows(0);
    g.setCols(0);
}

QString fmTOV::LoginTag() const
{
    return lblStatus->property("Tag").toString();
}

// ---- the window's procedures on the session ----------------------------------------

bool fmTOV::UpdateQJTCPSrv()
{
    const QString server = UserSettings::text(kAgentUpdateServer).trimmed();
    if (server.isEmpty()) {
        // Without the server the agent would rename its program and then
        // have nothing to fetch: nothing is sent.
        Err().raise(5, QStringLiteral("未設定代理程式的更新伺服器 (") + QLatin1String(kAgentUpdateServer.key)
                           + QLatin1Char(')'));
        ErrMsg(QStringLiteral("fmTOV_UpdateQJTCPSrv"));
        return false;
    }
    return RunAgentUpdate(*session, QDateTime::currentDateTime(), server, UserSettings::text(kAgentUpdateLogin),
                          UserSettings::text(kAgentUpdatePassword));
}

void fmTOV::cmdConnect_Click()
{
    FlexGrid* ip = page0->fgIP;
    AgentSession::ConnectRequest r;
    r.gridRows = ip->rows();
    r.currentRow = ip->selectedRow();
    if (r.currentRow >= 1 && r.currentRow < r.gridRows) {
        r.ipAddr = ip->textMatrix(r.currentRow, StoreList::ColIPAddr);
        r.agentPassword = ip->textMatrix(r.currentRow, StoreList::ColPWD);
    }
    r.systemCode = page0->cboAPID->currentText();
    r.systemPort = page0->cboAPID->currentData().toInt();
    r.customPort = page0->chkCustPort->isChecked();
    // The store reached is the store the caption, the command log and the
    // saved commands name, however its row became current (a click, the
    // arrow keys, a reload, a search): the names go with the address. A
    // connection that does not start keeps the names of the one there is.
    const QString corpBefore = session->corpName(), custBefore = session->custName();
    const CurrentStore row = page0->selectedStore();
    if (page0->hasStoreRow())
        session->setStore(row.corpName, row.custName, session->host(), session->loginPassword());
    if (!session->cmdConnect_Click(r)) {
        session->setStore(corpBefore, custBefore, session->host(), session->loginPassword());
        return;
    }
    m_store = row;
    m_store.host = session->host();
    m_store.loginPWD = session->loginPassword();
}

void fmTOV::cmdClose_Click()
{
    session->cmdClose_Click();
}

void fmTOV::SetCurrentStore(const CurrentStore& store)
{
    m_store = store;
    // A click names the store the commands go to only while none is
    // connected or connecting: the one connected keeps its names in the
    // caption, the command log and the saved commands until 斷線 or the
    // next TCP連線, which takes them from its row.
    if (session->socketState() == QAbstractSocket::UnconnectedState)
        session->setStore(store.corpName, store.custName, store.host, store.loginPWD);
}

QString fmTOV::CorpName() const
{
    return session->corpName();
}

QString fmTOV::CustName() const
{
    return session->custName();
}
