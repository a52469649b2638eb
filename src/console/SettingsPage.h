#pragma once
// Page 8 "設定" of the main window: the folder boxes, the repair-slip
// printer, the back-office link button, and the places of the SQL
// console's settings controls.
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>

class FlexGrid;
class QLineEdit;
class QPushButton;
class SqlConsole;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // setGavo: the window's mvGAVODB takes the new back-office text.
    SettingsPage(SqlConsole& console, std::function<void(const QString&)> setGavo,
                 std::function<void()> notAvailable, QWidget* parent = nullptr);
    ~SettingsPage() override;

    void txtSQLPath_DblClick();
    void txtCSVPath_DblClick();
    void txtPrinter_DblClick();
    void cmdSetGAVOConnection_Click();
    // Clears the follow-up mark of every log completed on or before a
    // picked day, after a confirmation.
    void cmdRemoveFlag_Click();

    QPushButton* cmdSetGAVOConnection;
    QPushButton* cmdRemoveFlag;
    QPushButton* cmdSystemCode;
    QPushButton* cmdParam;
    QLineEdit* txtPrinter;
    FlexGrid* fgMacro;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SqlConsole& m_console;
    std::function<void(const QString&)> m_setGavo;
};

// The back-office text the button stores: the ODBC text of the back-office
// database, its server and login from the settings, its password the
// office's access code.
QString FixedGavoConnText();

// The follow-up clearing's update for a picked day: every log completed on
// or before that day, whose mark is not already empty.
QString RemoveFlagSql(const QDate& day);
