#pragma once
// The batch over stores (page "客戶批次維護"): one script of statements sent
// to many stores, one store after the other, through the main window's
// ordinary store connection. For each store of the batch list the run drops
// the current connection, connects and logs in, sends each statement with
// ExecSQL, writes the store's outcome into its list row, and saves the
// record set of every query or file list to a result file named after the
// company, the store and the table.
//
// The run takes its store list when it starts and writes each status to
// its store's row by key. A store whose row the operator takes out while the
// run waits (removed, unmarked in the store grid, the list cleared) gets no
// frame from then on: it is looked for before it is connected and before
// each statement, and when it is gone its connection is closed and the run
// goes on with the stores still listed. It waits on the event loop: for the
// login (the green lamp, the connection's failure, the store's row gone, or
// the login time limit) and for each reply.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class AgentSession;
class GridModel;

// One row of the batch list fgCustList.
struct BatchStore {
    QString key;       // column 0: the store's RNo
    QString company;   // column 1
    QString store;     // column 2
    QString host;      // column 3
    QString password;  // column 4
};

namespace StoreBatch {

enum Col { ColKey = 0, ColCorp = 1, ColCust = 2, ColIP = 3, ColPWD = 4, ColStatus = 5 };

// The list's data rows, in order.
QList<BatchStore> StoresOf(const GridModel& list);
// One data row.
BatchStore StoreAt(const GridModel& list, int row);

// The table a statement reads: the word after the first "FROM " (any case)
// when it stands after the statement's first character; "" otherwise.
QString TableNameOf(const QString& statement);

// A name from the database as one part of a file name: separators ("/",
// "\"), ".." and control characters become "_", so the file stays inside
// its folder.
QString SafeNamePart(const QString& name);

// folder + "/" (unless empty or ending with a separator) + company + store
// (left out when it is the company's name in any letter case) + "_" +
// table (when there is one) + ".txt".
QString ResultFileName(const QString& folder, const QString& company, const QString& store,
                       const QString& table);

// The result files of one run. Two stores of a run never share one: the
// name ResultFileName gives goes to the first store that asks for it; a
// later store whose name is the same (測試/公司A and 測試公司/A, AB/C with
// C_Sale and ABC with Sale), also in other letter case as a file system
// may take it, gets its key in brackets before ".txt"
// (測試公司A_Sale(12).txt). The same store asking again (one table queried
// twice) gets its own name again, and the file is written over.
class ResultFiles {
public:
    QString fileFor(const QString& name, const QString& storeKey);
    void clear() { m_owner.clear(); }

private:
    QHash<QString, QString> m_owner; // the name folded to one case -> the store's key
};

// Status texts of the list.
QString NoIpText();                          // "NO IP..", in the IP cell
QString DisconnectText();                    // "Disconnect.."
QString ConnectText(const QString& mode);    // "Connect" or "Connect(" + mode + ")"
QString FailureText();                       // "Command Failure.."
QString OkText();                            // "OK...."
// The command log's completion of a saved result.
QString SavedText(const QString& fileName);  // "查詢完成(" + file + ")"

} // namespace StoreBatch

class StoreBatchRun {
public:
    struct Script {
        QStringList statements;           // in order; an empty one is sent too (and fails)
        bool nextStoreOnFailure = false;  // chkExecFailure
        QString dataFolder;               // txtCSVPath
        QString systemCode;               // the cboAPID entry's text
        int port = 0;                     // and its agent port
    };

    // list: fgCustList. The run saves the session's SQL grid (fgSQL).
    StoreBatchRun(AgentSession& session, GridModel& list);

    // Runs the script over the list's stores and returns when done. False
    // when the run could not start (a system code that does not fit the
    // frame, reported) or was cancelled.
    bool run(const Script& script);
    bool running() const { return m_running; }
    // Ends a run at its next step (the window is closing).
    void cancel() { m_cancelled = true; }

    // The login's time limit (12 s).
    void setLoginWaitMs(int ms) { m_loginWaitMs = ms; }

private:
    void runStore(const BatchStore& s, const Script& script);
    bool waitForLogin(const QString& key);
    // The list's row of a store's key; -1 when the operator took it out.
    int listRowOf(const QString& key) const;
    // False when the store's row has gone: its connection is closed then,
    // and the store gets nothing more.
    bool stillListed(const QString& key);
    void setCell(const QString& key, int col, const QString& text);

    AgentSession& m_session;
    GridModel& m_list;
    StoreBatch::ResultFiles m_files;
    QString m_modeText;       // what lblMode shows
    int m_loginWaitMs = 12000;
    bool m_running = false;
    bool m_cancelled = false;
};
