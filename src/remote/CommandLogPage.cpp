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
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A run of commands: more rows logged than this within kRunMs, which no one
// sends by hand. While it goes on the page shows the log every kCatchUpMs.
constexpr int kRunRows = 5;
constexpr qint64 kRunMs = 500;
constexpr int kCatchUpMs = 250;

// A command up to this long is shown whole in the Command box. A statement
// goes to the store as one line, which the box lays out whole, wrapped, at
// every change: 20,000 characters take a few hundredths of a second, a
// million without a blank over a minute, while the window takes no input.
constexpr int kCommandBoxChars = 20000;

// The Command box: of a longer command it shows the beginning and a mark
// that the rest is left out, and a copy of all it shows is the whole command.
class CommandBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    void setCommand(const QString& command)
    {
        if (m_set && command == m_command)
            return;
        m_set = true;
        m_command = command;
        m_cut = command.size() > kCommandBoxChars;
        setPlainText(LineText(command, kCommandBoxChars));
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor c = textCursor();
        if (!m_cut || c.selectionStart() > 0 || c.selectionEnd() < document()->characterCount() - 1)
            return QPlainTextEdit::createMimeDataFromSelection();
        // Its own data: the box's would give the text shown when read.
        auto* mime = new QMimeData;
        mime->setText(m_command);
        return mime;
    }

private:
    QString m_command;
    bool m_cut = false;
    bool m_set = false;
};

} // namespace

CommandLogPage::CommandLogPage(AgentSession& session, GridModel* log, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("page6"));
    fgLog = NamedGrid(this, "fgLog", log);
    txtTime1 = NamedViewBox(this, "txtTime1");
    txtTime2 = NamedViewBox(this, "txtTime2");
    txtCommand = new CommandBox(this);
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

    // The columns follow their contents. A command logged writes its row a
    // cell at a time, and a script logs thousands of commands, hundreds a
    // second: the columns are sized a moment after the log changed, with
    // every change made meanwhile (sizing measures the log's rows), and the
    // hidden SQL column is not measured at all.
    m_fitColumns = new QTimer(this);
    m_fitColumns->setSingleShot(true);
    m_fitColumns->setInterval(100);
    connect(m_fitColumns, &QTimer::timeout, this, [this] { fgLog->autoSize(0, CommandLog::ColSQL - 1); });
    // A new row becomes current before its cells are written, and the
    // current row is completed later: the boxes follow the current row's
    // contents, at once, as well as the moves of the current row.
    GridModel* model = fgLog->grid();
    m_clock.start();
    m_catchUp = new QTimer(this);
    m_catchUp->setSingleShot(true);
    m_catchUp->setInterval(kCatchUpMs);
    connect(m_catchUp, &QTimer::timeout, this, &CommandLogPage::catchUp);
    // Rows are added on top, newest first (the log makes the newest the
    // current row): it is scrolled into view, however far down the
    // operator had looked.
    connect(model, &QAbstractItemModel::rowsInserted, this, &CommandLogPage::rowLogged);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                fitColumnsSoon();
                const int row = fgLog->row();
                if (row >= fgLog->fixedRows() && row >= fgLog->grid()->gridRow(topLeft.row())
                    && row <= fgLog->grid()->gridRow(bottomRight.row()))
                    fgLog_AfterRowColChange(row);
            });
    // Held, the model says nothing of its rows and cells; the current row
    // moving tells that the run goes on.
    connect(model, &GridModel::currentChanged, this, [this] {
        if (m_held)
            m_changedWhileHeld = true;
    });
    // Rows logged before the page was made.
    if (log) {
        fgLog->autoSize(0, CommandLog::ColSQL - 1);
        if (fgLog->row() >= fgLog->fixedRows())
            fgLog_AfterRowColChange(fgLog->row());
    }
    connect(fgLog, &FlexGrid::afterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow && !m_held)
            fgLog_AfterRowColChange(newRow);
    });
    // The operator reaching for the log sees it as it stands.
    for (QWidget* w :
         {static_cast<QWidget*>(fgLog), fgLog->viewport(), static_cast<QWidget*>(fgLog->verticalScrollBar()),
          static_cast<QWidget*>(fgLog->horizontalScrollBar())})
        w->installEventFilter(this);
}

CommandLogPage::~CommandLogPage()
{
    // The log outlives the page: it goes on showing its rows.
    if (m_held)
        fgLog->setViewHeld(false);
}

void CommandLogPage::showCurrentRow()
{
    fgLog->setTopRow(fgLog->fixedRows());
    fitColumnsSoon();
    if (fgLog->row() >= fgLog->fixedRows())
        fgLog_AfterRowColChange(fgLog->row());
}

void CommandLogPage::rowLogged()
{
    const qint64 now = m_clock.elapsed();
    m_loggedAt.append(now);
    if (m_loggedAt.size() > kRunRows)
        m_loggedAt.removeFirst();
    if (m_loggedAt.size() < kRunRows || now - m_loggedAt.first() > kRunMs) {
        showCurrentRow();
        return;
    }
    // A run: the view holds still and the page catches up now and then.
    m_loggedAt.clear();
    m_held = true;
    m_changedWhileHeld = false;
    m_rowsWhenHeld = fgLog->rows();
    fgLog->setViewHeld(true);
    m_catchUp->start();
}

void CommandLogPage::catchUp()
{
    if (!m_held)
        return;
    const bool goesOn = m_changedWhileHeld || fgLog->rows() != m_rowsWhenHeld;
    m_changedWhileHeld = false;
    m_rowsWhenHeld = fgLog->rows();
    // Out of sight there is nothing to show until the run ends or the page
    // is turned to.
    if (goesOn && !isVisible()) {
        m_catchUp->start();
        return;
    }
    m_held = false;
    fgLog->setViewHeld(false);
    showCurrentRow();
    if (!goesOn)
        return;
    m_held = true;
    fgLog->setViewHeld(true);
    m_catchUp->start();
}

bool CommandLogPage::eventFilter(QObject* watched, QEvent* event)
{
    // Before the press or the key acts, on the rows it means.
    const QEvent::Type type = event->type();
    if (m_held && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel)) {
        m_held = false;
        m_catchUp->stop();
        fgLog->setViewHeld(false);
        showCurrentRow();
    }
    return QWidget::eventFilter(watched, event);
}

void CommandLogPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_held)
        catchUp();
}

void CommandLogPage::fitColumnsSoon()
{
    if (!m_fitColumns->isActive())
        m_fitColumns->start();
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
    static_cast<CommandBox*>(txtCommand)->setCommand(d.command);
    // The row's message may be a store's text of megabytes: the box shows
    // what a line holds of it, the log keeps it whole.
    txtMsg->setText(LineText(d.message));
}
