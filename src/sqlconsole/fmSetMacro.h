#pragma once
// The macro editor "巨集設定": a two-column grid of macro names and texts,
// edited in place, saved to Macro.csv on OK.
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlText.h"

#include <QDialog>

class MacroCellDelegate;
class QLabel;
class QPushButton;
class QTableWidget;

// The check of an edited cell: the text trimmed and in capitals; a name must
// be bracketed and not used by another row, in any letters; a text must
// be one line (no CR, no LF) and come back from Macro.csv as it is
// (MacroTextReadsBack). names are the
// name column's cells, row the edited row (both 0-based, macro rows only).
// Returns the message when refused, an empty text when accepted.
QString ValidateMacroEdit(const QStringList& names, int row, int column, const QString& typed,
                          QString* converted);

class fmSetMacro : public QDialog {
    Q_OBJECT
public:
    explicit fmSetMacro(QWidget* parent = nullptr);
    ~fmSetMacro() override;

    // Fills the grid from Macro.csv and shows the editor modally.
    void ShowForm();
    // The filling alone (ShowForm's first steps); false on a read failure.
    // Lines of the file that give no macro are named in a box; they are
    // not in the grid, and a save keeps them in the file, still refused.
    bool LoadForm();

    // Grid rows as macros, in order.
    SqlMacros gridMacros() const;
    QString statusText() const;

    QTableWidget* fgList;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QPushButton* cmdDeleteMacro;
    QPushButton* cmdAddMacro;
    QLabel* elaMsg;

public slots:
    void cmdAddMacro_Click();
    void cmdDeleteMacro_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MacroCellDelegate;
    // fgList_ValidateEdit: true when the cell takes the text.
    bool fgList_ValidateEdit(int row, int column, const QString& typed);
    void fgList_AfterEdit();
    void fgList_KeyDown_Enter();
    bool lastRowNamed() const;
    void addEmptyRow();
    void fillGrid(const SqlMacros& macros);

    MacroCellDelegate* m_delegate = nullptr;
    // What the file gave when the grid was filled: the macros, and the
    // lines that gave none (written back, still refused).
    SqlMacros m_loaded;
    MacroFileLines m_refusedLines;
    // Why the edit that stands refused in its editor was refused.
    QString m_refusal;
    bool m_tabFromEditor = false; // a cell editor passes its Tab on
};
