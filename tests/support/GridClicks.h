#pragma once
// Clicks a grid cell as the operator would: on the frozen view when the
// column is kept in view there, else on the grid, scrolled into view first.
class FlexGrid;

void ClickGridCell(FlexGrid* grid, int gridRow, int col);
