#pragma once
// The command log of the main window's page "作業記錄": every command sent
// to a store agent and its outcome, newest on top, kept in memory only.
// The rows live in a grid model (fgLog); each row carries a handle in its
// row data, so a sender completes the row it added even when newer rows
// have been put above it meanwhile.
#include <QString>

class GridModel;

class CommandLog {
public:
    enum Column { ColStore = 0, ColWord, ColStatus, ColSendTime, ColReplyTime, ColMessage, ColSQL, ColumnCount };

    // Lays the grid out (headers, alignment, the hidden SQL column) and
    // empties it to its header row.
    explicit CommandLog(GridModel& grid);

    // The store's name alone when it is the company's in any letter case
    // (company "A", store "A" or "a"), else "A-B".
    static QString StoreName(const QString& corpName, const QString& custName);
    // The clock text of the log: "HH:mm:SS".
    static QString TimeText();
    // The statement as the log shows it: an FTPGET command carries the FTP
    // account's password as its sixth field (after the fifth comma, to the
    // end), which the log never shows; with fewer fields, what follows the
    // last comma is hidden.
    static QString ShownStatement(const QString& sql);

    // A new row 1 ("Send" and the like), made the current row; returns its
    // handle (> 0).
    int add(const QString& store, const QString& word, const QString& status,
            const QString& sql = QString(), const QString& msg = QString());
    // Writes status, message and reply time (the clock now, when none is
    // given) into the row of that handle. False when the row is not in the log.
    bool complete(int handle, const QString& status, const QString& msg, const QString& replyTime = QString());
    // The handle of the newest row; 0 when the log is empty.
    int newest() const;
    // The grid row of a handle, -1 when absent.
    int rowOf(int handle) const;

    // What the four boxes under the grid show for a grid row; false for the
    // header row or a row outside the log.
    struct Details {
        QString sendTime, replyTime, command, message;
    };
    bool details(int row, Details* out) const;

    GridModel& grid() { return m_grid; }

private:
    GridModel& m_grid;
    int m_next = 1;
};
