/*
 * Fills grids from queries, turns grid rows and records into lists of cell texts, and reads or
 * writes the text of a box whose kind the caller need not know. Records pass through RowText as
 * TAB-separated lines, which LoadNoRedraw hands to the grid and ReadRecords splits into cells.
 * NewPickList and StyleCodeGrid prepare the model and the look of a picker's list.
 */
#include "dialogs/PickerSupport.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const int kLoadedRowData = 9;
}

bool LoadNoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount)
{
    RecordSet rs = gConn ? gConn->query(pvSQL) : RecordSet();
    if (!rs.isOpen()) {
        if (!gConn)
            Err().raise(-1, QStringLiteral("No database connection"));
        ErrMsg(QStringLiteral("FGLoad_NoRedraw\r\npvSQL:") + pvSQL);
        return false;
    }
    // Cut before the test for records, so a query that finds none empties the list and returns
    // false, while a failed query leaves the old rows. In both cases *pvRecCount keeps its earlier
    // value.
    pFG.setRows(pFG.fixedRows());
    if (rs.eof()) {
        rs.close();
        return false;
    }
    // Comes after the early returns, so neither of them leaves the grid with redraw off.
    pFG.setRedraw(false);
    int count = 0;
    while (!rs.eof()) {
        const int r = pFG.addItem(RowText(rs, false));
        pFG.setRowData(r, kLoadedRowData);
        ++count;
        rs.moveNext();
    }
    // Three records give 4, the header row included.
    if (pvRecCount)
        *pvRecCount = count + 1;
    pFG.setRedraw(true);
    rs.close();
    return true;
}

QVariantList RowsOf(const GridModel& grid, int fromRow)
{
    QVariantList out;
    // A negative fromRow starts at row 0; one past the end gives an empty list.
    for (int r = qMax(0, fromRow); r < grid.rows(); ++r)
        out.append(grid.rowTexts(r));
    return out;
}

QString RowCell(const QVariantList& rows, int r, int c)
{
    if (r < 0 || r >= rows.size())
        return QString();
    const QStringList cells = rows.at(r).toStringList();
    return c >= 0 && c < cells.size() ? cells.at(c) : QString();
}

QVariantList ReadRecords(RecordSet& rs, QStringList* fields)
{
    QVariantList out;
    // Done before the test for an open set, so the list never keeps names from an earlier call.
    if (fields) {
        fields->clear();
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields->append(rs.fieldName(i));
    }
    if (!rs.isOpen())
        return out;
    while (!rs.eof()) {
        QString line = RowText(rs, false);
        // Two fields arrive as "a", TAB, "b", TAB; without the cut the split would give a third,
        // empty cell.
        line.chop(1); // the TAB after the last field
        out.append(line.split(QLatin1Char('\t')));
        rs.moveNext();
    }
    return out;
}

QString BoxText(const QWidget* box)
{
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(box)) return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(box)) return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(box)) return l->text();
    return QString();
}

void SetBoxText(QWidget* box, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(box)) t->setPlainText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box)) {
        // A list-only combo box can show just what it lists: a text that findText does not find
        // leaves the current choice as it is.
        if (c->isEditable()) c->setEditText(text);
        else if (int i = c->findText(text); i >= 0) c->setCurrentIndex(i);
    } else if (auto* l = qobject_cast<QLabel*>(box)) l->setText(text);
}

#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"

void StyleCodeGrid(FlexGrid* grid)
{
    grid->setWholeRowSelection(true);
    grid->setBackColor(VbColor(0x00C0FFFF));
    grid->setAutoSearch(true);
}

GridModel* NewPickList(int cols, int fixedRows)
{
    auto* m = new GridModel;
    m->setCols(cols);
    m->setFixedRows(fixedRows);
    m->setRows(fixedRows);
    return m;
}
