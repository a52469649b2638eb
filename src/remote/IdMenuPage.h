#pragma once
// Page 7 "連線IDMENU" of the main window: the operators of the connected
// store's main-menu database (grid fgUser and the edit panel) and the
// program rights of one operator group (grid fgRight and its four buttons).
// Every read and write is one statement to the store's agent with database
// code "04"; the statement texts are StoreUsers'.
//
// One command at a time: each operation disables the window for its whole
// run, and refuses to start while another request waits for its reply.
//
// The rows shown belong to the connection they were read on: entering the
// page empties it before anything else, a connection that closes or changes
// while the page shows empties it and the store logged in next is read, and
// a button whose rows (or the operator they loaded into the panel) came from
// a connection that has gone since writes nothing; the page reads the
// operators again instead.
#include "remote/StoreUsers.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class AgentSession;
class FlexGrid;
class GridModel;
class QLineEdit;
class QPushButton;

// What the page asks of the window that hosts it.
class IdMenuHost {
public:
    virtual ~IdMenuHost();
    // The message panel: flash and beeps, or the plain caption.
    virtual void DispElaMsg(const QString& text) = 0;
    virtual void SetPanelText(const QString& text) = 0;
};

class IdMenuPage : public QWidget {
    Q_OBJECT
public:
    IdMenuPage(AgentSession& session, IdMenuHost& host, QWidget* parent = nullptr);
    ~IdMenuPage() override;

    // The page switch: the operators, the panel's selection and the rights
    // (with their group) go; then the operators are read again, at once, or,
    // while another command waits for its reply, once it has ended.
    void EnterPage();
    // What the clerk is told while the page waits for that command.
    static QString WaitingText();
    // What the clerk is told when a button found rows of another connection.
    static QString OtherConnectionText();

    // ---- operators ------------------------------------------------------------
    void QueryUser();
    void fgUser_Click();
    void cmdUPDID_User_Click();
    void cmdUpdateUser_Click();
    void cmdDeleteUser_Click();

    // ---- rights ---------------------------------------------------------------------
    void QueryRight(const QString& group);
    void cmdRunAuthority_Click();
    void cmdEditAuthority_Click();
    void cmdSetAuthority_Click();
    void cmdDelAuthority_Click();

    // The store's current-time expression for the statements.
    QString NowFunc() const;

    QLineEdit* txtUserID;
    QLineEdit* txtUserName;
    QLineEdit* txtGrpID;
    QLineEdit* txtPassword; // its "Tag" the password loaded by the last row click
    QLineEdit* txtRNo; // hidden: the key of that operator
    QPushButton* cmdUPDID_User;
    FlexGrid* fgUser;
    FlexGrid* fgRight;
    QPushButton* cmdDeleteUser;
    QPushButton* cmdUpdateUser;
    QPushButton* cmdDelAuthority;
    QPushButton* cmdEditAuthority;
    QPushButton* cmdRunAuthority;
    QPushButton* cmdSetAuthority;

private:
    // ExecSQL with code "04"; record sets go to target (fgSQL when null),
    // and fgSQL is the target again afterwards.
    bool send(const QString& sql, GridModel* target = nullptr);
    // True (with the busy message) when another request is waiting.
    bool refuseWhileBusy();
    // True when the rows shown, or the operator loaded into the panel, were
    // read on a connection that has gone since: the page is then entered
    // anew (rows emptied and read again) and the clerk told.
    bool refuseOtherConnection();
    // The page emptied: operators, the panel's selection, the rights.
    void emptyPage();
    // The operators read once the command that held the store has ended,
    // while the page is still shown and no box waits for the clerk.
    void loadWhenFree();
    // The lamps changed: a store closed, lost, connecting or logged in. The
    // page shown empties when its rows are of another connection, and reads
    // the operators of the store logged in.
    void connectionChanged();
    void clearSelection();
    bool findGroup(const QString& group) const;
    // The common part of the four rights buttons; false when nothing applies.
    struct RightRow {
        int row = 0;
        QString apid;
        QString progID;
        long key = 0;
        StoreUsers::RightFlags flags;
    };
    bool currentRightRow(RightRow& r) const;
    void setRight(StoreUsers::RightSetting setting);
    void reloadRightsAt(int row);

    AgentSession& m_session;
    IdMenuHost& m_host;
    bool m_loadPending = false; // to be read once the store can be asked
    QTimer m_retry; // asks again while a box is open
    quint64 m_usersOn = 0; // the connection the operators were read on
    quint64 m_rightsOn = 0; // the connection the rights were read on
};
