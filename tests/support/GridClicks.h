#pragma once
// Clicks a grid cell as the operator would: on the frozen view when the
// column is kept in view there, else on the grid, scrolled into view first.
class FlexGrid;

void ClickGridCell(FlexGrid* grid, int gridRow, int col);
// A double click on a grid cell, the same way.
void DoubleClickGridCell(FlexGrid* grid, int gridRow, int col);
// The widest text of a column, header included, in twips, as the grid
// draws it: a column narrower than this cuts a text.
int WidestTextTwips(const FlexGrid* grid, int col);
