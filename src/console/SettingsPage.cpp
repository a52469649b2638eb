/*
 * Builds the settings page from its own buttons and boxes and from controls that the SQL console
 * supplies, then carries out what is pressed there. One event filter turns double-clicks on the
 * three text boxes into a folder or printer choice. The buttons wired here store the back-office
 * connection text and clear follow-up marks in ServiceLog. The page keeps a reference to the
 * console, which must therefore outlive its use here.
 */
#include "console/SettingsPage.h"

#include "console/MainWindowRules.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmPickF2.h"
#include "printing/ReportPrinter.h"
#include "sqlconsole/SqlConsole.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Reads the settings anew on each call, so a changed server or login takes effect at the next
// press of the button.
QString FixedGavoConnText()
{
    return MainWindow::GavoConnectionString(UserSettings::text(MainWindow::kGavoServer),
                                            UserSettings::text(MainWindow::kGavoLogin), AccessCode());
}

namespace {
QLabel* blueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: blue;"));
    return l;
}
}

SettingsPage::SettingsPage(SqlConsole& console, std::function<void(const QString&)> setGavo,
                           std::function<void()> notAvailable, QWidget* parent)
    : QWidget(parent), m_console(console), m_setGavo(std::move(setGavo))
{
    setObjectName(QStringLiteral("page8"));
    cmdSetGAVOConnection = NamedButton(this, "cmdSetGAVOConnection", QStringLiteral("設定GAVO連線"));
    cmdRemoveFlag = NamedButton(this, "cmdRemoveFlag", QStringLiteral("取消指定日期前的追蹤標記"));
    cmdSystemCode = NamedButton(this, "cmdSystemCode", QStringLiteral("系統代碼"));
    cmdParam = NamedButton(this, "cmdParam", QStringLiteral("系統參數"));
    txtPrinter = NamedBox(this, "txtPrinter");
    txtPrinter->setReadOnly(true);
    txtPrinter->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(VbColor(0x00FFFF80).name()));
    fgMacro = NamedGrid(this, "fgMacro");
    // A hidden widget takes no room in the layout, so the row it is given below stays closed until
    // it is shown.
    fgMacro->hide();

    // QLineEdit has no double-click signal, so the page watches the boxes' events instead of
    // subclassing them.
    console.txtSQLPath()->installEventFilter(this);
    console.txtCSVPath()->installEventFilter(this);
    txtPrinter->installEventFilter(this);

    auto* panel = new QGroupBox(QStringLiteral("相關參數設定"), this);
    auto* pg = new QGridLayout(panel);
    pg->addWidget(blueLabel(QStringLiteral("SQL指令檔路徑"), panel), 0, 0);
    // Adding a widget to a layout makes it a child of the layout's widget, so the console's
    // controls now belong to this page in Qt's ownership tree and are deleted with it if still
    // there.
    pg->addWidget(console.txtSQLPath(), 0, 1);
    pg->addWidget(blueLabel(QStringLiteral("資料存檔路徑"), panel), 1, 0);
    pg->addWidget(console.txtCSVPath(), 1, 1);
    pg->addWidget(console.cmdSetting(), 0, 2, 2, 1);

    auto* g = new QGridLayout(this);
    g->addWidget(cmdSetGAVOConnection, 0, 0);
    g->addWidget(cmdRemoveFlag, 0, 1);
    g->addWidget(console.cmdSetMacro(), 0, 2);
    g->addWidget(panel, 1, 0, 1, 3);
    g->addWidget(console.chkAutoSaveSQL(), 2, 0);
    g->addWidget(console.chkSaveCustName(), 2, 1, 1, 2);
    g->addWidget(cmdSystemCode, 3, 0);
    g->addWidget(cmdParam, 3, 1);
    g->addWidget(console.cmdFont(), 3, 2);
    g->addWidget(new QLabel(QStringLiteral("指定印表機:"), this), 4, 0);
    g->addWidget(txtPrinter, 4, 1, 1, 2);
    g->addWidget(fgMacro, 5, 0, 1, 3);
    // Row 6 and column 3 hold nothing; they take up the spare space and keep the controls together
    // at the top left.
    g->setRowStretch(6, 1);
    g->setColumnStretch(3, 1);

    connect(cmdSetGAVOConnection, &QPushButton::clicked, this, &SettingsPage::cmdSetGAVOConnection_Click);
    // The code and parameter tables open through the main window's form table.
    connect(cmdRemoveFlag, &QPushButton::clicked, this, &SettingsPage::cmdRemoveFlag_Click);
    Q_UNUSED(notAvailable);
}

SettingsPage::~SettingsPage() = default;

bool SettingsPage::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_console.txtSQLPath()) {
            txtSQLPath_DblClick();
            // Returning true ends the event here, so the box does not also select the word under
            // the mouse.
            return true;
        }
        if (o == m_console.txtCSVPath()) {
            txtCSVPath_DblClick();
            return true;
        }
        if (o == txtPrinter) {
            txtPrinter_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void SettingsPage::txtSQLPath_DblClick()
{
    SelectDir(window(), m_console.txtSQLPath());
}

void SettingsPage::txtCSVPath_DblClick()
{
    SelectDir(window(), m_console.txtCSVPath());
}

void SettingsPage::txtPrinter_DblClick()
{
    GridModel& list = frmPickF2::list();
    // The picker's list is shared, so rows left by an earlier use are cut back to the fixed rows
    // before the printers go in.
    list.setRows(list.fixedRows());
    const QStringList printers = ReportPrinter::printerNames();
    for (int i = 0; i < printers.size(); ++i)
        list.addRow({QString::number(i), printers[i]});
    // The choice comes back in the shared PickDscp and is read only after a successful pick;
    // otherwise the box keeps its printer.
    if (frmPickF2::PickList(QString(), QStringLiteral("印表機名稱")))
        txtPrinter->setText(frmPickF2::PickDscp);
}

void SettingsPage::cmdSetGAVOConnection_Click()
{
    const QString text = FixedGavoConnText();
    // The window takes the text before it is saved, so a failed save still leaves the new
    // connection text in use for this run. The callback must be set, as calling an empty
    // std::function throws.
    m_setGavo(text);
    if (!UserSettings::setText(UserSettings::kGAVODB, text))
        ErrMsg(QStringLiteral("fmTOV_cmdSetGAVOConnection_Click"), 75,
               QStringLiteral("Path/File access error: %1").arg(UserSettings::filePath()));
}

// The second condition leaves out rows whose mark is already empty, so they are not rewritten; a
// null mark fails the comparison as well.
QString RemoveFlagSql(const QDate& day)
{
    return QStringLiteral("update ServiceLog set FollowFlag = '' ") + QStringLiteral(" where CloseDate <=")
        + QuotDate(QDateTime(day, QTime(0, 0))) + QStringLiteral("   and  FollowFlag <> ''  ");
}

void SettingsPage::cmdRemoveFlag_Click()
{
    QDate day;
    // Nothing has been changed up to the confirmation below, so leaving the date picker or
    // declining the question ends without effect.
    if (!frmFgDate::PickDate(QVariant(), &day))
        return;
    gMsg = QStringLiteral("要取消完成日期在") + frmFgDate::DATEPICKED + QStringLiteral("之前的追蹤標記嗎?");
    if (!SureMsg(gMsg, QStringLiteral("訊息視窗"), QStringLiteral("Y"), QStringLiteral("確定"), QStringLiteral("取消")))
        return;
    // The comparison takes the picked day itself: the display text is no
    // date under a Republic-of-China calendar.
    gSQL = RemoveFlagSql(day);
    // The connection is tested before it is used; a missing connection and a failed update end in
    // the same error message, and the completion message is shown only after success.
    if (!gConn || !gConn->execute(gSQL)) {
        ErrMsg(QStringLiteral("fmTOV_cmdRemoveFlag_Click"));
        return;
    }
    gMsg = QStringLiteral("作業完成");
    frmMsg::SHOWMSG(gMsg);
}
