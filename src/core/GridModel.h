#pragma once
// The data of one list grid, in grid coordinates: row 0 .. rows()-1 counts
// the fixed (header) rows first, column 0 .. cols()-1 the fixed columns
// first, as the forms address their lists. No widgets here, so loaders,
// previews and tests work on a grid without a screen; dialogs/FlexGrid
// shows it.
//
// Qt's side of the model (rowCount/data) sees only the scrolling rows: Qt
// row r is grid row r + fixedRows(); the fixed rows come out as the
// horizontal header. All columns are Qt columns; fixed columns are painted
// as fixed and kept in view by the widget.
//
// Rows are stored compactly (core/GridRows.h: one text per row with its
// cell ends, cell styles in a sparse table) so 100,000 rows load quickly; with redraw off, adds and
// removals signal nothing until redraw comes back on.
#include "core/GridRows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Alignment marks of the format string and of colAlignment().
    enum Align { AlignLeft = 0, AlignCenter = 1, AlignRight = 2, AlignDefault = -1 };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // ---- size -------------------------------------------------------------
    int rows() const;
    void setRows(int n);            // cuts or pads with empty rows (row data 0)
    int cols() const;
    void setCols(int n);            // cuts or pads every row
    int fixedRows() const;
    void setFixedRows(int n);       // rows grow to hold them
    int fixedCols() const;
    void setFixedCols(int n);       // columns grow to hold them
    int frozenCols() const;         // scrolling columns kept in view after the fixed ones
    void setFrozenCols(int n);
    int frozenRows() const;
    void setFrozenRows(int n);

    // ---- cells ------------------------------------------------------------
    // Out-of-range cells read as "" and refuse a write (false).
    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text);
    QStringList rowTexts(int row) const;
    // count cells of the row from col on, as that many setTextMatrix calls
    // would set them, the row's text changed once.
    bool setTextMatrix(int row, int col, const QString* texts, int count);
    // The cell's length in characters, without copying its text (0 out of range).
    int textLength(int row, int col) const;
    // The same for the row's cells col1 .. col2, into lengths.
    void textLengths(int row, int col1, int col2, int* lengths) const;
    // The cell's text in place ("" out of range); valid until a cell or
    // the rows change.
    QStringView cellView(int row, int col) const;

    // ---- rows from text ---------------------------------------------------
    // Clip separators: the column separator and the row separator. By
    // default a TAB separates cells and nothing separates rows; the report
    // previews set their table separators ("#;", "|;"). An empty row
    // separator means the text is one row.
    QString colSeparator() const;
    QString rowSeparator() const;
    void setClipSeparators(const QString& colSep, const QString& rowSep);
    // Adds the text as one or more rows at the end (row < 0) or before the
    // given row. Cells beyond cols() are dropped, missing cells stay empty;
    // a text ending with the row separator adds no empty last row, an empty
    // text adds one empty row. Returns the grid row of the first added row,
    // -1 when row is out of range.
    int addItem(const QString& text, int row = -1);
    // Appends one row from cells already split (the fast path of loaders).
    int addRow(const QStringList& cells, int rowData = 0);
    // Appends rows laid out already (same column count) in one go, as one
    // addRow per row would; the grid row of the first, -1 when none.
    int addRows(const GridRows& rows);
    // The same before the given row (at the end when row < 0), every added
    // row with the row data; -1 when none, or when row is out of range.
    int insertRows(int row, const GridRows& rows, int rowData = 0);
    // Every row replaced by rows, whose column count becomes the grid's:
    // what setFixedRows(0), setRows(0), setCols(rows.cols()) and one
    // addRow per row do, without the work per row (the rows are shared,
    // not copied).
    void loadRows(const GridRows& rows);
    bool removeItem(int row);
    // Empties every cell (headers included); the size stays.
    void clear();
    // Every row and its cells, styles and row data gone; columns, fixed
    // counts and layout stay.
    void clearRows();

    // ---- position (the widget highlights it) --------------------------------
    // -1 when there is no such row/column. Adding data rows to a grid with
    // no current row makes the first data row current; cutting rows moves
    // the current row up or to -1 when no data row is left.
    int row() const;
    void setRow(int row);           // -1 .. rows()-1
    int col() const;
    void setCol(int col);           // -1 .. cols()-1
    void setCurrentCell(int row, int col); // both at once, one signal

    // ---- layout -----------------------------------------------------------
    // "<Name|^Name|>Name": columns become the number of pieces, the fixed
    // row 0 gets the names, each mark sets the column's alignment (data and
    // header). A grid with no fixed row gets one.
    void setFormatString(const QString& format);
    QString formatString() const;
    int colWidth(int col) const;    // twips; -1 = the widget's default
    void setColWidth(int col, int twips);
    int colAlignment(int col) const;        // Align
    void setColAlignment(int col, int align);
    int fixedAlignment(int col) const;      // header cells; AlignDefault follows colAlignment
    void setFixedAlignment(int col, int align);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    int colDataType(int col) const;         // a record-set field type code, 0 when unset
    void setColDataType(int col, int typeCode);
    QString colFormat(int col) const;       // kept for callers; display is the text
    void setColFormat(int col, const QString& format);
    QVariant colData(int col) const;        // free per-column value
    void setColData(int col, const QVariant& value);

    // ---- row data -----------------------------------------------------------
    int rowData(int row) const;     // 0 when out of range
    void setRowData(int row, int value);
    int findRow(const QString& text, int col, int startRow = -1, bool caseSensitive = true,
                bool fullMatch = true) const; // -1 when not found
    // The first row from startRow whose cell in col holds this company or
    // store name in any letter case (SameName); -1 when none does.
    int findName(const QString& name, int col, int startRow = -1) const;

    // ---- look ---------------------------------------------------------------
    // Per cell; an invalid colour / null font means the grid's own. A cell
    // with no colour of its own shows its row's (setRowBackColor).
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    QFont cellFont(int row, int col) const;
    bool hasCellFont(int row, int col) const;
    // Ranges are inclusive; col2/row2 < 0 means the last one.
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c);
    void setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c);
    void setCellFont(int row1, int col1, int row2, int col2, const QFont& f);
    // A whole row's colours, one entry per row however many columns; the
    // cells' own colours go over them. Invalid removes.
    void setRowBackColor(int row, const QColor& c);
    void setRowForeColor(int row, const QColor& c);
    // The fore colour of each listed row, as setRowForeColor per row, with
    // one signal and the table grown once.
    void setRowsForeColor(const QList<int>& rows, const QColor& c);
    // Both colours of rows row .. row+n-1 from back[i] and fore[i] (n the
    // shorter list's size; invalid: none), as the two calls per row would
    // set them, with one signal (a loader colours every row it adds).
    void setRowColors(int row, const QList<QColor>& back, const QList<QColor>& fore);
    QColor rowBackColor(int row) const;
    QColor rowForeColor(int row) const;
    QColor fixedBackColor() const;
    void setFixedBackColor(const QColor& c);

    // ---- redraw -----------------------------------------------------------
    bool redraw() const;
    void setRedraw(bool on);        // on again: one signal for everything changed

    // ---- free tag text ------------------------------------------------------
    QString tag() const;
    void setTag(const QString& text);

    // ---- files ----------------------------------------------------------------
    // Every row, fixed ones included, as comma-separated text through the
    // program's one CSV writer (core/CsvWriter.h: quoting, CR LF, UTF-8 with
    // a byte-order mark). False with *error set when the file cannot be
    // written; a failed write leaves no half file.
    bool saveCommaText(const QString& path, QString* error = nullptr) const;
    QString commaText() const;

    // ---- QAbstractTableModel ----------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool editable() const;
    void setEditable(bool on);
    // The owner's check of an in-place edit: it sees the grid row, the
    // column and the typed text, which it may change (the cell takes the
    // text as the check leaves it); false refuses the edit, and setData
    // then answers false and leaves the cell.
    using EditCheck = std::function<bool(int row, int col, QString& text)>;
    void setEditCheck(EditCheck check);

    // Grid row of a Qt index's row and back (-1 when outside).
    int gridRow(int qtRow) const { return qtRow + fixedRows(); }
    int qtRow(int gridRow) const;

signals:
    // Current cell moved (programmatically or through the widget).
    void currentChanged(int oldRow, int oldCol, int newRow, int newCol);
    // Column count, widths, alignment, hidden state, fixed or frozen counts.
    void layoutSettingsChanged();

private:
    struct CellStyle {
        QColor back;
        QColor fore;
        QFont font;
        bool hasFont = false;
    };
    struct RowStyle {
        QColor back;
        QColor fore;
    };
    struct ColInfo {
        int width = -1;
        int align = AlignDefault;
        int fixedAlign = AlignDefault;
        bool hidden = false;
        int dataType = 0;
        QString format;
        QVariant data;
    };
    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    QStringList splitCells(const QString& rowText) const;
    void insertRowsAt(int row, const GridRows& rows, int rowData);
    void afterRowsAdded();
    void clampCurrent();
    void clampAndNotify();
    void structureChanged();        // a change Qt can only take as a reset
    void cellsChanged(int row1, int row2);
    void forEachCell(int row1, int col1, int row2, int col2, const std::function<void(CellStyle&)>& f);
    void shiftStyles(int fromRow, int delta);
    void cutStyles(int rows, int cols);
    void setRowStyle(int row, const std::function<void(RowStyle&)>& f);

    GridRows m_rows;                // m_rows.cols() == m_cols
    QList<int> m_rowData;
    QList<ColInfo> m_colInfo;
    QHash<quint64, CellStyle> m_styles;
    QHash<int, RowStyle> m_rowStyles;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_frozenCols = 0;
    int m_frozenRows = 0;
    int m_row = -1;
    int m_col = -1;
    bool m_noRowAsked = false;      // setRow(-1): adding rows does not pick one
    QString m_colSep = QStringLiteral("\t");
    QString m_rowSep;
    QString m_format;
    QString m_tag;
    QColor m_fixedBack;
    bool m_editable = false;
    EditCheck m_editCheck;

    // Redraw off: Qt keeps seeing the size it had; what changed meanwhile is
    // told in one go when redraw comes back.
    bool m_redraw = true;
    int m_qtRowsSeen = 0;           // Qt row count while redraw is off
    int m_qtColsSeen = 0;
    bool m_pendingReset = false;
    bool m_pendingAppend = false;
    bool m_pendingData = false;
};
