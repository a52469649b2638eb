/*
 * Checks the selected store row, then runs the chosen program in an output window or hands it to
 * the viewer launcher. CheckRow stops at the first failing test, and CheckText turns its result
 * into a message. An output window is tied to one process, whose signals feed append until end
 * writes the closing line. They are connected before start launches anything, so a failed start is
 * reported as well.
 */
#include "remote/StoreTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace StoreTools {

const UserSettings::Key kPingCommand = {"TOV", "Settings", "PingCommand", "ping -c 4 -W 3 {host}"};
const UserSettings::Key kFtpCommand = {"TOV", "Settings", "FtpCommand", "ftp -n {host}"};

// Blank text passes, which is why CheckRow has a NoPort test of its own. Comparing with '0' to '9'
// also keeps out the digits of other scripts: "5900" passes, "-1" does not.
bool IsPortText(const QString& text)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

Check CheckRow(const StoreRow& row, Tool tool, const QString& portText)
{
    if (row.gridRows <= 1)
        return Check::NoStores;
    // Row 0 is the header. The viewer also tests the upper end: with gridRows 5 and currentRow 5
    // it gets NoRow, while ping and ftp go on to the next test.
    if (row.currentRow < 1 || (tool == Tool::Viewer && row.currentRow >= row.gridRows))
        return Check::NoRow;
    if (tool != Tool::Viewer && !row.company.isEmpty() && row.store.isEmpty())
        return Check::CompanyLine;
    if (tool == Tool::Viewer && portText.trimmed().isEmpty())
        return Check::NoPort;
    const QString address = row.address.trimmed();
    if (address.isEmpty())
        return Check::NoAddress;
    if (!IsSafeAddress(address))
        return Check::BadAddress;
    return Check::Ok;
}

QString CheckText(Check check)
{
    switch (check) {
    case Check::NoStores: return QStringLiteral("客戶列表內無客戶");
    case Check::NoRow: return QStringLiteral("請選擇一個客戶");
    case Check::NoPort: return QStringLiteral("請輸入連接埠號碼");
    case Check::NoAddress: return QStringLiteral("沒有設定客戶的IP");
    case Check::BadAddress: return QStringLiteral("客戶的IP格式不正確");
    case Check::Ok:
    case Check::CompanyLine: break;
    }
    return QString();
}

} // namespace StoreTools

// ---- the output window ----------------------------------------------------------

ProgramOutputWindow::ProgramOutputWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , txtOutput(new QPlainTextEdit(this))
    , m_process(new QProcess(this))
{
    setObjectName(QStringLiteral("ProgramOutputWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    txtOutput->setReadOnly(true);
    txtOutput->setFont(QFont(QStringLiteral("Monospace")));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(txtOutput);
    resize(640, 360);

    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyRead, this, [this] { append(m_process->readAll()); });
    // What is still buffered at exit is read before the closing line, else it would be lost or
    // land below it.
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        append(m_process->readAll());
        end(QStringLiteral("== 程式結束 (") + QString::number(code) + QStringLiteral(") =="));
    });
    // A program that cannot start never emits finished, so the run is ended here. A crash does
    // emit finished and is left to that handler.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            end(QStringLiteral("無法執行: ") + m_process->program() + QStringLiteral(" (") + m_process->errorString()
                + QLatin1Char(')'));
    });
}

ProgramOutputWindow::~ProgramOutputWindow()
{
    // The handlers use this window, so they are cut off before the kill; otherwise finished could
    // write to it and emit programEnded during destruction. The wait blocks for two seconds at
    // most.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

void ProgramOutputWindow::start(const QStringList& command, const QByteArray& input, const QString& folder)
{
    if (command.isEmpty()) {
        end(QStringLiteral("沒有設定要執行的程式"));
        return;
    }
    txtOutput->appendPlainText(StoreTools::CommandText(command));
    if (!folder.isEmpty())
        m_process->setWorkingDirectory(folder);
    m_process->start(command.first(), command.mid(1));
    if (!input.isEmpty())
        m_process->write(input);
    // Gives the program end of file once the input has been written, so one that reads standard
    // input does not wait for more.
    m_process->closeWriteChannel();
}

QString ProgramOutputWindow::text() const
{
    return txtOutput->toPlainText();
}

void ProgramOutputWindow::append(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // insertPlainText works at the cursor, which a click may have moved. appendPlainText would
    // start a new paragraph and break a line that arrives in two pieces.
    txtOutput->moveCursor(QTextCursor::End);
    txtOutput->insertPlainText(QString::fromLocal8Bit(bytes));
}

void ProgramOutputWindow::end(const QString& line)
{
    if (m_finished)
        return;
    m_finished = true;
    txtOutput->appendPlainText(line);
    emit programEnded();
}

// ---- the runner -----------------------------------------------------------------

StoreToolRunner::StoreToolRunner(QObject* parent) : QObject(parent) {}

StoreToolRunner::~StoreToolRunner() = default;

ProgramOutputWindow* StoreToolRunner::runInWindow(const QString& title, const QStringList& command,
                                                  const QByteArray& input, const QString& folder)
{
    // Without a parent the window belongs to itself and is deleted on close, so the returned
    // pointer is valid only until then.
    auto* w = new ProgramOutputWindow(title);
    w->show();
    w->start(command, input, folder);
    return w;
}

bool StoreToolRunner::startViewer(const QStringList& command, const QString& password, QString* error)
{
    return m_viewers.start(command, password, error);
}
