#pragma once
// The result grid's popup menu pupData and its tools: the column sum, the
// copy commands (to the clipboard or into the command box, as a value or a
// condition), and the generators that put SQL at the top of the command
// box: the table creation script, the record INSERT/UPDATE (fmUpdateDB) and
// the column change (fmUpdateField). The texts come from GridSqlText; this
// class gathers the grid's values and places the results.
//
// The grid's tag tells the reply apart: "SCHEMA..." offers the schema
// tools, anything else the data tools. The schema comparison item
// pupCompDB opens fmCompDB on a schema reply and puts its repair script
// in front of the command box.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;
class GridModel;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class SqlCommandBox;

class ResultGridMenu : public QObject {
    Q_OBJECT
public:
    // The menu belongs to menuParent (the main window); the grid's mouse
    // presses are watched from now on.
    ResultGridMenu(FlexGrid* fgSQL, SqlCommandBox* txtSQL, QWidget* menuParent);
    ~ResultGridMenu() override;

    // ---- what the main window supplies ---------------------------------------
    std::function<QString()> loginTag;          // lblStatus's tag
    std::function<QString()> targetDBType;      // mvMenuDB with chkUseMenu on, else the store's
    std::function<QStringList()> tableNames; // the table list fgTableName
    std::function<QString()> formCaption; // the main window's caption
    std::function<QString()> systemCode; // mvAPID
    // The connection the grid's rows can go back to: its number while a
    // store is logged in, 0 otherwise.
    std::function<quint64()> liveConnection;
    // What the clerk is told when the connection the rows were read on went
    // while the record form was open.
    static QString ConnectionGoneText();

    // ---- the menu -----------------------------------------------------------------
    QMenu* pupData;
    QAction* pupSumByColumn;
    QAction* pup01;
    QAction* pupCopy;
    QAction* pupCopyC;
    QAction* pupCopyCommand;
    QAction* pupCopyCommandC;
    QAction* pupUPDField;
    QAction* pupGenSQL;
    QAction* pup02;
    QAction* pupUpdateDB;
    QAction* pupCompDB;

    // Every press sets the items for the reply on display; the right button
    // (2) then shows the menu at globalPos.
    void fgSQL_MouseDown(int button, int shift, const QPoint& globalPos);
    // Items for a grid tag (what every press does first).
    void SetItemsFor(const QString& gridTag);

    // mode "1".."4": value or condition, clipboard or command box.
    void CopyData(const QString& mode);

public slots:
    void pupCopy_Click();
    void pupCopyC_Click();
    void pupCopyCommand_Click();
    void pupCopyCommandC_Click();
    void pupSumByColumn_Click();
    void pupGenSQL_Click();
    void pupUpdateDB_Click();
    void pupUPDField_Click();
    void pupCompDB_Click();

signals:
    // The menu was asked for (tests look at it; the menu itself is shown too).
    void popupShown();

private:
    GridModel& grid() const;
    FlexGrid* m_fgSQL;
    SqlCommandBox* m_txtSQL;
};

// Puts text at the top of the command box, before its earlier text, and
// selects its first selectLength characters (counted with CR LF line ends).
void PutAtTopSelected(SqlCommandBox* box, const QString& text, qsizetype selectLength);
