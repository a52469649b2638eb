// The main window's batch over stores (page 3): the start button onto the
// batch run of remote/StoreBatch, with the script cut at its GO lines by
// the SQL console's rule.
#include "console/fmTOV.h"

#include "console/CustomerPage.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/StoreBatch.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>

void fmTOV::cmdExecBatch_Click()
{
    page3(); // its script box and switches
    if (!m_batchRun)
        m_batchRun = std::make_unique<StoreBatchRun>(*session, *m_batchList);
    if (m_batchRun->running())
        return;
    cmdExecBatch->hide();
    StoreBatchRun::Script script;
    script.statements = SplitScript(console->txtSQLBatch()->text(), true);
    script.nextStoreOnFailure = chkExecFailure->isChecked();
    script.dataFolder = console->CSVPath();
    script.systemCode = page0->cboAPID->currentText();
    script.port = page0->cboAPID->currentData().toInt();
    m_batchRun->run(script);
    // The statuses the run wrote.
    FitBatchList();
    // The connection fields keep the last store the run reached.
    if (!session->host().isEmpty() || !session->custName().isEmpty()) {
        m_store.corpName = session->corpName();
        m_store.custName = session->custName();
        m_store.host = session->host();
        m_store.loginPWD = session->loginPassword();
        m_store.systemCode = script.systemCode;
    }
    cmdExecBatch->show();
}
