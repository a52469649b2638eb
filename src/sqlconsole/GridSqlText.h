#pragma once
// The texts the result grid's tools make, as functions over values: copied
// cells and conditions, the column sum, the table creation script, a
// record's INSERT and UPDATE, and a column's ALTER statement. The main
// window's popup and the two generator forms only gather the values and
// call these.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---- numbers ------------------------------------------------------------------

// The number a text begins with, kept exactly as decimal digits: value =
// digits x 10^exponent. Blanks anywhere are ignored, an optional sign, digits
// with at most one point, an optional exponent (E or D, counted only when
// digits follow); reading stops at the first character that cannot continue
// the number, so a comma ends it. A text without one gives zero.
struct LeadingNumber {
    bool negative = false;
    QString digits;      // no leading zeros; empty for zero
    qint64 exponent = 0;
    bool isZero() const { return digits.isEmpty(); }
};
LeadingNumber ReadLeadingNumber(const QString& text);

// The leading number as a plain decimal text: no grouping, no exponent, no
// trailing zeros after the point ("12", "-2.5", "0.05", "0").
QString LeadingNumberText(const QString& text);

// The same for a number the operator typed: the grouping separators are
// dropped first, so "1,234" is 1234 (the field checks accept grouping).
QString TypedNumberText(const QString& text);

// The system's number formats, grouping accepted: blanks around, a sign,
// digits (with grouping separators after the first digit), one decimal
// point, an exponent. "-5", "2.5" and "1,234" are numbers; letters are not.
bool IsNumericText(const QString& text);

// Four-place fixed-point amounts (value x 10,000 in 64 bits: the range is
// +-922,337,203,685,477.5807).
// The leading number of a cell rounded half to even to four places; false
// when it is outside the range.
bool AmountOf(const QString& text, qint64* amount);
// total += amount; false (total unchanged) when the sum leaves the range.
bool AddAmount(qint64& total, qint64 amount);
// Plain decimal text of an amount: no grouping, no trailing zeros, the
// given decimal separator.
QString AmountText(qint64 amount, QChar decimalPoint);

// ---- copy -----------------------------------------------------------------------

// The value of a copied cell by the column's type letter: "D" as a quoted
// text when the login tag begins "SQL", else between "#" marks as shown;
// "C" quoted; "N", empty or anything else as shown.
QString CopyValue(const QString& typeLetter, const QString& loginTag, const QString& cell);
// " " + caption + " = " + value.
QString CopyCondition(const QString& caption, const QString& value);

// "加總結果：" + total.
QString SumMessage(qint64 total, QChar decimalPoint);

// ---- table creation script ---------------------------------------------------------

struct SchemaColumn {
    QString name;
    QString type;
    QString size;
};
// The script for a schema reply: the table name from a tag "SCHEMA_<T>";
// any other tag (plain "SCHEMA" included) gives an empty text. Every line
// ends CR LF, the last one empty.
QString TableScript(const QString& gridTag, const QList<SchemaColumn>& columns);

// ---- record statements ------------------------------------------------------------

struct RecordField {
    QString name;
    QString value;       // as it stands now
    QString typeLetter;  // "D", "N", "C" or empty
    QString original;    // the value when the form was opened
};

// The literal of a value: "D" quoted (dbType exactly "SQL") or "#" + value +
// "#"; "N" its number without grouping; anything else quoted.
QString FieldLiteral(const QString& typeLetter, const QString& value, const QString& dbType);

// "Insert into ..." + CR LF; empty when there is no field to write.
QString InsertStatement(const QString& table, const QList<RecordField>& fields, const QString& dbType);
// "Update ... Where RNO =  <key>" + CR LF over the changed fields (and
// UPDDATE); empty when nothing is to be set.
QString UpdateStatement(const QString& table, const QList<RecordField>& fields, const QString& keyText,
                        const QString& dbType);

// ---- column statements --------------------------------------------------------------

// The entries of the column form's type list, in order.
QStringList ColumnTypeNames();

// A type text split into its name and, for "name(p,s)", the two parts
// (trimmed). A "(" without "," leaves the scale empty.
struct TypeText {
    QString name;
    QString precision;
    QString scale;
};
TypeText SplitTypeText(const QString& text);

// "ALTER Table T Add  [F] Int Null " CR LF "GO" CR LF and its kin; add
// false gives " Alter Column ".
QString ColumnStatement(const QString& table, const QString& field, const QString& typeName,
                        const QString& size, const QString& precision, const QString& scale, bool allowNull,
                        bool add);
