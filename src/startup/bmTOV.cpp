#include "startup/bmTOV.h"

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
#include <QFontDatabase>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<DbConnection> centralConn;
std::unique_ptr<fmTOV> mainForm;

QString iniValue(const char* key)
{
    return GetIniString(gIniFile, QStringLiteral("PARAM"), QLatin1String(key));
}

void fatal(const QString& text)
{
    gMsg = text;
    SureMsg(gMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"), QStringLiteral("確定"), QStringLiteral("取消"), false);
}

// Reading the font configuration and listing the installed fonts takes
// longer than everything the start procedure does before the window's first
// text. It runs on a thread of its own meanwhile; the first text measured
// waits inside Qt's font database until it is done, and the database is
// the same for every thread. Ended (waited for) before the application.
class FontDatabaseReader {
public:
    FontDatabaseReader() : m_thread(QThread::create([] { QFontDatabase::families(); })) { m_thread->start(); }
    ~FontDatabaseReader() { m_thread->wait(); }
    FontDatabaseReader(const FontDatabaseReader&) = delete;
    FontDatabaseReader& operator=(const FontDatabaseReader&) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};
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

    // From here on nothing is reported: the outcome of the open decides.
    if (!gConn->open()) {
        fatal(QStringLiteral("連接資料庫失敗,系統結束..."));
        return false;
    }
    SetDBType(nullptr);
    gConn->setCommandTimeout(300);
    QCoreApplication::processEvents();
    if (!gConn->isOpen()) {
        fatal(QStringLiteral("資料庫未能正確開啟,系統結束..."));
        return false;
    }

    mainForm = std::make_unique<fmTOV>();
    gMainForm = mainForm.get();
    mainForm->show();
    return mainForm->isVisible();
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
    QApplication app(argc, argv);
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
    // After the fonts are set up: the reader's thread only reads them.
    const FontDatabaseReader fonts;

    const QString program = QCoreApplication::applicationFilePath();
    const SingleInstance guard(QFileInfo(program).completeBaseName());
    if (!guard.isFirst())
        return 0;

    RealUi::install();
    // Each feature folder's forms, for the main window's buttons.
    Remote::registerOpeners();
    Service::registerOpeners();
    Orders::registerOpeners();
    Shipping::registerOpeners();
    Billing::registerOpeners();
    Contracts::registerOpeners();
    Maintenance::registerOpeners();
    int rc = 1;
    if (StartTOV(program))
        rc = app.exec();
    EndTOV();
    return rc;
}
