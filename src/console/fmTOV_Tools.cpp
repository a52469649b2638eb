// The main window's store tools below the store grid: ping, the FTP test
// and the remote-desktop viewer (remote/StoreTools), and the viewer's port box.
#include "console/fmTOV.h"

#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "core/CurrentStore.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "remote/StoreTools.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace StoreTools;

namespace {

// The port box: its text selected on entry; a text that is not a number
// keeps the focus in the box.
class PortBoxFilter : public QObject {
public:
    PortBoxFilter(fmTOV& w, QLineEdit* box) : QObject(box), m_w(w), m_box(box) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_box)
            return false;
        // Both reactions wait in a zero timer until Qt has finished the focus change; refocusing
        // within the event itself could be undone by the change still under way. The box is the
        // timer's context object, so a pending call is dropped if the box is destroyed first.
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_box, [b = m_box] { SelAllText(b); });
        else if (e->type() == QEvent::FocusOut && !m_w.txtPortNo_Validate())
            QTimer::singleShot(0, m_box, [b = m_box] { b->setFocus(); });
        return false;
    }

private:
    fmTOV& m_w;
    QLineEdit* m_box;
};

// Row 0 never counts as a store: with 3 grid rows only rows 1 and 2 are read. Otherwise the texts
// stay empty and the two row numbers alone go to CheckRow, which gives the verdict.
StoreRow currentStoreRow(const FlexGrid* ip)
{
    StoreRow r;
    r.gridRows = ip->rows();
    r.currentRow = ip->selectedRow();
    if (r.currentRow >= 1 && r.currentRow < r.gridRows) {
        r.company = NameIn(*ip->grid(), r.currentRow, StoreList::ColCorpName);
        r.store = NameIn(*ip->grid(), r.currentRow, StoreList::ColCustName);
        r.address = ip->textMatrix(r.currentRow, StoreList::ColIPAddr);
        r.vncPassword = ip->textMatrix(r.currentRow, StoreList::ColVNCPWD);
    }
    return r;
}

} // namespace

void fmTOV::wireStoreTools()
{
    // The runner must exist before the buttons can fire, because each of the click handlers uses
    // it unchecked once its own tests have passed.
    m_tools = std::make_unique<StoreToolRunner>();
    connect(page0->cmdECHO, &QPushButton::clicked, this, &fmTOV::cmdECHO_Click);
    connect(page0->cmdTestFTP, &QPushButton::clicked, this, &fmTOV::cmdTestFTP_Click);
    connect(page0->cmdVNC, &QPushButton::clicked, this, &fmTOV::cmdVNC_Click);
    connect(page0->txtPortNo, &QLineEdit::returnPressed, this, &fmTOV::cmdVNC_Click);
    m_portBoxFilter = new PortBoxFilter(*this, page0->txtPortNo);
    page0->txtPortNo->installEventFilter(m_portBoxFilter);
}

bool fmTOV::ViewerFound() const
{
    return ProgramFound(SplitCommand(UserSettings::text(kViewerCommand)));
}

bool fmTOV::txtPortNo_Validate()
{
    if (IsPortText(page0->txtPortNo->text()))
        return true;
    // The message comes from here, but the focus does not: PortBoxFilter puts that back after a
    // false answer. With the text selected, the next key typed replaces it.
    DispElaMsg(QStringLiteral("必需為數字"));
    page0->txtPortNo->selectAll();
    return false;
}

ProgramOutputWindow* fmTOV::cmdECHO_Click()
{
    const StoreRow row = currentStoreRow(page0->fgIP);
    const Check check = CheckRow(row, Tool::Ping);
    if (check != Check::Ok) {
        // A company line ends the click silently; other refusals are explained to the operator.
        if (check != Check::CompanyLine)
            DispElaMsg(CheckText(check));
        return nullptr;
    }
    const QString host = row.address.trimmed();
    // The setting is split before the host is filled in, so the address text itself is never split
    // into arguments.
    const QStringList command = FillCommand(SplitCommand(UserSettings::text(kPingCommand)), {{"host", host}});
    if (const QString missing = MissingProgramText(command, kPingCommand); !missing.isEmpty()) {
        DispElaMsg(missing);
        return nullptr;
    }
    return m_tools->runInWindow(QStringLiteral("PING通訊測試 ") + host, command, QByteArray(), QString());
}

ProgramOutputWindow* fmTOV::cmdTestFTP_Click()
{
    const StoreRow row = currentStoreRow(page0->fgIP);
    const Check check = CheckRow(row, Tool::Ftp);
    if (check != Check::Ok) {
        if (check != Check::CompanyLine)
            DispElaMsg(CheckText(check));
        return nullptr;
    }
    const QString script = QDir(gAppPath).filePath(QStringLiteral("QJSendWNE.txt"));
    if (!FileExists(script)) {
        DispElaMsg(QStringLiteral("測試指令檔找不到:") + script);
        return nullptr;
    }
    const QString host = row.address.trimmed();
    const QStringList parts = SplitCommand(UserSettings::text(kFtpCommand));
    // Looked up before FillCommand replaces the mark. Joining with a line feed keeps two
    // neighbouring arguments such as "{scr" and "ipt}" from reading as one mark.
    const bool scriptInArgs = parts.join(QLatin1Char('\n')).contains(QLatin1String("{script}"));
    const QStringList command = FillCommand(parts, {{"host", host}, {"script", script}});
    if (const QString missing = MissingProgramText(command, kFtpCommand); !missing.isEmpty()) {
        DispElaMsg(missing);
        return nullptr;
    }
    QByteArray input;
    // A command without the mark gets the script's bytes as its input instead; with the mark,
    // input stays empty and the program opens the file by its path.
    if (!scriptInArgs) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly)) {
            ErrMsg(QStringLiteral("fmTOV_cmdTestFTP_Click"), 75, QStringLiteral("無法讀取 ") + script);
            return nullptr;
        }
        input = f.readAll();
    }
    ::WriteLog(QStringLiteral("FTP測試: ") + CommandText(command)
               + (scriptInArgs ? QString() : QStringLiteral(" < ") + script));
    return m_tools->runInWindow(QStringLiteral("FTP測試 ") + host, command, input, gAppPath);
}

void fmTOV::cmdVNC_Click()
{
    const StoreRow row = currentStoreRow(page0->fgIP);
    const QString port = page0->txtPortNo->text().trimmed();
    const Check check = CheckRow(row, Tool::Viewer, port);
    // The host is stored before the refusal below, so m_store follows the row even when its
    // address is missing or bad. Other refusals keep the previous host.
    if (check == Check::Ok || check == Check::NoAddress || check == Check::BadAddress)
        m_store.host = row.address.trimmed();
    // Unlike ping and FTP, a company line is reported here too.
    if (check != Check::Ok) {
        DispElaMsg(CheckText(check));
        return;
    }
    if (!IsPortText(port)) {
        // Called for its message and selection; the click ends whatever it answers.
        txtPortNo_Validate();
        return;
    }
    const QStringList command =
        FillCommand(SplitCommand(UserSettings::text(kViewerCommand)), {{"host", m_store.host}, {"port", port}});
    if (const QString missing = MissingProgramText(command, kViewerCommand); !missing.isEmpty()) {
        DispElaMsg(missing);
        return;
    }
    QString error;
    if (!m_tools->startViewer(command, ViewerPassword(row.vncPassword, port), &error))
        ErrMsg(QStringLiteral("fmTOV_cmdVNC_Click"), 53, error);
}
