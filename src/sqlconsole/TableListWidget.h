#pragma once
// The table list (fgTableName) of the console page: one table name per row
// under a caption. A right press asks for the table's columns; a left press
// and a drag onto the command box asks for its field list. The name taken at
// the last press is the list's current table name (mvTableName).
//
// The keys ask the same for the current row, taking its name: the menu key
// or Shift+F10 (the right button) the columns, Enter (the drag) the field
// list. Everything else is the grid's: the current row drawn chosen, Tab and
// Shift+Tab from row to row and on to the next control at either end, typed
// letters finding a table.
#include "dialogs/FlexGrid.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class TableListWidget : public FlexGrid {
    Q_OBJECT
public:
    static const QString kMimeType; // the drag's own data format

    explicit TableListWidget(QWidget* parent = nullptr);

    // Empties the list to its caption and adds one row per name.
    void setTables(const QStringList& names);
    QStringList tables() const;
    // The table name taken at the last press (mvTableName).
    QString tableName() const { return m_tableName; }

signals:
    void schemaRequested(const QString& tableName); // right press on a table row
    void fieldListRequested(); // Enter on a table row, as a drop

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The name in a grid row, empty for the caption or no row.
    QString nameAt(int row) const;

    QString m_tableName;
    QPoint m_pressPos;
    bool m_dragArmed = false;
};
