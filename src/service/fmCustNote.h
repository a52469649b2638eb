#pragma once
// "客戶備註": short dated notes about one store, in five note types (one
// tab each); notes are added and corrected in place, deleted, moved to
// another type, and a note's remote-desktop ID starts the viewer.
//
// Every opening works on a new window: ShowForm makes one, load() fills it
// and the modal show returns when it closes (tests call load() alone).
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>

#include "service/CustNoteSql.h"

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class fmCustNote : public QDialog {
    Q_OBJECT
public:
    explicit fmCustNote(QWidget* parent = nullptr);
    ~fmCustNote() override;

    // The store's notes, shown modally on a new window. storeRNo: the
    // store's register key (0: looked up by the names). A store that no
    // longer has the names is refused, the clerk told, and nothing shown;
    // true either way (the clerk has had the window's answer).
    static bool ShowForm(const QString& pvCorpName, const QString& pvCustName, qint64 storeRNo = 0);
    // ShowForm's steps before the modal show; false when refused.
    bool load(const QString& corpName, const QString& custName, qint64 storeRNo = 0);

    // False when the store the boxes name no longer has the names: no note
    // is then listed, and the clerk is told.
    bool GetData();
    void InitGrid();
    void FormatGrid();
    // index 0..4, or -1 for every grid; false when a grid of the range
    // already ends in an entry row.
    bool AddNewRow(int index);

    // The current tab's grid.
    FlexGrid* currentGrid() const;

    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QPushButton* cmdUserID;
    QLineEdit* txtUserID;
    QCheckBox* chkMerge;
    QTabWidget* tabPage;
    FlexGrid* fgNote[5];
    QCheckBox* chkDisplayUserID;
    QCheckBox* chkDisplayRecDate;
    QPushButton* cmdTV6;
    QPushButton* cmdMove;
    QComboBox* cboNoteType;
    QPushButton* cmdDelete;
    QPushButton* cmdExit;

public slots:
    void cmdDelete_Click();
    void cmdMove_Click();
    void cmdTV6_Click();
    void cmdUserID_Click();
    void cmdExit_Click();
    // The grid's edit check and store; cancel keeps the cell's old text.
    void fgNote_ValidateEdit(int index, int row, int col, QString& text, bool& cancel);
    // Enter on a grid (not while a cell is edited), and after a note taken
    // with Enter or Tab is stored: a new entry row after the last row's
    // note, else on to the next note.
    void fgNote_Enter(int index);
    // After a refused note the keys go on in the grid, on the note's cell.
    void keepKeysOnNote(int index, int row);

private:
    void chkMerge_Changed();
    bool entryRow(FlexGrid* grid, int row) const;
    // The checks and the store of a note typed into a row of grid index;
    // false, with the refusal said, when it is not stored (cancel: the cell
    // keeps its old text).
    bool storeNote(int index, int row, const QString& typed, bool* cancel);
    // A row whose cell shows a note not stored (an entry row's text, a
    // refused correction) stores it; true when nothing is left unstored.
    bool storeShownNote(int index, int row);
    qint64 keyOf(FlexGrid* grid, int row) const;
    // The key of the note the current tab shows selected; 0 for none or the
    // entry row, whose typed text is then cleared.
    qint64 selectedNoteKey();
    // Asks the question, runs the statement for the listed store and
    // reloads every tab.
    void runAndReload(const QString& question, const QString& sql, const char* tag);
    // What the clerk is told of a store gone while the window was opening
    // or acting outside the notes.
    void refuseStoreGone();

    // Per grid, the editor whose note was just stored, until it closes.
    QPointer<QWidget> m_storedBy[5];
    // Per grid, the notes whose cell shows a refused correction.
    QSet<int> m_unsaved[5];
    // The store whose notes are listed: its names and its register key.
    // Every write is held to it (a new note under its names), so a store
    // that another console renamed, deleted or gave its names to another
    // store since gets no write meant for it.
    CustNoteSql::NoteStore m_store;
};
