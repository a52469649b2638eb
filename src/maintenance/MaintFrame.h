#pragma once
// The frame of the single-table maintenance forms: head bar, command bar,
// field page over the list grid, status bar; the five modes with their
// buttons; query, navigation, add, update, delete and the print with its
// column pick. Each form gives its table's settings, builds its fields on
// the field page and supplies its check and its insert and update.
//
// A form is opened fresh each time: construct it, call Form_Load(), show it
// modally. Exit and the close box only hide it.
#include "maintenance/MaintRules.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class GridModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

struct MaintTable {
    QString formName; // window title and object name ("fmID0101")
    QString formCode; // head label ("ID0101")
    QString title; // "作業參數檔維護"
    QString table; // table name given to the delete
    QString baseSql;
    QString orderClause;
    QString header; // grid header, columns split at "|"
    QStringList fields; // field of each grid column
    QString firstField; // focus on entering an edit mode
    QStringList editOnlyButtons;
    QList<int> leftAlignedCols; // data left-aligned, the rest as the grid shows them
};

class MaintFrame : public QDialog {
    Q_OBJECT
public:
    ~MaintFrame() override;

    // The grid layout file: DAT beside the program's folder, "Fg" + the
    // program's name + ".Ptmp".
    static QString layoutFilePath();

    void Form_Load();
    void SetInitMode();
    void SetBrowseMode();
    void SetADDNEWMODE();
    void DataDisp();

    Maint::Mode mode() const { return m_mode; }
    QString modeWord() const { return Maint::modeWord(m_mode); }
    const MaintTable& settings() const { return m_table; }
    GridModel& list() const;
    QLineEdit* field(const QString& name) const;
    QPushButton* button(Maint::Button b) const;

    ElasticPanel* elaHead = nullptr;
    QLabel* lblHead[3] = {};
    ElasticPanel* elaCBar = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdQuery = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdExec = nullptr;
    QPushButton* cmdCancel = nullptr;
    ElasticPanel* elaMain = nullptr;
    QWidget* elapage[2] = {};
    FlexGrid* fgList = nullptr;
    ElasticPanel* elaSBar = nullptr;
    QLabel* lblMode = nullptr;
    ElasticPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdExit = nullptr;
    QMenu* pupFGMenu = nullptr;
    QAction* mnuFGReset = nullptr;

public Q_SLOTS:
    void cmdAddNew_Click();
    void cmdQuery_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdExec_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    MaintFrame(DbConnection& conn, const MaintTable& table, QWidget* parent);

    // The record key shown in the key field (column 0's field), when it is
    // a key a statement may carry (Maint::keyOf).
    bool recordKey(qint64* key) const;
    // The list row the fields were filled from, as the list shows it: what
    // a 修正 compares the stored row with. Empty without a current data row.
    QStringList shownRow() const;

    // The form's part.
    virtual bool DataCheck();
    virtual bool ExecAddNew() = 0;
    virtual Maint::Saved ExecUpdate() = 0;

    DbConnection& conn() const { return m_conn; }
    // A labelled text box on the field page, at its place in twips.
    QLineEdit* addField(const char* name, const QString& label, bool tabStop, int left, int top, int width);
    QPushButton* addButton(const char* name, const QString& caption, int left, int top, int width, int height);
    void setFieldPageHeight(int twips);
    // The status line, silently.
    void setStatus(const QString& text);
    void clearStatus() { setStatus(QString()); }

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void InitForm();
    bool ExecQuery();
    bool ExecDelete();
    bool ExecPrint();
    void SetUpdateMode();
    void SetPrintCfgMode();
    void EnableEdit(bool on);
    void RefreshFGListRow();
    void enterMode(Maint::Mode mode);
    void navigate(Maint::Button b);
    void fgList_RowColChange(int newRow);
    void fgList_Click();
    void sortBy(int col);
    void setPickingColumns(bool on);
    Maint::GridLayout snapshot() const;
    void restore(const Maint::GridLayout& layout);
    // Back to the layout this form saved on entering the column pick, from
    // its own copy in memory. The layout file is where the layout is stored
    // for the site; it is never read back into a grid, so neither another
    // form's save nor an edited file becomes this form's grid.
    void restoreLayout();
    // After a save that failed, the focus goes back to the field the clerk
    // was in (the button pressed took it), so the next Enter or key goes on
    // with the typed values and does not press 取消 or 結束.
    void backToTypedField();

    DbConnection& m_conn;
    MaintTable m_table;
    Maint::Mode m_mode = Maint::Mode::None;
    int m_lastRow = 0;
    int m_sortCol = -1;
    bool m_sortAscending = true;
    Maint::GridLayout m_saved;
    QHash<unsigned, QPushButton*> m_buttons;
    QPointer<QWidget> m_typedIn; // the field that had the focus last
};
