#include "dialogs/CellEditDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <utility>

CellEditDelegate::CellEditDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        m_cells.insert(editor, QPersistentModelIndex(index));
        connect(editor, &QObject::destroyed, this, [this, editor] { m_cells.remove(editor); });
    }
    return editor;
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    ++m_checking;
    takeEdit(editor, model, index);
    --m_checking;
}

void CellEditDelegate::takeEdit(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool CellEditDelegate::isOpen(const QWidget* editor) const
{
    const auto cell = m_cells.constFind(editor);
    if (cell == m_cells.constEnd() || !cell->isValid() || !editor->parentWidget())
        return false;
    // The editor lies on its view's viewport.
    const auto* view = qobject_cast<const QAbstractItemView*>(editor->parentWidget()->parentWidget());
    return view && view->indexWidget(*cell) == editor;
}

bool CellEditDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress && line->hasAcceptableInput()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QMetaObject::invokeMethod(
                this, [this, editor = QPointer<QWidget>(line)] { takeOnEnter(editor); }, Qt::QueuedConnection);
            return false; // on to the grid's key handling
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellEditDelegate::takeOnEnter(QWidget* editor)
{
    if (!editor || m_checking > 0 || !isOpen(editor))
        return;
    const QPointer<QWidget> alive(editor);
    emit commitData(editor);
    if (alive && isOpen(alive))
        emit closeEditor(alive, QAbstractItemDelegate::SubmitModelCache);
}
