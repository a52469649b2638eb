#include "sqlconsole/TableListWidget.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

const QString TableListWidget::kMimeType = QStringLiteral("application/x-tov-table-name");

TableListWidget::TableListWidget(QWidget* parent)
    : QTableWidget(0, 1, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("TableName")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false); // the drag is started by hand below
}

void TableListWidget::setTables(const QStringList& names)
{
    setRowCount(0);
    setRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r)
        setItem(r, 0, new QTableWidgetItem(names.at(r)));
}

QStringList TableListWidget::tables() const
{
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << (item(r, 0) ? item(r, 0)->text() : QString());
    return out;
}

void TableListWidget::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
    const bool menu = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!enter && !menu) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QTableWidgetItem* current = currentRow() >= 0 ? item(currentRow(), 0) : nullptr;
    m_tableName = current ? current->text() : QString();
    if (!current)
        return;
    // The columns' request waits for its reply: not inside the key's own step.
    if (menu)
        QMetaObject::invokeMethod(
            this, [this, name = m_tableName] { emit schemaRequested(name); }, Qt::QueuedConnection);
    else
        emit fieldListRequested();
}

void TableListWidget::mousePressEvent(QMouseEvent* event)
{
    // The pressed row becomes current first, so the request is for the row
    // under the mouse.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        setCurrentCell(index.row(), 0);
    else
        QTableWidget::mousePressEvent(event);
    m_dragArmed = false;
    const QTableWidgetItem* current = index.isValid() ? item(index.row(), 0) : nullptr;
    m_tableName = current ? current->text() : QString();
    if (!current)
        return; // no row: nothing is sent
    if (event->button() == Qt::RightButton) {
        emit schemaRequested(m_tableName);
        return;
    }
    m_pressPos = event->position().toPoint();
    m_dragArmed = true;
}

void TableListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragArmed || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragArmed = false;
    auto* mime = new QMimeData;
    mime->setData(kMimeType, m_tableName.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

void TableListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragArmed = false;
    QTableWidget::mouseReleaseEvent(event);
}
