/*
 * Each toggle takes the present frozen state from the caller, sets or clears the grid's frozen
 * count, and returns the new state and caption for the caller to keep.
 */
#include "console/ResultGridTools.h"

#include "core/GridModel.h"

FreezeToggle ToggleFrozenCols(GridModel& grid, bool frozen)
{
    FreezeToggle t;
    // Row 0 counts as the captions even where the reply has no fixed row.
    if (grid.rows() <= 1 || grid.col() < 0)
        return t;
    t.changed = true;
    if (frozen) {
        t.caption = QStringLiteral("凍結欄位");
        grid.setFrozenCols(0);
        t.frozen = false;
    } else {
        t.caption = QStringLiteral("解除凍結欄位");
        // Columns count from 0, so the current one is included: at column 2 the count is 3.
        grid.setFrozenCols(grid.col() + 1);
        t.frozen = true;
    }
    return t;
}

FreezeToggle ToggleFrozenRows(GridModel& grid, bool frozen)
{
    FreezeToggle t;
    if (grid.rows() <= 1 || grid.row() < 0)
        return t;
    t.changed = true;
    if (frozen) {
        t.caption = QStringLiteral("凍結記錄");
        grid.setFrozenRows(0);
        t.frozen = false;
    } else {
        t.caption = QStringLiteral("解除凍結記錄");
        grid.setFrozenRows(grid.row());
        t.frozen = true;
    }
    return t;
}
