/*
 * Loads decoded agent replies into a grid model. Both fillers switch redraw off, load the rows
 * before they touch columns or cells, and finally put redraw back as they found it.
 */
#include "remote/AgentGrid.h"

#include "core/Db.h"
#include "core/GridModel.h"
#include "remote/AgentProtocol.h"

#include <QColor>

namespace Agent {

void FillRecordSet(GridModel& grid, const RecordSet& rs, const QString& wordUpper)
{
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.loadRows(rs.rows);
    grid.setFrozenCols(0);
    grid.setTag(QString());
    // Clears every column first, so that one without a type letter cannot keep the type of an
    // earlier set.
    for (int c = 0; c < rs.columns; ++c) {
        grid.setColData(c, QString());
        grid.setColDataType(c, 0);
    }
    grid.setFixedRows(wordUpper == QLatin1String("LSINFO") ? 0 : 1);
    if (rs.haveType) {
        for (int c = 0; c < rs.columns && c < rs.typeLetters.size(); ++c) {
            const QString& l = rs.typeLetters.at(c);
            int type = 0;
            QRgb rgb = 0;
            if (l == QLatin1String("D")) {
                type = adDate;
                rgb = kDateHeaderRgb;
            } else if (l == QLatin1String("N")) {
                type = adNumeric;
                rgb = kNumberHeaderRgb;
            } else if (l == QLatin1String("C")) {
                type = adVarWChar;
                rgb = kTextHeaderRgb;
            }
            // A blank or unknown letter leaves the column untyped and its header uncoloured.
            if (type == 0)
                continue;
            grid.setColDataType(c, type);
            grid.setColData(c, l);
            // The header cell exists only when there are rows. The 0xFF000000 makes the colour
            // opaque: 0xC0C0FF becomes 0xFFC0C0FF.
            if (grid.rows() > 0)
                grid.setCellBackColor(0, c, 0, c, QColor(QRgb(0xFF000000u | rgb)));
        }
        grid.setTag(QStringLiteral("HAVETYPE"));
    }
    // Comes after the type step because these tags replace "HAVETYPE".
    if (wordUpper == QLatin1String("SCHEMA"))
        grid.setTag(QStringLiteral("SCHEMA"));
    else if (wordUpper == QLatin1String("GETREG"))
        grid.setTag(QStringLiteral("GETREG"));
    grid.setRedraw(redraw);
}

void FillFileList(GridModel& grid, const RecordSet& rs)
{
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.loadRows(rs.rows);
    grid.setFrozenCols(0);
    for (int c = 0; c < 4; ++c) {
        grid.setFixedAlignment(c, GridModel::AlignCenter);
        grid.setColAlignment(c, GridModel::AlignLeft);
    }
    grid.setFixedRows(1);
    grid.setRedraw(redraw);
}

void EmptyGrid(GridModel& grid)
{
    // Fixed rows go first, so they never outnumber the rows left.
    grid.setFixedRows(0);
    grid.setRows(0);
    grid.setCols(0);
}

} // namespace Agent
