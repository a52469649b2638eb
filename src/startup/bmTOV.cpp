#include "startup/bmTOV.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/basBase.h"
#include "billing/BillingOpeners.h"
#include "console/fmTOV.h"
#include "contracts/ContractOpeners.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/MsgCatalog.h"
#include "core/Ui.h"
#include "dialogs/RealUi.h"
#include "maintenance/MaintenanceOpeners.h"
#include "orders/OrderOpeners.h"
#include "printing/Fonts.h"
#include "remote/RemoteOpeners.h"
#include "service/ServiceOpeners.h"
#include "shipping/ShippingOpeners.h"
#include "dialogs/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <future>
#include <memory>
#include <thread>

namespace {
std::unique_ptr<DbConnection> centralConn;
std::unique_ptr<fmTOV> mainForm;

QString iniValue(const char* key)
{
    return GetIniString(gIniFile, QStringLiteral("PARAM"), QLatin1String(key));
}

void waitForFontConfiguration();

void fatal(const QString& text)
{
    waitForFontConfiguration();
    gMsg = text;
    SureMsg(gMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"), QStringLiteral("確定"), QStringLiteral("取消"), false);
}

// Reading the font configuration takes longer than everything else the
// start procedure does before the window's first text, and needs no
// application: a thread of its own reads it from the start, while the
// application connects to its display. Qt's font database then finds it
// read (it is the same for every thread). The thread also opens the code
// page 950 converter the start's first log line needs (its tables, too,
// are the same for every thread). Looking up the window's own fonts there
// as well gained nothing: Qt keeps the faces, glyphs and shaping a thread
// loads for that thread alone, so the window loads them again.
class FontReader {
public:
    FontReader()
        : m_thread([this] {
              FcInit();
              m_read.set_value();
              Cp950::encode(QStringLiteral(" "));
          })
    {
    }
    ~FontReader() { finish(); }
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

    // Qt reads the configuration itself when it finds none; read twice at
    // once it would cost the time twice, so the first window waits for it.
    void waitForConfiguration() const { m_configurationRead.wait(); }
    // Before the application ends.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::promise<void> m_read;
    std::future<void> m_configurationRead = m_read.get_future();
    std::thread m_thread; // last: it starts once the rest is made
};

// The program's reader while Main runs; none when the start procedure runs
// on its own (tests).
FontReader* startFonts = nullptr;

// Before the first window of the start (the main window or the fatal
// message): the start procedure's other steps need no fonts and run while
// the configuration is read.
void waitForFontConfiguration()
{
    if (startFonts)
        startFonts->waitForConfiguration();
}
}

void InitGlobal(const QString& iniFileName, const QString& folder)
{
    if (!QDir::setCurrent(folder)) {
        ErrMsg(QStringLiteral("InitGlobal"), 76, QStringLiteral("Path not found: %1").arg(folder));
        return;
    }
    const QDir dir(folder);
    gIniFile = dir.filePath(iniFileName);
    gLogFile = dir.filePath(gAppName + QStringLiteral(".LOG"));
    gErrFile = dir.filePath(gAppName + QStringLiteral(".ERR"));

    CheckLogSize(100);
    CheckErrSize(100);

    gCustName = iniValue("CustName");
    gCalendar = iniValue("Calendar");
    if (gCalendar.isEmpty())
        gCalendar = QStringLiteral("YYYY/MM/DD");
    gDateSep = iniValue("DateSep");
    if (gDateSep.isEmpty())
        gDateSep = QStringLiteral("/");
    gLogoFile = iniValue("LogoFile");
    gUserID = iniValue("DefUserID");
    if (gUserID.isEmpty())
        gUserID = GetWinUser().left(20);
    gWSName = GetPCName();
    gDateQuote = QStringLiteral("'");
}

bool LoadQtTranslation(const QString& folder)
{
    static QTranslator* installed = nullptr;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_zh_TW"), dir)) {
        delete t;
        WriteLog(QStringLiteral("找不到Qt的中文翻譯檔 ") + QDir(dir).filePath(QStringLiteral("qtbase_zh_TW.qm"))
                 + QStringLiteral("，標準按鈕與檔案對話框以英文顯示"));
        return false;
    }
    // A second start-up (tests) replaces the catalogue it installed before.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

bool StartTOV(const QString& programFile)
{
    EndTOV();
    const QFileInfo program(programFile);
    gAppPath = program.absolutePath();
    gAppName = program.completeBaseName();

    if (!QDir::setCurrent(gAppPath)) {
        ErrMsg(QStringLiteral("sub_Main"), 76, QStringLiteral("Path not found: %1").arg(gAppPath));
        return false;
    }
    InitGlobal(gAppName + QStringLiteral(".INI"), gAppPath);
    LoadQtTranslation();
    InitMsgDB();
    QCoreApplication::processEvents();

    gConnStr = iniValue("GCNT");
    centralConn = std::make_unique<DbConnection>();
    gConn = centralConn.get();
    gConn->setConnectionTimeout(600);
    gConn->setCommandTimeout(0);
    gConn->setConnectionString(gConnStr);
    // A GCNT naming no database file is a failed open, never a new database.
    gConn->setExistingFileOnly(true);

    // From here on nothing is reported: the outcome of the open decides.
    if (!gConn->open()) {
        fatal(QStringLiteral("連接資料庫失敗,系統結束..."));
        return false;
    }
    SetDBType(nullptr);
    gConn->setCommandTimeout(kCommandTimeoutSeconds);
    QCoreApplication::processEvents();
    if (!gConn->isOpen()) {
        fatal(QStringLiteral("資料庫未能正確開啟,系統結束..."));
        return false;
    }

    waitForFontConfiguration();
    mainForm = std::make_unique<fmTOV>();
    gMainForm = mainForm.get();
    mainForm->show();
    return mainForm->isVisible();
}

void RegisterFormOpeners()
{
    Remote::registerOpeners();
    Service::registerOpeners();
    Orders::registerOpeners();
    Shipping::registerOpeners();
    Billing::registerOpeners();
    Contracts::registerOpeners();
    Maintenance::registerOpeners();
}

void EndTOV()
{
    gMainForm = nullptr;
    mainForm.reset();
    gConn = nullptr;
    centralConn.reset();
    // Closed while the database layer is still there: left to the end of
    // the process, the catalogue's connection outlived it and the program
    // crashed on its way out.
    CloseMsgDB();
}

int Main(int argc, char** argv)
{
    FontReader fonts;
    QApplication app(argc, argv);
    startFonts = &fonts;
    const auto endFonts = qScopeGuard([&fonts] {
        startFonts = nullptr;
        fonts.finish();
    });
    // The Windows font names the forms and reports ask for map to the
    // installed CJK fonts before the first window is built.
    InstallFontSubstitutions();
    // Text is drawn unhinted. The desktop's light hinting runs FreeType's
    // auto-hinter on every glyph the window measures or draws, which cost
    // more of the start than building the main window itself; the difference
    // on screen is a fraction of a pixel in the glyphs' vertical stems.
    QFont text = QApplication::font();
    text.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(text);

    const QString program = QCoreApplication::applicationFilePath();
    const SingleInstance guard(QFileInfo(program).completeBaseName());
    if (!guard.isFirst())
        return 0;

    RealUi::install();
    RegisterFormOpeners();
    int rc = 1;
    if (StartTOV(program))
        rc = app.exec();
    EndTOV();
    return rc;
}
