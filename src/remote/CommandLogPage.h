#pragma once
// Page 6 "作業記錄" of the main window: the agent session's command log
// (grid fgLog, newest on top) and, under it, its current row in full: the
// send and reply times, the command (of a long one its beginning, while a
// copy of all the box shows is the whole command) and the message. Each new
// row becomes the current row and is shown; the boxes follow the current
// row and the row's own changes (a row is completed after it has become
// current). While a run of commands (a script, a batch over stores, an
// upload) logs row after row faster than anyone reads, the page shows the
// log as it stands a few times a second instead, so a run takes as long
// with the page in sight as out of it; a click or a key on the log, and
// turning to the page, show it at once.
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class AgentSession;
class FlexGrid;
class GridModel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

class CommandLogPage : public QWidget {
    Q_OBJECT
public:
    // The page keeps the session's command log in fgLog. Given log, the grid
    // shows that model, which the session already writes its log into (the
    // page may be made after commands were logged); without, a model of the
    // grid's own becomes the session's log.
    explicit CommandLogPage(AgentSession& session, GridModel* log = nullptr, QWidget* parent = nullptr);
    ~CommandLogPage() override;

    // Start-up: the log emptied to its header row.
    void InitLog();
    // The boxes show the grid row's send and reply times, command and message.
    void fgLog_AfterRowColChange(int newRow);

    FlexGrid* fgLog;
    QLineEdit* txtTime1;
    QLineEdit* txtTime2;
    QPlainTextEdit* txtCommand;
    QLineEdit* txtMsg;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumnsSoon();
    // The newest row in view and the current row in the boxes.
    void showCurrentRow();
    // A row logged: shown at once, unless it comes in a run.
    void rowLogged();
    // The log as it stands shown; held again while the run goes on.
    void catchUp();

    AgentSession& m_session;
    QTimer* m_fitColumns = nullptr;
    QTimer* m_catchUp = nullptr;
    // When the last rows shown one by one were logged (ms of m_clock), oldest first.
    QList<qint64> m_loggedAt;
    QElapsedTimer m_clock;
    bool m_held = false;
    bool m_changedWhileHeld = false;
    int m_rowsWhenHeld = 0;
};
