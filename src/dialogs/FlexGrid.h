#pragma once
// The list grid of every form: a table view over a GridModel (the data,
// in grid coordinates: row 0 is the header row where there is one). The
// model keeps the current cell; this view highlights it and reports the
// operator's clicks and keys.
//
// Key events: keyDown(keyCode, shift) and keyPress(charCode) pass the code
// by reference; a handler that sets it to 0 discards the key (connect them
// directly, never queued). Codes are those of dialogs/KeyCodes.h. They are
// the grid's own keys: a key a cell's editor passes on (the Enter that takes
// its edit) is the editor's, and neither reports it.
//
// Fixed columns and the frozen columns after them stay in view when the
// grid scrolls sideways: a second view over the same model and selection
// lies over the left edge and scrolls up and down with the main one.
// Frozen rows (the model's frozenRows, counted after the fixed rows) stay in
// view when it scrolls up and down the same way: a view over the top edge
// that scrolls sideways with the main one, and one over the corner where
// frozen rows and columns meet.
#include "dialogs/CellEditDelegate.h"
#include "dialogs/StatusLine.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

#include <utility>

class GridModel;
class FlexGridFrozenView;

// In a grid that moves by Tab the cursor passes over fixed cells: Tab and
// Shift+Tab go over the cells shown, row by row, from column first on (a
// fixed cell is no place for the keys). The cell Tab (forward) or Shift+Tab
// goes to from here; here itself at either end. FlexGrid moves so, and at
// either end (or with no cell to go to) its Tab goes on to the next control;
// a plain table view of a form moves so through MoveByTab. stopCols, when
// not empty, are the only columns it stops in (the others only show).
QModelIndex TabTarget(const QTableView& view, const QModelIndex& here, int first, bool forward,
                      const QList<int>& stopCols = {});
// The view's current cell moved by Tab (forward) or Shift+Tab, as above.
void MoveByTab(QTableView& view, bool forward);

// How many rows a list lets the operator choose, and how. What is drawn
// chosen is what the form's buttons act on, in every mode; a press below
// the rows (or right of the columns) leaves the choice as it was.
enum class RowChoice {
    One, // the current row, drawn chosen whenever there is one
    Several, // a list's choice: a click takes one row; a drag, Shift+click
             // and Shift+arrows a run of rows; Ctrl+click adds or drops one
    Marks, // each click marks or unmarks the row clicked
};
// A plain table view of a form chooses its rows as the grid does, and a
// press below its rows leaves the choice as it was; its selection is
// otherwise Qt's (it may draw no row chosen), so a button asks ChosenRow.
void KeepRowChoice(QTableView& view, RowChoice how);
// The view's current row when it is drawn chosen in a column shown, -1
// when none.
int ChosenRow(const QTableView& view);
// A plain table view whose cells can be edited takes text only into a cell
// the operator can see, as the grid does (FlexGrid::setEditable): a key, F2
// or an input method's text that would open the current cell's editor while
// it is scrolled out of view brings it back into view first, and edits
// nothing where it cannot be seen; so do the keys and input method text
// reaching an editor left open while the view moved. The view scrolls
// sideways by the pixel, so a cell wider than the view is brought into view
// from its start.
void KeepEditsInSight(QTableView& view);

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // Without a model the grid makes its own; a model given is shared.
    explicit FlexGrid(QWidget* parent = nullptr);
    explicit FlexGrid(GridModel* model, QWidget* parent = nullptr);
    ~FlexGrid() override;

    GridModel* grid() const { return m_model; }

    // ---- size and cells (the model's, for short) --------------------------------
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);
    int fixedCols() const;
    void setFixedCols(int n);
    int frozenCols() const;
    void setFrozenCols(int n);
    int frozenRows() const;
    void setFrozenRows(int n);
    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text);
    int addItem(const QString& text, int row = -1);
    bool removeItem(int row);
    void clear();
    void setFormatString(const QString& format);
    int rowData(int row) const;
    void setRowData(int row, int value);
    bool redraw() const;
    void setRedraw(bool on);
    // Held, the view takes in nothing of its model, not even the moves of
    // the current cell (the model's redraw is off), while the model is
    // written as fast as it can be (a log of thousands of commands); let go,
    // it takes in everything at once, the current cell included. Drawing
    // still reads the model's cells as they are.
    void setViewHeld(bool held);
    bool viewHeld() const { return m_viewHeld; }

    // ---- position ----------------------------------------------------------
    int row() const;                // current row, -1 when none
    void setRow(int row);           // highlights and shows it
    int col() const;
    void setCol(int col);
    void setCurrentCell(int row, int col);
    // The data row the operator sees selected, -1 when none: the current
    // row, when it is a scrolling row shown and drawn selected in a column
    // shown. A button that acts on "the selected row" takes this one: a
    // grid makes its first row current as it fills, and with that cell in a
    // hidden column (a key) no line looks selected, nor does a row the
    // selection dropped or a view hid.
    int selectedRow() const;
    // Every data row drawn chosen (in a column shown, the row not hidden),
    // in grid order: what a button that acts on "the selected rows" takes.
    // A cell of a scrolling column counts only while the frozen columns
    // leave room for one to be seen.
    QList<int> selectedRows() const;
    // How the operator chooses rows (RowChoice::One unless the form acts
    // on several).
    void setRowChoice(RowChoice how);
    RowChoice rowChoice() const { return m_rowChoice; }
    // On to the next cell (forward) or back to the previous one, as Tab and
    // Shift+Tab move inside a grid that moves by Tab (setTabKeyNavigation):
    // over the cells shown, row by row, never onto a fixed cell, which is
    // no place for the keys; at either end of the grid the cursor stays.
    void moveByTab(bool forward);
    // What Tab (forward) or Shift+Tab does in a grid that moves by Tab: on
    // to the next cell, or, at either end of the grid and in a grid without
    // cells, on to the next control, so no key is kept in the grid. For a
    // key the form turns into a Tab (Enter).
    void tabOn(bool forward);
    // The columns Tab and Shift+Tab stop in, for a grid whose other columns
    // only show (they are passed over as hidden ones are); empty, the
    // default: every column shown.
    void setTabStopCols(const QList<int>& cols) { m_tabStopCols = cols; }
    // In a grid that moves by Tab: only the Tab of an open cell editor
    // (taking its edit) goes on to the next cell; between edits Tab and
    // Shift+Tab go on to the next control, the chosen row kept. Off by
    // default.
    void setTabOnlyInEdits(bool on) { m_tabOnlyInEdits = on; }
    int topRow() const;             // first scrolling row in view (grid row), -1 when none
    void setTopRow(int row);        // scrolls as far as it can
    // Cell under the mouse at the last mouse event (grid row/column), -1 outside.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // ---- layout -------------------------------------------------------------
    // Twips as the layout has it. Fixed and frozen columns wider together
    // than the grid leaves them room give way on screen, the widest first,
    // narrowed to one width (never below about two characters), so that the
    // first scrolling column shown is wholly in view beside them; a cell cut
    // so shows its whole text as its tool tip. The layout keeps its widths,
    // and they come back as the grid grows.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    // Fits the widths of columns col1..col2 (col2 < 0: col1 only) to their
    // texts, header included. Over many rows the widths come from a sample:
    // the first and last rows and each column's longest texts, so a grid of
    // 200,000 rows is sized as fast as one of a few thousand. A column so
    // fitted is fitted again when the grid's font changes, unless its width
    // was set otherwise since.
    void autoSize(int col1, int col2 = -1);
    int rowHeight(int row) const;   // twips
    void setRowHeight(int row, int twips);
    int rowHeightMin() const;       // twips
    void setRowHeightMin(int twips);
    void setWholeRowSelection(bool on);
    bool wholeRowSelection() const;
    // In-place editing of scrolling cells. An editor opens only on a cell
    // the operator can see: a key typed while the current cell is scrolled
    // out of view (or under the fixed and frozen columns) brings it back
    // into view first, and where it cannot be seen at all the key edits
    // nothing. An editor open while the grid moves (the wheel, a smaller
    // window) goes with its cell, and the next key or input method text
    // that reaches it brings the cell back into view first, the same.
    void setEditable(bool on);
    bool editable() const;
    bool isEditing() const;         // a cell editor is open
    // A refused edit (validateEdit cancelled, or the model's setData
    // answering false) stays in the cell's editor with the typed text and
    // keeps the keys, as a box's refused value does: the editor keeps the
    // focus, and a click on a control that checks the field left does
    // nothing while the edit stands refused. Off by default (the edit
    // ends). An editor opened again on a refused cell
    // is the same edit, not a new one: beforeEdit is not emitted for it, so
    // what the owner shows of the refusal stays.
    void setKeepRefusedEdit(bool on) { m_refused.setKeeps(on); }
    // Called from validateEdit: this refusal ends the edit, the cell showing
    // its value again, even where refused edits are kept.
    void endRefusedEdit() { m_refused.endThisRefusal(); }
    // A refused edit still stands in its editor (kept, or about to be opened
    // again), so the owner must not act on the cell's old value. It ends
    // when an edit of that cell is taken, when its editor is closed with Esc
    // or cancelEdit (the cell as it was), and when the grid is cleared or its
    // rows go.
    bool hasRefusedEdit() const { return m_refused.stands(); }
    // Closes an open editor as Esc does: the cell keeps its value, and a
    // refused edit no longer stands (nor opens again).
    void cancelEdit();
    // A right press leaves the current cell where it is, in the grid and in
    // its frozen parts alike; mouseDown is still emitted. For a grid whose
    // right button acts on the current row. Off by default: a right press
    // moves the current cell as a left one does.
    void setRightPressKeepsCurrent(bool on) { m_rightPressKeepsCurrent = on; }
    bool rightPressKeepsCurrent() const { return m_rightPressKeepsCurrent; }
    // Merging only draws. While it is on, neighbouring scrolling cells of a
    // merge column that hold equal text (whatever the other columns hold)
    // are drawn as one cell: the text once, in the middle of their lines,
    // and no grid line between them. Each line stays a line of its own: a
    // click beside a line takes that line, the keys and the selection go
    // line by line, and the line taken shows as taken alone. Off, and no
    // merge column, by default.
    void setMergeCells(bool on);
    bool mergeCells() const { return m_mergeCells; }
    void setMergeCol(int col, bool on);
    bool mergeCol(int col) const { return m_mergeCols.contains(col); }
    // Hides a scrolling row (grid row) in every part of the view. A hidden
    // row is never the current one: the cursor goes on to the next row
    // shown (else the last one shown above it), chosen; where the operator
    // has chosen other rows still shown, to the next of them (else the last
    // above), the choice kept. With no row shown it stays, and nothing is
    // chosen.
    void setGridRowHidden(int row, bool hidden);
    bool gridRowHidden(int row) const;

    // ---- look ---------------------------------------------------------------
    void setFontName(const QString& name);
    void setFontSize(double points);
    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    // Typed letters move to the first row (from the top) whose cell in the
    // current column begins with them; the letters are forgotten after 2 s.
    void setAutoSearch(bool on);
    bool autoSearch() const { return m_autoSearch; }

    // The views that keep the frozen columns, the frozen rows and their
    // corner in place (tests look at them).
    QTableView* frozenView() const;
    QTableView* frozenRowsView() const;
    QTableView* frozenCornerView() const;

signals:
    // A left click on a cell or on the header; none below the rows.
    //
    // What the mouse does, the keys do too, on the current cell (mouseRow
    // and mouseCol then name it): Enter on a data row, between edits and
    // unless a key handler took it, is the double click where one is
    // connected, else the click; F8 is the double click, where Enter has
    // another use; Ctrl+Enter is the click on the current column's heading;
    // the menu key and Shift+F10 are the right button's
    // mouseDown, at the current cell. One act per press: a press that comes
    // while the last one's act is still to come or under way (a box it
    // showed is up), or while a window it opened is up, does nothing.
    void click();
    void dblClick();
    // Any mouse button pressed on the cells or the header (1 left, 2 right,
    // 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt), before the view reacts.
    void mouseDown(int button, int shift, const QPoint& globalPos);
    void keyDown(int& keyCode, int shift);
    void keyPress(int& charCode);
    void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // In-place editing: cancel refuses the edit / the new text.
    void beforeEdit(int row, int col, bool& cancel);
    void validateEdit(int row, int col, QString& text, bool& cancel);
    void afterEdit(int row, int col);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    // Typing never moves the current cell of itself: a key whose edit was
    // refused stays on the cell it was typed on, so the keys after it cannot
    // land in another row. Moving by typed letters is setAutoSearch's.
    void keyboardSearch(const QString& search) override;

private:
    friend class FlexGridDelegate;
    friend class FlexGridFrozenView;
    bool allowEdit(const QModelIndex& index, EditTrigger trigger);
    // Scrolls the cell into view beside the fixed and frozen columns and
    // below the frozen rows; true when the operator can then see it.
    bool bringIntoSight(const QModelIndex& index);
    // Whether the operator sees the cell where it lies now (or the editor
    // open on it, where one is given).
    bool cellInSight(const QModelIndex& index, const QWidget* editor = nullptr) const;
    // The key of a mouse branch (signals above): true when it acted.
    bool actByKey(const QKeyEvent* e);
    // Queues a key's act; true: the key is taken, acted on or not.
    bool actLater(std::function<void()> act);
    void init();
    void applyLayout();             // widths, hidden columns, header, frozen view
    void syncCurrentFromModel();
    void onModelCurrentChanged(int oldRow, int oldCol, int newRow, int newCol);
    void updateFrozenGeometry();
    // The fixed and frozen columns' widths on screen: as the layout has
    // them, or given way (colWidth).
    void fitFrozenColumns();
    // The width the layout gives column c, in pixels.
    int layoutPx(int c) const;
    // Whether cells of column c can be seen: shown, and for a scrolling
    // column, room left beside the frozen ones.
    bool colInSight(int c) const;
    // The cursor off a hidden row (setGridRowHidden).
    void leaveHiddenRow();
    int frozenCount() const;        // fixed + frozen columns
    int frozenRowCount() const;     // frozen scrolling rows (Qt rows 0..n-1)
    int frozenRowsHeight() const;   // px
    FlexGridFrozenView* makeOverlay();
    // The overlays are made when first needed (most grids freeze nothing):
    // the column overlay, and the frozen rows' overlay with its corner.
    void ensureOverlays(bool columns, bool rows);
    void connectModelHandlers();
    // The overlays made so far.
    QList<FlexGridFrozenView*> overlays() const;
    // The overlay a cell is shown in, null for the main view.
    FlexGridFrozenView* overlayFor(const QModelIndex& index) const;
    void trackMouse(const QPoint& viewportPos);
    bool incrementalSearch(const QString& text);
    // The columns autoSize fitted whose widths are still its own, fitted
    // again in the grid's new font.
    void refitColumns();
    // Where Tab (forward) or Shift+Tab goes from the current cell; the
    // current cell itself at either end.
    QModelIndex tabTarget(bool forward) const;
    // The owner moved the cursor on as the view moved it (a fixed cell's
    // row to its value): the view stands where the grid's cursor stands.
    void followModelCurrent();
    // The shown column nearest col (right of it first), col itself when it
    // is shown, -1 when no scrolling column is.
    int shownColFor(int col) const;
    // The cursor, in a hidden column, to the shown one nearest it (no
    // selection made), for the arrow keys to go on from.
    void leaveHiddenColumn();
    // The Qt rows first..last drawn as one cell with this one in col (the
    // row itself for both where nothing merges).
    std::pair<int, int> mergedRun(int qtRow, int col) const;
    // After a view drew its cells and grid lines: the lines inside a merged
    // cell are drawn over by the cell, as one cell has none.
    void paintMergedLines(QTableView* view, const QStyleOptionViewItem& option, const QRegion& region);
    // Every view draws its merged cells anew.
    void redrawMerged();

    GridModel* m_model = nullptr;
    FlexGridFrozenView* m_frozen = nullptr;
    FlexGridFrozenView* m_frozenTop = nullptr;
    FlexGridFrozenView* m_frozenCorner = nullptr;
    QMetaObject::Connection m_modelHandlers[3];
    bool m_syncing = false;
    bool m_viewHeld = false;
    bool m_applyingLayout = false;
    bool m_autoSearch = false;
    QString m_searchText;
    QElapsedTimer m_searchClock;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_rowHeightMinPx = 0;
    bool m_inDoubleClick = false;
    bool m_keyActPending = false; // a key's act queued or under way
    QList<QPointer<QWidget>> m_keyActWindows; // the windows it opened
    bool m_rightPressKeepsCurrent = false;
    RowChoice m_rowChoice = RowChoice::One;
    bool m_tabOnlyInEdits = false;
    bool m_tabFromEditor = false; // an editor passes its Tab on
    bool m_pressBelowRows = false; // a press outside the cells, held
    RefusedEdit m_refused; // the refused edit standing in an editor, in any of the views
    QHash<int, int> m_fittedTwips; // column -> the width autoSize gave it
    QSet<int> m_givenWay; // frozen columns narrowed on screen
    bool m_fittingFrozen = false;
    QList<int> m_tabStopCols; // empty: every column shown
    bool m_mergeCells = false;
    QSet<int> m_mergeCols;
    // The merged run last found per column, while one view paints.
    mutable QHash<int, std::pair<int, int>> m_runs;
    RefusalMessages m_refusals; // what the owner said of refused edits
};
