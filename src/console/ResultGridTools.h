#pragma once
// The result grid's freeze toggles: columns up to the current one, or rows
// up to the current one, stay in view; pressed again, they scroll again.
#include <QString>

class GridModel;

struct FreezeToggle {
    bool changed = false;  // false: no data row or no current cell, nothing done
    bool frozen = false;   // the state after the press
    QString caption;       // the button's new caption
};
FreezeToggle ToggleFrozenCols(GridModel& grid, bool frozen);
FreezeToggle ToggleFrozenRows(GridModel& grid, bool frozen);
