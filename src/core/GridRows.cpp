/*
 * Keeps each grid row as one tab-joined string, with a flat list of cell end offsets beside it,
 * m_cols entries per row. Readers turn a row and column into a slice through those offsets, so
 * every change to a row's text has to bring its ends along. The offsets count from the start of
 * their own row, which lets rows be inserted or removed without renumbering the others.
 */
#include "core/GridRows.h"

#include <cstring>

namespace {
// The source must not lie inside list, since the resize may move its storage.
void appendEnds(QList<quint32>& list, const quint32* ends, int n)
{
    const qsizetype at = list.size();
    list.resize(at + n);
    std::copy(ends, ends + n, list.data() + at);
}
}

// Room for the ends follows the current column count, and setCols builds a new list, so set the
// columns first.
void GridRows::reserve(qsizetype rows)
{
    m_text.reserve(rows);
    m_ends.reserve(rows * m_cols);
}

void GridRows::squeeze()
{
    m_text.squeeze();
    m_ends.squeeze();
}

// The view points into the stored row text and holds only until that row changes; cellText gives a
// string that outlives it.
QStringView GridRows::cell(qsizetype row, int col) const
{
    if (row < 0 || row >= size() || col < 0 || col >= m_cols)
        return QStringView();
    const quint32* e = endsOf(row);
    // A cell starts one past the previous end, skipping the tab. Cells "ab", "" and "c" are kept
    // as "ab\t\tc" with ends 2, 3, 5, so cell 1 runs from 3 to 3 and is empty.
    const quint32 start = col == 0 ? 0 : e[col - 1] + 1;
    return QStringView(m_text.at(row)).sliced(start, e[col] - start);
}

void GridRows::cellLengths(qsizetype row, int col1, int col2, int* lengths) const
{
    // A range partly outside the grid goes through cell(), whose empty view yields 0 for the
    // missing cells.
    if (row < 0 || row >= size() || col1 < 0 || col2 >= m_cols) {
        for (int c = col1; c <= col2; ++c)
            *lengths++ = int(cell(row, c).size());
        return;
    }
    const quint32* e = endsOf(row);
    quint32 start = col1 == 0 ? 0 : e[col1 - 1] + 1;
    for (int c = col1; c <= col2; ++c) {
        *lengths++ = int(e[c] - start);
        start = e[c] + 1;
    }
}

QString GridRows::cellText(qsizetype row, int col) const
{
    if (row < 0 || row >= size() || col < 0 || col >= m_cols)
        return QString();
    const QString& t = m_text.at(row);
    const quint32* e = endsOf(row);
    const quint32 start = col == 0 ? 0 : e[col - 1] + 1;
    // A row of one cell shares its text.
    if (start == 0 && e[col] == quint32(t.size()))
        return t;
    return QStringView(t).sliced(start, e[col] - start).toString();
}

QStringList GridRows::at(qsizetype row) const
{
    QStringList cells;
    if (row < 0 || row >= size())
        return cells;
    cells.reserve(m_cols);
    for (int c = 0; c < m_cols; ++c)
        cells.append(cellText(row, c));
    return cells;
}

QStringView GridRows::rowText(qsizetype row) const
{
    return (row >= 0 && row < size()) ? QStringView(m_text.at(row)) : QStringView();
}

QString GridRows::emptyRowText() const
{
    return m_cols > 1 ? QString(m_cols - 1, QLatin1Char('\t')) : QString();
}

void GridRows::append(const QStringList& cells)
{
    append(cells.constData(), cells.size());
}

void GridRows::append(const QString* cells, qsizetype count)
{
    const int given = int(std::min<qsizetype>(count, m_cols));
    // One tab per gap; the max keeps a grid without columns from starting at -1.
    qsizetype length = std::max(0, m_cols - 1);
    for (int c = 0; c < given; ++c)
        length += cells[c].size();
    QString text;
    text.reserve(length);
    const qsizetype at = m_ends.size();
    m_ends.resize(at + m_cols);
    quint32* e = m_ends.data() + at;
    for (int c = 0; c < m_cols; ++c) {
        if (c > 0)
            text += QLatin1Char('\t');
        if (c < given)
            text += cells[c];
        // Taken before the next tab is added, so "ab" alone in three columns gives "ab\t\t" with
        // ends 2, 3, 4.
        e[c] = quint32(text.size());
    }
    m_text.append(std::move(text));
}

void GridRows::appendEmpty(qsizetype n)
{
    if (n <= 0)
        return;
    const QString empty = emptyRowText();
    m_text.reserve(m_text.size() + n);
    // The rows share one string's data until one of them is written to.
    for (qsizetype i = 0; i < n; ++i)
        m_text.append(empty);
    const qsizetype at = m_ends.size();
    m_ends.resize(at + n * m_cols);
    quint32* e = m_ends.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        for (int c = 0; c < m_cols; ++c)
            *e++ = quint32(c);
}

// The ends are stored as given, and readers slice by them without checking them against the text.
void GridRows::appendLaidOut(QString text, const quint32* ends)
{
    m_text.append(std::move(text));
    appendEnds(m_ends, ends, m_cols);
}

void GridRows::insert(qsizetype row, const GridRows& other)
{
    if (other.isEmpty())
        return;
    row = std::clamp<qsizetype>(row, 0, size());
    // The copy is brought to this column count first, so the nested call finds equal counts and
    // goes no deeper.
    if (other.m_cols != m_cols) {
        GridRows same = other;
        same.setCols(m_cols);
        insert(row, same);
        return;
    }
    if (row == size()) {
        m_text.append(other.m_text);
        m_ends.append(other.m_ends);
        return;
    }
    InsertNearFront(m_text, row, other.size(), QString());
    for (qsizetype i = 0; i < other.size(); ++i)
        m_text[row + i] = other.m_text.at(i);
    // Row positions scale by m_cols here: with three columns, row 2 begins at entry 6.
    InsertNearFront(m_ends, row * m_cols, other.m_ends.size(), quint32(0));
    std::copy(other.m_ends.cbegin(), other.m_ends.cend(), m_ends.begin() + row * m_cols);
}

void GridRows::removeAt(qsizetype row)
{
    if (row < 0 || row >= size())
        return;
    m_text.removeAt(row);
    m_ends.remove(row * m_cols, m_cols);
}

void GridRows::resize(qsizetype rows)
{
    rows = std::max<qsizetype>(0, rows);
    if (rows >= size()) {
        appendEmpty(rows - size());
        return;
    }
    m_text.resize(rows);
    m_ends.resize(rows * m_cols);
}

void GridRows::setCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    QList<quint32> ends;
    ends.reserve(size() * cols);
    for (qsizetype r = 0; r < size(); ++r) {
        // This points into the old ends, so m_ends and m_cols are replaced only after the last row
        // is done.
        const quint32* e = endsOf(r);
        QString& t = m_text[r];
        if (cols < m_cols) {
            t.truncate(cols == 0 ? 0 : e[cols - 1]);
            appendEnds(ends, e, cols);
            continue;
        }
        appendEnds(ends, e, m_cols);
        quint32 pos = m_cols == 0 ? 0 : e[m_cols - 1] + 1;
        const int added = cols - m_cols;
        // Going from no columns, the first new cell has no tab before it. Otherwise "ab\tc"
        // widened from two to four columns gains two tabs and the ends 5 and 6.
        t.append(QString(m_cols == 0 ? added - 1 : added, QLatin1Char('\t')));
        for (int i = 0; i < added; ++i)
            ends.append(pos++);
    }
    m_ends = std::move(ends);
    m_cols = cols;
}

bool GridRows::setCell(qsizetype row, int col, const QString& text)
{
    return setCells(row, col, &text, 1);
}

bool GridRows::setCells(qsizetype row, int col, const QString* texts, int count)
{
    if (row < 0 || row >= size() || col < 0 || count < 1 || col + count > m_cols)
        return false;
    quint32* e = m_ends.data() + row * m_cols;
    const qsizetype start = col == 0 ? 0 : e[col - 1] + 1;
    const qsizetype end = e[col + count - 1];
    qsizetype length = count - 1;
    for (int i = 0; i < count; ++i)
        length += texts[i].size();
    // Putting "xyz" over "c" in "ab\tc\td" replaces 3 to 4, so delta is 2 and the ends 2, 4, 6
    // become 2, 6, 8.
    const qsizetype delta = length - (end - start);
    QString& t = m_text[row];
    const qsizetype tail = t.size() - end;
    QChar* p;
    if (delta > 0 && t.capacity() < t.size() + delta) {
        // A row grown past its room is written anew at its new length (less
        // work than growing it in place, and no room left over).
        QString grown(t.size() + delta, Qt::Uninitialized);
        p = grown.data();
        std::copy_n(t.constData(), start, p);
        std::copy_n(t.constData() + end, tail, p + end + delta);
        t = std::move(grown);
    } else {
        // The cells after keep their text, moved once by the change in length.
        if (delta > 0)
            t.resize(t.size() + delta);
        p = t.data();
        if (delta != 0)
            std::memmove(p + end + delta, p + end, size_t(tail) * sizeof(QChar));
        // Shortening waits until the tail has moved down, or its last characters would be cut off
        // first.
        if (delta < 0)
            t.truncate(t.size() + delta);
    }
    QChar* const base = t.data();
    p = base + start;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            *p++ = QLatin1Char('\t');
        p = std::copy_n(texts[i].constData(), texts[i].size(), p);
        e[col + i] = quint32(p - base);
    }
    for (int c = col + count; c < m_cols; ++c)
        e[c] = quint32(qint64(e[c]) + delta);
    return true;
}

void GridRows::clearCells()
{
    // Read before the clear, because size() counts the texts.
    const qsizetype n = size();
    m_text.clear();
    m_ends.clear();
    appendEmpty(n);
}
