/*
 * Holds a grid's texts, row data, column settings and sparse colours and fonts, and shows them to
 * Qt views as a table model. Grid row numbers count the fixed rows, Qt row numbers start after
 * them, and the fixed rows reach views as header text. A change to what views show is signalled at
 * once while redraw is on; while it is off a pending flag is set, and setRedraw(true) turns the
 * flags into few signals. Row changes must keep m_rows, m_rowData, the styles and the current cell
 * in step.
 */
#include "core/GridModel.h"

#include "core/CsvWriter.h"
#include "core/CurrentStore.h"

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent), m_fixedBack(0xF0, 0xF0, 0xF0)
{
    // A new grid has its header row, as the forms' lists are designed.
    m_rows.appendEmpty(1);
    // m_rowData has one entry for each row of m_rows, header included; code that changes the
    // length of one must change the other.
    m_rowData.append(0);
}

GridModel::~GridModel() = default;

// ---------------------------------------------------------------- size

int GridModel::rows() const { return int(m_rows.size()); }
int GridModel::cols() const { return m_cols; }
int GridModel::fixedRows() const { return m_fixedRows; }
int GridModel::fixedCols() const { return m_fixedCols; }
int GridModel::frozenCols() const { return m_frozenCols; }
int GridModel::frozenRows() const { return m_frozenRows; }

int GridModel::qtRow(int gridRow) const
{
    // With 1 fixed row, grid row 3 is Qt row 2 and grid row 0 gives -1. While redraw is off
    // rowCount() stays at the old size, so rows added since then give -1 too.
    const int r = gridRow - m_fixedRows;
    return (r >= 0 && r < rowCount()) ? r : -1;
}

void GridModel::structureChanged()
{
    if (m_redraw) {
        // Callers already changed the storage: a reset is the only honest signal.
        beginResetModel();
        endResetModel();
        emit layoutSettingsChanged();
    } else {
        m_pendingReset = true;
    }
}

// row1 and row2 are grid rows, both included. A range over the header's edge is split: with 1
// fixed row, 0 to 4 signals the header and then Qt rows 0 to 3. When the range lies wholly in the
// header, q2 falls below q1 and no data signal goes out.
void GridModel::cellsChanged(int row1, int row2)
{
    if (!m_redraw) {
        m_pendingData = true;
        return;
    }
    if (row1 < m_fixedRows && m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    const int q1 = std::max(row1, m_fixedRows) - m_fixedRows;
    const int q2 = std::min(row2, rows() - 1) - m_fixedRows;
    if (q2 >= q1 && m_cols > 0)
        emit dataChanged(index(q1, 0), index(q2, m_cols - 1));
}

void GridModel::setRows(int n)
{
    n = std::max(0, n);
    const int old = rows();
    if (n == old)
        return;
    // No data rows are left here and the header itself shrinks, so a reset takes the place of a
    // row removal signal. m_fixedRows is cut first because the frozen limit is taken from it.
    if (n < m_fixedRows) {
        // Fewer rows than fixed rows: the fixed rows shrink with them.
        m_fixedRows = n;
        m_frozenRows = std::min(m_frozenRows, std::max(0, n - m_fixedRows));
        m_rows.resize(n);
        m_rowData.resize(n);
        cutStyles(n, m_cols);
        clampAndNotify();
        structureChanged();
        return;
    }
    if (n > old) {
        GridRows add(m_cols);
        add.appendEmpty(n - old);
        insertRowsAt(old, add, 0);
        return;
    }
    const bool signal = m_redraw;
    // Cutting 5 rows to 3 with 1 fixed row removes Qt rows 2 to 3. The begin call must come before
    // the storage shrinks, since views may still look at the old rows then.
    const int q1 = old > m_fixedRows ? n - m_fixedRows : 0;
    if (signal)
        beginRemoveRows(QModelIndex(), q1, old - m_fixedRows - 1);
    m_rows.resize(n);
    m_rowData.resize(n);
    cutStyles(n, m_cols);
    if (signal)
        endRemoveRows();
    else
        m_pendingReset = true;
    clampAndNotify();
}

void GridModel::setCols(int n)
{
    n = std::max(0, n);
    if (n == m_cols)
        return;
    m_rows.setCols(n);
    m_colInfo.resize(n);
    m_cols = n;
    // m_fixedCols is cut before the frozen limit is worked out, or n - m_fixedCols could go below
    // 0.
    if (m_fixedCols > n) m_fixedCols = n;
    m_frozenCols = std::min(m_frozenCols, n - m_fixedCols);
    cutStyles(rows(), n);
    clampAndNotify();
    structureChanged();
}

void GridModel::setFixedRows(int n)
{
    n = std::max(0, n);
    if (n == m_fixedRows)
        return;
    if (n > rows()) {
        // Counted before m_rows grows, because rows() reads its size; the other way round the
        // count would be 0 and the row data would fall short.
        m_rowData.insert(m_rowData.size(), n - rows(), 0);
        m_rows.resize(n);
    }
    m_fixedRows = n;
    m_frozenRows = std::min(m_frozenRows, rows() - n);
    clampAndNotify();
    structureChanged();
}

void GridModel::setFixedCols(int n)
{
    n = std::max(0, n);
    if (n > m_cols)
        setCols(n);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    m_frozenCols = std::min(m_frozenCols, m_cols - n);
    clampAndNotify();
    // Fixed columns remain ordinary Qt columns, unlike fixed rows. Their background and editing
    // change but the model's shape does not, so a data signal does in place of a reset.
    if (m_redraw) {
        if (m_cols > 0 && rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
        emit layoutSettingsChanged();
    } else {
        m_pendingReset = true;
    }
}

void GridModel::setFrozenCols(int n)
{
    n = std::clamp(n, 0, std::max(0, m_cols - m_fixedCols));
    if (n == m_frozenCols)
        return;
    m_frozenCols = n;
    if (m_redraw) emit layoutSettingsChanged(); else m_pendingReset = true;
}

void GridModel::setFrozenRows(int n)
{
    n = std::clamp(n, 0, std::max(0, rows() - m_fixedRows));
    if (n == m_frozenRows)
        return;
    m_frozenRows = n;
    if (m_redraw) emit layoutSettingsChanged(); else m_pendingReset = true;
}

// ---------------------------------------------------------------- cells

QString GridModel::textMatrix(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return QString();
    return m_rows.cellText(row, col);
}

QStringView GridModel::cellView(int row, int col) const
{
    return m_rows.cell(row, col);
}

int GridModel::textLength(int row, int col) const
{
    return int(m_rows.cell(row, col).size());
}

void GridModel::textLengths(int row, int col1, int col2, int* lengths) const
{
    m_rows.cellLengths(row, col1, col2, lengths);
}

// Writes count cells from col on, or none when one of them falls outside the grid. texts must
// point to count strings. True means the cells hold these texts, also when they did before.
bool GridModel::setTextMatrix(int row, int col, const QString* texts, int count)
{
    if (row < 0 || row >= rows() || col < 0 || count < 1 || col + count > m_cols)
        return false;
    int same = 0;
    while (same < count && m_rows.cell(row, col + same) == texts[same])
        ++same;
    // Equal texts end here without a write or a signal, which spares the views a repaint.
    if (same == count)
        return true;
    m_rows.setCells(row, col, texts, count);
    if (!m_redraw) {
        m_pendingData = true;
    } else if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col, col + count - 1);
    } else {
        emit dataChanged(index(row - m_fixedRows, col), index(row - m_fixedRows, col + count - 1));
    }
    return true;
}

bool GridModel::setTextMatrix(int row, int col, const QString& text)
{
    return setTextMatrix(row, col, &text, 1);
}

QStringList GridModel::rowTexts(int row) const
{
    return m_rows.at(row);
}

// ---------------------------------------------------------------- rows from text

QString GridModel::colSeparator() const { return m_colSep; }
QString GridModel::rowSeparator() const { return m_rowSep; }

void GridModel::setClipSeparators(const QString& colSep, const QString& rowSep)
{
    m_colSep = colSep;
    m_rowSep = rowSep;
}

QStringList GridModel::splitCells(const QString& rowText) const
{
    // An empty separator needs its own case: split would then cut between the characters. The
    // resize below pads with empty cells or drops the surplus, so in 3 columns "a", "b" becomes
    // "a", "b", "".
    QStringList cells = m_colSep.isEmpty() ? QStringList{rowText} : rowText.split(m_colSep);
    cells.resize(m_cols);
    return cells;
}

// Adds the rows found in text before row, or at the end when row is negative, and returns the grid
// row of the first. With "\n" as row separator "a\nb\n" makes 2 rows, and "a\n\n" also makes 2,
// the second empty; an empty text still makes one empty row.
int GridModel::addItem(const QString& text, int row)
{
    if (row > rows())
        return -1;
    QStringList parts;
    if (!m_rowSep.isEmpty()) {
        parts = text.split(m_rowSep);
        // The separator ends a row; it does not start an empty one.
        if (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
    } else {
        parts.append(text);
    }
    GridRows add(m_cols);
    add.reserve(parts.size());
    for (const QString& p : parts)
        add.append(splitCells(p));
    const int at = row < 0 ? rows() : row;
    insertRowsAt(at, add, 0);
    return at;
}

int GridModel::addRow(const QStringList& cells, int rowData)
{
    GridRows add(m_cols);
    add.append(cells);
    const int at = rows();
    insertRowsAt(at, add, rowData);
    return at;
}

int GridModel::addRows(const GridRows& rows)
{
    return insertRows(-1, rows, 0);
}

// Returns the grid row of the first inserted row, or -1 when there is nothing to insert or row
// lies past the end. A negative row appends, and rowData goes to each new row.
int GridModel::insertRows(int row, const GridRows& rows, int rowData)
{
    if (rows.isEmpty() || row > this->rows())
        return -1;
    const int at = row < 0 ? this->rows() : row;
    if (rows.cols() == m_cols) {
        insertRowsAt(at, rows, rowData);
    } else {
        GridRows fitted = rows;
        fitted.setCols(m_cols);
        insertRowsAt(at, fitted, rowData);
    }
    return at;
}

void GridModel::loadRows(const GridRows& rows)
{
    // With no fixed rows left, the old header is removed like a plain row. The grid stays without
    // fixed rows, so the first loaded row is Qt row 0 until they are set again.
    setFixedRows(0);
    setRows(0);
    setCols(rows.cols());
    if (rows.isEmpty())
        return;
    if (m_rows.isEmpty()) {
        // Nothing to keep: the grid takes the rows as they are.
        const int n = int(rows.size());
        if (m_redraw)
            beginInsertRows(QModelIndex(), 0, n - 1);
        else
            m_pendingAppend = true;
        m_rows = rows;
        // fill also resizes the list to n, which keeps it as long as m_rows.
        m_rowData.fill(0, n);
        if (m_redraw)
            endInsertRows();
        const int oldRow = m_row, oldCol = m_col;
        afterRowsAdded();
        if (oldRow != m_row || oldCol != m_col)
            emit currentChanged(oldRow, oldCol, m_row, m_col);
        return;
    }
    insertRowsAt(int(m_rows.size()), rows, 0);
}

// rows and cols are the new sizes; styles at or beyond them are dropped, or they would colour rows
// added later. A cell's key holds the row in its upper 32 bits and the column in the lower 32, so
// row 2, column 3 is 2 * 2^32 + 3.
void GridModel::cutStyles(int rows, int cols)
{
    // The styles that stay are usually few (the header's): a new table of
    // them costs less than taking the others out one by one.
    if (!m_styles.isEmpty()) {
        QHash<quint64, CellStyle> kept;
        for (auto it = m_styles.cbegin(); it != m_styles.cend(); ++it)
            if (int(it.key() >> 32) < rows && int(it.key() & 0xffffffffu) < cols)
                kept.insert(it.key(), it.value());
        m_styles = std::move(kept);
    }
    if (!m_rowStyles.isEmpty()) {
        QHash<int, RowStyle> kept;
        for (auto it = m_rowStyles.cbegin(); it != m_rowStyles.cend(); ++it)
            if (it.key() < rows)
                kept.insert(it.key(), it.value());
        m_rowStyles = std::move(kept);
    }
}

// Moves the styles of fromRow and the rows after it by delta. The moved ones are collected in a
// second table first: put back during the loop, a style going from row 5 to 6 could overwrite the
// one still waiting at 6, or be met and moved again.
void GridModel::shiftStyles(int fromRow, int delta)
{
    if (!m_rowStyles.isEmpty()) {
        QHash<int, RowStyle> moved;
        for (auto it = m_rowStyles.cbegin(); it != m_rowStyles.cend(); ++it)
            moved.insert(it.key() >= fromRow ? it.key() + delta : it.key(), it.value());
        m_rowStyles = std::move(moved);
    }
    if (m_styles.isEmpty())
        return;
    QHash<quint64, CellStyle> moved;
    for (auto it = m_styles.begin(); it != m_styles.end();) {
        const int r = int(it.key() >> 32);
        if (r >= fromRow) {
            const int c = int(it.key() & 0xffffffffu);
            moved.insert(key(r + delta, c), it.value());
            it = m_styles.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        m_styles.insert(it.key(), it.value());
}

// row is a grid row from 0 to rows(), and add must already have m_cols columns; the callers see to
// both. Rows put inside the header push others across its edge, so that case ends in a reset and
// not in an insert signal.
void GridModel::insertRowsAt(int row, const GridRows& add, int rowData)
{
    if (add.isEmpty())
        return;
    const int n = int(add.size());
    const bool atEnd = row == rows();
    const bool inFixed = row < m_fixedRows;
    if (!m_redraw) {
        if (atEnd && !inFixed) m_pendingAppend = true; else m_pendingReset = true;
    }
    const bool signalInsert = m_redraw && !inFixed;
    if (signalInsert)
        beginInsertRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows + n - 1);
    if (!atEnd)
        shiftStyles(row, n);
    m_rows.insert(row, add);
    InsertNearFront(m_rowData, row, qsizetype(n), rowData);
    if (signalInsert)
        endInsertRows();
    else if (m_redraw)
        structureChanged();
    // The current cell follows its row.
    const int oldRow = m_row, oldCol = m_col;
    // Current row 4 becomes 6 when 2 rows go in at row 4 or above it. currentChanged goes out
    // after the insertion is complete, so listeners find the new rows in place.
    if (m_row >= row)
        m_row += n;
    afterRowsAdded();
    if (oldRow != m_row || oldCol != m_col)
        emit currentChanged(oldRow, oldCol, m_row, m_col);
}

void GridModel::afterRowsAdded()
{
    // As the grid control does: a grid with data rows has a current row
    // until someone sets it to -1.
    if (m_row < 0 && !m_noRowAsked && rows() > m_fixedRows && m_cols > 0) {
        m_row = m_fixedRows;
        // First column after the fixed ones, or the last column when they are all fixed; a column
        // set earlier stays.
        if (m_col < 0) m_col = std::min(m_fixedCols, m_cols - 1);
    }
}

bool GridModel::removeItem(int row)
{
    if (row < m_fixedRows || row >= rows())
        return false;
    const int oldRow = m_row, oldCol = m_col;
    if (m_redraw)
        beginRemoveRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    else
        m_pendingReset = true;
    m_rows.removeAt(row);
    m_rowData.removeAt(row);
    // The removed row's own styles go before the shift, or they would compete with those of the
    // row below, which moves into the same number.
    for (int c = 0; c < m_cols; ++c) m_styles.remove(key(row, c));
    m_rowStyles.remove(row);
    shiftStyles(row + 1, -1);
    if (m_redraw)
        endRemoveRows();
    // When the current row itself is removed its number stays, so the row after it becomes
    // current; clampCurrent steps back if it was the last.
    if (m_row > row)
        --m_row;
    m_frozenRows = std::min(m_frozenRows, rows() - m_fixedRows);
    clampCurrent();
    if (oldRow != m_row || oldCol != m_col)
        emit currentChanged(oldRow, oldCol, m_row, m_col);
    return true;
}

void GridModel::clear()
{
    // The header's texts go as well; the number of rows, the row data and the column settings
    // stay.
    m_rows.clearCells();
    m_styles.clear();
    m_rowStyles.clear();
    cellsChanged(0, rows() - 1);
}

void GridModel::clearRows()
{
    setRows(0);
    m_styles.clear();
    m_rowStyles.clear();
}

// ---------------------------------------------------------------- position

int GridModel::row() const { return m_row; }
int GridModel::col() const { return m_col; }

void GridModel::clampAndNotify()
{
    const int oldRow = m_row, oldCol = m_col;
    clampCurrent();
    if (oldRow != m_row || oldCol != m_col)
        emit currentChanged(oldRow, oldCol, m_row, m_col);
}

void GridModel::clampCurrent()
{
    // Silent: the caller compares and signals once.
    if (rows() <= m_fixedRows || m_cols <= 0) {
        m_row = -1;
        m_col = -1;
        // A grid without data rows forgets an earlier setRow(-1), so the next rows added bring a
        // current row again.
        m_noRowAsked = false;
        return;
    }
    if (m_row >= rows()) m_row = rows() - 1;
    if (m_col >= m_cols) m_col = m_cols - 1;
    if (m_row >= 0 && m_col < 0) m_col = std::min(m_fixedCols, m_cols - 1);
}

void GridModel::setRow(int row)
{
    row = std::clamp(row, -1, rows() - 1);
    // Noted before the early return, so setRow(-1) counts even when no row is current yet;
    // afterRowsAdded then leaves the grid without one.
    m_noRowAsked = row < 0;
    if (row == m_row)
        return;
    const int old = m_row;
    m_row = row;
    if (m_row >= 0 && m_col < 0 && m_cols > 0)
        m_col = std::min(m_fixedCols, m_cols - 1);
    emit currentChanged(old, m_col, m_row, m_col);
}

void GridModel::setCol(int col)
{
    col = std::clamp(col, -1, m_cols - 1);
    if (col == m_col)
        return;
    const int old = m_col;
    m_col = col;
    emit currentChanged(m_row, old, m_row, m_col);
}

void GridModel::setCurrentCell(int row, int col)
{
    row = std::clamp(row, -1, rows() - 1);
    col = std::clamp(col, -1, m_cols - 1);
    m_noRowAsked = row < 0;
    if (row == m_row && col == m_col)
        return;
    const int oldRow = m_row, oldCol = m_col;
    m_row = row;
    m_col = col;
    emit currentChanged(oldRow, oldCol, m_row, m_col);
}

// ---------------------------------------------------------------- layout

void GridModel::setFormatString(const QString& format)
{
    // One piece per column, parted by "|": "<Name|^Qty|>Price" gives 3 columns aligned left,
    // centre and right, with the marks taken off the header texts. A piece without a mark gets
    // AlignDefault, and an empty format still makes one column.
    m_format = format;
    const QStringList pieces = format.split(QLatin1Char('|'));
    const bool wasRedraw = m_redraw;
    // One signal for the whole layout change.
    if (wasRedraw) setRedraw(false);
    setCols(int(pieces.size()));
    // The texts go into grid row 0, which has to exist as a header row.
    if (m_fixedRows < 1)
        setFixedRows(1);
    for (int c = 0; c < pieces.size(); ++c) {
        QString text = pieces.at(c);
        int align = AlignDefault;
        if (!text.isEmpty()) {
            const QChar m = text.at(0);
            if (m == QLatin1Char('<')) align = AlignLeft;
            else if (m == QLatin1Char('^')) align = AlignCenter;
            else if (m == QLatin1Char('>')) align = AlignRight;
            if (align != AlignDefault) text.remove(0, 1);
        }
        m_colInfo[c].align = align;
        m_colInfo[c].fixedAlign = align;
        setTextMatrix(0, c, text);
    }
    // Alignment alone sets no flag in this loop, so the reset is asked for here. If redraw was off
    // on entry, the flag waits for the caller's setRedraw(true).
    m_pendingReset = true;
    if (wasRedraw) setRedraw(true);
}

QString GridModel::formatString() const { return m_format; }

int GridModel::colWidth(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).width : -1;
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols || m_colInfo.at(col).width == twips)
        return;
    m_colInfo[col].width = twips;
    if (m_redraw) emit layoutSettingsChanged(); else m_pendingReset = true;
}

int GridModel::colAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).align : AlignDefault;
}

void GridModel::setColAlignment(int col, int align)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colInfo[col].align = align;
    cellsChanged(m_fixedRows, rows() - 1);
}

int GridModel::fixedAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).fixedAlign : AlignDefault;
}

void GridModel::setFixedAlignment(int col, int align)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colInfo[col].fixedAlign = align;
    cellsChanged(0, m_fixedRows - 1);
}

bool GridModel::colHidden(int col) const
{
    return col >= 0 && col < m_cols && m_colInfo.at(col).hidden;
}

void GridModel::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= m_cols || m_colInfo.at(col).hidden == hidden)
        return;
    m_colInfo[col].hidden = hidden;
    if (m_redraw) emit layoutSettingsChanged(); else m_pendingReset = true;
}

int GridModel::colDataType(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).dataType : 0;
}

void GridModel::setColDataType(int col, int typeCode)
{
    // No signal is sent: data() and headerData() do not read the type. The same goes for the
    // column's format and data.
    if (col >= 0 && col < m_cols) m_colInfo[col].dataType = typeCode;
}

QString GridModel::colFormat(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).format : QString();
}

void GridModel::setColFormat(int col, const QString& format)
{
    if (col >= 0 && col < m_cols) m_colInfo[col].format = format;
}

QVariant GridModel::colData(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colInfo.at(col).data : QVariant();
}

void GridModel::setColData(int col, const QVariant& value)
{
    if (col >= 0 && col < m_cols) m_colInfo[col].data = value;
}

// ---------------------------------------------------------------- row data

int GridModel::rowData(int row) const
{
    return (row >= 0 && row < rows()) ? m_rowData.at(row) : 0;
}

void GridModel::setRowData(int row, int value)
{
    if (row >= 0 && row < rows()) m_rowData[row] = value;
}

// A negative startRow begins at the first data row, while 0 takes the header in. Without fullMatch
// the cell needs to begin with text: "AB" finds "AB12".
int GridModel::findRow(const QString& text, int col, int startRow, bool caseSensitive,
                       bool fullMatch) const
{
    if (col < 0 || col >= m_cols)
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = startRow < 0 ? m_fixedRows : startRow; r < rows(); ++r) {
        const QStringView cell = m_rows.cell(r, col);
        if (fullMatch ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs))
            return r;
    }
    return -1;
}

int GridModel::findName(const QString& name, int col, int startRow) const
{
    if (col < 0 || col >= m_cols)
        return -1;
    for (int r = startRow < 0 ? m_fixedRows : startRow; r < rows(); ++r)
        if (SameName(m_rows.cell(r, col).toString(), name))
            return r;
    return -1;
}

// ---------------------------------------------------------------- look

QColor GridModel::cellBackColor(int row, int col) const
{
    // The cell's own colour wins, then the row's; an invalid colour means that neither is set. A
    // cell entry that holds just a font falls through to the row.
    auto it = m_styles.constFind(key(row, col));
    if (it != m_styles.cend() && it->back.isValid())
        return it->back;
    return rowBackColor(row);
}

QColor GridModel::cellForeColor(int row, int col) const
{
    auto it = m_styles.constFind(key(row, col));
    if (it != m_styles.cend() && it->fore.isValid())
        return it->fore;
    return rowForeColor(row);
}

QColor GridModel::rowBackColor(int row) const
{
    auto it = m_rowStyles.constFind(row);
    return it == m_rowStyles.cend() ? QColor() : it->back;
}

QColor GridModel::rowForeColor(int row) const
{
    auto it = m_rowStyles.constFind(row);
    return it == m_rowStyles.cend() ? QColor() : it->fore;
}

namespace {
// A row's colours changed by change; the row leaves the table when it has
// neither colour left.
template <class Styles, class Change>
void restyleRow(Styles& styles, int row, const Change& change)
{
    // The lookup creates an entry for a row that had none, so an entry left without colours is
    // taken out again. Setting an invalid colour is how a row's colour is cleared.
    auto& s = styles[row];
    change(s);
    if (!s.back.isValid() && !s.fore.isValid())
        styles.remove(row);
}
}

void GridModel::setRowStyle(int row, const std::function<void(RowStyle&)>& f)
{
    if (row < 0 || row >= rows())
        return;
    restyleRow(m_rowStyles, row, f);
    cellsChanged(row, row);
}

void GridModel::setRowColors(int row, const QList<QColor>& back, const QList<QColor>& fore)
{
    // Limited by the shorter list and by the rows left: starting at row 8 of 10 with 5 colours in
    // each list, n is 2. A negative row would make the last term too large, but the test below
    // rejects it.
    const int n = int(std::min({back.size(), fore.size(), qsizetype(rows() - row)}));
    if (row < 0 || n <= 0)
        return;
    // The table grows once for the rows that get a colour.
    qsizetype coloured = 0;
    for (int i = 0; i < n; ++i)
        coloured += back.at(i).isValid() || fore.at(i).isValid() ? 1 : 0;
    m_rowStyles.reserve(m_rowStyles.size() + coloured);
    for (int i = 0; i < n; ++i) {
        const QColor& b = back.at(i);
        const QColor& f = fore.at(i);
        if (b.isValid() || f.isValid())
            m_rowStyles.insert(row + i, RowStyle{b, f});
        else
            m_rowStyles.remove(row + i);
    }
    cellsChanged(row, row + n - 1);
}

void GridModel::setRowBackColor(int row, const QColor& c)
{
    setRowStyle(row, [&](RowStyle& s) { s.back = c; });
}

void GridModel::setRowForeColor(int row, const QColor& c)
{
    setRowStyle(row, [&](RowStyle& s) { s.fore = c; });
}

void GridModel::setRowsForeColor(const QList<int>& rows, const QColor& c)
{
    const int count = this->rows();
    // Start values that no valid row has: high stays -1 when the list names no row of the grid,
    // and then no signal goes out. Rows 2 and 9 give one signal for 2 to 9.
    int low = count, high = -1;
    if (c.isValid())
        m_rowStyles.reserve(m_rowStyles.size() + rows.size());
    for (int row : rows) {
        if (row < 0 || row >= count)
            continue;
        low = std::min(low, row);
        high = std::max(high, row);
        restyleRow(m_rowStyles, row, [&c](RowStyle& s) { s.fore = c; });
    }
    if (high >= 0)
        cellsChanged(low, high);
}

QFont GridModel::cellFont(int row, int col) const
{
    auto it = m_styles.constFind(key(row, col));
    return (it == m_styles.cend() || !it->hasFont) ? QFont() : it->font;
}

bool GridModel::hasCellFont(int row, int col) const
{
    auto it = m_styles.constFind(key(row, col));
    return it != m_styles.cend() && it->hasFont;
}

void GridModel::forEachCell(int row1, int col1, int row2, int col2,
                            const std::function<void(CellStyle&)>& f)
{
    // A negative end means the last row or column. It has to be resolved before the swap, which
    // would otherwise take -1 for the smaller corner.
    if (row2 < 0) row2 = rows() - 1;
    if (col2 < 0) col2 = m_cols - 1;
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    row1 = std::max(0, row1);
    col1 = std::max(0, col1);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, m_cols - 1);
    if (row1 > row2 || col1 > col2)
        return;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            CellStyle& s = m_styles[key(r, c)];
            f(s);
            // The lookup above creates an entry, so one with nothing in it is dropped and m_styles
            // keeps just the cells that carry a style.
            if (!s.back.isValid() && !s.fore.isValid() && !s.hasFont)
                m_styles.remove(key(r, c));
        }
    cellsChanged(row1, row2);
}

void GridModel::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c)
{
    forEachCell(row1, col1, row2, col2, [&](CellStyle& s) { s.back = c; });
}

void GridModel::setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c)
{
    forEachCell(row1, col1, row2, col2, [&](CellStyle& s) { s.fore = c; });
}

void GridModel::setCellFont(int row1, int col1, int row2, int col2, const QFont& f)
{
    forEachCell(row1, col1, row2, col2, [&](CellStyle& s) {
        s.font = f;
        // A QFont has no invalid state as a colour has, so the flag tells that one was set.
        s.hasFont = true;
    });
}

QColor GridModel::fixedBackColor() const { return m_fixedBack; }

void GridModel::setFixedBackColor(const QColor& c)
{
    m_fixedBack = c;
    cellsChanged(0, rows() - 1);
}

// ---------------------------------------------------------------- redraw

bool GridModel::redraw() const { return m_redraw; }

void GridModel::setRedraw(bool on)
{
    // Calls do not nest: a second setRedraw(false) changes nothing, and the first setRedraw(true)
    // ends the pause. Code that pauses drawing for itself has to remember the state it found, as
    // setFormatString does.
    if (on == m_redraw)
        return;
    if (!on) {
        // The sizes views know are kept, and rowCount() and columnCount() go on reporting them
        // until redraw is back on.
        m_qtRowsSeen = std::max(0, rows() - m_fixedRows);
        m_qtColsSeen = m_cols;
        m_pendingReset = m_pendingAppend = m_pendingData = false;
        m_redraw = false;
        return;
    }
    const int nowRows = std::max(0, rows() - m_fixedRows);
    // Rows inserted or removed elsewhere than at the end have set m_pendingReset, so they lead to
    // a reset even if the count came out the same.
    if (m_pendingReset || m_cols != m_qtColsSeen || nowRows < m_qtRowsSeen) {
        beginResetModel();
        // Switched between begin and end, so that the counts change from the old sizes to the new
        // inside the bracket.
        m_redraw = true;
        endResetModel();
        emit layoutSettingsChanged();
    } else {
        if (m_pendingAppend && nowRows > m_qtRowsSeen) {
            // With 10 data rows seen and 25 now, Qt rows 10 to 24 are announced.
            beginInsertRows(QModelIndex(), m_qtRowsSeen, nowRows - 1);
            m_redraw = true;
            endInsertRows();
        }
        m_redraw = true;
        if (m_pendingData) {
            if (m_cols > 0) {
                emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
                if (nowRows > 0)
                    emit dataChanged(index(0, 0), index(nowRows - 1, m_cols - 1));
            }
        }
    }
    m_pendingReset = m_pendingAppend = m_pendingData = false;
}

// ---------------------------------------------------------------- tag

QString GridModel::tag() const { return m_tag; }
void GridModel::setTag(const QString& text) { m_tag = text; }

// ---------------------------------------------------------------- files

QString GridModel::commaText() const
{
    QString out;
    // Starts at row 0, so header rows are written too, and the last row also ends in CR LF.
    for (int r = 0; r < rows(); ++r) {
        out += Csv::row(m_rows.at(r));
        out += QLatin1String("\r\n");
    }
    return out;
}

bool GridModel::saveCommaText(const QString& path, QString* error) const
{
    QList<QStringList> all;
    all.reserve(rows());
    for (int r = 0; r < rows(); ++r)
        all.append(m_rows.at(r));
    return Csv::write(path, all, error);
}

// ---------------------------------------------------------------- Qt model

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_redraw ? std::max(0, rows() - m_fixedRows) : m_qtRowsSeen;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_redraw ? m_cols : m_qtColsSeen;
}

static int qtAlign(int align)
{
    switch (align) {
    case GridModel::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridModel::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = index.row() + m_fixedRows;
    const int c = index.column();
    // Needed while redraw is off: views then go by the old counts and may ask for a row or column
    // that is already gone.
    if (r >= rows() || c >= m_cols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_rows.cellText(r, c);
    case Qt::TextAlignmentRole:
        return qtAlign(m_colInfo.at(c).align);
    case Qt::BackgroundRole: {
        // Cell or row colour first, then the shade of fixed columns, then the view's own
        // background.
        const QColor b = cellBackColor(r, c);
        if (b.isValid()) return b;
        if (c < m_fixedCols) return m_fixedBack;
        return QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor f = cellForeColor(r, c);
        return f.isValid() ? QVariant(f) : QVariant();
    }
    case Qt::FontRole:
        return hasCellFont(r, c) ? QVariant(cellFont(r, c)) : QVariant();
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row() + m_fixedRows;
    QString text = value.toString();
    // The check gets the grid row, not the Qt row, and a refusal leaves the cell as it was.
    if (m_editCheck && !m_editCheck(row, index.column(), text))
        return false;
    return setTextMatrix(row, index.column(), text);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= m_cols || m_fixedRows <= 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        // Each fixed row gives one line: 2 fixed rows holding "Qty" and "Total" show as two lines
        // in one header cell.
        QStringList lines;
        for (int r = 0; r < m_fixedRows && r < rows(); ++r)
            lines.append(m_rows.cellText(r, section));
        return lines.join(QLatin1Char('\n'));
    }
    case Qt::TextAlignmentRole: {
        // A header without its own alignment follows its column's.
        const int fa = m_colInfo.at(section).fixedAlign;
        return qtAlign(fa == AlignDefault ? m_colInfo.at(section).align : fa);
    }
    case Qt::BackgroundRole: {
        // Several fixed rows still make one header cell, so its colours and font come from grid
        // row 0.
        const QColor b = cellBackColor(0, section);
        return b.isValid() ? QVariant(b) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor f = cellForeColor(0, section);
        return f.isValid() ? QVariant(f) : QVariant();
    }
    case Qt::FontRole:
        return hasCellFont(0, section) ? QVariant(cellFont(0, section)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Fixed columns stay read-only in an editable grid.
    if (m_editable && index.column() >= m_fixedCols)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::editable() const { return m_editable; }
void GridModel::setEditable(bool on) { m_editable = on; }
void GridModel::setEditCheck(EditCheck check) { m_editCheck = std::move(check); }
