/*
 * Turns cell, field and form texts into exact decimal numbers, fixed-point sums and pieces of SQL
 * text. Number texts go through ReadLeadingNumber, which yields sign, digits and a power of ten;
 * plainText spells that out for the statements, and AmountOf scales it to ten-thousandths for
 * AddAmount and AmountText. No floating point is used, so no digit is lost on the way. The
 * statement builders join names and literals with CR LF line ends and return the text without
 * sending it. Nothing is kept between calls, but typed numbers depend on the system locale.
 */
#include "sqlconsole/GridSqlText.h"

#include "core/SqlText.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Only ASCII digits count, because callers turn a digit into its value by subtracting '0';
// QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An exponent far beyond any amount or size still has to stay a small text.
constexpr qint64 kExponentCap = 100000;

// The name must already be in capitals; the comparison is case-sensitive.
bool isCharType(const QString& upperName)
{
    return upperName == QLatin1String("NVARCHAR") || upperName == QLatin1String("VARCHAR")
        || upperName == QLatin1String("NCHAR") || upperName == QLatin1String("CHAR");
}

// The magnitude limit of an amount: 2^63 - 1, one more for a negative one.
bool fitsAmount(quint64 magnitude, bool negative)
{
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    return negative ? magnitude <= maxPositive + 1 : magnitude <= maxPositive;
}

bool appendDigit(quint64& value, int digit)
{
    // The test comes before the multiplication because unsigned arithmetic would wrap silently. On
    // false, value is unchanged.
    if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / 10)
        return false;
    value = value * 10 + quint64(digit);
    return true;
}

} // namespace

// ---- numbers ------------------------------------------------------------------

LeadingNumber ReadLeadingNumber(const QString& text)
{
    // Blanks go first, inner ones and line ends included, so "- 1 2" reads as -12.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);

    LeadingNumber r;
    const int n = int(s.size());
    int i = 0;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    QString mantissa;
    qint64 scale = 0;
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            mantissa.append(c);
            digits = true;
            // Digits after the point join the mantissa and are only counted here; the count is
            // taken off the exponent later. "2.50" gives mantissa 250 and scale 2.
            if (point)
                ++scale;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return r;
    qint64 exponent = 0;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        bool expNegative = false;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            expNegative = s[j++] == QLatin1Char('-');
        bool expDigits = false;
        qint64 e = 0;
        for (; j < n && isDigit(s[j]); ++j) {
            expDigits = true;
            // The cap is applied at each digit, so e cannot overflow however long the exponent is,
            // and plainText never has to write an enormous run of zeros: "1e999999999" gets
            // exponent 100000.
            e = std::min(kExponentCap, e * 10 + (s[j].unicode() - '0'));
        }
        // A letter without digits after it ends the number and changes nothing: "12E" is 12.
        if (expDigits)
            exponent = expNegative ? -e : e;
    }
    int first = 0;
    while (first < mantissa.size() && mantissa[first] == QLatin1Char('0'))
        ++first;
    mantissa = mantissa.mid(first);
    exponent -= scale;
    // Moving trailing zeros into the exponent gives equal values one form: 250 with exponent -2
    // becomes 25 with -1, as "2.5" does.
    while (!mantissa.isEmpty() && mantissa.back() == QLatin1Char('0')) {
        mantissa.chop(1);
        ++exponent;
    }
    // A zero returns the default result, so its sign and exponent are dropped and "-0.00" prints
    // as "0".
    if (mantissa.isEmpty())
        return r;
    r.negative = negative;
    r.digits = mantissa;
    r.exponent = exponent;
    return r;
}

static QString plainText(const LeadingNumber& v)
{
    if (v.isZero())
        return QStringLiteral("0");
    QString t;
    if (v.exponent >= 0) {
        t = v.digits + QString(int(v.exponent), QLatin1Char('0'));
    } else {
        // k is the number of decimal places. Digits 15 with k = 1 split into "1.5"; digit 5 with k
        // = 2 has no whole part and is padded to "0.05".
        const qint64 k = -v.exponent;
        const qint64 len = v.digits.size();
        if (k >= len)
            t = QStringLiteral("0.") + QString(int(k - len), QLatin1Char('0')) + v.digits;
        else
            t = v.digits.left(int(len - k)) + QLatin1Char('.') + v.digits.mid(int(len - k));
    }
    return v.negative ? QLatin1Char('-') + t : t;
}

QString LeadingNumberText(const QString& text)
{
    return plainText(ReadLeadingNumber(text));
}

QString TypedNumberText(const QString& text)
{
    const QLocale locale = QLocale::system();
    QString s = text;
    // Grouping has to go before the decimal point is swapped. Where "." groups and "," is the
    // decimal point, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order both points
    // would be removed and 12345 would result.
    s.remove(locale.groupSeparator());
    if (locale.decimalPoint() != QLatin1String("."))
        s.replace(locale.decimalPoint(), QStringLiteral("."));
    return LeadingNumberText(s);
}

bool IsNumericText(const QString& text)
{
    // Unlike ReadLeadingNumber, which stops quietly at the first foreign character, this check
    // must use up the whole text. Blanks are accepted at the ends and between sign and digits, but
    // not among the digits.
    const QLocale locale = QLocale::system();
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString s = text.trimmed();
    const int n = int(s.size());
    int i = 0;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    while (i < n && isBlank(s[i]))
        ++i;
    bool digits = false;
    while (i < n) {
        if (isDigit(s[i])) {
            digits = true;
            ++i;
        } else if (digits && !group.isEmpty() && QStringView(s).mid(i).startsWith(group)) {
            // A separator counts only after a digit, and the size of the groups is not checked, so
            // "1,2" passes where "," is the separator.
            i += int(group.size());
        } else {
            break;
        }
    }
    if (i < n && QStringView(s).mid(i).startsWith(point)) {
        i += int(point.size());
        while (i < n && isDigit(s[i])) {
            digits = true;
            ++i;
        }
    }
    if (!digits)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        bool expDigits = false;
        while (i < n && isDigit(s[i])) {
            expDigits = true;
            ++i;
        }
        // An exponent letter without digits fails here, although ReadLeadingNumber would just
        // ignore it.
        if (!expDigits)
            return false;
    }
    return i == n;
}

bool AmountOf(const QString& text, qint64* amount)
{
    const LeadingNumber v = ReadLeadingNumber(text);
    if (v.isZero()) {
        *amount = 0;
        return true;
    }
    // The amount is the value times 10^4, hence the 4. "1.5" is 15 with exponent -1, so shift is 3
    // and the amount is 15000.
    const qint64 shift = v.exponent + 4; // digits x 10^shift is the amount
    const qint64 len = v.digits.size();
    quint64 magnitude = 0;
    if (shift >= 0) {
        // The largest quint64 has 20 digits and v.digits has no leading zero, so anything longer
        // cannot fit. This also keeps a huge exponent from running the loop below.
        if (len + shift > 20)
            return false;
        for (QChar c : v.digits)
            if (!appendDigit(magnitude, c.unicode() - '0'))
                return false;
        for (qint64 k = 0; k < shift; ++k)
            if (!appendDigit(magnitude, 0))
                return false;
    } else {
        const qint64 cut = -shift; // digits below the fourth place
        const QString whole = cut >= len ? QString() : v.digits.left(int(len - cut));
        // Zeros are put in front when the number starts below the fifth decimal place, so that
        // rest[0] is always the fifth place. "0.000001" gives rest "01" and rounds down.
        const QString rest = cut >= len ? QString(int(cut - len), QLatin1Char('0')) + v.digits
                                        : v.digits.mid(int(len - cut));
        if (whole.size() > 20)
            return false;
        for (QChar c : whole)
            if (!appendDigit(magnitude, c.unicode() - '0'))
                return false;
        // Half to even: above half up, below down, exactly half to the even neighbour.
        bool up = false;
        if (rest[0] > QLatin1Char('5')) {
            up = true;
        } else if (rest[0] == QLatin1Char('5')) {
            bool beyondHalf = false;
            for (int k = 1; k < rest.size(); ++k)
                if (rest[k] != QLatin1Char('0'))
                    beyondHalf = true;
            // With nothing beyond the 5, an odd magnitude goes up and an even one stays: "0.00015"
            // becomes 2 (0.0002), "0.00005" becomes 0.
            up = beyondHalf || (magnitude % 2 == 1);
        }
        if (up) {
            if (magnitude == std::numeric_limits<quint64>::max())
                return false;
            ++magnitude;
        }
    }
    // The range is tested after rounding, since rounding up can push a magnitude over the limit.
    if (!fitsAmount(magnitude, v.negative))
        return false;
    *amount = v.negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

bool AddAmount(qint64& total, qint64 amount)
{
    qint64 sum = 0;
    // Signed overflow is undefined in C++, so the builtin reports it, and total is written only
    // once the sum is known to fit.
    if (__builtin_add_overflow(total, amount, &sum))
        return false;
    total = sum;
    return true;
}

QString AmountText(qint64 amount, QChar decimalPoint)
{
    const bool negative = amount < 0;
    // Negating as unsigned also works for the smallest qint64, whose positive counterpart does not
    // fit in a qint64.
    const quint64 magnitude = negative ? 0 - quint64(amount) : quint64(amount);
    QString t = QString::number(magnitude / 10000);
    const quint64 fraction = magnitude % 10000;
    if (fraction) {
        // The fraction is padded to four digits before its trailing zeros are cut: 10500 leaves
        // 500, which becomes "0500", then "05", giving 1.05.
        QString f = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        t += decimalPoint + f;
    }
    return negative ? QLatin1Char('-') + t : t;
}

// ---- copy -----------------------------------------------------------------------

QString CopyValue(const QString& typeLetter, const QString& loginTag, const QString& cell)
{
    if (typeLetter == QLatin1String("D")) {
        // Only the first three characters of the tag are compared, in capitals, while FieldLiteral
        // wants its dbType to be exactly "SQL".
        if (loginTag.left(3) == QLatin1String("SQL"))
            return Quot(cell);
        return QLatin1Char('#') + cell + QLatin1Char('#');
    }
    if (typeLetter == QLatin1String("C"))
        return Quot(cell);
    return cell;
}

QString CopyCondition(const QString& caption, const QString& value)
{
    return QLatin1Char(' ') + caption + QStringLiteral(" = ") + value;
}

QString SumMessage(qint64 total, QChar decimalPoint)
{
    return QStringLiteral("加總結果：") + AmountText(total, decimalPoint);
}

// ---- table creation script ---------------------------------------------------------

QString TableScript(const QString& gridTag, const QList<SchemaColumn>& columns)
{
    // The cut is at the first underscore, so a table name may hold more of them: "SCHEMA_A_B"
    // gives table A_B.
    const qsizetype cut = gridTag.indexOf(QLatin1Char('_'));
    if (cut < 0 || gridTag.left(cut) != QLatin1String("SCHEMA"))
        return QString();
    const QString table = gridTag.mid(cut + 1);
    QString s = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" ( RNo int IDENTITY (1, 1) NOT NULL , ")
        + kCrLf;
    for (const SchemaColumn& c : columns) {
        // The script's first line already creates RNo as the identity column, so the schema's own
        // entry would define it twice.
        if (c.name.toUpper() == QLatin1String("RNO"))
            continue;
        s += QLatin1Char(' ') + c.name + QLatin1Char(' ') + c.type;
        if (isCharType(c.type.toUpper()))
            s += QStringLiteral(" (") + LeadingNumberText(c.size) + QStringLiteral(") ");
        s += QStringLiteral(" Null , ") + kCrLf;
    }
    // Each column line ends in a comma, so this constraint must come last to complete the list; it
    // also closes the parenthesis opened after the table name.
    s += QStringLiteral(" CONSTRAINT [") + table + QStringLiteral("_PK] PRIMARY KEY ([RNo]))") + kCrLf;
    s += QStringLiteral("GO") + kCrLf + kCrLf;
    return s;
}

// ---- record statements ------------------------------------------------------------

QString FieldLiteral(const QString& typeLetter, const QString& value, const QString& dbType)
{
    if (typeLetter == QLatin1String("D")) {
        if (dbType == QLatin1String("SQL"))
            return Quot(value);
        return QLatin1Char('#') + value + QLatin1Char('#');
    }
    if (typeLetter == QLatin1String("N"))
        return TypedNumberText(value);
    return Quot(value);
}

QString InsertStatement(const QString& table, const QList<RecordField>& fields, const QString& dbType)
{
    QString names, values;
    for (const RecordField& f : fields) {
        const QString upper = f.name.toUpper();
        // UPDDATE is left out of a new record, and FILEDATE takes the server's clock whatever
        // value the field holds.
        if (upper == QLatin1String("UPDDATE"))
            continue;
        // Names and values grow in the same pass, so each value stays under its own name; a skip
        // must come before both.
        names += f.name + QStringLiteral(" ,");
        if (upper == QLatin1String("FILEDATE"))
            values += QStringLiteral("GetDate()  ,");
        else
            values += FieldLiteral(f.typeLetter, f.value, dbType) + QStringLiteral(" ,");
    }
    if (names.isEmpty())
        return QString();
    // Only the last comma is cut; the blank before it stays.
    names.chop(1);
    values.chop(1);
    return QStringLiteral("Insert into ") + table + QStringLiteral(" (") + names + QStringLiteral(" ) Values ( ")
        + values + QStringLiteral(" ) ") + kCrLf;
}

QString UpdateStatement(const QString& table, const QList<RecordField>& fields, const QString& keyText,
                        const QString& dbType)
{
    QString sets;
    for (const RecordField& f : fields) {
        const QString upper = f.name.toUpper();
        if (upper == QLatin1String("FILEDATE"))
            continue;
        // UPDDATE is set whenever it is among the fields, changed or not, so the text is empty
        // only when there is no such field and no other value differs from its original.
        if (upper == QLatin1String("UPDDATE"))
            sets += f.name + QStringLiteral(" = GetDate() ,");
        else if (f.value != f.original)
            sets += f.name + QStringLiteral(" = ") + FieldLiteral(f.typeLetter, f.value, dbType) + QStringLiteral(" ,");
    }
    if (sets.isEmpty())
        return QString();
    sets.chop(1);
    const QString key = ReadLeadingNumber(keyText).isZero() ? QString() : keyText;
    return QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets + QStringLiteral(" Where RNO =  ") + key
        + kCrLf;
}

// ---- column statements --------------------------------------------------------------

QStringList ColumnTypeNames()
{
    return {QStringLiteral("DateTime"), QStringLiteral("Decimal"), QStringLiteral("Int"),
            QStringLiteral("Money"),    QStringLiteral("NVarChar"), QStringLiteral("VarChar")};
}

TypeText SplitTypeText(const QString& text)
{
    TypeText t;
    const qsizetype p = text.indexOf(QLatin1Char('('));
    // A text without "(" or starting with it is taken whole as the name.
    if (p <= 0) {
        t.name = text;
        return t;
    }
    t.name = text.left(p);
    QString inside = text.mid(p + 1);
    // Drops the closing parenthesis as the last character, whatever it is, so nothing may follow
    // it: "Decimal(18,2)" leaves "18,2".
    inside.chop(1);
    const QStringList parts = inside.split(QLatin1Char(','));
    t.precision = parts.value(0).trimmed();
    // value(1) gives an empty text when there is no second part, as in "NVarChar(50)".
    t.scale = parts.value(1).trimmed();
    return t;
}

QString ColumnStatement(const QString& table, const QString& field, const QString& typeName,
                        const QString& size, const QString& precision, const QString& scale, bool allowNull,
                        bool add)
{
    QString s = QStringLiteral("ALTER Table ") + table + (add ? QStringLiteral(" Add ") : QStringLiteral(" Alter Column "))
        + QStringLiteral(" [") + field + QStringLiteral("] ") + typeName;
    const QString upper = typeName.toUpper();
    // Sizes pass through TypedNumberText, so "1,000" is written as 1000 and an empty size as 0.
    // Types outside these two groups ignore size, precision and scale.
    if (isCharType(upper))
        s += QLatin1Char('(') + TypedNumberText(size) + QLatin1Char(')');
    else if (upper == QLatin1String("DECIMAL") || upper == QLatin1String("NUMERIC"))
        s += QLatin1Char('(') + TypedNumberText(precision) + QLatin1Char(',') + TypedNumberText(scale)
            + QLatin1Char(')');
    // Without allowNull nothing is written, not even "Not Null", so the database's own default
    // decides.
    if (allowNull)
        s += QStringLiteral(" Null ");
    return s + kCrLf + QStringLiteral("GO") + kCrLf;
}
