#pragma once
// The cell editing of the in-place edited grids. Enter in a cell's editor
// takes the edit once: after the key has been through the grid's own key
// handling, as Qt does it, but only while that editor is still open and no
// check of an edit is under way. A key handler that moves on (to another
// cell or control) has taken the edit already, and a box shown by a check
// runs the events queued before it: Qt's own queued take would check the
// edit a second time there, or close and delete the editor under the check.
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class CellEditDelegate : public QStyledItemDelegate {
public:
    explicit CellEditDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Counts the check under way, then hands the edit to takeEdit.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;

protected:
    // The edit taken into the model: checks and stores (the plain store here).
    virtual void takeEdit(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    bool eventFilter(QObject* object, QEvent* event) override;
    // The editor is still open on its cell in its view.
    bool isOpen(const QWidget* editor) const;

private:
    void takeOnEnter(QWidget* editor);

    mutable int m_checking = 0;
    mutable QHash<const QWidget*, QPersistentModelIndex> m_cells;
};
