#include "remote/CommandLog.h"

#include "core/CurrentStore.h"
#include "core/GridModel.h"

#include <QDateTime>
#include <QTime>

CommandLog::CommandLog(GridModel& grid)
    : m_grid(grid)
{
    m_grid.setFixedRows(1);
    m_grid.setRows(1);
    m_grid.setFormatString(QStringLiteral("客戶名稱|類型|狀態|傳送時間|回應時間|訊息|SQL"));
    for (int c = 0; c < ColumnCount; ++c) {
        m_grid.setFixedAlignment(c, GridModel::AlignCenter);
        m_grid.setColAlignment(c, GridModel::AlignLeft);
    }
    m_grid.setColHidden(ColSQL, true);
}

QString CommandLog::StoreName(const QString& corpName, const QString& custName)
{
    return SameName(custName, corpName) ? custName : corpName + QLatin1Char('-') + custName;
}

QString CommandLog::TimeText()
{
    // The local time is worked out again only when the second changes: each
    // working out reads the time zone anew, once for every row of an upload.
    // The zone's offset changes on whole seconds, so one second of the clock
    // has one text.
    thread_local qint64 second = -1;
    thread_local QString text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second) {
        text = QDateTime::fromSecsSinceEpoch(now).time().toString(QStringLiteral("HH:mm:ss"));
        second = now;
    }
    return text;
}

QString CommandLog::ShownStatement(const QString& sql)
{
    if (!sql.trimmed().startsWith(QLatin1String("FTPGET"), Qt::CaseInsensitive))
        return sql;
    // "FTPGET  , folder , file , server , account , password": the password
    // is everything after the fifth comma, commas of its own included.
    constexpr int kPasswordField = 5;
    qsizetype cut = -1;
    int commas = 0;
    for (qsizetype i = 0; i < sql.size() && commas < kPasswordField; ++i) {
        if (sql.at(i) == QLatin1Char(',')) {
            ++commas;
            cut = i;
        }
    }
    if (cut < 0)
        return sql;
    return sql.left(cut + 1) + QStringLiteral(" ****");
}

int CommandLog::add(const QString& store, const QString& word, const QString& status,
                    const QString& sql, const QString& msg)
{
    // Cells are written one by one: a statement may hold TABs, which a
    // TAB-joined row would split into the wrong columns.
    const int at = m_grid.fixedRows();
    if (m_grid.addItem(QString(), at) < 0)
        return 0;
    const int handle = m_next++;
    // The newest row is the current one, so the boxes under the log show it.
    m_grid.setRow(at);
    m_grid.setRowData(at, handle);
    m_grid.setTextMatrix(at, ColStore, store);
    m_grid.setTextMatrix(at, ColWord, word);
    m_grid.setTextMatrix(at, ColStatus, status);
    m_grid.setTextMatrix(at, ColSendTime, TimeText());
    m_grid.setTextMatrix(at, ColMessage, msg);
    m_grid.setTextMatrix(at, ColSQL, ShownStatement(sql));
    return handle;
}

int CommandLog::rowOf(int handle) const
{
    if (handle <= 0)
        return -1;
    for (int r = m_grid.fixedRows(); r < m_grid.rows(); ++r)
        if (m_grid.rowData(r) == handle)
            return r;
    return -1;
}

bool CommandLog::complete(int handle, const QString& status, const QString& msg, const QString& replyTime)
{
    const int r = rowOf(handle);
    if (r < 0)
        return false;
    m_grid.setTextMatrix(r, ColStatus, status);
    m_grid.setTextMatrix(r, ColMessage, msg);
    m_grid.setTextMatrix(r, ColReplyTime, replyTime.isEmpty() ? TimeText() : replyTime);
    return true;
}

int CommandLog::newest() const
{
    const int r = m_grid.fixedRows();
    return r < m_grid.rows() ? m_grid.rowData(r) : 0;
}

bool CommandLog::details(int row, Details* out) const
{
    if (row < m_grid.fixedRows() || row >= m_grid.rows() || !out)
        return false;
    out->sendTime = m_grid.textMatrix(row, ColSendTime);
    out->replyTime = m_grid.textMatrix(row, ColReplyTime);
    out->command = m_grid.textMatrix(row, ColSQL);
    out->message = m_grid.textMatrix(row, ColMessage);
    return true;
}
