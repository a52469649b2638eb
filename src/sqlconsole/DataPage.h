#pragma once
// The data-file page of the main window, with the console's save button:
// data files saved from the result grid and loaded into fgData, the quoting
// cycle of a column, the upload of fgData's rows into a store table
// ("更新客戶端資料", optionally after "Delete From"), the keyed fix ("修正"),
// and the ticket-number file of a customer chain with its check and fix
// ("修正票號檔"). The main window owns the controls and hands them over; the
// store is reached through the session's sender interface.
//
// Rows are sent one at a time, each waiting for its reply. A row the store
// refuses is coloured red and keeps the store's text as its row text; a
// row that is no set of literals, or whose line had more or fewer cells
// than the header has names, is never sent and is marked the same way with
// the reason (and the line's number). A reply that does not come (time-out, lost connection)
// marks the row in flight refused and ends the run. While a run waits, a
// press of another start button is refused with the busy text.
#include "remote/AgentSender.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;
class GridModel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class DataPage : public QObject {
    Q_OBJECT
public:
    struct Controls {
        FlexGrid* fgSQL = nullptr; // the console's result grid
        QLineEdit* txtCSVPath = nullptr; // the data folder setting
        QLineEdit* txtDataFile = nullptr;
        QLineEdit* txtTblName = nullptr;
        QCheckBox* chkCancelUPD = nullptr;
        QCheckBox* chkClearData = nullptr;
        QPushButton* cmdFixBCX = nullptr;
        FlexGrid* fgData = nullptr;
        FlexGrid* fgTK = nullptr;
    };
    static const QColor kRefused; // red, &H000000FF
    static const QColor kInserted; // blue, &H00FF0000

    DataPage(const Controls& controls, QObject* parent = nullptr);
    ~DataPage() override;

    void setAgent(AgentSender* agent) { m_agent = agent; }
    // The status line (DispElaMsg).
    void setStatusLine(std::function<void(const QString&)> show) { m_status = std::move(show); }

    // The row data of fgData: the line as read, or the store's text for a
    // refused row.
    QString rowText(int row) const { return m_rowText.value(row); }
    const Controls& controls() const { return m_c; }

    bool LoadDataFile(const QString& path);
    bool LoadBCXCSVFile(const QString& path);

public slots:
    void cmdSaveData_Click();
    void txtDataFile_DblClick();
    void cmdLoadDataFile_Click();
    void cmdViewFile_Click();
    void fgData_DblClick();
    void cmdUpLoadData_Click();
    void Command1_Click();
    void cmdFixBCX_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void status(const QString& text) const;
    // One statement to the store, waited for.
    AgentStatus send(const QString& word, const QString& text) const;
    GridModel& data() const;
    // The upload (fix false) or the keyed fix (fix true).
    void sendRows(bool fix);
    void refuseRow(int row, const QString& statement, const QString& why);
    // Why a data row is not sent ("" when it is): its line did not have the
    // header's count of cells, or a cell is no literal.
    QString rowProblem(int row) const;
    // True, with the busy text on the status line, while a run of this page
    // waits for the store: a second press would start a run inside it.
    bool refuseWhileRunning() const;
    // The ticket check's lookups; false when the run must end.
    bool checkTickets(int* errors);
    void fixTickets();

    Controls m_c;
    AgentSender* m_agent = nullptr;
    std::function<void(const QString&)> m_status;
    QStringList m_rowText;
    // Per row of fgData, why its line's cells do not match the header's
    // names ("" when they do): such a row stays refused whatever is done to it.
    QStringList m_misshapen;
    bool m_running = false;
};
