#include "remote/DataFile.h"

#include "app/Cp950.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"

#include <QDateTime>
#include <QSaveFile>

namespace DataFile {

namespace {

enum class Kind { Stamp, Date, Text, Number, Bare };

bool isNumberType(int t)
{
    switch (t) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency:
    case adBigInt: case adNumeric:
        return true;
    default:
        return false;
    }
}

bool isTextType(int t)
{
    return t == adVarChar || t == adLongVarChar || t == adVarWChar;
}

Kind kindOf(const GridModel& grid, int col)
{
    const QString caption = grid.textMatrix(0, col).toUpper();
    if (caption == QLatin1String("FILEDATE") || caption == QLatin1String("UPDDATE"))
        return Kind::Stamp;
    const int type = grid.colDataType(col);
    if (IsDateType(type))
        return Kind::Date;
    if (isTextType(type))
        return Kind::Text;
    if (isNumberType(type))
        return Kind::Number;
    return Kind::Bare;
}

QString literal(Kind kind, const QString& cell, const QString& quote)
{
    switch (kind) {
    case Kind::Stamp: {
        if (cell.trimmed().isEmpty())
            return quote + quote;
        QDateTime when;
        // A text that is no date keeps its own form between the quotes.
        const QString text = ParseDateText(cell, &when)
                                 ? when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                                 : cell;
        return quote + text + quote;
    }
    case Kind::Date:
        if (cell.trimmed().isEmpty())
            return QStringLiteral("Null");
        return quote + cell + quote;
    case Kind::Text:
        return Quot(cell);
    case Kind::Number:
        return cell.trimmed().isEmpty() ? QStringLiteral("0") : cell;
    case Kind::Bare:
        break;
    }
    return cell;
}

} // namespace

QString AskDateQuote()
{
    const bool hash = SureMsg(QStringLiteral("是否用#做為日期資料的引號?"), QStringLiteral("訊息視窗"),
                              QStringLiteral("Y"), QStringLiteral("是"), QStringLiteral("否"));
    return hash ? QStringLiteral("#") : QStringLiteral("'");
}

QStringList Lines(const GridModel& grid, const QString& dateQuote)
{
    QStringList lines;
    if (grid.rows() <= 0)
        return lines;
    QList<int> cols;
    QList<Kind> kinds;
    QStringList header;
    for (int c = 0; c < grid.cols(); ++c) {
        const QString caption = grid.textMatrix(0, c);
        if (caption.toUpper() == QLatin1String("RNO"))
            continue;
        cols << c;
        kinds << kindOf(grid, c);
        header << caption;
    }
    lines << header.join(QLatin1Char(','));
    QStringList values;
    for (int r = 1; r < grid.rows(); ++r) {
        values.clear();
        for (int i = 0; i < cols.size(); ++i)
            values << literal(kinds.at(i), grid.textMatrix(r, cols.at(i)), dateQuote);
        lines << values.join(QLatin1Char(','));
    }
    return lines;
}

QByteArray Bytes(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    // The program's text-file rule: code page 950, unless the text does not
    // fit it or its bytes would read back as UTF-8; then UTF-8 with the mark.
    bool fits = false;
    const QByteArray bytes = Cp950::encode(text, &fits);
    if (fits && Cp950::decodeFile(bytes) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace DataFile

bool SaveDataToFile(const GridModel& grid, const QString& fileName)
{
    if (grid.rows() <= 0)
        return false;
    const QString quote = DataFile::AskDateQuote();
    const QByteArray bytes = DataFile::Bytes(DataFile::Lines(grid, quote));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Err().raise(75, QStringLiteral("無法寫入資料檔 ") + fileName + QStringLiteral(": ") + file.errorString());
        file.cancelWriting();
        ErrMsg(QStringLiteral("SaveDataToFile"));
        return false;
    }
    return true;
}
