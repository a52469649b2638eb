#pragma once
// Page 6 "作業記錄" of the main window: the agent session's command log
// (grid fgLog, newest on top) and, under it, its current row in full: the
// send and reply times, the command (of a long one its beginning, while a
// copy of all the box shows is the whole command) and the message. Each new
// row becomes the current row and is shown; the boxes follow the current
// row and the row's own changes (a row is completed after it has become
// current).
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

    // Start-up: the log emptied to its header row.
    void InitLog();
    // The boxes show the grid row's send and reply times, command and message.
    void fgLog_AfterRowColChange(int newRow);

    FlexGrid* fgLog;
    QLineEdit* txtTime1;
    QLineEdit* txtTime2;
    QPlainTextEdit* txtCommand;
    QLineEdit* txtMsg;

private:
    void fitColumnsSoon();

    AgentSession& m_session;
    QTimer* m_fitColumns = nullptr;
};
