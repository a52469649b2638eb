#include "remote/StoreBatch.h"

#include "core/CurrentStore.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "remote/AgentSession.h"
#include "remote/DataFile.h"

#include <QEventLoop>
#include <QTimer>

namespace StoreBatch {

QList<BatchStore> StoresOf(const GridModel& list)
{
    QList<BatchStore> out;
    for (int r = list.fixedRows(); r < list.rows(); ++r)
        out.append(StoreAt(list, r));
    return out;
}

BatchStore StoreAt(const GridModel& list, int row)
{
    return {list.textMatrix(row, ColKey), NameIn(list, row, ColCorp), NameIn(list, row, ColCust),
            list.textMatrix(row, ColIP), list.textMatrix(row, ColPWD)};
}

QString TableNameOf(const QString& statement)
{
    const qsizetype at = statement.toUpper().indexOf(QLatin1String("FROM "));
    if (at < 1)
        return QString();
    const QString rest = statement.mid(at + 5).trimmed();
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return (blank < 0 ? rest : rest.left(blank)).trimmed();
}

QString SafeNamePart(const QString& name)
{
    QString out = name;
    out.replace(QLatin1String(".."), QLatin1String("_"));
    for (QChar& c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return out;
}

QString ResultFileName(const QString& folder, const QString& company, const QString& store,
                       const QString& table)
{
    QString name = folder;
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('\\')))
        name += QLatin1Char('/');
    name += SafeNamePart(company);
    if (!SameName(store, company))
        name += SafeNamePart(store);
    if (!table.isEmpty())
        name += QLatin1Char('_') + SafeNamePart(table);
    return name + QStringLiteral(".txt");
}

QString ResultFiles::fileFor(const QString& name, const QString& storeKey)
{
    const QString stem = name.endsWith(QLatin1String(".txt")) ? name.chopped(4) : name;
    QString candidate = name;
    for (int n = 1;; ++n) {
        const QString folded = candidate.toCaseFolded();
        const auto at = m_owner.constFind(folded);
        if (at == m_owner.cend()) {
            m_owner.insert(folded, storeKey);
            return candidate;
        }
        if (*at == storeKey)
            return candidate;
        // Another store's: the key, and a count should even that be taken.
        const QString mark = storeKey.isEmpty() ? QString::number(n + 1)
            : n == 1                            ? storeKey
                                                : storeKey + QLatin1Char('-') + QString::number(n);
        candidate = stem + QLatin1Char('(') + SafeNamePart(mark) + QStringLiteral(").txt");
    }
}

QString NoIpText() { return QStringLiteral("NO IP.."); }
QString DisconnectText() { return QStringLiteral("Disconnect.."); }
QString ConnectText(const QString& mode)
{
    return mode.isEmpty() ? QStringLiteral("Connect") : QStringLiteral("Connect(") + mode + QLatin1Char(')');
}
QString FailureText() { return QStringLiteral("Command Failure.."); }
QString OkText() { return QStringLiteral("OK...."); }
QString SavedText(const QString& fileName) { return QStringLiteral("查詢完成(") + fileName + QLatin1Char(')'); }

} // namespace StoreBatch

using namespace StoreBatch;

StoreBatchRun::StoreBatchRun(AgentSession& session, GridModel& list)
    : m_session(session)
    , m_list(list)
{
    QObject::connect(&m_session, &AgentSession::modeTextChanged, &m_session,
                     [this](const QString& t) { m_modeText = t; });
}

int StoreBatchRun::listRowOf(const QString& key) const
{
    return m_list.rows() > m_list.fixedRows() ? m_list.findRow(key, ColKey, m_list.fixedRows()) : -1;
}

bool StoreBatchRun::stillListed(const QString& key)
{
    if (listRowOf(key) >= 0)
        return true;
    // Taken out of the list: not even a later command of the window's
    // reaches it through this connection.
    m_session.cmdClose_Click();
    return false;
}

void StoreBatchRun::setCell(const QString& key, int col, const QString& text)
{
    // The operator may have removed the row while the run waited.
    const int row = listRowOf(key);
    if (row >= 0)
        m_list.setTextMatrix(row, col, text);
}

bool StoreBatchRun::run(const Script& script)
{
    if (m_running)
        return false;
    const QList<BatchStore> stores = StoresOf(m_list);
    if (stores.isEmpty())
        return true;
    if (!m_session.setSystemCode(script.systemCode)) {
        Err().raise(5, QStringLiteral("系統別代號無效：") + script.systemCode);
        ErrMsg(QStringLiteral("fmTOV_cmdExecBatch_Click"));
        return false;
    }
    m_running = true;
    m_cancelled = false;
    m_files.clear();
    const bool wasBatch = m_session.batch();
    m_session.setBatchMode(true);
    for (const BatchStore& listed : stores) {
        if (m_cancelled)
            break;
        // A store taken out of the list meanwhile is skipped; one still
        // listed is run with its row as it stands now.
        const int row = listRowOf(listed.key);
        if (row >= 0)
            runStore(StoreAt(m_list, row), script);
    }
    m_session.setBatchMode(wasBatch);
    m_running = false;
    return !m_cancelled;
}

void StoreBatchRun::runStore(const BatchStore& s, const Script& script)
{
    if (m_session.lamp() != AgentSession::Lamp::Error)
        m_session.cmdClose_Click();
    const QString host = s.host.trimmed();
    m_session.setStore(s.company, s.store, host, s.password);
    m_session.setPort(QString::number(script.port));
    if (host.isEmpty()) {
        setCell(s.key, ColIP, NoIpText());
        return;
    }
    setCell(s.key, ColStatus, DisconnectText());
    m_session.ConnectTCP();
    if (!waitForLogin(s.key)) {
        // Not logged in in time (the next store closes it), or taken out
        // meanwhile (closed now).
        stillListed(s.key);
        return;
    }
    setCell(s.key, ColStatus, ConnectText(m_modeText));

    GridModel* result = m_session.sqlGrid();
    for (const QString& statement : script.statements) {
        if (m_cancelled || !stillListed(s.key))
            return;
        const QString table = TableNameOf(statement.trimmed());
        QString sql = statement.trimmed();
        // A query that finds nothing leaves the grid as it was: emptied
        // first, an earlier result is never saved under this statement.
        if (result) {
            result->setRows(0);
            result->setCols(0);
        }
        const bool ok = m_session.ExecSQL(sql);
        // Its own row: another page's command may go out while the save
        // below asks its question.
        const int logRow = m_session.lastLogHandle();
        // Taken out while the statement ran: nothing more, not even its result file.
        if (!stillListed(s.key))
            return;
        if (!ok) {
            setCell(s.key, ColStatus, FailureText());
            if (script.nextStoreOnFailure)
                return;
            continue;
        }
        setCell(s.key, ColStatus, OkText());
        const QString word = m_session.cmd().toUpper();
        if (result && (word == QLatin1String("SELECT") || word == QLatin1String("LSFILE"))) {
            const QString file = m_files.fileFor(ResultFileName(script.dataFolder, s.company, s.store, table), s.key);
            if (SaveDataToFile(*result, file))
                m_session.completeLogRow(logRow, QStringLiteral("Success"), SavedText(file));
        }
    }
}

bool StoreBatchRun::waitForLogin(const QString& key)
{
    if (m_session.loggedIn())
        return true;
    if (listRowOf(key) < 0)
        return false;
    QEventLoop loop;
    QObject context;
    QTimer poll;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&m_session, &AgentSession::lampChanged, &context, [&loop](AgentSession::Lamp l) {
        if (l != AgentSession::Lamp::Wait)
            loop.quit();
    });
    // A refused or failed connection leaves the socket unconnected; a store
    // taken out of the list is not waited for.
    QObject::connect(&poll, &QTimer::timeout, &context, [&] {
        if (m_cancelled || m_session.socketState() == QAbstractSocket::UnconnectedState || listRowOf(key) < 0)
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(100);
    limit.start(m_loginWaitMs);
    loop.exec();
    return m_session.loggedIn();
}
