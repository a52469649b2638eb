#include "console/fmTOV.h"

#include "console/FeatureButtons.h"
#include "console/MqUsers.h"
#include "core/CurrentStore.h"
#include "dialogs/frmSelect.h"
#include "dialogs/frmFgDate.h"
#include "core/AskInput.h"
#include "console/Bulletin.h"
#include <QItemSelectionModel>
#include <QSet>
#include "console/StoreList.h"
#include "core/FileUtil.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/ResultGridTools.h"
#include "console/SettingsPage.h"
#include "console/fmAddCust.h"
#include "console/StoreRegister.h"
#include "core/ConnText.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include <algorithm>
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmMsg.h"
#include "remote/AgentSession.h"
#include "remote/CommandLogPage.h"
#include "remote/StoreBatch.h"
#include "remote/StoreTools.h"
#include "remote/Updater.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/DataPage.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlCommandBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MainWindow;

namespace {
// The settings page's list of the console's macros.
void fillMacroGrid(GridModel& grid, const SqlMacros& macros)
{
    grid.setFormatString(QString::fromUtf8(kFgMacroFormat));
    grid.setRows(1);
    for (int c = 0; c < 2; ++c) {
        grid.setFixedAlignment(c, GridModel::AlignCenter);
        grid.setColAlignment(c, GridModel::AlignLeft);
    }
    for (const SqlMacro& m : macros)
        grid.addRow({m.name, m.text});
}
}

fmTOV::fmTOV(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmTOV"));
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(windowFont());

    // The console's controls wait on a hidden shelf until their pages are
    // made; left on the window they would show over its top left corner.
    m_shelf = new QWidget(this);
    m_shelf->hide();
    console = new SqlConsole(*this, m_shelf);
    session = new AgentSession(this);
    mfgResult = new GridModel(this);
    m_batchList = new GridModel(this);

    buildHead();
    tabPage = new PageTabs(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    // Pages are made as children of the window so their controls measure
    // their texts in the window's font from the start, not first in the
    // default font and again once the page is placed.
    page0 = new CustomerPage(*this, *m_batchList, this);
    m_log = new GridModel(this);
    session->setLogGrid(m_log);
    // Pages 1 to 8 are made the first time they are shown or asked for.
    QWidget* pages[PageCount] = {page0,       new QWidget, new QWidget, new QWidget, new QWidget,
                                 new QWidget, new QWidget, new QWidget, new QWidget};
    const QStringList captions = TabCaptions().split(QLatin1Char('|'));
    for (int i = 0; i < PageCount; ++i)
        tabPage->addPage(pages[i], captions.value(i));
    tabPage->setGuard([this](int o, int n, bool& cancel) { tabPage_Switch(o, n, cancel); });
    buildStrip();
    buildStatusBand();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(elaHead);
    v->addWidget(tabPage, 1);
    v->addWidget(elaCustLog);
    v->addWidget(elaSBar);
    setCentralWidget(central);
    // Every button of the window has its place, shown or hidden.
    KeepButtonPlaces(this);
    // The title and the date open the bulletin by the keys too; they come
    // last in the tab order, after the status band.
    GiveClickKeys(lblHead[1], true);
    GiveClickKeys(lblHead[2], true);
    setTabOrder(cmdExit, lblHead[1]);
    setTabOrder(lblHead[1], lblHead[2]);
    resize(1280, 800);
    setWindowState(windowState() | Qt::WindowMaximized);

    // ---- the hub's own buttons -------------------------------------------------
    connect(cmdExit, &QPushButton::clicked, this, &fmTOV::cmdExit_Click);
    connect(cmdClearMark, &QPushButton::clicked, this, &fmTOV::cmdClearMark_Click);
    connect(page0->cmdConnect, &QPushButton::clicked, this, &fmTOV::cmdConnect_Click);
    connect(page0->cmdClose, &QPushButton::clicked, this, &fmTOV::cmdClose_Click);
    // The feature forms, through their openers.
    connectFormButtons(this);
    connect(page0->cmdPic, &QPushButton::clicked, this, &fmTOV::cmdPic_Click);
    connect(page0->cmdSetMQ, &QPushButton::clicked, this, &fmTOV::cmdSetMQ_Click);
    // The register's own maintenance: the add-store dialog opens through the UI seam.
    connect(cmdWarranty, &QPushButton::clicked, page0, &CustomerPage::cmdWarranty_Click);
    RegisterAddCustUi();

    m_endProgram = [this] {
        m_exiting = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    };

    wireAgent();
    wireStoreTools();
    Form_Load();
}

fmTOV::~fmTOV()
{
    delete m_portBoxFilter;
}

// ---- start-up -----------------------------------------------------------------

void fmTOV::Form_Load()
{
    elaMsg->setCaption(QStringLiteral("修訂日期:") + QStringLiteral("2011.10.01"));
    for (const QString& name : {gAppName + QStringLiteral(".exe"), gAppName}) {
        const QFileInfo program(QDir(gAppPath).filePath(name));
        if (!gAppName.isEmpty() && program.isFile()) {
            const QString text = QStringLiteral("檔案日期:")
                               + program.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            lblHead[0]->setToolTip(text);
            elaMsg->setCaption(text);
            break;
        }
    }
    lblHead[1]->setToolTip(VersionTooltip(QCoreApplication::applicationVersion()));
    lblHead[2]->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    lblStatus->setText(gUserID);
    lblMode->clear();
    PaintPending();
    InitForm();
}

void fmTOV::InitForm()
{
    tabPage->setCurrentPageDirect(PageConnect);
    ::ApplyFont(this, false);
    mvGAVODB = UserSettings::text(UserSettings::kGAVODB);

    const QString leftover = QDir(gAppPath).filePath(QStringLiteral("TOV00.EXE"));
    if (!gAppPath.isEmpty() && FileExists(leftover))
        QFile::remove(leftover);

    // The folders and the macros come with the console.
    console->InitConsole();
    if (m_page8)
        fillMacroGrid(*m_page8->fgMacro->grid(), console->macros());

    page0->cmdVNC->setVisible(ViewerFound());

    // Today's bulletin note, when there is one, in place of the title: the
    // note of the day the date label shows.
    const QDate today = QDate::currentDate();
    lblHead[2]->setText(DBDateDisp(today));
    if (gConn) {
        const QString note = Bulletin::noteOf(*gConn, today, QStringLiteral("InitForm"));
        if (!note.isEmpty())
            lblHead[1]->setText(note);
    }

    storeRegister().SetupGrids();
    // The store grid keeps its widths, widened where a heading would be cut.
    for (int c = 0; c < page0->fgIP->cols(); ++c) {
        GridModel& ip = *page0->fgIP->grid();
        const int given = ip.colWidth(c);
        page0->fgIP->autoSize(c);
        ip.setColWidth(c, std::max(given, ip.colWidth(c)));
    }
    // The log emptied to its header row.
    m_log->clearRows();
    session->setLogGrid(m_log);
    page0->LoadCustDataFromDB();
    loadSystemCodes();
    page0->txtPortNo->setText(QStringLiteral("5901"));
    setWindowTitle(QString());
    mvDBCode = QStringLiteral("01");
    // The day's bulletin note takes the title when the bulletin is in place.
    testBackOfficeLink();
}

void fmTOV::loadSystemCodes()
{
    page0->cboAPID->clear();
    QList<Agent::SystemCode> codes;
    if (!AgentSession::LoadAPID(codes, gConn)) {
        gMsg = QStringLiteral("系統代號載入失敗");
        CriticalBox(gAppTitle, gMsg);
        return;
    }
    for (const Agent::SystemCode& c : codes)
        page0->cboAPID->addItem(c.code, c.port);
    page0->cboAPID->setCurrentIndex(page0->cboAPID->findText(QStringLiteral("QJ62")));
}

void fmTOV::testBackOfficeLink()
{
    lblStatus->setText(BackOfficeLinkText(BackOfficeLink::NotSet));
    page0->cmdFindByBNo->hide();
    if (mvGAVODB.isEmpty()) {
        ::WriteLog(QStringLiteral("沒有設定連GAVO:") + mvGAVODB);
        return;
    }
    std::unique_ptr<DbConnection> link;
    if (ConnectADO(mvGAVODB, link)) {
        lblStatus->setText(BackOfficeLinkText(BackOfficeLink::Ok));
        page0->cmdFindByBNo->show();
        // The first register load uses this connection rather than opening another.
        storeRegister().KeepBackOffice(mvGAVODB, std::move(link));
    } else {
        // The text carries the back-office password: the log gets it masked.
        ::WriteLog(QStringLiteral("無法連GAVO:") + MaskConnText(mvGAVODB));
        lblStatus->setText(BackOfficeLinkText(BackOfficeLink::Failed));
    }
}

// ---- page switch ----------------------------------------------------------------

bool fmTOV::loggedIn() const
{
    return !page0->shpGo->isHidden();
}

void fmTOV::tabPage_Switch(int, int newPage, bool& cancel)
{
    const PageGuard guard = CheckPageSwitch(newPage, loggedIn(), mvMenuDB);
    if (guard != PageGuard::Allow) {
        gMsg = PageGuardText(guard);
        DispElaMsg(gMsg);
        cancel = true;
        QApplication::restoreOverrideCursor();
        return;
    }
    makePage(newPage);
    if (newPage == PageSQL) {
        m_consoleKeysToBox = !m_page1->focusWidget();
        console->RequestTableList();
    }
    if (newPage == PageBatch)
        storeRegister().ClearListStatus();
    elaMsg->setCaption(BusyCaption());
    // After the panel is emptied: what the operators' page waits for stays in sight.
    if (newPage == PageIDMenu)
        page7()->EnterPage();
}

QString fmTOV::BusyCaption() const
{
    // A command in flight stays in sight on every page, until its reply,
    // the time limit or 斷線 ends it; once its reply has come (its rows
    // still being shown), the command has ended.
    return session->awaitingReply() ? QStringLiteral("執行中....") : QString();
}

// ---- exit -----------------------------------------------------------------------

void fmTOV::cmdExit_Click()
{
    if (m_batchRun)
        m_batchRun->cancel();
    elaMsg->setCaption(QString());
    const QString net = GetIniString(gIniFile, QStringLiteral("PARAM"), QLatin1String(kIniOfficeNet));
    const QString host = GetIniString(gIniFile, QStringLiteral("PARAM"), QLatin1String(kIniOfficeHost));
    if (IsOfficeConnection(gConnStr, net, host)
        && SelfUpdateWanted(GetIniString(gIniFile, QStringLiteral("PARAM"), QStringLiteral("Update"))))
        UpdateTOV();
    if (m_endProgram)
        m_endProgram();
}

void fmTOV::closeEvent(QCloseEvent* e)
{
    if (m_exiting) {
        e->accept();
        return;
    }
    elaMsg->setCaption(QString());
    if (cmdExit->isEnabled()) {
        cmdExit_Click();
        if (!m_exiting) { // the ender let the window live (tests)
            e->ignore();
            return;
        }
    }
    e->accept();
}

// The window's own background, painted here rather than by a style sheet:
// a style sheet on the window would style every widget of it (and every
// dialog it parents) and cost the start-up a pass over all of them.
void fmTOV::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), VbColor(kEditBackColor));
    p.end();
    QMainWindow::paintEvent(e);
}

bool fmTOV::eventFilter(QObject* o, QEvent* e)
{
    if (o == elaMsg && e->type() == QEvent::MouseButtonPress) {
        elaMsg->setCaption(BusyCaption());
        return false;
    }
    // The address export's boxes are filled by their pickers.
    if (o && (o == txtExportDir || o == txtCorpName) && e->type() == QEvent::MouseButtonDblClick) {
        OpenForm(o == txtExportDir ? QStringLiteral("fmTOV.txtExportDir_DblClick")
                                   : QStringLiteral("fmTOV.txtCorpName_DblClick"),
                 CurrentStore());
        return true;
    }
    if ((o == lblHead[1] || o == lblHead[2]) && e->type() == QEvent::MouseButtonDblClick) {
        lblHead_DblClick(o == lblHead[1] ? 1 : 2);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- the window's services --------------------------------------------

void fmTOV::lblHead_DblClick(int index)
{
    if (!gConn || index == 0)
        return;
    if (index == 2) {
        listBulletin(QDate::currentDate(), "fmTOV_lblHead_DblClick");
        return;
    }
    QDate day;
    if (!frmFgDate::PickDate(QVariant(), &day) || !day.isValid())
        return;
    const Bulletin::DayNote found = Bulletin::findDay(*gConn, day);
    if (!found.ok) {
        ErrMsg(QStringLiteral("fmTOV_lblHead_DblClick"));
        return;
    }
    QString text;
    QString shown = found.note;
    qint64 key = found.key;
    for (bool saved = false; !saved;) {
        if (!AskInput(&text, QStringLiteral("輸入公告事項"), shown, gAppTitle))
            return;
        const Bulletin::DaySave save
            = Bulletin::saveDay(*gConn, day, key, text, QStringLiteral("fmTOV_lblHead_DblClick"));
        switch (save.outcome) {
        case Bulletin::DaySaved::Done:
            saved = true;
            continue;
        case Bulletin::DaySaved::Gone:
        case Bulletin::DaySaved::Taken:
            break;
        case Bulletin::DaySaved::Failed:
            return;
        }
        // Another console deleted the day's note, or filed one, while this
        // one was typed: the clerk is told (with the other note) and gets
        // the box again with what was typed, now over the day as it stands,
        // so a second note never hides behind the day's one.
        WarningBox(gAppTitle,
                   save.outcome == Bulletin::DaySaved::Gone ? Bulletin::goneText()
                                                            : Bulletin::takenText(save.filed.note));
        key = save.filed.key;
        shown = text;
    }
    // The title holds the note of the day the date label shows, which is
    // not today once the console has run past midnight.
    if (DBDateDisp(day) == lblHead[2]->text())
        lblHead[1]->setText(text);
}

void fmTOV::cmdQryBulletin_Click()
{
    if (gConn)
        listBulletin(QDate::currentDate().addDays(-61), "fmTOV_cmdQryBulletin_Click");
}

void fmTOV::listBulletin(const QDate& from, const char* tag)
{
    RecordSet rs = gConn->query(Bulletin::listSql(from));
    if (!rs.isOpen()) {
        ErrMsg(QString::fromLatin1(tag));
        return;
    }
    frmSelect::PickRST(rs, QVariant(), QVariant(), true);
}

void fmTOV::UpdateTOV()
{
    ProgramUpdate::Run(ProgramUpdate::CurrentPlaces());
}

void fmTOV::QueryUser()
{
    page7()->QueryUser();
}

void fmTOV::placePage(int index, QWidget* page)
{
    // What start-up did to the window's controls: the operator's font, the
    // buttons' places, the form buttons' openers.
    ::ApplyFont(page, false);
    KeepButtonPlaces(page);
    connectFormButtons(page);
    tabPage->replacePage(index, page);
}

void fmTOV::makePage(int index)
{
    switch (index) {
    case PageSQL:
        page1();
        break;
    case PageUpload:
        page2();
        break;
    case PageBatch:
        page3();
        break;
    case PageOther:
        page4();
        break;
    case PageHelp:
        page5();
        break;
    case PageLog:
        page6();
        break;
    case PageIDMenu:
        page7();
        break;
    case PageSettings:
        page8();
        break;
    default:
        break;
    }
}

QWidget* fmTOV::pageOnce(QWidget*& page, int index, QWidget* (fmTOV::*build)())
{
    if (!page) {
        page = (this->*build)();
        placePage(index, page);
    }
    return page;
}

QWidget* fmTOV::page1()
{
    return pageOnce(m_page1, PageSQL, &fmTOV::buildPage1);
}
QWidget* fmTOV::page3()
{
    return pageOnce(m_page3, PageBatch, &fmTOV::buildPage3);
}
QWidget* fmTOV::page4()
{
    return pageOnce(m_page4, PageOther, &fmTOV::buildPage4);
}
QWidget* fmTOV::page5()
{
    return pageOnce(m_page5, PageHelp, &fmTOV::buildPage5);
}

DataFilesPage* fmTOV::page2()
{
    if (!m_page2) {
        page1(); // the data files are saved from the result grid
        m_page2 = new DataFilesPage(fgSQL, console->txtCSVPath(), this);
        m_page2->dataPage->setStatusLine([this](const QString& text) { DispElaMsg(text); });
        m_page2->dataPage->setAgent(session);
        placePage(PageUpload, m_page2);
    }
    return m_page2;
}

CommandLogPage* fmTOV::page6()
{
    if (!m_page6) {
        m_page6 = new CommandLogPage(*session, m_log, this);
        placePage(PageLog, m_page6);
    }
    return m_page6;
}

IdMenuPage* fmTOV::page7()
{
    if (!m_page7) {
        m_page7 = new IdMenuPage(*session, *this, this);
        placePage(PageIDMenu, m_page7);
    }
    return m_page7;
}

SettingsPage* fmTOV::page8()
{
    if (!m_page8) {
        m_page8 = new SettingsPage(
            *console,
            [this](const QString& t) {
                mvGAVODB = t;
                // The register's kept back-office connection was opened with the old text.
                page0->storeRegister().CloseBackOffice();
            },
            [this] { NotAvailable(); }, this);
        fillMacroGrid(*m_page8->fgMacro->grid(), console->macros());
        placePage(PageSettings, m_page8);
    }
    return m_page8;
}

void fmTOV::DispElaMsg(const QString& text)
{
    ::DispElaMsg(*elaMsg, text);
}

void fmTOV::SetPanelText(const QString& text)
{
    elaMsg->setCaption(text);
}

void fmTOV::ApplyFont()
{
    ::ApplyFont(this, false);
}

void fmTOV::ShowNotice(const QString& text)
{
    frmMsg::SHOWMSG(text);
}

void fmTOV::FitBatchList()
{
    // A list not shown yet is fitted when its page is made.
    if (fgCustList)
        fgCustList->autoSize(0, fgCustList->cols() - 1);
}

void fmTOV::NotAvailable()
{
    DispElaMsg(NotAvailableText());
}

void fmTOV::connectFormButtons(QWidget* root)
{
    // The window's buttons at start-up, a page's when it is made. A button
    // wired before (one that moved into a page made later) is not wired again.
    for (const FormButton& b : FormButtons()) {
        auto* button = root->findChild<QPushButton*>(QLatin1String(b.button));
        if (!button || button->property("FormOpener").toBool())
            continue;
        button->setProperty("FormOpener", true);
        connect(button, &QPushButton::clicked, this, [this, b] { openFormOf(b); });
    }
}

void fmTOV::openFormOf(const FormButton& b)
{
    CurrentStore store = page0->selectedStore();
    const bool storeRow = page0->hasStoreRow();
    if (!storeRow) {
        if (b.need == StoreNeed::StoreRow)
            return;
        if (b.need == StoreNeed::StoreOrCompany)
            store.corpName = page0->selectedCompany();
    }
    const QString button = QLatin1String(b.button);
    // Before anything of the store is looked up, shown or written.
    if (b.check == RowCheck::Window
        && !page0->RowStoreStands(QStringLiteral("fmTOV_") + button + QStringLiteral("_Click")))
        return;
    QVariantMap extra;
    if (button == QLatin1String("cmdQryServLog")) {
        extra[QStringLiteral("firstTime")] = !m_qryServShown;
    } else if (button == QLatin1String("cmdOrder")) {
        // The back office's mark of the store's customer number, when it has one.
        const QString custNo
            = storeRow ? page0->fgIP->textMatrix(page0->fgIP->selectedRow(), StoreList::ColCustNo) : QString();
        extra[QStringLiteral("custNo")] = custNo;
        extra[QStringLiteral("mark")] =
            custNo.isEmpty() ? QString() : FeatureButtons::getGAVO_CustMark(mvGAVODB, custNo);
    } else if (button == QLatin1String("cmdSMS")) {
        extra[QStringLiteral("numbers")] = QString();
        extra[QStringLiteral("text")] = FeatureButtons::smsSignature(OperatorName());
    } else if (button == QLatin1String("cmdSMS2")) {
        // Without the host the link would lead nowhere: nothing is sent.
        if (UserSettings::text(FeatureButtons::kNotifyHost).trimmed().isEmpty()) {
            DispElaMsg(UserSettings::MissingText(FeatureButtons::kNotifyHost, QStringLiteral("通知主機"),
                                                 QStringLiteral("無法加入通知連結")));
            return;
        }
        extra[QStringLiteral("numbers")] = QString();
        extra[QStringLiteral("text")] = FeatureButtons::notificationLink(
            UserSettings::text(FeatureButtons::kNotifyHost), store.corpName, store.custName);
    } else if (button == QLatin1String("cmdMC")) {
        // The contract list: every selected store row, in grid order.
        const QList<FeatureButtons::StoreName> stores = selectedStores();
        extra[QStringLiteral("lines")] = FeatureButtons::contractLines(stores);
    }
    if (!OpenForm(QLatin1String(b.opener), store, extra)) {
        NotAvailable();
        return;
    }
    if (button == QLatin1String("cmdQryServLog"))
        m_qryServShown = true;
}

QList<FeatureButtons::StoreName> fmTOV::selectedStores() const
{
    QList<FeatureButtons::StoreName> stores;
    const GridModel& ip = *page0->fgIP->grid();
    for (const int r : page0->fgIP->selectedRows())
        stores.append({NameIn(ip, r, StoreList::ColCorpName), NameIn(ip, r, StoreList::ColCustName),
                       ip.textMatrix(r, StoreList::ColRNo).trimmed().toLongLong()});
    return stores;
}

void fmTOV::cmdSetMQ_Click()
{
    QString account;
    if (!gConn || !AskInput(&account, QStringLiteral("請輸入使用者帳號"), QVariant(), gAppTitle)
        || account.trimmed().isEmpty())
        return;
    account = account.trimmed();
    DisabledWindow off(this);
    const MqUsers::Outcome out = MqUsers::Run(*gConn, account, selectedStores());
    if (!out.gone.isEmpty())
        WarningBox(gAppTitle, MqUsers::goneMessage(out.gone, out.written));
    if (out.done
        && SureMsg(MqUsers::closingMessage(out.written, out.account, out.password), QStringLiteral("訊息視窗"))) {
        const QString text = MqUsers::loginLink(UserSettings::text(MqUsers::kMqHost), out.account, out.password)
            + QStringLiteral("\r\n") + FeatureButtons::smsSignature(OperatorName());
        if (!OpenForm(QStringLiteral("fmSMS.ShowSMS"), page0->selectedStore(),
                      {{QStringLiteral("numbers"), QString()}, {QStringLiteral("text"), text}}))
            NotAvailable();
    }
}

void fmTOV::cmdPic_Click()
{
    if (!page0->hasStoreRow())
        return;
    const QString key = page0->fgIP->textMatrix(page0->fgIP->selectedRow(), StoreList::ColRNo);
    if (UserSettings::text(FeatureButtons::kPictureHost).trimmed().isEmpty()) {
        DispElaMsg(PictureHostMissingText());
        return;
    }
    ShellOpen(FeatureButtons::pictureAddress(UserSettings::text(FeatureButtons::kPictureHost), key));
}

void fmTOV::JumpToCust(const QString& company, const QString& store)
{
    // The kept service-log query window steps aside (filters and list kept).
    if (auto* query = findChild<QWidget*>(QStringLiteral("fmQryServ"), Qt::FindDirectChildrenOnly))
        query->hide();
    page0->JumpToCust(company, store);
}

bool fmTOV::LoadText(const QString& fileName, QString& text)
{
    return console->LoadText(fileName, text);
}

bool fmTOV::SaveText(const QString& fileName, const QString& text)
{
    return console->SaveText(fileName, text);
}

void fmTOV::cmdClearMark_Click()
{
    storeRegister().ClearMarks();
}

void fmTOV::cmdRemoveCust_Click()
{
    // The line the clerk sees selected: a filled list has its first line
    // current in the hidden column, where no line shows as selected.
    storeRegister().RemoveListRow(fgCustList->selectedRow());
}

// A freeze button's mark "X" (its tag) says its freeze is on.
static bool frozenMark(const QPushButton* b)
{
    return !b->property("Tag").toString().isEmpty();
}

static void applyFreeze(QPushButton* b, const FreezeToggle& t)
{
    if (!t.changed)
        return;
    b->setProperty("Tag", t.frozen ? QStringLiteral("X") : QString());
    b->setText(t.caption);
}

void fmTOV::cmdFrozenCols_Click()
{
    applyFreeze(cmdFrozenCols, ToggleFrozenCols(*mfgResult, frozenMark(cmdFrozenCols)));
}

void fmTOV::cmdFrozenRows_Click()
{
    applyFreeze(cmdFrozenRows, ToggleFrozenRows(*mfgResult, frozenMark(cmdFrozenRows)));
}
