#pragma once
// Rows of cells kept compactly: one text per row holding its cells one
// after another, each followed by a one-character gap (a TAB), and the end
// offset of every cell in that text. A row costs one allocation however
// many cells it has, and a row read off the wire can be stored as the text
// it came in. The grid model keeps its rows this way; the record-set
// decoder builds them so.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>

// n copies of value put before index at. Near the front the list grows at
// its front, as a prepend does, and only the elements before at move: rows
// added on top of a long list (a log, newest first) cost what they add, not
// what the list holds.
template <class T>
void InsertNearFront(QList<T>& list, qsizetype at, qsizetype n, const T& value)
{
    if (n <= 0)
        return;
    if (at > list.size() / 2) {
        list.insert(at, n, value);
        return;
    }
    list.insert(0, n, value);
    std::rotate(list.begin(), list.begin() + n, list.begin() + n + at);
}

class GridRows {
public:
    explicit GridRows(int cols = 0) : m_cols(std::max(0, cols)) {}

    int cols() const { return m_cols; }
    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    void reserve(qsizetype rows);
    // Storage cut to what the rows use.
    void squeeze();

    // ---- reading ----------------------------------------------------------
    // Out-of-range cells read as "".
    QStringView cell(qsizetype row, int col) const;
    // The lengths of the row's cells col1 .. col2 into lengths (0 for
    // cells out of range), read from the cell ends alone.
    void cellLengths(qsizetype row, int col1, int col2, int* lengths) const;
    QString cellText(qsizetype row, int col) const;
    QStringList at(qsizetype row) const;
    QStringList operator[](qsizetype row) const { return at(row); }
    QStringList first() const { return at(0); }
    // The row's text with a TAB between cells (cells holding a TAB keep it).
    QStringView rowText(qsizetype row) const;

    // Row by row as cell lists (for range loops).
    class const_iterator {
    public:
        const_iterator(const GridRows* rows, qsizetype at) : m_rows(rows), m_at(at) {}
        QStringList operator*() const { return m_rows->at(m_at); }
        const_iterator& operator++() { ++m_at; return *this; }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }
    private:
        const GridRows* m_rows;
        qsizetype m_at;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // ---- building ---------------------------------------------------------
    // One row from its cells, cut or padded to cols().
    void append(const QStringList& cells);
    void append(const QString* cells, qsizetype count);
    // n rows of empty cells.
    void appendEmpty(qsizetype n);
    // One row from a text laid out as this class keeps it: the cell ends
    // are given (cols() of them, ascending, each gap one character).
    void appendLaidOut(QString text, const quint32* ends);
    // The rows of other (same column count) inserted before row.
    void insert(qsizetype row, const GridRows& other);
    void removeAt(qsizetype row);
    // Cut, or padded with empty rows.
    void resize(qsizetype rows);
    // Every row cut or padded with empty cells.
    void setCols(int cols);
    bool setCell(qsizetype row, int col, const QString& text);
    // count cells from col on, the row's text changed once.
    bool setCells(qsizetype row, int col, const QString* texts, int count);
    // Every cell emptied; the size stays.
    void clearCells();

private:
    const quint32* endsOf(qsizetype row) const { return m_ends.constData() + row * m_cols; }
    QString emptyRowText() const;

    QList<QString> m_text;
    QList<quint32> m_ends;   // m_cols per row
    int m_cols = 0;
};
