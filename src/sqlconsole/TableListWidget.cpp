/*
 * Fills a one-column grid with table names and turns presses, keys and drags on it into requests
 * for a table. The two press and key handlers store the row's name in m_tableName; the drag and
 * the receiver of fieldListRequested, which carries no name, rely on that. A drag takes several
 * events: a press arms it, a far enough move starts it, and a release or the start itself disarms
 * it.
 */
#include "sqlconsole/TableListWidget.h"

#include "core/GridModel.h"
#include "core/GridRows.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

const QString TableListWidget::kMimeType = QStringLiteral("application/x-tov-table-name");

TableListWidget::TableListWidget(QWidget* parent) : FlexGrid(parent)
{
    setFormatString(QStringLiteral("TableName"));
    horizontalHeader()->setStretchLastSection(true);
    setWholeRowSelection(true);
    // Tab goes from table to table, and on to the next control at either end.
    setTabKeyNavigation(true);
    setAutoSearch(true);
}

void TableListWidget::setTables(const QStringList& names)
{
    GridModel& g = *grid();
    g.setRows(g.fixedRows());
    GridRows rows(1);
    rows.reserve(names.size());
    for (const QString& name : names)
        rows.append(QStringList{name});
    g.addRows(rows);
}

QStringList TableListWidget::tables() const
{
    QStringList out;
    for (int r = fixedRows(); r < rows(); ++r)
        out << textMatrix(r, 0);
    return out;
}

QString TableListWidget::nameAt(int row) const
{
    return row >= fixedRows() && row < rows() ? textMatrix(row, 0) : QString();
}

void TableListWidget::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, so without this mask it would fail the
    // test for no modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
    const bool menu = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!enter && !menu) {
        FlexGrid::keyPressEvent(event);
        return;
    }
    event->accept();
    // Set before the caption check, so a key with no table row current empties the stored name
    // instead of leaving an old one.
    m_tableName = nameAt(row());
    if (row() < fixedRows())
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
    // A press below the last row has no valid index and gives -1, for which nameAt returns an
    // empty name.
    const int pressed = index.isValid() ? grid()->gridRow(index.row()) : -1;
    if (pressed >= 0)
        setCurrentCell(pressed, 0);
    else
        FlexGrid::mousePressEvent(event);
    m_dragArmed = false;
    m_tableName = nameAt(pressed);
    if (pressed < fixedRows())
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
    // The distance is the sum of both axes: with a limit of 10, a move of 4 and 5 is still a
    // click, one of 6 and 5 starts the drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before exec, which runs its own event loop until the drop, so later moves cannot
    // start a second drag.
    m_dragArmed = false;
    auto* mime = new QMimeData;
    mime->setData(kMimeType, m_tableName.toUtf8());
    // Qt deletes the drag object when it is done, and the mime data belongs to the drag; neither
    // may be deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

void TableListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragArmed = false;
    FlexGrid::mouseReleaseEvent(event);
}
