#include "dialogs/CellEditDelegate.h"

#include "dialogs/CausesValidation.h"
#include "dialogs/FormConventions.h"
#include "dialogs/NamedWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QTimer>

#include <utility>

CellEditDelegate::CellEditDelegate(QAbstractItemView* home, RefusedEdit* shared)
    : QStyledItemDelegate(home), m_home(home), m_refused(shared ? shared : &m_own)
{
    // An edit given up with its editor: a refused edit of that cell no
    // longer stands (nor opens again).
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor, EndEditHint hint) {
        if (hint != RevertModelCache || m_closingMoved)
            return;
        if (m_refused->isCell(cellOf(editor)))
            m_refused->drop();
        editGivenUp();
    });
}

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A cell opened and left unchanged is taken back whole.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        HoldWholeText(line);
    if (editor) {
        m_cells.insert(editor, QPersistentModelIndex(index));
        connect(editor, &QObject::destroyed, this, [this, editor] { m_cells.remove(editor); });
    }
    return editor;
}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (m_refused->m_typedPending && m_refused->isCell(index)) {
        const QMetaProperty p = editor->metaObject()->userProperty();
        if (p.isValid()) {
            m_refused->m_typedPending = false;
            p.write(editor, m_refused->m_typed);
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QMetaProperty p = editor->metaObject()->userProperty();
    QString typed = p.isValid() ? p.read(editor).toString() : QString();
    // The check may show a box, and the rows may change while it is up.
    const QPersistentModelIndex cell(index);
    const QPointer<QWidget> alive(editor);
    ++m_checking;
    m_refused->m_endsHere = m_leavingUnchecked;
    const Verdict verdict = checkEdit(editor, model, index, typed);
    const bool ends = std::exchange(m_refused->m_endsHere, false);
    --m_checking;
    switch (verdict) {
    case Verdict::Gone:
        return;
    case Verdict::Taken:
        if (m_refused->isCell(cell))
            m_refused->drop();
        editTaken(cell);
        return;
    case Verdict::Refused:
        if (!m_refused->keeps() || ends) {
            if (m_refused->isCell(cell))
                m_refused->drop();
        } else if (alive && editor == m_holding) {
            // The editor stays open with what was typed (as the check left it).
            m_refused->m_cell = cell;
            m_refused->m_typed = typed;
            m_refused->m_typedPending = false;
            m_held = true;
            if (p.isValid() && p.read(editor).toString() != typed)
                p.write(editor, typed);
        } else {
            const_cast<CellEditDelegate*>(this)->keepRefused(cell, typed);
        }
        return;
    }
}

void CellEditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const QWidget* cells = editor->parentWidget();
    QRect at = editor->geometry();
    if (!cells || at.left() >= cells->width() || at.right() < cells->width())
        return;
    at.setRight(cells->width() - 1);
    editor->setGeometry(at);
}

CellEditDelegate::Verdict CellEditDelegate::checkEdit(QWidget* editor, QAbstractItemModel* model,
                                                      const QModelIndex& index, QString&) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
    return Verdict::Taken;
}

void CellEditDelegate::keepRefused(const QPersistentModelIndex& cell, const QString& typed)
{
    m_refused->m_cell = cell;
    m_refused->m_typed = typed;
    m_refused->m_typedPending = true;
    // The view closes the editor after the check returns; it opens again
    // then, unless the edit was given up meanwhile or its row went.
    QTimer::singleShot(0, this, [this, cell] {
        if (!m_home || !cell.isValid() || !m_refused->isCell(cell))
            return;
        // Meanwhile the window closed, or a click went to a control that
        // does not check the field left (a cancel button): the edit is
        // given up, as when its editor is left for such a control.
        if (!m_home->isVisible() || LeavesUnchecked(m_home, QApplication::focusWidget())) {
            m_refused->drop();
            editGivenUp();
            return;
        }
        m_refused->m_reopening = true;
        reopen(cell);
        m_refused->m_reopening = false;
    });
}

void CellEditDelegate::reopen(const QPersistentModelIndex& cell) const
{
    QAbstractItemView* view = m_home;
    // Another cell's editor opened meanwhile (a double click queued while the
    // refusal was said): it goes as it is, never taken as the cursor goes back.
    const QModelIndex current = view->currentIndex();
    if (QWidget* moved = current != cell ? view->indexWidget(current) : nullptr) {
        m_closingMoved = true;
        emit const_cast<CellEditDelegate*>(this)->closeEditor(moved, RevertModelCache);
        m_closingMoved = false;
    }
    view->setCurrentIndex(cell);
    view->edit(cell);
}

QModelIndex CellEditDelegate::cellOf(const QWidget* editor) const
{
    const auto cell = m_cells.constFind(editor);
    return cell == m_cells.constEnd() ? QModelIndex() : QModelIndex(*cell);
}

bool CellEditDelegate::isOpen(const QWidget* editor) const
{
    const QModelIndex cell = cellOf(editor);
    if (!cell.isValid() || !editor->parentWidget())
        return false;
    // The editor lies on its view's viewport.
    const auto* view = qobject_cast<const QAbstractItemView*>(editor->parentWidget()->parentWidget());
    return view && view->indexWidget(cell) == editor;
}

bool CellEditDelegate::leavingChecks(const QWidget* editor, const QWidget* next, Qt::FocusReason reason) const
{
    // Another window, a popup or a menu takes the keys for a moment only.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    return next && next != editor && !editor->isAncestorOf(next) && next->window() == editor->window()
        && CausesValidation(next);
}

bool CellEditDelegate::takeOrHold(QWidget* editor)
{
    const QPointer<QWidget> alive(editor);
    m_holding = editor;
    m_held = false;
    emit commitData(editor);
    m_holding = nullptr;
    return std::exchange(m_held, false) && alive && isOpen(alive);
}

bool CellEditDelegate::leaveEditor(QWidget* editor, EndEditHint hint)
{
    const QPointer<QWidget> alive(editor);
    if (takeOrHold(editor)) {
        KeepKeysOnRefused(editor);
        return false;
    }
    if (alive && isOpen(alive))
        emit closeEditor(alive, hint);
    return true;
}

void CellEditDelegate::tabOut(QWidget* editor, bool forward)
{
    if (m_checking > 0 || !isOpen(editor))
        return;
    QAbstractItemView* view = m_home;
    const QPersistentModelIndex from(view ? view->currentIndex() : QModelIndex());
    // Tab takes the edit as Enter does: an owner that moves on from an edit
    // taken with Enter (Enter sends Tab) moves on the same, once.
    if (!leaveEditor(editor, forward ? SubmitModelCache : NoHint))
        return;
    // On as Tab goes from the grid itself, unless the owner moved on as it
    // took the edit or the check gave the keys to another control.
    if (!view || !view->isVisible() || view->currentIndex() != QModelIndex(from))
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != view && !view->isAncestorOf(focus))
        return;
    if (focus != view)
        view->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(view, &tab);
}

bool CellEditDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::FocusOut) {
        // A window going away (hidden, or deleted with its controls) takes
        // no edit from its editors: the form behind the check may be half gone.
        if (!editor->window()->isVisible())
            return false;
        QWidget* next = QApplication::focusWidget();
        // Leaving the editor for a control that does not check the field
        // left (a cancel button) never holds the operator in the cell, or
        // the control would lose its click to the editor opened again: a
        // refused edit that stands is given up as Esc does, and a refusal
        // now ends the edit.
        if (LeavesUnchecked(editor, next)) {
            if (m_refused->isCell(cellOf(editor))) {
                emit closeEditor(editor, RevertModelCache);
                return false;
            }
            m_leavingUnchecked = true;
            const bool filtered = QStyledItemDelegate::eventFilter(object, event);
            m_leavingUnchecked = false;
            return filtered;
        }
        // Leaving for a control that checks the field left, a refused edit
        // keeps the keys as a box's refused value does: the editor stays with
        // the focus, and the click that took the focus does nothing. A click
        // checks the edit again (and says why it is refused); a key that moves
        // on (a Tab sent after the grid's Enter took the edit) leaves a
        // refusal that stands unchanged as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_refused->keeps() && m_checking == 0 && leavingChecks(editor, next, reason) && isOpen(editor)) {
            const QMetaProperty p = editor->metaObject()->userProperty();
            const bool standsUnchanged = reason != Qt::MouseFocusReason && m_refused->isCell(cellOf(editor))
                && !m_refused->m_typedPending && p.isValid() && p.read(editor).toString() == m_refused->m_typed;
            if (standsUnchanged) {
                KeepKeysOnRefused(editor);
                return true;
            }
            if (leaveEditor(editor, NoHint))
                return false;
            if (reason == Qt::MouseFocusReason)
                HoldBackClick(editor);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            tabOut(editor, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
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
    if (editor && m_checking == 0 && isOpen(editor))
        leaveEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}
