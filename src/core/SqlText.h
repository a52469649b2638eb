#pragma once
// SQL literals and date texts. Every statement builder quotes its values
// here, and every date box goes through dateAddSep / DBDateSave on the way
// in and DBDateDisp on the way out.
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

class QDateTime;
struct Dialect;

// "'" + value with each "'" doubled, trimmed + "'"; Null or empty gives "''".
QString Quot(const QVariant& value);
// A text as Quot trims it: the blanks (spaces) at either end go; a tab, a
// line end or a full-width space there belongs to the text and stays.
QStringView QuotTrimmed(QStringView text);
// The same literal of a text, built without a general value (for lists of
// many values).
QString QuotText(const QString& text);
// Appends QuotText(text) to out (IN lists of thousands of literals).
void AppendQuotText(QString& out, QStringView text);
// The same literal, handed back as a general value.
QVariant QuotVar(const QVariant& value);
// The literal of a company or store name, written or looked up: the name
// trimmed by TrimName (core/CurrentStore.h), every white space at either end.
QString QuotName(const QString& name);

// The SQL date literal of a date (or a text that reads as a date) as
// "YYYY/MM/DD hh:mm:ss" between the date quote, or TO_DATE(...) when the
// quote is "TO_DATE" or the provider is "MSDAORA"; "NULL" for anything that
// is not a date. The first form uses the program-wide gDateQuote, the second
// a connection's own dialect (for back-office connections).
QString QuotDate(const QVariant& value, const QString& provider = QString());
QString QuotDate(const QVariant& value, const Dialect& dialect, const QString& provider = QString());

// Bare digits typed into a date box get the date separator gDateSep:
// 6 characters as 2-2-2, 8 as 4-2-2 (7 as 3-2-2 when gCalendar counts
// Republic-of-China years); a text already holding the separator is kept;
// any other length gives "".
// Blanks around the text are dropped first.
QString dateAddSep(const QVariant& value);

// The display text of a date in the given format (gCalendar when empty);
// "" when the value does not read as a date.
QString DBDateDisp(const QVariant& value, const QString& format = QString());
// The same for a day ("" when it is not valid).
QString DBDateDisp(const QDate& day, const QString& format = QString());
// True when DBDateDisp shows days of years 1 to 9999 in the stored layout
// ("yyyy/MM/dd"), so a loader may copy that layout instead.
bool DBDateDispIsStored(const QString& format = QString());
// A day as "yyyy/MM/dd", with " HH:mm:ss" when withTime, written digit by
// digit (the stored layout); for years 1 to 9999.
QString StoredDateText(const QDate& day, const QTime& time, bool withTime);

// A typed date text (in gCalendar's format) turned into the storable
// "YYYY/MM/DD" text (separators as typed, except Republic-of-China input);
// "" when it is not a date. Blanks around the text are dropped first; a
// text that then fits none of the forms gives "".
QString DBDateSave(const QVariant& value);

// The one date recognition of the system. A text reads as a date when it
// is year first: a four-digit year (or a two-digit one, read as 20YY), "/"
// or "-", a one- or two-digit month, the same separator, a one- or
// two-digit day, forming a real calendar day; optionally followed by a
// blank or "T" and a time hh:mm[:ss[.fff]]. Surrounding blanks are ignored.
bool ParseDateText(const QString& text, QDateTime* out = nullptr, bool* hasTime = nullptr);
// Same, for any value: QDate and QDateTime values are dates as they are,
// other values are read through their text.
bool ReadsAsDate(const QVariant& value, QDateTime* out = nullptr, bool* hasTime = nullptr);

// A date criterion box's text as the date to compare with: the display form
// read back (DBDateSave), else the text itself when it is a plain date (a
// box a form filled as "YYYY/MM/DD"), else the text as typed (which
// QuotDate then turns into NULL).
QString CriteriaDateText(const QString& boxText);
