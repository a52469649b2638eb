#include "remote/AgentSession.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "core/AskInput.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "remote/AgentGrid.h"
#include "remote/CommandLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Agent;

const UserSettings::Key AgentSession::kReplyTimeLimit = {"TOV", "Settings", "AgentReplyTimeLimit", "300"};
const UserSettings::Key AgentSession::kReplySizeLimit = {"TOV", "Settings", "AgentReplySizeLimit", "256"};
const UserSettings::Key AgentSession::kRecordSetCellLimit = {"TOV", "Settings", "AgentRecordSetCellLimit", "20000000"};

namespace {

// The words as UTF-16, so each reply's word is compared without a
// conversion per word.
bool isOneOf(const QString& w, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* x : words)
        if (w == QStringView(x))
            return true;
    return false;
}

bool isRecordSetWord(const QString& w)
{
    return isOneOf(w, {u"SELECT", u"SCHEMA", u"LSTIDX", u"DLMENU", u"GETREG", u"LSINFO"});
}

bool quitting = false;

} // namespace

bool AgentSession::quitRequested()
{
    return quitting;
}
void AgentSession::setQuitRequested(bool requested)
{
    quitting = requested;
}

bool AgentSession::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the last window or the exit button asks the application to
    // quit with an event to it; the wait must end for the program to end.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        quitting = true;
        endWait(WaitEnd::Lost);
    }
    return false;
}

AgentSession::AgentSession(QObject* parent)
    : QObject(parent), m_socket(std::make_unique<QTcpSocket>()), m_limit(std::make_unique<QTimer>())
{
    m_limit->setSingleShot(true);
    connect(m_limit.get(), &QTimer::timeout, this, &AgentSession::onTimeLimit);
    connect(m_socket.get(), &QTcpSocket::connected, this, &AgentSession::onConnected);
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &AgentSession::onReadyRead);
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, &AgentSession::onError);
    connect(m_socket.get(), &QTcpSocket::disconnected, this, &AgentSession::onDisconnected);
}

AgentSession::~AgentSession()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

void AgentSession::setLogGrid(GridModel* grid)
{
    m_log = grid ? std::make_unique<CommandLog>(*grid) : nullptr;
    m_lastLogHandle = 0;
}

QString AgentSession::BusyText()
{
    return QStringLiteral("前一個指令尚未完成，請稍候再執行");
}

bool AgentSession::connected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QAbstractSocket::SocketState AgentSession::socketState() const
{
    return m_socket->state();
}

void AgentSession::setStore(const QString& corpName, const QString& custName, const QString& host,
                            const QString& password)
{
    m_corpName = corpName;
    m_custName = custName;
    m_host = host;
    m_loginPwd = password;
}

bool AgentSession::setSystemCode(const QString& code)
{
    bool ok = false;
    const QString apid = PadAPID(code, &ok);
    if (!ok)
        return false;
    m_apid = apid;
    m_systemCode = code.trimmed();
    return true;
}

const AgentSession::Limits& AgentSession::limits() const
{
    const quint64 now = UserSettings::generation();
    if (m_limits.generation == now)
        return m_limits;
    Limits l;
    l.generation = now;
    bool ok = false;
    const int seconds = UserSettings::text(kReplyTimeLimit).trimmed().toInt(&ok);
    l.replySeconds = ok && seconds > 0 ? seconds : 300;
    const qint64 mb = UserSettings::text(kReplySizeLimit).trimmed().toLongLong(&ok);
    l.replyBytes = (ok && mb > 0 && mb <= 64 * 1024 ? mb : 256) * 1024 * 1024;
    const qint64 cells = UserSettings::text(kRecordSetCellLimit).trimmed().toLongLong(&ok);
    l.cells = ok && cells > 0 ? cells : 20000000;
    m_limits = l;
    return m_limits;
}

int AgentSession::replyTimeLimitMs() const
{
    if (m_limitOverrideMs > 0)
        return m_limitOverrideMs;
    return limits().replySeconds * 1000;
}

qint64 AgentSession::replySizeLimitBytes() const
{
    return limits().replyBytes;
}

qint64 AgentSession::recordSetCellLimit() const
{
    return limits().cells;
}

void AgentSession::setLamp(Lamp lamp)
{
    m_lamp = lamp;
    emit lampChanged(lamp);
}

void AgentSession::showMessage(MessageKind kind, const QString& text)
{
    if (kind != MessageKind::PanelText)
        gMsg = text;
    emit message(kind, text);
}

// ---- system codes -----------------------------------------------------------

bool AgentSession::LoadAPID(QList<SystemCode>& codes, DbConnection* conn)
{
    DbConnection* db = conn ? conn : gConn;
    const QString sql = SystemCodesSQL();
    if (!db) {
        Err().raise(91, QStringLiteral("沒有中央資料庫連線"));
        ErrMsg(QStringLiteral("fmTOV_LoadAPID"));
        return false;
    }
    ::RecordSet rs = db->query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_LoadAPID"));
        return false;
    }
    if (rs.eof()) {
        codes.clear();
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        SystemCode c;
        c.code = rs.text(QStringLiteral("code"));
        c.port = int(ReadWholeNumber(rs.text(QStringLiteral("Remark"))));
        codes.append(c);
    }
    rs.close();
    return true;
}

// ---- connecting -------------------------------------------------------------

bool AgentSession::cmdConnect_Click(const ConnectRequest& req)
{
    if (req.gridRows <= 1)
        return false;
    if (req.currentRow < 1 || req.currentRow >= req.gridRows) {
        showMessage(MessageKind::Panel, QStringLiteral("請先選取要連接的分店.."));
        return false;
    }
    // The store connected keeps its address, password, port and frame
    // header: its next command must not go out under another's.
    if (refusedInUse())
        return false;
    m_port = QString::number(req.systemPort);
    if (req.customPort) {
        QString typed;
        if (!AskInput(&typed, QStringLiteral("請輸入連接埠"), m_port, QStringLiteral("資料庫連線")))
            return false;
        m_port = typed;
    }
    if (req.systemCode.trimmed().isEmpty() || !setSystemCode(req.systemCode)) {
        Err().raise(5, QStringLiteral("系統別代號無效：") + req.systemCode);
        ErrMsg(QStringLiteral("fmTOV_cmdConnect_Click"));
        return false;
    }
    m_host = req.ipAddr.trimmed();
    if (m_host.isEmpty()) {
        showMessage(MessageKind::Panel, QStringLiteral("請設定客戶的IP"));
        return false;
    }
    m_loginPwd = req.agentPassword;
    return ConnectTCP();
}

bool AgentSession::refusedInUse()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return false;
    Err().raise(40020, QStringLiteral("連線仍在使用中，請先斷線"));
    ErrMsg(QStringLiteral("fmTOV_ConnectTCP"));
    return true;
}

bool AgentSession::ConnectTCP()
{
    bool ok = false;
    const int port = m_port.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        Err().raise(13, QStringLiteral("連接埠必須是1到65535的數字：") + m_port);
        ErrMsg(QStringLiteral("fmTOV_ConnectTCP"));
        return false;
    }
    if (refusedInUse())
        return false;
    // A piece of a frame left by the previous store must not prefix this
    // store's login reply.
    m_recvBuf.clear();
    ++m_connectionId;
    m_established = false;
    setLamp(Lamp::Wait);
    emit captionChanged(m_corpName + QLatin1Char('-') + m_custName);
    emit modeTextChanged(QStringLiteral("Login.."));
    // Unbuffered: a frame goes to the connection in the write call itself
    // (a buffered socket parks it and switches its write notifier on and
    // off, two wake-ups of the event loop per request), and replies are
    // read straight from the connection.
    m_socket->connectToHost(m_host, quint16(port), QIODevice::ReadWrite | QIODevice::Unbuffered);
    return true;
}

void AgentSession::onConnected()
{
    m_established = true;
    m_cmd = QStringLiteral("TCPCNT");
    FrameError fe = FrameError::None;
    const QByteArray bytes = ComposeFrame(m_apid, m_cmd, QStringLiteral("00"), m_loginPwd, &fe);
    QString why = FrameErrorText(fe);
    if (fe != FrameError::None || !writeFrame(bytes, &why)) {
        Err().raise(40006, why);
        ErrMsg(QStringLiteral("fmTOV_Winsock1_Connect"));
    }
}

void AgentSession::cmdClose_Click()
{
    const bool waiting = m_inFlight && !m_waitEnded;
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    releasePartialFrame();
    m_established = false;
    m_closedInBatch = false;
    setLamp(Lamp::Error);
    emit captionChanged(QString());
    emit modeTextChanged(QStringLiteral("DisConnect."));
    if (waiting) {
        // 斷線 is the way out of a wait: the status line says so.
        m_retMsg = QStringLiteral("連線已關閉");
        endWait(WaitEnd::Lost);
        showMessage(MessageKind::Panel, m_retMsg);
    }
    emit closed();
}

void AgentSession::onError(QAbstractSocket::SocketError error)
{
    if (m_closing)
        return;
    readPending();
    releasePartialFrame();
    gMsg = QStringLiteral("WinsockERROR: ") + m_socket->errorString() + QStringLiteral(", (")
        + QString::number(int(error)) + QLatin1Char(')');
    emit buttonsShown(false);
    ::WriteLog(gMsg);
    // A refused or timed-out connect, or a connection that broke: the
    // operator sees it closed, with the socket's own words, instead of a
    // login that never ends.
    connectionGone(gMsg, WaitEnd::Lost);
}

void AgentSession::onDisconnected()
{
    if (m_closing)
        return;
    readPending();
    releasePartialFrame();
    const QString why = QStringLiteral("連線已中斷");
    if (m_inFlight && !m_waitEnded)
        ::WriteLog(QStringLiteral("WinsockERROR: ") + why);
    connectionGone(why, WaitEnd::Lost);
}

void AgentSession::connectionGone(const QString& why, WaitEnd end)
{
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    releasePartialFrame();
    setLamp(Lamp::Error);
    emit modeTextChanged(QStringLiteral("DisConnect."));
    // The wait ends before the status line flashes (the flash turns the
    // event loop, where the time limit could strike as well).
    if (m_inFlight && !m_waitEnded) {
        m_retMsg = why;
        endWait(end);
    }
    leftAsClosed();
    // The status line says what the command log says, not "執行中....".
    showMessage(MessageKind::Panel, why);
}

void AgentSession::leftAsClosed()
{
    // A connect that never reached the store leaves the window as it was.
    if (!m_established)
        return;
    m_established = false;
    // A store that has gone is not the store the window names, and what was
    // read from it is not left to be sent on to the next store connected.
    emit captionChanged(QString());
    // A batch saves its result after the reply and goes on to the next
    // store itself: its rows go when the batch ends.
    if (m_batch) {
        m_closedInBatch = true;
        return;
    }
    emit closed();
}

void AgentSession::setBatchMode(bool on)
{
    m_batch = on;
    if (on || !m_closedInBatch)
        return;
    m_closedInBatch = false;
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        emit closed();
}

// ---- sending and waiting ----------------------------------------------------

bool AgentSession::writeFrame(const QByteArray& bytes, QString* why)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        *why = QStringLiteral("尚未與分店連線");
        return false;
    }
    if (m_socket->write(bytes) != bytes.size()) {
        *why = m_socket->errorString();
        // The connection is broken: it goes as a broken connection goes,
        // rather than a wait for a reply that cannot come.
        onError(m_socket->error());
        return false;
    }
    // Out now, not when the event loop next turns: the store starts on it
    // while the wait is being set up.
    m_socket->flush();
    return true;
}

bool AgentSession::startRequest(const QString& word, const QString& text, const QByteArray& bytes, QString* why)
{
    m_retCode.clear();
    if (!writeFrame(bytes, why))
        return false;
    m_inFlight = true;
    m_waitEnded = false;
    m_inFlightWord = word;
    m_inFlightText = text;
    return true;
}

void AgentSession::notSent(const QString& why)
{
    // Pressed after the agent went away: the window shows the closed
    // connection and why nothing runs.
    if (m_socket->state() == QAbstractSocket::UnconnectedState && m_lamp != Lamp::None && m_lamp != Lamp::Error) {
        setLamp(Lamp::Error);
        emit modeTextChanged(QStringLiteral("DisConnect."));
    }
    showMessage(MessageKind::Panel, why);
}

AgentSession::WaitEnd AgentSession::waitForReply()
{
    if (!m_waitEnded) {
        // One request is in flight at a time, so one timer serves every wait.
        m_limit->start(replyTimeLimitMs());
        // A command sent while an earlier frame is being handled (from the
        // operator's click during the message panel's flash) must still
        // have its reply read here.
        const bool reading = m_reading;
        m_reading = false;
        if (quitting)
            endWait(WaitEnd::Lost);
        QCoreApplication* const app = QCoreApplication::instance();
        if (app)
            app->installEventFilter(this);
        // The reply is read from whichever event loop turns when it comes:
        // this one, or the loop of a box or dialog opened meanwhile (a
        // store's error box, a file dialog, another page's message), which
        // keeps this loop from turning until it closes. So the loop here
        // only turns until the wait has ended.
        while (!m_waitEnded) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Frames that came in this round are read now, not in a round
            // of their own.
            if (m_readQueued)
                QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        }
        if (app)
            app->removeEventFilter(this);
        m_reading = reading;
        m_limit->stop();
    }
    // Frames that came after the reply (an echo, the agent stopping) have
    // been read by now; the sender sees its own reply's outcome.
    if (m_waitEnd == WaitEnd::Reply) {
        m_retCode = m_answerCode;
        m_retMsg = m_answerMsg;
        m_replyTime = m_answerTime;
        // The sender decides by its reply's word (a query's result file,
        // the grid's table name), not by the echo that came after it.
        m_cmd = m_answerWord;
    } else {
        m_replyTime.clear(); // the log takes the moment the wait ended
    }
    m_inFlight = false;
    m_inFlightWord.clear();
    m_inFlightText.clear();
    emit requestEnded();
    return m_waitEnd;
}

void AgentSession::endWait(WaitEnd end)
{
    if (!m_inFlight || m_waitEnded)
        return;
    m_waitEnded = true;
    m_waitEnd = end;
}

void AgentSession::onTimeLimit()
{
    if (!m_inFlight || m_waitEnded)
        return;
    const int seconds = (replyTimeLimitMs() + 999) / 1000;
    const QString why
        = QStringLiteral("等待分店回應逾時(") + QString::number(seconds) + QStringLiteral("秒)，連線已關閉");
    ::WriteLog(QStringLiteral("WinsockERROR: ") + why);
    // Without a request id a late reply would be taken for the next
    // request's answer: the connection goes.
    connectionGone(why, WaitEnd::TimedOut);
}

bool AgentSession::answersRequest(const Reply& reply) const
{
    if (reply.incomplete)
        return true;
    const QString w = reply.wordUpper();
    if (w == m_inFlightWord.toUpper())
        return true;
    // Replies that come without a request, or to requests nobody waits for.
    return !isOneOf(w, {u"TCPCNT", u"LTABLE", u"LFIELD", u"ECHOSV"});
}

bool AgentSession::ExecSQL(QString& sql, const QString& dbCodeIn)
{
    if (m_inFlight) {
        showMessage(MessageKind::Panel, BusyText());
        return false;
    }
    m_retMsg.clear();
    const QString dbCode = !dbCodeIn.isEmpty() ? dbCodeIn : (m_useMenu ? QStringLiteral("04") : QStringLiteral("01"));
    const CommandPlan plan = PlanCommand(sql, m_tcpSrvVer);
    if (plan.outcome == CommandPlan::NoBlank) {
        Err().raise(5, QStringLiteral("指令後需有空白及參數：") + sql);
        ErrMsg(QStringLiteral("fmTOV_ExecSQL"));
        showMessage(MessageKind::PanelText, QString()); // nothing runs
        return false;
    }
    // The tag names the table of the rows its own grid holds: that of the
    // grid the record set goes to (the store's operators on page 7 leave
    // the console's rows and their table as they are).
    const QPointer<GridModel> tagged = m_result ? m_result : m_sqlGrid;
    if (tagged)
        tagged->setTag(QString());
    if (plan.outcome != CommandPlan::Send) {
        showMessage(MessageKind::Panel,
                    plan.outcome == CommandPlan::VersionTooOld ? VersionTooOldText() : UnsupportedCommandText());
        emit buttonsShown(false);
        return false;
    }
    FrameError fe = FrameError::None;
    const QByteArray bytes = ComposeFrame(m_apid, plan.wireWord, dbCode, plan.text, &fe);
    if (fe != FrameError::None) {
        showMessage(MessageKind::Panel, FrameErrorText(fe));
        emit buttonsShown(false);
        return false;
    }
    if (plan.schemaTag && tagged)
        tagged->setTag(QStringLiteral("SCHEMA"));
    m_cmd = plan.wireWord;
    if (plan.showCount != ShowCount::Keep)
        m_showCount = plan.showCount == ShowCount::On;
    sql = plan.text;

    QString why;
    if (!startRequest(plan.wireWord, sql, bytes, &why)) {
        Err().raise(40006, why);
        ErrMsg(QStringLiteral("fmTOV_ExecSQL"));
        notSent(why);
        return false;
    }
    const int handle
        = m_log ? m_log->add(CommandLog::StoreName(m_corpName, m_custName), m_cmd, QStringLiteral("Send"), sql) : 0;
    if (handle)
        m_lastLogHandle = handle;
    m_replyTime.clear();
    const WaitEnd end = waitForReply();
    if (end != WaitEnd::Reply || m_retCode != QLatin1String("00")) {
        if (m_log)
            m_log->complete(handle, QStringLiteral("Failure"), m_retMsg, m_replyTime);
        return false;
    }
    if (m_log)
        m_log->complete(handle, QStringLiteral("Success"), m_retMsg, m_replyTime);
    if (tagged)
        tagged->setTag(TagAfterSuccess(m_cmd.toUpper(), sql, tagged->tag()));
    m_lastSQL = sql;
    return true;
}

AgentStatus AgentSession::execWithStatus(const QString& text, const QString& dbCode)
{
    AgentStatus r;
    if (m_inFlight) {
        r.message = BusyText();
        return r;
    }
    QString sql = text;
    const bool ok = ExecSQL(sql, dbCode);
    r.sent = true;
    // ExecSQL keeps the store's status to itself: a refusal the store sent
    // leaves the connection up, a time-out or a loss takes it down.
    if (ok)
        r.code = QStringLiteral("00");
    else if (loggedIn())
        r.code = QStringLiteral("refused");
    r.message = m_retMsg;
    return r;
}

QString AgentSession::NotConnectedText()
{
    return QStringLiteral("尚未與分店連線");
}

QString AgentSession::refusal() const
{
    if (m_inFlight)
        return BusyText();
    if (!connected())
        return NotConnectedText();
    return QString();
}

namespace {
// The schema and field-list requests carry the table last pressed in the
// list (mvTableName); the field-list reply builds its statement with it.
bool namesTable(const QString& word)
{
    return word.compare(QLatin1String("LField"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("SCHEMA"), Qt::CaseInsensitive) == 0;
}
}

bool AgentSession::composeRequest(const QString& word, const QString& dbCode, const QString& text, QByteArray* bytes,
                                  QString* why, FrameError* fe)
{
    *why = refusal();
    if (!why->isEmpty())
        return false;
    if (namesTable(word))
        m_tableName = text;
    *bytes = ComposeFrame(m_apid, word, dbCode, text, fe);
    if (*fe != FrameError::None) {
        *why = FrameErrorText(*fe);
        showMessage(MessageKind::Panel, *why);
        return false;
    }
    m_cmd = word;
    return true;
}

AgentStatus AgentSession::sendAndWait(const QString& word, const QString& dbCode, const QString& text, Count count)
{
    AgentStatus r;
    QByteArray bytes;
    FrameError fe = FrameError::None;
    if (!composeRequest(word, dbCode, text, &bytes, &r.message, &fe))
        return r;
    if (count != ShowCount::Keep)
        m_showCount = count == ShowCount::On;
    m_retMsg.clear();
    if (!startRequest(word, text, bytes, &r.message)) {
        notSent(r.message);
        return r;
    }
    r.sent = true;
    const WaitEnd end = waitForReply();
    r.code = end == WaitEnd::Reply ? m_retCode : QString();
    r.replyTime = end == WaitEnd::Reply ? m_replyTime : QString();
    r.message = m_retMsg;
    if (r.code.isEmpty() && r.message.isEmpty())
        r.message = QStringLiteral("分店沒有回應");
    return r;
}

AgentStatus AgentSession::sendNoWait(const QString& word, const QString& dbCode, const QString& text)
{
    AgentStatus r;
    QByteArray bytes;
    FrameError fe = FrameError::None;
    if (!composeRequest(word, dbCode, text, &bytes, &r.message, &fe)) {
        if (fe != FrameError::None)
            r.message = QStringLiteral("指令無法送出");
        return r;
    }
    QString why;
    r.sent = writeFrame(bytes, &why);
    if (!r.sent)
        r.message = QStringLiteral("指令無法送出");
    return r;
}

void AgentSession::prepareResultGrid()
{
    if (!m_sqlGrid)
        return;
    m_sqlGrid->setTag(QString());
    m_result = m_sqlGrid;
}

int AgentSession::addLogRow(const QString& word, const QString& statement, const QString& status,
                            const QString& message)
{
    if (!m_log)
        return 0;
    return m_log->add(CommandLog::StoreName(m_corpName, m_custName), word, status, statement, message);
}

void AgentSession::completeLogRow(int row, const QString& status, const QString& message, const QString& replyTime)
{
    if (m_log)
        m_log->complete(row, status, message, replyTime);
}

void AgentSession::WriteLog(const QString& word, const QString& status, bool isNew, const QString& sql,
                            const QString& msg)
{
    if (!m_log)
        return;
    if (isNew) {
        m_lastLogHandle = m_log->add(CommandLog::StoreName(m_corpName, m_custName), word, status, sql, msg);
        return;
    }
    if (m_log->rowOf(m_lastLogHandle) < 0)
        return;
    m_log->complete(m_lastLogHandle, status, msg);
    if (msg.isNull()) {
        Err().raise(449, QStringLiteral("完成記錄時缺少訊息"));
        ErrMsg(QStringLiteral("fmTOV_WriteLog"));
    }
}

// ---- reading replies --------------------------------------------------------

bool AgentSession::appendBytes(const QByteArray& bytes)
{
    m_recvBuf += bytes;
    const bool waiting = m_inFlight && !m_waitEnded;
    const qint64 limit = waiting ? replySizeLimitBytes() : kUnsolicitedLimit;
    if (m_recvBuf.size() <= limit)
        return true;
    // A reply this large is no record set a store sends: the connection
    // goes, so nothing more of it piles up.
    const QString why = waiting
        ? QStringLiteral("分店回應超過") + QString::number(limit / (1024 * 1024)) + QStringLiteral("MB上限，連線已關閉")
        : QStringLiteral("分店送來未要求的資料超過上限，連線已關閉");
    ::WriteLog(QStringLiteral("WinsockERROR: ") + why);
    // Not even its complete frames are read.
    m_recvBuf = QByteArray();
    connectionGone(why, WaitEnd::Lost);
    return false;
}

void AgentSession::releasePartialFrame()
{
    // Complete frames still waiting to be read stay; the unfinished one
    // cannot end any more.
    const qsizetype keep = m_recvBuf.lastIndexOf(kETX) + 1;
    m_recvBuf = keep > 0 ? m_recvBuf.left(keep) : QByteArray();
}

void AgentSession::onReadyRead()
{
    // A closed socket has nothing to read (and says so on the console).
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // What has arrived, so the size limit is checked per arrival as it was
    // with a buffered socket; with nothing counted, a read that finds the
    // connection's end.
    const qint64 available = m_socket->bytesAvailable();
    if (!takeBytes(available > 0 ? m_socket->read(available) : m_socket->readAll()))
        return;
    // An unbuffered socket finds the connection closed or broken only when
    // it is read, and then says nothing: it is reported as the buffered
    // socket reports it.
    if (m_socket->state() == QAbstractSocket::UnconnectedState && !m_closing)
        onError(m_socket->error());
}

bool AgentSession::takeBytes(const QByteArray& bytes)
{
    if (!appendBytes(bytes))
        return false;
    // Frames are read after the socket's signal has returned: handling one
    // may turn the event loop (the message panel's flash, a box), and the
    // socket does not signal again while its own signal is still running, so
    // a command started meanwhile would never see its reply. The read is
    // queued, so whichever event loop turns next reads them: a waiting
    // sender's, or that of a box opened during the wait.
    if (!m_readQueued) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &AgentSession::readFrames, Qt::QueuedConnection);
    }
    return true;
}

void AgentSession::readPending()
{
    // A reply that came just before the connection went is still the reply:
    // what the socket still holds while it is connected (a failed write),
    // and the frames already taken. An unbuffered socket that has closed
    // holds nothing more, and is not asked.
    if (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() > 0
        && !appendBytes(m_socket->readAll()))
        return;
    if (!m_reading && m_recvBuf.contains(kETX))
        readFrames();
}

void AgentSession::readFrames()
{
    m_readQueued = false;
    if (m_reading)
        return; // the frame loop below is running further up the stack
    m_reading = true;
    if (m_readDepth++ == 0)
        m_answeredInPass = false;
    // One frame at a time off the front of the buffer, so a wait started
    // while a frame is handled reads the following frames in their order.
    QByteArray frame;
    while (CutFrame(m_recvBuf, &frame)) {
        emit modeTextChanged(QStringLiteral("DataRCV"));
        emit buttonsShown(false);
        Reply reply;
        qsizetype payloadAt = 0;
        if (!ReadReplyHead(frame, &reply, &payloadAt)) {
            reply = ReadReply(DecodeFrame(frame));
            payloadAt = -1;
        }
        const bool answering = m_inFlight && !m_waitEnded && answersRequest(reply);
        if (answering) {
            // The reply has come: the time limit covers only a reply that
            // has not, so neither a box its handling opens (the store's
            // error) nor the connection's loss meanwhile undoes it.
            m_limit->stop();
            const QString w = reply.wordUpper();
            endWait(w == QLatin1String("TCPCLS") && w != m_inFlightWord.toUpper() ? WaitEnd::AgentStopped
                                                                                  : WaitEnd::Reply);
        }
        // A frame that is not the awaited reply may open a box of its own
        // while the sender still waits: the frames that come meanwhile are
        // read from the box's loop (one level deep, so a flood of frames
        // does not nest without end).
        const bool readsMeanwhile = !answering && m_inFlight && !m_waitEnded && m_readDepth == 1;
        m_reading = !readsMeanwhile;
        // Frames that arrived in the same piece as this one are already in
        // the buffer: no later arrival would have them read from the box.
        if (readsMeanwhile && m_recvBuf.contains(kETX) && !m_readQueued) {
            m_readQueued = true;
            QMetaObject::invokeMethod(this, &AgentSession::readFrames, Qt::QueuedConnection);
        }
        const bool outerAnswering = m_answering;
        m_answering = answering;
        if (!processFrame(frame, reply, payloadAt))
            showMessage(MessageKind::Panel, QStringLiteral("指令執行錯誤"));
        m_answering = outerAnswering;
        m_reading = true;
        if (answering) {
            m_answerCode = m_retCode;
            m_answerMsg = m_retMsg;
            m_answerTime = m_replyTime;
            m_answerWord = m_cmd;
            m_answeredInPass = true;
        }
    }
    --m_readDepth;
    m_reading = false;
}

bool AgentSession::ProcessFrame(const QByteArray& frame)
{
    Reply head;
    qsizetype payloadAt = 0;
    if (!ReadReplyHead(frame, &head, &payloadAt))
        payloadAt = -1;
    return processFrame(frame, head, payloadAt);
}

bool AgentSession::processFrame(const QByteArray& frame, Reply head, qsizetype payloadAt)
{
    if (payloadAt < 0 || head.incomplete)
        return ProcessMsg(DecodeFrame(frame));
    if (head.ok() && isRecordSetWord(head.wordUpper())) {
        bool refused = false;
        const Agent::RecordSet rs
            = DecodeRecordSetBytes(QByteArrayView(frame).sliced(payloadAt), m_recSep, recordSetCellLimit(), &refused);
        if (!refused)
            return processReply(head, QString(), &rs);
        return ProcessMsg(DecodeFrame(frame));
    }
    ReadPayload(frame, payloadAt, &head);
    return processReply(head, QString(), nullptr);
}

bool AgentSession::ProcessMsg(const QString& frame)
{
    return processReply(ReadReply(frame), frame, nullptr);
}

bool AgentSession::processReply(const Reply& r, const QString& frame, const Agent::RecordSet* recordSet)
{
    m_replyTime = CommandLog::TimeText();
    m_cmd = r.word;
    m_retCode = r.status;
    // An echo read with a command's reply leaves the reply's outcome on
    // the status line.
    const bool echoAfterReply = m_answeredInPass && r.ok() && r.wordUpper() == QLatin1String("ECHOSV");
    if (!echoAfterReply)
        showMessage(MessageKind::PanelText, QString());

    const MessageKind failureKind = m_batch ? MessageKind::Panel : MessageKind::CriticalBox;
    if (r.incomplete) {
        m_retMsg = QStringLiteral("分店回應的資料不完整：") + frame;
        showMessage(failureKind, m_retMsg);
        emit buttonsShown(true);
        return true;
    }
    if (!r.ok()) {
        m_retMsg = r.payload;
        showMessage(failureKind, r.payload);
        emit buttonsShown(true);
        return true;
    }

    const QString w = r.wordUpper();
    bool ok = true;
    bool autoSave = false;
    auto tell = [this](const QString& msg) {
        showMessage(MessageKind::Panel, msg);
        m_retMsg = msg;
    };
    if (w == QLatin1String("TCPCNT")) {
        handleLogin(r);
    } else if (isRecordSetWord(w)) {
        // A record set that would pad into more cells than its bytes carry (or
        // than the setting allows) is refused before it is built: the command
        // fails, the grid keeps what it shows, the connection stays. The
        // reader of the frame's bytes hands such a payload over as text.
        if (!recordSet && !RecordSetFits(r.payload, m_recSep, recordSetCellLimit())) {
            m_retCode.clear();
            m_retMsg = RecordSetTooLargeText(RecordSetCells(r.payload, m_recSep));
            ::WriteLog(m_retMsg);
            showMessage(MessageKind::Panel, m_retMsg);
        } else {
            const Agent::RecordSet rs = recordSet ? Agent::RecordSet() : DecodeRecordSet(r.payload, m_recSep);
            const Agent::RecordSet& set = recordSet ? *recordSet : rs;
            ok = handleRecordSet(w, set);
        }
        const bool noPayload = recordSet ? recordSet->empty : r.payload.isEmpty();
        autoSave = ok && m_retCode == QLatin1String("00") && w == QLatin1String("SELECT") && !noPayload;
    } else if (w == QLatin1String("LSFILE")) {
        // A file list nobody asked for is read and dropped: only a command's
        // answer goes into the grid.
        if (m_answering)
            handleFileList(r);
    } else if (w == QLatin1String("SERVER")) {
        if (m_result)
            m_result->setRows(0);
        tell(PlainReplyMessage(w, r, m_showCount));
        autoSave = true;
    } else if (isOneOf(w, {u"RENAME", u"DELRFL", u"EXECFL", u"UPDPWD", u"SHUTTM"})) {
        if (m_result)
            EmptyGrid(*m_result);
        tell(PlainReplyMessage(w, r, m_showCount));
    } else if (isOneOf(w, {u"FTPGET", u"FTPPUT", u"DDMENU", u"UPDDAT"})) {
        tell(PlainReplyMessage(w, r, m_showCount));
    } else if (w == QLatin1String("LTABLE")) {
        emit tableListReceived(DecodeTableList(r.payload, m_recSep));
        showMessage(MessageKind::Panel, TableCountText(r.count));
    } else if (w == QLatin1String("LFIELD")) {
        emit fieldListReceived(FieldListStatement(r.payload, m_tableName));
    } else if (w == QLatin1String("TCPCLS")) {
        setLamp(Lamp::Wait);
        m_retMsg = QStringLiteral("遠端TCP通訊服務程式已關閉");
        showMessage(MessageKind::WarningBox, m_retMsg);
    } else if (w == QLatin1String("ECHOSV")) {
        if (!echoAfterReply)
            showMessage(MessageKind::Panel, QStringLiteral("連線正常"));
    } else {
        emit customerPageRequested();
    }
    if (autoSave && m_answering && !m_inFlightText.isEmpty())
        emit autoSaveRequested(m_inFlightText);
    emit buttonsShown(true);
    return ok;
}

void AgentSession::handleLogin(const Reply& r)
{
    setLamp(Lamp::Go);
    const LoginInfo li = ReadLogin(r.payload);
    m_storeDB = li.storeDB;
    m_menuDB = li.menuDB;
    m_useMenu = false;
    emit useMenuReset(li.hasMenu);
    m_tcpSrvVer = li.version;
    emit modeTextChanged(li.version);
    showMessage(MessageKind::PanelText, li.version);
    m_recSep = RecordSeparator(GetIniString(gIniFile, QStringLiteral("PARAM"), QStringLiteral("Record_End")));
    m_loginTag = li.tag;
    emit statusLabelChanged(LoginStatusText(m_systemCode, li), li.tag);
    m_retMsg = li.version;
}

bool AgentSession::handleRecordSet(const QString& w, const Agent::RecordSet& rs)
{
    if (rs.empty) {
        const QString msg = QStringLiteral("無資料");
        showMessage(MessageKind::Panel, msg);
        m_retMsg = msg;
        return true;
    }
    if (!m_result) {
        Err().raise(91, QStringLiteral("沒有接收資料的表格"));
        ErrMsg(QStringLiteral("fmTOV_ProcessMsg"));
        return false;
    }
    FillRecordSet(*m_result, rs, w);
    emit resultFilled(m_result);
    const QString msg = RecordSetMessage(w, rs);
    showMessage(MessageKind::Panel, msg);
    m_retMsg = msg;
    return true;
}

void AgentSession::handleFileList(const Reply& r)
{
    // The record sets' rule: no more cells, or grid, than the bytes carry.
    if (!RecordSetFits(r.payload, m_recSep, recordSetCellLimit(), 4)) {
        m_retCode.clear();
        m_retMsg = RecordSetTooLargeText(RecordSetCells(r.payload, m_recSep, 4));
        ::WriteLog(m_retMsg);
        showMessage(MessageKind::Panel, m_retMsg);
        return;
    }
    const Agent::RecordSet rs = DecodeFileList(r.payload, m_recSep);
    if (m_result) {
        FillFileList(*m_result, rs);
        emit resultFilled(m_result);
    }
    const QString msg = QStringLiteral("查詢完成，檔案數目：") + QString::number(rs.dataRows());
    showMessage(MessageKind::Panel, msg);
    m_retMsg = msg;
}
