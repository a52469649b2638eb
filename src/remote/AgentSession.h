#pragma once
// The main window's connection to one store's agent: connecting and the
// login, the reply reader, the command sender that waits for the reply, and
// the command log. It owns the socket and the connection's fields; the
// window shows what it tells through signals (lamps, mode text, messages,
// the status label) and hands it the grids that replies fill.
//
// One request is in flight at a time. The wait for its reply runs the event
// loop and ends on the reply, on the connection's loss or error, or after
// the time limit (per-user setting, 300 s by default). Replies are read
// from whichever event loop turns when they come, a box's opened during the
// wait included, and the time limit covers only a reply that has not come.
//
// What a store sends is bounded: a reply in flight may grow to the reply
// size limit (per-user setting, 256 MB by default), bytes that come while
// nothing is in flight to kUnsolicitedLimit; past either the connection is
// closed with a failure. A record set that would fill more cells than the
// cell limit (per-user setting) or than its bytes can carry is refused and
// the grid kept. The receive buffer is released whenever the connection
// closes or a wait times out.
#include "remote/AgentProtocol.h"
#include "remote/AgentSender.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;
class QTimer;
class GridModel;
class CommandLog;
class DbConnection;

namespace UserSettings {
struct Key;
}

class AgentSession : public QObject, public AgentSender {
    Q_OBJECT
public:
    // The lamps of the customer page; at most one is shown.
    enum class Lamp { None, Go, Wait, Error };
    // How the window shows a message.
    enum class MessageKind {
        Panel, // the message panel with flash and beeps (DispElaMsg)
        PanelText, // the message panel's caption set directly ("" empties it)
        CriticalBox, // a box with the critical icon
        WarningBox, // a box with the warning icon
    };
    // How a wait for a reply ended.
    enum class WaitEnd { Reply, Lost, TimedOut, AgentStopped };

    // The per-user setting of the wait's time limit, in seconds.
    static const UserSettings::Key kReplyTimeLimit;
    // The per-user settings of a reply's largest size, in MB, and of the
    // most cells a record set may fill.
    static const UserSettings::Key kReplySizeLimit;
    static const UserSettings::Key kRecordSetCellLimit;
    // Bytes that may wait while no request is in flight (the login reply,
    // the table and field lists).
    static constexpr qint64 kUnsolicitedLimit = 4 * 1024 * 1024;

    explicit AgentSession(QObject* parent = nullptr);
    ~AgentSession() override;

    // ---- grids the replies fill ---------------------------------------------
    // The log grid is laid out here (columns of the command log).
    void setLogGrid(GridModel* grid);
    CommandLog* commandLog() const { return m_log.get(); }
    // mfgResult: where record sets and file lists go (fgSQL by default).
    void setResultGrid(GridModel* grid) { m_result = grid; }
    GridModel* resultGrid() const { return m_result; }
    // fgSQL: the console's grid, the target of record sets unless another
    // grid is set for a request. ExecSQL writes the tag (the table's name)
    // of the grid the request's record set goes to.
    void setSqlGrid(GridModel* grid)
    {
        m_sqlGrid = grid;
        if (!m_result)
            m_result = grid;
    }
    GridModel* sqlGrid() const { return m_sqlGrid; }

    // ---- system codes ---------------------------------------------------------
    // The system codes from the central database (gConn, or conn), appended
    // to codes. False with codes emptied when there is none; a failure is
    // reported ("fmTOV_LoadAPID").
    static bool LoadAPID(QList<Agent::SystemCode>& codes, DbConnection* conn = nullptr);

    // ---- connecting ---------------------------------------------------------
    // What the connect button reads of the window.
    struct ConnectRequest {
        int gridRows = 0; // rows of the store grid, header included
        int currentRow = -1; // its current row
        QString ipAddr; // column 3 of the current row
        QString agentPassword; // column 13 of the current row
        QString systemCode; // the system-code list's text ("" = none selected)
        int systemPort = 0; // the selected item's port
        bool customPort = false; // "自訂連接埠" ticked: ask for the port
    };
    // The connect button. Returns true when a connection was started.
    bool cmdConnect_Click(const ConnectRequest& request);
    // Points the socket at host and port and starts connecting; the login
    // frame goes out when the socket is connected.
    bool ConnectTCP();
    // "斷線": closes the socket; a waiting sender is released with a failure.
    // The window then empties fgSQL (closed()).
    void cmdClose_Click();

    // ---- commands (the SQL console's sender) ----------------------------------
    // Sends a command as the operator writes it and waits for its reply;
    // true only for status "00". LSFILE and UPDNEXTDAY rewrite sql.
    bool ExecSQL(QString& sql, const QString& dbCode = QString()) override;
    AgentStatus execWithStatus(const QString& text, const QString& dbCode) override;

    // A request framed by its sender (the SQL console's own senders): sends
    // and waits like ExecSQL, without the command log or the grid tags. One
    // that cannot leave now (one in flight, no connection) comes back with
    // the reason and nothing shown. The schema and field-list requests set
    // tableName() to their text.
    AgentStatus sendAndWait(const QString& word, const QString& dbCode, const QString& text,
                            Count count = Count::Keep) override;
    // A request nobody waits for (table list, field list); sent only while
    // nothing is in flight.
    AgentStatus sendNoWait(const QString& word, const QString& dbCode, const QString& text) override;
    // Batch mode (the script batch, the batch over stores): store errors go
    // to the status line, not a box.
    // A connection lost during the batch leaves its rows to the batch; they
    // go when it ends, as a close would take them.
    void setBatchMode(bool on) override;
    // fgSQL's tag emptied, and fgSQL the target of record sets.
    void prepareResultGrid() override;
    void setRecordSetTarget(GridModel* grid) override { m_result = grid ? grid : m_sqlGrid; }
    // A row of the command log for the current store; 0 without a log.
    int addLogRow(const QString& word, const QString& statement, const QString& status = QStringLiteral("Send"),
                  const QString& message = QString()) override;
    void completeLogRow(int row, const QString& status, const QString& message,
                        const QString& replyTime = QString()) override;

    bool busy() const { return m_inFlight; }
    // Which connection this is: a new number each time a connection starts
    // (0 before the first). Rows read from a store belong to the connection
    // they were read on.
    quint64 connectionId() const { return m_connectionId; }
    // A request waits for a reply that has not come yet (its handling
    // under way counts as come).
    bool awaitingReply() const { return m_inFlight && !m_waitEnded; }
    // The operator's message when a second request is refused.
    static QString BusyText();
    // The operator's message when nothing is connected.
    static QString NotConnectedText();

    // The command log of the main window: isNew adds a row for the current
    // store; otherwise the row of the last command sent is completed.
    void WriteLog(const QString& word, const QString& status, bool isNew, const QString& sql = QString(),
                  const QString& msg = QString());
    // The command log's handle of the row of the last command sent (0 when
    // none): a caller completes its own command's row with it, whatever
    // rows other senders added since.
    int lastLogHandle() const { return m_lastLogHandle; }

    // ---- the reply reader (public for tests) -------------------------------
    // Handles one frame (without its Chr(3)); false only when handling failed.
    bool ProcessMsg(const QString& frame);
    // Adds bytes as they arrive from the socket to the receive buffer and
    // has the complete frames read once control returns to the event loop;
    // false when they took the buffer past its limit and the connection was
    // closed.
    bool takeBytes(const QByteArray& bytes);
    // The same from the frame's bytes, as the reader gets them: a record set
    // goes from the bytes into the result grid in one pass; any other frame
    // is decoded and handed to ProcessMsg.
    bool ProcessFrame(const QByteArray& frame);

    // ---- state the window reads -----------------------------------------------
    Lamp lamp() const { return m_lamp; }
    bool loggedIn() const override { return m_lamp == Lamp::Go; }
    bool connected() const;
    QAbstractSocket::SocketState socketState() const;

    // The connection fields.
    QString host() const { return m_host; }
    QString port() const { return m_port; }
    void setPort(const QString& v) { m_port = v; }
    QString loginPassword() const { return m_loginPwd; }
    QString corpName() const { return m_corpName; }
    QString custName() const { return m_custName; }
    // The store click (company and store names, address, password).
    void setStore(const QString& corpName, const QString& custName, const QString& host = QString(),
                  const QString& password = QString());
    QString apid() const { return m_apid; }
    // Sets the frame header from a system code; false when it is longer than 4.
    bool setSystemCode(const QString& code);
    QString systemCode() const { return m_systemCode; }
    QString cmd() const { return m_cmd; }
    QString retMsg() const { return m_retMsg; }
    QString lastSQL() const { return m_lastSQL; }
    bool showCount() const { return m_showCount; }
    bool batch() const { return m_batch; }
    QString dbCode() const { return m_dbCode; } // mvDBCode, "01"
    QString tableName() const { return m_tableName; }
    QString storeDB() const { return m_storeDB; }
    QString agentVersion() const { return m_tcpSrvVer; }
    QString menuDB() const { return m_menuDB; }
    QString loginTag() const override { return m_loginTag; }
    // The "主選單資料庫維護" box: commands without a code go to "04".
    void setUseMenu(bool v) { m_useMenu = v; }
    // gRecSep: the record separator, read again at every login.
    QChar recordSeparator() const { return m_recSep; }
    void setRecordSeparator(QChar c) { m_recSep = c; }

    // The wait's time limit in milliseconds; 0 takes the setting.
    void setReplyTimeLimitMs(int ms) { m_limitOverrideMs = ms; }
    int replyTimeLimitMs() const;
    // The limits from their settings (the defaults for an unset or bad value).
    qint64 replySizeLimitBytes() const;
    qint64 recordSetCellLimit() const;
    // Bytes received and not yet handled (a frame whose end has not come).
    qsizetype pendingBytes() const { return m_recvBuf.size(); }

    // Whether the application was asked to quit while a sender waited: every
    // wait from then on ends at once, without its reply, so the program can
    // end instead of waiting on stores behind a closed window.
    static bool quitRequested();
    static void setQuitRequested(bool requested);

signals:
    void lampChanged(AgentSession::Lamp lamp);
    void modeTextChanged(const QString& text); // lblMode
    void captionChanged(const QString& text); // the window's caption
    void message(AgentSession::MessageKind kind, const QString& text);
    void statusLabelChanged(const QString& caption, const QString& tag); // lblStatus
    // "主選單資料庫維護": unticked, enabled when the agent reaches a main-menu database.
    void useMenuReset(bool enabled);
    // Show the execute button again, and the batch button when batchToo.
    void buttonsShown(bool batchToo);
    // A reply word the reader does not know: show the customer page.
    void customerPageRequested();
    // The table names of a table-list reply, for the console's list.
    void tableListReceived(const QStringList& names);
    // The field list: "Select <fields> From <table>" for the clipboard and the SQL box.
    void fieldListReceived(const QString& selectText);
    // A successful SELECT (with rows) or SERVER: the statement it answered,
    // for the daily command file when "自動記錄指令" is ticked.
    void autoSaveRequested(const QString& statement);
    // The connection was closed by the operator, or it was lost (the store
    // closed it, it broke, the reply time limit ended it): the window
    // unfreezes and empties fgSQL.
    void closed();
    // A record set or a file list was loaded into grid: the window sizes its
    // columns to their contents.
    void resultFilled(GridModel* grid);
    // A request's wait has ended (by its reply, the connection's loss or the
    // time limit): the store is free for the next one. Emitted before the
    // sender has seen its outcome, so a receiver that sends does it later
    // (a queued connection).
    void requestEnded();

protected:
    // During a wait: sees the application's request to quit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True, with the error reported, while a connection is open or opening.
    bool refusedInUse();
    void onConnected();
    void onReadyRead();
    void readFrames();
    void readPending();
    // Adds received bytes to the buffer; false when they took it past its
    // limit and the connection was closed.
    bool appendBytes(const QByteArray& bytes);
    // Drops the unfinished frame at the buffer's end and gives its memory back.
    void releasePartialFrame();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    // The connection is gone (broken, refused, timed out): closed, red lamp,
    // "DisConnect.", why on the status line; a waiting sender is released.
    void connectionGone(const QString& why, WaitEnd end);
    // A lost connection leaves the window as the close button does: no
    // caption, fgSQL emptied (after the batch, when one runs).
    void leftAsClosed();
    // A request that could not leave: why on the status line.
    void notSent(const QString& why);
    // Why a request of the console's senders cannot leave now ("" when it
    // can): one in flight, or no connection.
    QString refusal() const;
    // Readies a request of the console's senders: its frame in *bytes, the
    // word and the table noted. False when it is refused (*why) or its frame
    // cannot be composed (*fe, shown on the panel, its text in *why).
    bool composeRequest(const QString& word, const QString& dbCode, const QString& text, QByteArray* bytes,
                        QString* why, Agent::FrameError* fe);
    void setLamp(Lamp lamp);
    void showMessage(MessageKind kind, const QString& text);
    bool writeFrame(const QByteArray& bytes, QString* why);
    // Writes a request and marks it in flight; false with *why when it never left.
    bool startRequest(const QString& word, const QString& text, const QByteArray& bytes, QString* why);
    WaitEnd waitForReply();
    // The limits' settings, read once and again only after a setting was
    // written (a session otherwise reads the settings file per arrival).
    struct Limits {
        quint64 generation = 0; // of the settings when read; 0 before
        int replySeconds = 300;
        qint64 replyBytes = 0;
        qint64 cells = 0;
    };
    const Limits& limits() const;
    void onTimeLimit();
    void endWait(WaitEnd end);
    bool answersRequest(const Agent::Reply& reply) const;
    void handleLogin(const Agent::Reply& reply);
    // ProcessFrame with the frame's head read: payloadAt where its payload's
    // bytes start, or -1 when the head was not plain text.
    bool processFrame(const QByteArray& frame, Agent::Reply head, qsizetype payloadAt);
    bool processReply(const Agent::Reply& reply, const QString& frame, const Agent::RecordSet* recordSet);
    bool handleRecordSet(const QString& w, const Agent::RecordSet& rs);
    void handleFileList(const Agent::Reply& reply);

    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<CommandLog> m_log;
    std::unique_ptr<QTimer> m_limit; // the wait's time limit
    GridModel* m_result = nullptr; // the window owns the grids
    GridModel* m_sqlGrid = nullptr;

    QByteArray m_recvBuf; // msRecvBuf: bytes of a frame whose end has not come
    bool m_reading = false; // a frame is being handled (a nested data event only collects)
    int m_readDepth = 0; // read passes under way, one inside the other's box
    bool m_answeredInPass = false; // the read pass handled the awaited reply
    bool m_readQueued = false; // readFrames is already due
    bool m_answering = false; // the frame being handled answers the request in flight

    // The request in flight and its wait.
    bool m_inFlight = false;
    QString m_inFlightWord;
    QString m_inFlightText;
    WaitEnd m_waitEnd = WaitEnd::Reply;
    // The awaited reply's outcome, as it was when it had been handled:
    // frames read after it (an echo, the agent stopping) change the fields.
    QString m_answerCode, m_answerMsg, m_answerTime, m_answerWord;
    bool m_waitEnded = false;
    int m_limitOverrideMs = 0;
    mutable Limits m_limits;
    bool m_closing = false;
    quint64 m_connectionId = 0;

    Lamp m_lamp = Lamp::None;
    QString m_host, m_port, m_loginPwd, m_corpName, m_custName, m_apid, m_systemCode;
    QString m_cmd, m_retCode, m_retMsg, m_lastSQL;
    bool m_showCount = false;
    bool m_batch = false;
    bool m_closedInBatch = false; // a connection was lost while the batch ran
    bool m_established = false; // the connection reached the store (until it closes)
    bool m_useMenu = false;
    QString m_dbCode = QStringLiteral("01");
    QString m_tableName, m_storeDB, m_tcpSrvVer, m_menuDB, m_loginTag;
    QChar m_recSep = QLatin1Char(';');
    int m_lastLogHandle = 0;
    // When the last reply arrived: a refusal's box may stay open long after.
    QString m_replyTime;
};
