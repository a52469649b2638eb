/*
 * Exports rows of text to a sheet named REPORT, either in a new workbook built with libxlsxwriter
 * or below the rows of an existing sample. Both ways first ask rowsThatFit() how many leading rows
 * the sheet can take, write just those, save through saveBytes(), and let written() report whether
 * the export was whole. Appending works on the zip file itself: readZip() lists the entries,
 * sheetPart() finds the sheet, its XML is unpacked, extended and packed again, and writeZip() puts
 * the file together. The other entries keep their compressed bytes untouched.
 */
#include "printing/XlsxExport.h"

#include "core/SqlText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <xlsxwriter.h>
#include <zlib.h>

namespace Xlsx {

QString columnName(int column)
{
    QString name;
    int n = column + 1;
    // Column letters have no zero digit, so 1 is taken off before each division. Column 27 starts
    // as n = 28: the remainder 1 gives "B", then n = 1 gives "A", so the name is "AB".
    while (n > 0) {
        const int rem = (n - 1) % 26;
        name.prepend(QChar(QLatin1Char('A').unicode() + rem));
        n = (n - 1) / 26;
    }
    return name;
}

static bool saveBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file at path survives a failed write.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        out.cancelWriting();
        return false;
    }
    return true;
}

QString cellText(const QString& text)
{
    // rowProblem() measures the same QuotTrimmed text, so the length checked there is the length
    // written here.
    return QuotTrimmed(text).toString();
}

namespace {

// Why the row cannot go into the sheet's row sheetRow (1-based) as it is:
// a cell longer than Excel holds, or a row past the sheet's last; "" when
// it can.
QString rowProblem(const QStringList& row, int columns, qint64 sheetRow)
{
    if (sheetRow > kMaxRows)
        return QStringLiteral("工作表 REPORT 只有 %1 列，第 %2 列寫不下").arg(kMaxRows).arg(sheetRow);
    // Cells beyond the column count are not checked because they are not written either; a row may
    // also be shorter.
    for (int c = 0; c < columns && c < row.size(); ++c) {
        const qsizetype n = QuotTrimmed(row.at(c)).size();
        if (n > kMaxCellChars)
            return QStringLiteral("儲存格 REPORT!%1%2 的文字有 %3 個字元，超過 Excel 一個儲存格的上限 %4 個字元")
                .arg(columnName(c))
                .arg(sheetRow)
                .arg(n)
                .arg(kMaxCellChars);
    }
    return QString();
}

// The rows that go in, from the first, up to the first that cannot: their
// count, with that row's reason in *why.
qsizetype rowsThatFit(const QList<QStringList>& rows, int columns, qint64 firstSheetRow, QString* why)
{
    // Sheet rows run on from firstSheetRow: with 2, the list's row 3 is checked as sheet row 5.
    // *why ends up empty when all rows fit, and must not be null.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        *why = rowProblem(rows.at(r), columns, firstSheetRow + r);
        if (!why->isEmpty())
            return r;
    }
    return rows.size();
}

// The outcome of an export that wrote its workbook: whole, or stopped at a
// row whose reason goes to the caller with the rows before it kept.
bool written(qsizetype fit, const QList<QStringList>& rows, const QString& why, QString* error, qsizetype* stoppedAt)
{
    // A stopped export returns false although the file has been saved. The caller can tell this
    // from a real failure by stoppedAt, which then holds the number of rows written, possibly 0,
    // instead of -1.
    if (fit == rows.size())
        return true;
    if (error)
        *error = why + QStringLiteral("：匯出停在這一列，之前的 %1 列已寫入").arg(fit);
    if (stoppedAt)
        *stoppedAt = fit;
    return false;
}

} // namespace

// ------------------------------------------------------------------ new workbook

bool writeNew(const QString& path, const QList<QStringList>& rows, int columns, QString* error, qsizetype* stoppedAt)
{
    // Set before anything can fail, so that each early return leaves -1, meaning that no partial
    // export was saved.
    if (stoppedAt)
        *stoppedAt = -1;
    // libxlsxwriter writes to a path of its own, so the workbook is built in a temporary directory
    // and its bytes then go to the target through saveBytes(). The directory is removed on return.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        if (error)
            *error = dir.errorString();
        return false;
    }
    // The data rows start under the header row.
    QString stopWhy;
    const qsizetype fit = rowsThatFit(rows, columns, 2, &stopWhy);
    const QByteArray tmp = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook* wb = workbook_new(tmp.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("workbook_new failed");
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "REPORT");
    lxw_error failed = LXW_NO_ERROR;
    // The header cells are named F0, F1 and so on. LXW_NO_ERROR is zero, so the first error ends
    // this loop and the ones below.
    for (int c = 0; c < columns && !failed; ++c)
        failed = worksheet_write_string(ws, 0, lxw_col_t(c), QStringLiteral("F%1").arg(c).toUtf8().constData(), nullptr);
    for (qsizetype r = 0; r < fit && !failed; ++r) {
        const QStringList& row = rows.at(r);
        for (int c = 0; c < columns && c < row.size() && !failed; ++c) {
            const QString v = cellText(row.at(c));
            // Empty cells are left out of the sheet. The library counts rows from 0, so r + 1 puts
            // the first data row in Excel's row 2, the number given to rowsThatFit() above.
            if (!v.isEmpty())
                failed = worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toUtf8().constData(), nullptr);
        }
    }
    // workbook_close both writes the file and frees the workbook, so it has to run after a failed
    // cell too. The earlier error is the one reported.
    const lxw_error closed = workbook_close(wb);
    if (failed || closed) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(failed ? failed : closed));
        return false;
    }
    QFile f(QFile::decodeName(tmp));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!saveBytes(path, f.readAll(), error))
        return false;
    return written(fit, rows, stopWhy, error, stoppedAt);
}

// ------------------------------------------------------------------ zip parts

namespace {

// A site's sample is a small workbook: a larger file, or a part that would
// unpack to more than this, is refused rather than read.
constexpr qsizetype kMaxSampleBytes = 64 * 1024 * 1024;
// readZip() applies this cap to each entry, also those that are never unpacked, before
// inflateEntry() sizes a buffer from the claimed length.
constexpr qsizetype kMaxPartBytes = 256 * 1024 * 1024;
// Deflate cannot pack more than about 1032 bytes into one.
constexpr qint64 kMaxDeflateRatio = 1032;
// The sheet's column limit of the file format.
constexpr qint64 kMaxCols = 16384;

// One file of the zip: the fields of its directory record and its packed bytes. The method, both
// sizes, the checksum and data describe each other, so they have to change together, as
// deflateInto() does.
struct ZipEntry {
    QByteArray name;
    quint16 versionMade = 20, versionNeeded = 20, flags = 0, method = 0, time = 0, date = 0;
    quint32 crc = 0, csize = 0, usize = 0, extAttr = 0;
    quint16 intAttr = 0;
    QByteArray extra, comment;
    QByteArray data;     // compressed as stored
};

// Zip numbers are little-endian: the bytes 34 12 read as 0x1234. The quint8 casts keep a byte
// above 0x7F from being sign-extended. There is no range check here, so the caller has to know
// that the bytes exist.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); }
void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); }

bool readZip(const QByteArray& zip, QList<ZipEntry>& entries, QString& error)
{
    qsizetype eocd = -1;
    // The end record has 22 fixed bytes and a comment of up to 65535, so the search starts at the
    // last possible place and goes back no further than that.
    for (qsizetype i = zip.size() - 22; i >= 0 && i >= zip.size() - 22 - 65535; --i)
        if (u32(zip, i) == 0x06054b50) { eocd = i; break; }
    if (eocd < 0) {
        error = QStringLiteral("not a zip file");
        return false;
    }
    const int count = u16(zip, eocd + 10);
    qsizetype at = u32(zip, eocd + 16);
    // These filler values mean that the real number stands in a zip64 record, which is not read
    // here.
    if (count == 0xFFFF || at == qsizetype(0xFFFFFFFF)) {
        error = QStringLiteral("zip64 workbooks are not supported");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // 46 is the fixed length of a directory record. The length test comes first so that u32()
        // stays within the file.
        if (at + 46 > zip.size() || u32(zip, at) != 0x02014b50) {
            error = QStringLiteral("damaged zip directory");
            return false;
        }
        ZipEntry e;
        e.versionMade = u16(zip, at + 4);
        e.versionNeeded = u16(zip, at + 6);
        // This flag says that the sizes follow the data in a separate descriptor. writeZip()
        // writes no descriptor, so leaving the flag set would make readers look for one.
        e.flags = u16(zip, at + 8) & ~quint16(0x0008);   // sizes go into the local header
        e.method = u16(zip, at + 10);
        e.time = u16(zip, at + 12);
        e.date = u16(zip, at + 14);
        e.crc = u32(zip, at + 16);
        e.csize = u32(zip, at + 20);
        e.usize = u32(zip, at + 24);
        const int nameLen = u16(zip, at + 28), extraLen = u16(zip, at + 30), commentLen = u16(zip, at + 32);
        e.intAttr = u16(zip, at + 36);
        e.extAttr = u32(zip, at + 38);
        const qsizetype local = u32(zip, at + 42);
        e.name = zip.mid(at + 46, nameLen);
        e.extra = zip.mid(at + 46 + nameLen, extraLen);
        e.comment = zip.mid(at + 46 + nameLen + extraLen, commentLen);
        at += 46 + nameLen + extraLen + commentLen;
        if (local + 30 > zip.size() || u32(zip, local) != 0x04034b50) {
            error = QStringLiteral("damaged zip entry");
            return false;
        }
        // The name and extra lengths are taken from the local header, because its extra field may
        // differ in length from the one in the directory.
        const qsizetype dataAt = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        if (dataAt + qsizetype(e.csize) > zip.size()) {
            error = QStringLiteral("damaged zip entry");
            return false;
        }
        // The unpacked size is only a claim: it must fit what the packed
        // bytes can carry and stay under the cap.
        const qint64 mostUnpacked = e.method == 0 ? qint64(e.csize) : qint64(e.csize) * kMaxDeflateRatio + 64;
        // A deflated entry of 1000 bytes may claim at most 1000 * 1032 + 64 = 1032064 bytes; a
        // stored one has to claim exactly its packed size.
        if (qint64(e.usize) > mostUnpacked || qint64(e.usize) > kMaxPartBytes || (e.method == 0 && e.usize != e.csize)) {
            error = QStringLiteral("zip entry %1 claims an impossible size").arg(QString::fromUtf8(e.name));
            return false;
        }
        e.data = zip.mid(dataAt, e.csize);
        entries.append(e);
    }
    return true;
}

bool inflateEntry(const ZipEntry& e, QByteArray& out)
{
    if (e.method == 0) {
        out = e.data;
        return true;
    }
    // Only stored (0) and deflated (8) entries can be unpacked; the caller gets false for other
    // methods.
    if (e.method != 8)
        return false;
    out.resize(qsizetype(e.usize));
    z_stream zs{};
    // Negative window bits select a raw deflate stream, since zip entries carry no zlib header.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data.constData()));
    zs.avail_in = uInt(e.data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // Input and output are both complete in memory, so one call has to reach the end of the
    // stream. A stream that is cut short, or whose length differs from the claimed size, counts as
    // unreadable.
    const int rc = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return rc == Z_STREAM_END && zs.total_out == e.usize;
}

void deflateInto(ZipEntry& e, const QByteArray& plain)
{
    // The size and checksum describe the plain text, while csize below is the packed length. Name,
    // times and attributes of the entry stay as they were.
    e.usize = quint32(plain.size());
    e.crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())));
    QByteArray out;
    // The buffer is sized for the worst case, so that the single deflate call can finish; it is
    // cut to the bytes really written afterwards.
    out.resize(qsizetype(compressBound(uLong(plain.size()))) + 64);
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    e.method = 8;
    e.csize = quint32(out.size());
    e.data = out;
}

QByteArray writeZip(const QList<ZipEntry>& entries)
{
    // Two buffers grow side by side: zip takes each local header with its data, dir the matching
    // directory record. The directory can only be appended once all entries are placed.
    QByteArray zip, dir;
    for (const ZipEntry& e : entries) {
        // Taken before the header is appended, since the directory record must point at the
        // header's first byte.
        const quint32 offset = quint32(zip.size());
        put32(zip, 0x04034b50);
        put16(zip, e.versionNeeded); put16(zip, e.flags); put16(zip, e.method);
        put16(zip, e.time); put16(zip, e.date);
        put32(zip, e.crc); put32(zip, e.csize); put32(zip, e.usize);
        // The local header declares no extra field; the entry's extra bytes go into the directory
        // record alone.
        put16(zip, quint16(e.name.size())); put16(zip, 0);
        zip += e.name;
        zip += e.data;

        put32(dir, 0x02014b50);
        put16(dir, e.versionMade); put16(dir, e.versionNeeded); put16(dir, e.flags); put16(dir, e.method);
        put16(dir, e.time); put16(dir, e.date);
        put32(dir, e.crc); put32(dir, e.csize); put32(dir, e.usize);
        put16(dir, quint16(e.name.size())); put16(dir, quint16(e.extra.size())); put16(dir, quint16(e.comment.size()));
        put16(dir, 0); put16(dir, e.intAttr); put32(dir, e.extAttr); put32(dir, offset);
        dir += e.name; dir += e.extra; dir += e.comment;
    }
    const quint32 dirAt = quint32(zip.size());
    zip += dir;
    put32(zip, 0x06054b50);
    put16(zip, 0); put16(zip, 0);
    // The count is written twice, for this disk and for the whole archive. It fits 16 bits because
    // readZip() refuses 0xFFFF and no entries are added.
    put16(zip, quint16(entries.size())); put16(zip, quint16(entries.size()));
    put32(zip, quint32(dir.size())); put32(zip, dirAt);
    put16(zip, 0);
    return zip;
}

QString xmlText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Each character is handled once, so the "&" of an escape just written is not escaped again.
    // Quotes stay as they are, which suits element text but not an attribute value. A carriage
    // return becomes "_x000D_".
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '&') out += QLatin1String("&amp;");
        else if (u == '<') out += QLatin1String("&lt;");
        else if (u == '>') out += QLatin1String("&gt;");
        // A control character, a carriage return too (XML would read it
        // as a bare line feed), as Excel and the new workbook write it.
        else if (u < 0x20 && u != '\t' && u != '\n')
            out += QStringLiteral("_x") + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'))
                + QLatin1Char('_');
        else out += ch;
    }
    return out;
}

// Where the workbook keeps the sheet named `sheet` (case as Excel ignores it).
QByteArray sheetPart(const QHash<QByteArray, QByteArray>& parts, const QString& sheet)
{
    // Two lookups are needed: workbook.xml gives the relationship id for the sheet's name, and the
    // relationships part gives the path for that id. An empty result means that either one failed.
    QString rid;
    QXmlStreamReader wb(parts.value("xl/workbook.xml"));
    while (!wb.atEnd()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")
            && wb.attributes().value(QLatin1String("name")).compare(sheet, Qt::CaseInsensitive) == 0) {
            // The attribute is matched by its local name, so its namespace prefix does not matter,
            // and "sheetId" is not mistaken for it.
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id"))
                    rid = a.value().toString();
            break;
        }
    }
    if (rid.isEmpty())
        return {};
    QXmlStreamReader rels(parts.value("xl/_rels/workbook.xml.rels"));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == rid) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the root of the zip, others from "xl/":
            // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1).toUtf8();
            return ("xl/" + target).toUtf8();
        }
    }
    return {};
}

} // namespace

// Adds the rows below the last row of the sample's REPORT sheet and saves the result to outPath,
// without a header row. *sampleFault is set when the content of the sample is the reason for
// failing; it stays false when a file cannot be opened or saved, or when there are too many
// columns.
bool appendToSample(const QString& samplePath, const QString& outPath, const QList<QStringList>& rows, int columns,
                    QString* error, bool* sampleFault, qsizetype* stoppedAt)
{
    if (stoppedAt)
        *stoppedAt = -1;
    QString why;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    auto badSample = [&](const QString& reason) {
        if (sampleFault)
            *sampleFault = true;
        return fail(reason);
    };
    if (sampleFault)
        *sampleFault = false;
    QFile in(samplePath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Checked before readAll() so that an oversized file is never loaded.
    if (in.size() > kMaxSampleBytes)
        return badSample(QStringLiteral("the workbook is larger than %1 bytes").arg(kMaxSampleBytes));
    QList<ZipEntry> entries;
    if (!readZip(in.readAll(), entries, why))
        return badSample(why);

    QHash<QByteArray, QByteArray> parts;
    // Just the two parts that lead to the sheet are unpacked; the rest stay packed.
    for (const ZipEntry& e : entries) {
        if (e.name == "xl/workbook.xml" || e.name == "xl/_rels/workbook.xml.rels") {
            QByteArray plain;
            if (!inflateEntry(e, plain))
                return badSample(QStringLiteral("cannot read %1").arg(QString::fromUtf8(e.name)));
            parts.insert(e.name, plain);
        }
    }
    const QByteArray sheetName = sheetPart(parts, QStringLiteral("REPORT"));
    if (sheetName.isEmpty())
        return badSample(QStringLiteral("the workbook has no sheet REPORT"));
    qsizetype sheetIndex = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).name == sheetName)
            sheetIndex = i;
    QByteArray sheet;
    if (sheetIndex < 0 || !inflateEntry(entries.at(sheetIndex), sheet))
        return badSample(QStringLiteral("cannot read the sheet REPORT"));

    // The sheet's last row, also one that holds only formatting, so the new
    // rows keep the ascending order that the file format asks for.
    // Row and column numbers outside the sheet limits are refused, so no
    // arithmetic on them can overflow.
    qint64 lastRow = 0, lastCol = 0, counted = 0;
    {
        QXmlStreamReader x(sheet);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("row")) {
                const auto r = x.attributes().value(QLatin1String("r"));
                bool ok = true;
                // A row without a number follows the one before it: after r="5" it counts as 6.
                counted = r.isEmpty() ? counted + 1 : r.toLongLong(&ok);
                if (!ok || counted < 1 || counted > kMaxRows)
                    return badSample(QStringLiteral("the sheet REPORT has a row number out of range: %1").arg(r.toString()));
                // The highest number is kept, so rows out of order in the sample do not lead to a
                // number being used twice.
                lastRow = qMax(lastRow, counted);
            } else if (x.name() == QLatin1String("dimension")) {
                // Picks the letters of the last cell in the range: "A1:H20" gives "H".
                static const QRegularExpression end(QStringLiteral("([A-Z]+)\\d*$"));
                const auto m = end.match(x.attributes().value(QLatin1String("ref")).toString());
                if (m.hasMatch()) {
                    qint64 col = 0;
                    for (QChar ch : m.captured(1)) {
                        // Letters are read as base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28. The
                        // limit is tested after each letter, which keeps a long run of letters
                        // from overflowing.
                        col = col * 26 + (ch.unicode() - 'A' + 1);
                        if (col > kMaxCols)
                            return badSample(QStringLiteral("the sheet REPORT has a column out of range: %1")
                                                 .arg(m.captured(0)));
                    }
                    lastCol = qMax(lastCol, col);
                }
            }
        }
        // The reader also reports its end on an error, so the loop finishing does not prove that
        // the XML was whole.
        if (x.hasError())
            return badSample(QStringLiteral("the sheet REPORT is damaged: %1").arg(x.errorString()));
    }
    // Too many columns is a fault of the call, not of the sample, hence fail() and not
    // badSample().
    if (columns > kMaxCols)
        return fail(QStringLiteral("the columns do not fit the sheet REPORT"));
    QString stopWhy;
    const qsizetype fit = rowsThatFit(rows, columns, lastRow + 1, &stopWhy);

    // The sheet is edited as text instead of being written anew from parsed XML, so the markup
    // around the inserted rows keeps its form.
    QString text = QString::fromUtf8(sheet);
    static const QRegularExpression emptyData(QStringLiteral("<(\\w+:)?sheetData\\s*/>"));
    static const QRegularExpression closeData(QStringLiteral("</(\\w+:)?sheetData>"));
    // A sheet without rows may hold a self-closing sheetData element, which has no end tag to
    // insert before; it is looked for first and later replaced by a full pair.
    QRegularExpressionMatch m = text.indexOf(emptyData) >= 0 ? emptyData.match(text) : closeData.match(text);
    if (!m.hasMatch())
        return badSample(QStringLiteral("the sheet REPORT has no data part"));
    // A prefix such as "x:" has to be repeated on each added element, or the new rows would fall
    // outside the sheet's namespace.
    const QString pfx = m.captured(1);

    QString added;
    qint64 rowNo = lastRow;
    qint64 usedCols = 0;
    for (qsizetype i = 0; i < fit; ++i) {
        const QStringList& r = rows.at(i);
        // Each row gets an element and a number even when all its cells are empty, so blank rows
        // keep their place.
        ++rowNo;
        added += QStringLiteral("<%1row r=\"%2\">").arg(pfx).arg(rowNo);
        for (int c = 0; c < columns && c < r.size(); ++c) {
            const QString v = cellText(r.at(c));
            if (v.isEmpty())
                continue;
            usedCols = qMax(usedCols, qint64(c) + 1);
            // Inline strings hold the text in the cell itself, so the workbook's shared strings
            // need no change. The cell text is filled in last, because a "%1" inside it would
            // otherwise be taken for a placeholder by a later arg().
            added += QStringLiteral("<%1c r=\"%2%3\" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%4</%1t></%1is></%1c>")
                         .arg(pfx, columnName(c)).arg(rowNo).arg(xmlText(v));
        }
        added += QStringLiteral("</%1row>").arg(pfx);
    }
    // The two-argument arg() fills both places in one pass, so percent signs in the added rows are
    // left alone.
    if (m.captured(0).endsWith(QLatin1String("/>")))
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("<%1sheetData>%2</%1sheetData>").arg(pfx, added));
    else
        text.insert(m.capturedStart(), added);

    // With no rows at all there is no last cell to name, so the dimension stays as it was.
    if (rowNo > 0) {
        static const QRegularExpression dim(QStringLiteral("(<(\\w+:)?dimension\\s+ref=\")[^\"]*(\")"));
        // The range covers old and new cells: lastCol 8, usedCols 5 and rowNo 23 give "A1:H23".
        // columnName() counts from 0, hence the 1 taken off, and the inner minimum of 1 keeps it
        // at column A or later.
        const QString ref = QStringLiteral("A1:%1%2").arg(columnName(int(qMax<qint64>(1, qMax(lastCol, usedCols)) - 1))).arg(rowNo);
        text.replace(dim, QStringLiteral("\\1") + ref + QStringLiteral("\\3"));
    }
    // The packed sheet goes back into its own entry, so the order and names of the zip's parts do
    // not change.
    deflateInto(entries[sheetIndex], text.toUtf8());
    if (!saveBytes(outPath, writeZip(entries), error))
        return false;
    // Reached only once the file is saved; the result is still false when some rows had to be left
    // out.
    return written(fit, rows, stopWhy, error, stoppedAt);
}

} // namespace Xlsx
