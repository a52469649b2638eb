#include "remote/CommandLogPage.h"

#include "core/GridModel.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
}

CommandLogPage::CommandLogPage(AgentSession& session, GridModel* log, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("page6"));
    fgLog = NamedGrid(this, "fgLog", log);
    txtTime1 = NamedViewBox(this, "txtTime1");
    txtTime2 = NamedViewBox(this, "txtTime2");
    txtCommand = new QPlainTextEdit(this);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setReadOnly(true);
    txtMsg = NamedViewBox(this, "txtMsg");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("傳送時間"), this), 0, 0);
    g->addWidget(txtTime1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("回應時間"), this), 0, 2);
    g->addWidget(txtTime2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Command"), this), 1, 0);
    g->addWidget(txtCommand, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("訊息"), this), 2, 0);
    g->addWidget(txtMsg, 2, 1, 1, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(fgLog, 1);
    v->addLayout(g);

    if (!log)
        m_session.setLogGrid(fgLog->grid());

    // The columns follow their contents. A new row becomes current before
    // its cells are written, and the current row is completed later: the
    // boxes follow the row's contents as well as the moves of the current row.
    GridModel* model = fgLog->grid();
    auto refresh = [this] {
        fgLog->autoSize(0, fgLog->cols() - 1);
        if (fgLog->row() >= fgLog->fixedRows())
            fgLog_AfterRowColChange(fgLog->row());
    };
    // Rows are added on top, newest first (the log makes the newest the
    // current row): it is scrolled into view, however far down the
    // operator had looked.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, refresh] {
        fgLog->setTopRow(fgLog->fixedRows());
        refresh();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, refresh);
    // Rows logged before the page was made.
    if (log)
        refresh();
    connect(fgLog, &FlexGrid::afterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow)
            fgLog_AfterRowColChange(newRow);
    });
}

void CommandLogPage::InitLog()
{
    fgLog->grid()->clearRows();
    m_session.setLogGrid(fgLog->grid());
}

void CommandLogPage::fgLog_AfterRowColChange(int newRow)
{
    CommandLog::Details d;
    if (!m_session.commandLog() || !m_session.commandLog()->details(newRow, &d))
        return;
    txtTime1->setText(d.sendTime);
    txtTime2->setText(d.replyTime);
    txtCommand->setPlainText(d.command);
    // The row's message may be a store's text of megabytes: the box shows
    // what a line holds of it, the log keeps it whole.
    txtMsg->setText(LineText(d.message));
}
