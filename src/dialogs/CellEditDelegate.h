#pragma once
// The cell editing of the in-place edited grids.
//
// Enter in a cell's editor takes the edit once: after the key has been
// through the grid's own key handling, as Qt does it, but only while that
// editor is still open and no check of an edit is under way. A key handler
// that moves on (to another cell or control) has taken the edit already,
// and a box shown by a check runs the events queued before it: Qt's own
// queued take would check the edit a second time there, or close and delete
// the editor under the check.
//
// An edit the owner's check refuses can stand in its editor, and then it
// keeps the keys as a box's refused value does: Enter, Tab or leaving the
// editor for a control that checks the field left (a click on a button, on
// another cell) checks the edit, and a refusal leaves the editor open with
// what was typed and the focus, the click that took the focus doing
// nothing (the focus moved on by a key leaves a refusal that stands
// unchanged as it is, without checking it again). A refusal met otherwise
// (the cursor moved under the editor) opens the editor again on the cell.
// The refused edit stands until an edit of that cell is taken or the edit
// is given up (Esc, a control that does not check the field left for it,
// the owner). One RefusedEdit holds that state for every view a grid shows
// its cells in.
//
// Tab leaves a cell's editor as it leaves the grid: the edit taken as Enter
// takes it (so an owner that moves on after Enter moves on the same), then,
// unless the owner moved the cursor on, on to the next cell where the view
// moves by Tab, else to the next control; and no editor opens where it
// arrives (a cell nobody typed in is never checked).
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;

class RefusedEdit {
public:
    // A refused edit stands (in its cell's editor, or about to open again).
    bool stands() const { return m_cell.isValid(); }
    bool isCell(const QModelIndex& index) const { return m_cell.isValid() && QModelIndex(m_cell) == index; }
    // Whether a refused edit stays in its editor (off: the edit ends and the
    // cell shows its value again).
    bool keeps() const { return m_keep; }
    void setKeeps(bool on) { m_keep = on; }
    // For the check under way only: this refusal ends the edit.
    void endThisRefusal() { m_endsHere = true; }
    // The editor opening now is the refused edit's, opened again: the same
    // edit, so nothing that starts an edit is asked again.
    bool reopening() const { return m_reopening; }
    // Gives the refused edit up: nothing stands and nothing opens again.
    void drop()
    {
        m_cell = QPersistentModelIndex();
        m_typed.clear();
        m_typedPending = false;
    }

private:
    friend class CellEditDelegate;
    QPersistentModelIndex m_cell;
    QString m_typed; // what the editor opens again with
    bool m_typedPending = false;
    bool m_keep = false;
    bool m_endsHere = false;
    bool m_reopening = false;
};

class CellEditDelegate : public QStyledItemDelegate {
public:
    // home: the view a refused edit opens again in. shared: the refused-edit
    // state of the grid this delegate edits for (a grid showing its cells in
    // several views); without it the delegate keeps its own.
    explicit CellEditDelegate(QAbstractItemView* home, RefusedEdit* shared = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // An editor opened again on a refused cell gets what was typed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const final;
    // Checks the edit (checkEdit), then keeps or ends a refusal.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;
    // The editor of a cell that runs on past the view's right edge ends
    // there: a line box keeps its cursor in view within its own width, so
    // what is typed into a long text is seen (and a cell wider than the view
    // shows its text from its start).
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    RefusedEdit& refusedEdit() const { return *m_refused; }
    // The grid whose state this shares is going away: from now on the
    // delegate keeps its own (and a subclass checks nothing more).
    void useOwnState() { m_refused = &m_own; }

protected:
    enum class Verdict {
        Taken, // the cell took the text
        Refused, // the owner's check refused it
        Gone, // nothing more to do: the cell went while it was checked, or nobody checks it
    };
    // The edit taken into the model: checks and stores (the plain store
    // here). typed is what the editor holds; a check may change it, and a
    // refused edit opens again with what it is then.
    virtual Verdict checkEdit(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index,
                              QString& typed) const;
    // After an edit was taken and a refusal of its cell dropped.
    virtual void editTaken(const QModelIndex&) const { }
    // Opens the refused cell's editor again (the home view's edit here).
    virtual void reopen(const QPersistentModelIndex& cell) const;
    // An edit given up with its editor (Esc, RevertModelCache), after the
    // refused edit of that cell is dropped.
    virtual void editGivenUp() { }
    bool eventFilter(QObject* object, QEvent* event) override;
    // The editor is still open on its cell in its view.
    bool isOpen(const QWidget* editor) const;
    // The cell an open editor edits; invalid for another widget.
    QModelIndex cellOf(const QWidget* editor) const;

private:
    void takeOnEnter(QWidget* editor);
    // Takes the editor's edit; true when the check refused it and the
    // refusal stands in this editor, which stays open (nothing opens
    // again). False when the edit is through and the editor may close.
    bool takeOrHold(QWidget* editor);
    // The edit taken and the editor closed with hint: true. A refusal that
    // stands keeps the editor open with the keys instead: false.
    bool leaveEditor(QWidget* editor, EndEditHint hint);
    // The editor is left for next with a focus change of reason: true when
    // leaving it checks the edit (a control of the same window that checks
    // the field left).
    bool leavingChecks(const QWidget* editor, const QWidget* next, Qt::FocusReason reason) const;
    // Tab or Backtab: the edit taken (or held), then on as from the grid
    // unless the owner moved on.
    void tabOut(QWidget* editor, bool forward);
    void keepRefused(const QPersistentModelIndex& cell, const QString& typed);

    QPointer<QAbstractItemView> m_home;
    RefusedEdit m_own;
    RefusedEdit* m_refused;
    mutable int m_checking = 0;
    bool m_leavingUnchecked = false;
    mutable bool m_closingMoved = false;
    // The editor whose edit takeOrHold takes, and whether its refusal held it.
    const QWidget* m_holding = nullptr;
    mutable bool m_held = false;
    mutable QHash<const QWidget*, QPersistentModelIndex> m_cells;
};
