/*
 * Checks the functions that turn values into SQL literals, and those that trim store names and
 * read, show and store dates, mostly as tables of input and expected text. Each slot ending in
 * _data declares typed columns and fills rows, and Qt Test then runs the slot of the same name
 * once per row. The date functions depend on the program-wide gCalendar, gDateSep and gDateQuote,
 * which tests overwrite and init() puts back before the next row. The last test sends the literals
 * to real scratch databases and reads the values back.
 */
#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/SqlText.h"
#include "TestDb.h"

#include <QTest>

namespace {
// The white space a company or store name is written without at either end.
const QList<int> kNameBlanks{0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                             0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                             0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
}

// Holds no members of its own: whatever passes from one step to the next goes through the
// program-wide date settings or the local variables of a slot.
class TestSqlText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row, not just once per slot. Without it a row would
    // inherit what the row before left behind, such as the "#" that quotDate() leaves in
    // gDateQuote.
    void init()
    {
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
        gDateQuote = QStringLiteral("'");
    }

    // The expected text includes the enclosing quotes, so it can go into a statement as it stands.
    void quot_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // The outer blanks go and the inner quote is doubled: " O'Neil " becomes O''Neil, then
        // 'O''Neil' with the enclosing pair.
        QTest::newRow("quote doubled, trimmed") << QVariant(QStringLiteral(" O'Neil ")) << QStringLiteral("'O''Neil'");
        // Two quotes are doubled to four, and the enclosing pair makes six.
        QTest::newRow("two quotes") << QVariant(QStringLiteral("''")) << QStringLiteral("''''''");
        // A null value, a null string, an empty string and blanks alone all give the empty literal
        // '', not the word NULL. QuotDate differs here: it gives NULL for a value it can't read.
        QTest::newRow("null") << QVariant() << QStringLiteral("''");
        QTest::newRow("null string") << QVariant(QString()) << QStringLiteral("''");
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << QStringLiteral("''");
        QTest::newRow("blanks only") << QVariant(QStringLiteral("   ")) << QStringLiteral("''");
        QTest::newRow("number") << QVariant(12) << QStringLiteral("'12'");
        QTest::newRow("chinese") << QVariant(QStringLiteral("中文'店")) << QStringLiteral("'中文''店'");
        // The trim comes after the doubling: a quote at the edge stays inside.
        QTest::newRow("quote then blank") << QVariant(QStringLiteral("' ")) << QStringLiteral("''''");
        // Only the spaces at the ends are dropped. The CR and LF before the last space stay,
        // unlike in TrimName, which takes line breaks for white space too.
        QTest::newRow("blanks trimmed, line break kept")
            << QVariant(QStringLiteral(" a\tb\r\n ")) << QStringLiteral("'a\tb\r\n'");
    }
    void quot()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(Quot(value), expected);
        // QuotVar must carry exactly the text Quot returns, so callers may use either form.
        QCOMPARE(QuotVar(value).toString(), expected);
    }

    // A company or store name loses every white space at either end, the
    // full-width space a Chinese input method types included, and keeps what
    // lies inside and the invisible characters that are no white space.
    void names_data()
    {
        // The column "blank" says whether the character is dropped at the ends of a name; names()
        // derives every expected result from it.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("blank");
        for (const int c : kNameBlanks)
            QTest::addRow("U+%04X", c) << c << true;
        // Zero-width space, Mongolian vowel separator, word joiner, byte-order
        // mark, ideographic comma, a letter.
        for (const int c : {0x200B, 0x180E, 0x2060, 0xFEFF, 0x3001, 0x41})
            QTest::addRow("U+%04X kept", c) << c << false;
    }
    // Runs one character through all the name functions, so that trimming, quoting and comparing
    // agree on what counts as a blank.
    void names()
    {
        QFETCH(int, code);
        QFETCH(bool, blank);
        const QString b{QChar(char16_t(code))};
        // The character also stands inside the name, so code that removed it everywhere, and not
        // just at the ends, would fail.
        const QString name = QStringLiteral("大同") + b + QStringLiteral("O'Neil");
        // The third form has two blanks in front and one behind, which fails if just one character
        // is taken off each end.
        for (const QString& typed : {b + name, name + b, b + b + name + b}) {
            QCOMPARE(TrimName(typed), blank ? name : typed);
            // For a blank, the literal has the outer ones removed, the inner one kept and the
            // quote doubled. For another character the name must pass untouched, so the plain
            // QuotText of the typed text is expected.
            QCOMPARE(QuotName(typed),
                     blank ? QStringLiteral("'大同") + b + QStringLiteral("O''Neil'") : QuotText(typed));
            // A name retyped so, in other letters, is the name read: the
            // store a form read is still the one it holds.
            QCOMPARE(SameStoreNames(typed, typed.toUpper(), name, name.toLower()), blank);
            // Keys ignore letter case as well as outer blanks. A kept character makes a different
            // name, so the keys must then differ.
            QCOMPARE(NameKey(typed) == NameKey(name.toUpper()), blank);
        }
    }
    // The blanks are the ones above and no others.
    void namesLoseNoOtherCharacter()
    {
        QList<int> blanks;
        // Tries every 16-bit code but zero. The leading "x" keeps the text from becoming empty, so
        // a size of 1 means that the added character, and nothing else, was dropped.
        for (int c = 1; c <= 0xFFFF; ++c)
            if (TrimName(QStringLiteral("x") + QChar(char16_t(c))).size() == 1)
                blanks << c;
        // Lists are compared in order, and the loop collects codes upwards, so kNameBlanks has to
        // stay sorted in ascending order.
        QCOMPARE(blanks, kNameBlanks);
    }

    // Covers the three ways a date literal is written, chosen by the quote setting: between single
    // quotes, between hashes, or as a TO_DATE call with its format. A time is always written out,
    // midnight when the value has none.
    void quotDate_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QString day = QStringLiteral("2024/05/01");
        // Month and day are unpadded and the seconds are left out, so this checks that the text is
        // parsed and written anew: 2024-5-1 13:05 becomes 2024/05/01 13:05:00.
        const QString timed = QStringLiteral("2024-5-1 13:05");
        QTest::newRow("quote") << "'" << QVariant(day) << "'2024/05/01 00:00:00'";
        QTest::newRow("quote, time") << "'" << QVariant(timed) << "'2024/05/01 13:05:00'";
        QTest::newRow("hash") << "#" << QVariant(day) << "#2024/05/01 00:00:00#";
        QTest::newRow("hash, time") << "#" << QVariant(QStringLiteral("2024/05/01 23:59:58"))
                                    << "#2024/05/01 23:59:58#";
        QTest::newRow("to_date") << "TO_DATE" << QVariant(day)
                                 << "TO_DATE('2024/05/01 00:00:00','YYYY/MM/DD HH24:MI:SS')";
        QTest::newRow("to_date, time") << "TO_DATE" << QVariant(timed)
                                       << "TO_DATE('2024/05/01 13:05:00','YYYY/MM/DD HH24:MI:SS')";
        QTest::newRow("QDate value") << "'" << QVariant(QDate(2024, 5, 1)) << "'2024/05/01 00:00:00'";
        QTest::newRow("QDateTime value") << "'" << QVariant(QDateTime(QDate(2024, 5, 1), QTime(7, 8, 9)))
                                         << "'2024/05/01 07:08:09'";
        QTest::newRow("two-digit year") << "'" << QVariant(QStringLiteral("24/03/15")) << "'2024/03/15 00:00:00'";
        // With no quote style set, single quotes are used.
        QTest::newRow("quote unset yet") << "" << QVariant(day) << "'2024/05/01 00:00:00'";
        // From here on the values can't be read as dates. The result is the bare word NULL without
        // quotes, so the statement remains valid and the column gets no date.
        QTest::newRow("empty") << "'" << QVariant(QStringLiteral("")) << "NULL";
        QTest::newRow("null") << "'" << QVariant() << "NULL";
        QTest::newRow("month 13") << "'" << QVariant(QStringLiteral("2024/13/01")) << "NULL";
        QTest::newRow("30 February") << "'" << QVariant(QStringLiteral("2024/02/30")) << "NULL";
        QTest::newRow("text") << "'" << QVariant(QStringLiteral("abc")) << "NULL";
        // Text after a good date makes the whole value unreadable; the date part is not cut out
        // and used.
        QTest::newRow("injection") << "'" << QVariant(QStringLiteral("2024/05/01'; DROP TABLE t; --")) << "NULL";
        // A bad hour spoils the whole value, rather than falling back to the day at midnight.
        QTest::newRow("hour 25") << "'" << QVariant(QStringLiteral("2024/05/01 25:00")) << "NULL";
    }
    void quotDate()
    {
        QFETCH(QString, quote);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        gDateQuote = quote;
        QCOMPARE(QuotDate(value), expected);
        // A connection's own dialect gives the same, whatever the program-wide value.
        Dialect d;
        d.dateQuote = quote;
        // The program-wide style is set to something else on purpose: if the overload with a
        // Dialect looked at it, the rows for single quotes and TO_DATE would come out with hashes.
        // The row with an empty style also shows that an empty dialect does not fall back on this
        // value.
        gDateQuote = QStringLiteral("#");
        QCOMPARE(QuotDate(value, d), expected);
    }
    // init() has set gDateQuote to a single quote, so the TO_DATE form can come only from the
    // provider name passed in.
    void quotDateOracleProvider()
    {
        QCOMPARE(QuotDate(QStringLiteral("2024/05/01"), QStringLiteral("MSDAORA")),
                 QStringLiteral("TO_DATE('2024/05/01 00:00:00','YYYY/MM/DD HH24:MI:SS')"));
    }

    // Rows with "reads" false carry a default date and flag just to fill the columns;
    // parseDateText() does not compare them.
    void parseDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<bool>("hasTime");
        const QDateTime d(QDate(2024, 5, 1), QTime(0, 0));
        QTest::newRow("slashes") << "2024/05/01" << true << d << false;
        QTest::newRow("dashes, short") << "2024-5-1" << true << d << false;
        QTest::newRow("two-digit year") << "24/5/01" << true << d << false;
        QTest::newRow("blanks around") << " 2024/05/01 " << true << d << false;
        QTest::newRow("time") << "2024/05/01 13:45:10" << true << QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10))
                              << true;
        // The T between date and time is accepted, and the milliseconds are kept.
        QTest::newRow("ISO time") << "2024-05-01T08:00:00.250" << true
                                  << QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0, 250)) << true;
        QTest::newRow("leap day") << "2024/02/29" << true << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << false;
        QTest::newRow("no leap day") << "2023/02/29" << false << QDateTime() << false;
        // Both separators have to be the same character.
        QTest::newRow("mixed separators") << "2024/05-01" << false << QDateTime() << false;
        QTest::newRow("day first") << "01/05/2024" << false << QDateTime() << false;
        // A Republic-of-China year is not understood here; turning 113 into 2024 is left to
        // DBDateSave, which knows the calendar.
        QTest::newRow("three-digit year") << "113/05/01" << false << QDateTime() << false;
        QTest::newRow("bare digits") << "20240501" << false << QDateTime() << false;
        QTest::newRow("trailing text") << "2024/05/01x" << false << QDateTime() << false;
        QTest::newRow("empty") << "" << false << QDateTime() << false;
    }
    void parseDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(QDateTime, value);
        QFETCH(bool, hasTime);
        QDateTime out;
        // Starts as the opposite of the expected flag, so the check fails if ParseDateText leaves
        // it unwritten.
        bool timed = !hasTime;
        QCOMPARE(ParseDateText(text, &out, &timed), reads);
        // The outputs are compared only after a successful read; this test promises nothing about
        // what they hold after a failure.
        if (reads) {
            QCOMPARE(out, value);
            QCOMPARE(timed, hasTime);
        }
    }

    void dateAddSep_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // Text that already has a separator comes back as typed, without padding the month or day.
        QTest::newRow("has separator") << "YYYY/MM/DD"
                                       << "/"
                                       << "2024/5/1"
                                       << "2024/5/1";
        QTest::newRow("6 digits") << "YY/MM/DD"
                                  << "/"
                                  << "240501"
                                  << "24/05/01";
        QTest::newRow("8 digits") << "YYYY/MM/DD"
                                  << "/"
                                  << "20240501"
                                  << "2024/05/01";
        QTest::newRow("8 digits, dash") << "YYYY/MM/DD"
                                        << "-"
                                        << "20240501"
                                        << "2024-05-01";
        // Seven digits fit no form of a four-digit year, so the result is empty rather than a
        // guess.
        QTest::newRow("7 digits") << "YYYY/MM/DD"
                                  << "/"
                                  << "2024051"
                                  << "";
        // Under a CC calendar month and day take the last four digits and the year what is left:
        // 1130501 splits into 113, 05 and 01, and 990101 below into 99, 01 and 01.
        QTest::newRow("7 digits, ROC") << "CC/MM/DD"
                                       << "/"
                                       << "1130501"
                                       << "113/05/01";
        QTest::newRow("6 digits, ROC") << "CC/MM/DD"
                                       << "/"
                                       << "990101"
                                       << "99/01/01";
        // Blanks are dropped before the digits are counted; with its blank this text has eight
        // characters, not seven.
        QTest::newRow("7 digits, ROC, leading blank") << "CC/MM/DD"
                                                      << "/"
                                                      << " 1130501"
                                                      << "113/05/01";
        // The calendar has no separators itself, but the result gets them, which is a form
        // DBDateSave accepts for CCMMDD.
        QTest::newRow("7 digits, ROC, trailing blank") << "CCMMDD"
                                                       << "/"
                                                       << "1130501 "
                                                       << "113/05/01";
        QTest::newRow("8 digits, blanks") << "YYYY/MM/DD"
                                          << "/"
                                          << " 20240501 "
                                          << "2024/05/01";
        QTest::newRow("empty") << "YYYY/MM/DD"
                               << "/"
                               << ""
                               << "";
    }
    void dateAddSep()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, sep);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        gCalendar = calendar;
        gDateSep = sep;
        // The leading :: is needed because the slot of the same name hides the global function
        // inside this class.
        QCOMPARE(::dateAddSep(value), expected);
    }

    // CC stands for the year less 1911, so 2024 is shown as 113.
    void dbDateDisp_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QVariant may1 = QDate(2024, 5, 1);
        QTest::newRow("CCMMDD") << "CCMMDD"
                                << "/" << may1 << "1130501";
        QTest::newRow("CC/MM/DD") << "CC/MM/DD"
                                  << "/" << may1 << "113/05/01";
        QTest::newRow("YYYY/MM/DD") << "YYYY/MM/DD"
                                    << "/" << may1 << "2024/05/01";
        QTest::newRow("YY/MM/DD") << "YY/MM/DD"
                                  << "/" << may1 << "24/05/01";
        QTest::newRow("YYYY/MM") << "YYYY/MM"
                                 << "/" << may1 << "2024/05";
        QTest::newRow("YYMMDD") << "YYMMDD"
                                << "/" << may1 << "240501";
        QTest::newRow("CC/MM/DD dash") << "CC/MM/DD"
                                       << "-" << may1 << "113-05-01";
        QTest::newRow("YYYY/MM/DD dash") << "YYYY/MM/DD"
                                         << "-" << may1 << "2024-05-01";
        // This format keeps its slash whatever the separator setting is, unlike the full dates
        // above.
        QTest::newRow("YYYY/MM ignores sep") << "YYYY/MM"
                                             << "-" << may1 << "2024/05";
        QTest::newRow("other pattern") << "DD.MM.YYYY"
                                       << "/" << may1 << "01.05.2024";
        // 1916 less 1911 is 5, padded to two digits, so the result has six characters and
        // DBDateSave can read it back.
        QTest::newRow("ROC two digits") << "CCMMDD"
                                        << "/" << QVariant(QDate(1916, 5, 5)) << "050505";
        QTest::newRow("date and time") << "YYYY/MM/DD"
                                       << "/" << QVariant(QDateTime(QDate(2024, 5, 1), QTime(23, 59))) << "2024/05/01";
        QTest::newRow("text date") << "YYYY/MM/DD"
                                   << "/" << QVariant(QStringLiteral("2024-5-1 10:00")) << "2024/05/01";
        // A value that is no date is shown as empty text, the same as null.
        QTest::newRow("not a date") << "YYYY/MM/DD"
                                    << "/" << QVariant(QStringLiteral("abc")) << "";
        QTest::newRow("null") << "YYYY/MM/DD"
                              << "/" << QVariant() << "";
    }
    void dbDateDisp()
    {
        QFETCH(QString, format);
        QFETCH(QString, sep);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The separator has no parameter of its own, so it is set program-wide for both calls
        // below.
        gDateSep = sep;
        QCOMPARE(DBDateDisp(value, format), expected);
        // Without a format the site's Calendar applies.
        gCalendar = format;
        QCOMPARE(DBDateDisp(value), expected);
    }

    // The result is the text to be stored, with a four-digit Western year, or empty when the input
    // fits no form or names no real day.
    void dbDateSave_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // 99 plus 1911 is 2010.
        QTest::newRow("ROC 2-digit") << "CC/MM/DD"
                                     << "99/12/31"
                                     << "2010/12/31";
        QTest::newRow("ROC year 1") << "CC/MM/DD"
                                    << "01/01/01"
                                    << "1912/01/01";
        QTest::newRow("ROC 3-digit") << "CC/MM/DD"
                                     << "113/05/01"
                                     << "2024/05/01";
        QTest::newRow("ROC dash") << "CC/MM/DD"
                                  << "113-05-01"
                                  << "2024/05/01";
        QTest::newRow("ROC bad day") << "CC/MM/DD"
                                     << "113/02/30"
                                     << "";
        QTest::newRow("ROC letters") << "CC/MM/DD"
                                     << "1a3/05/01"
                                     << "";
        // A four-digit year makes ten characters, while the accepted separated forms have eight
        // (99/12/31) or nine (113/05/01).
        QTest::newRow("ROC 10 chars") << "CC/MM/DD"
                                      << "1130/05/01"
                                      << "";
        // Eight characters, as many as in 99/12/31. Judged by length alone it would be read as 11,
        // 05 and 11 and stored as 1922/05/11, so the places of the separators have to be checked
        // too.
        QTest::newRow("ROC digits where separators go") << "CC/MM/DD"
                                                        << "11305011"
                                                        << "";
        // The same for nine characters: the first separator is right but a digit stands in place
        // of the second, and skipping it would give 113/05/01.
        QTest::newRow("ROC 3-digit, digit separator") << "CC/MM/DD"
                                                      << "113/05101"
                                                      << "";
        QTest::newRow("CCMMDD 7") << "CCMMDD"
                                  << "1130501"
                                  << "2024/05/01";
        QTest::newRow("CCMMDD 6") << "CCMMDD"
                                  << "050505"
                                  << "1916/05/05";
        QTest::newRow("CCMMDD separated") << "CCMMDD"
                                          << "113/05/01"
                                          << "2024/05/01";
        QTest::newRow("YYYY 10") << "YYYY/MM/DD"
                                 << "2024/05/01"
                                 << "2024/05/01";
        // Under a YYYY calendar the typed dashes are kept, while the dashes of a Republic-of-China
        // date above come out as slashes.
        QTest::newRow("YYYY dash") << "YYYY/MM/DD"
                                   << "2024-05-01"
                                   << "2024-05-01";
        // Month and day need two digits each. dateAddSep passes such text through unchanged, so it
        // is refused here.
        QTest::newRow("YYYY short") << "YYYY/MM/DD"
                                    << "2024/5/1"
                                    << "";
        QTest::newRow("YYYY bad") << "YYYY/MM/DD"
                                  << "2024/13/01"
                                  << "";
        QTest::newRow("YY") << "YY/MM/DD"
                            << "24/05/01"
                            << "2024/05/01";
        QTest::newRow("YY bad") << "YY/MM/DD"
                                << "24/02/30"
                                << "";
        QTest::newRow("empty") << "YYYY/MM/DD"
                               << ""
                               << "";
        // Blanks around a typed date are dropped before its form is read,
        // under every calendar; what is left must still fit a form.
        for (const char* cal : {"CC/MM/DD", "CCMMDD"}) {
            QTest::addRow("%s leading blank, 7 digits", cal) << cal << " 1130501"
                                                             << "2024/05/01";
            QTest::addRow("%s trailing blank, 7 digits", cal) << cal << "1130501 "
                                                              << "2024/05/01";
            QTest::addRow("%s leading blank, 2-digit year", cal) << cal << " 99/05/01"
                                                                 << "2010/05/01";
            QTest::addRow("%s blanks and TAB, 3-digit year", cal) << cal << "\t113/05/01  "
                                                                  << "2024/05/01";
            // With its blank this has six characters, the length of a valid CCMMDD date; once
            // trimmed, five digits are left and it must be refused.
            QTest::addRow("%s trailing blank, 5 digits", cal) << cal << "05051 "
                                                              << "";
            QTest::addRow("%s blanks only", cal) << cal << "   "
                                                 << "";
        }
        QTest::newRow("YYYY leading blank") << "YYYY/MM/DD"
                                            << " 2024/05/01"
                                            << "2024/05/01";
        QTest::newRow("YYYY trailing blank") << "YYYY/MM/DD"
                                             << "2024/05/01 "
                                             << "2024/05/01";
        QTest::newRow("YYYY blank, short") << "YYYY/MM/DD"
                                           << " 2024/5/1 "
                                           << "";
        QTest::newRow("YY blanks") << "YY/MM/DD"
                                   << " 24/05/01 "
                                   << "2024/05/01";
    }
    void dbDateSave()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        gCalendar = calendar;
        QCOMPARE(DBDateSave(value), expected);
    }

    // Every date shown in a Republic-of-China format can be typed back, as
    // shown or as bare digits through dateAddSep.
    void rocRoundTrip_data()
    {
        // The last two dates lie on either side of the step from a two-digit to a three-digit
        // year: 99/12/31 and 100/01/01.
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QDate>("date");
        for (const char* cal : {"CC/MM/DD", "CCMMDD"}) {
            QTest::addRow("%s 2024", cal) << QString::fromLatin1(cal) << QDate(2024, 5, 1);
            QTest::addRow("%s 2010", cal) << QString::fromLatin1(cal) << QDate(2010, 12, 31);
            QTest::addRow("%s 2011", cal) << QString::fromLatin1(cal) << QDate(2011, 1, 1);
        }
    }
    void rocRoundTrip()
    {
        QFETCH(QString, calendar);
        QFETCH(QDate, date);
        gCalendar = calendar;
        const QString shown = DBDateDisp(date);
        QVERIFY(!shown.isEmpty());
        // For CCMMDD, 2024-05-01 is shown as 1130501, separated to 113/05/01 and stored as
        // 2024/05/01. For CC/MM/DD the shown text already has separators and passes dateAddSep
        // unchanged.
        const QString stored = DBDateSave(::dateAddSep(shown));
        QCOMPARE(stored, date.toString(QStringLiteral("yyyy/MM/dd")));
        // Here the stored text, not a QDate, is displayed, so DBDateDisp must also read what
        // DBDateSave writes.
        QCOMPARE(DBDateDisp(stored), shown);
    }

    // The literals are taken as they are by both databases the tests use.
    void literalsOnDatabases_data() { TestDb::addDatabaseRows(); }
    void literalsOnDatabases()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        // Declared before the connection and the record set: locals are destroyed in reverse
        // order, so those two go before the database they use.
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->isOpen());
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE t (n VARCHAR(40), d TIMESTAMP)")));
        // Has outer blanks, quotes and text that would end the statement if a quote were left
        // single, so one value tests both trimming and doubling.
        const QString name = QStringLiteral(" O'Neil's '; DROP TABLE t; -- ");
        QVERIFY(c->execute(QStringLiteral("INSERT INTO t (n, d) VALUES (") + Quot(name) + QStringLiteral(", ")
                           + QuotDate(QStringLiteral("2024/5/1 13:05:07")) + QStringLiteral(")")));
        // The second row stores what a null string and an unreadable date turn into: an empty text
        // and a NULL date.
        QVERIFY(c->execute(QStringLiteral("INSERT INTO t (n, d) VALUES (") + QuotVar(QString()).toString()
                           + QStringLiteral(", ") + QuotDate(QStringLiteral("abc")) + QStringLiteral(")")));
        // Quot trims the search value just as it trimmed the stored one, so the row is found
        // although the name has outer blanks.
        RecordSet rs = c->query(QStringLiteral("SELECT n, d FROM t WHERE n = ") + Quot(name));
        QVERIFY(rs.isOpen());
        QVERIFY(!rs.eof());
        // The database turns each doubled quote back into one, so the name returns as typed but
        // for its outer blanks.
        QCOMPARE(rs.text(0), name.trimmed());
        QCOMPARE(DBDateDisp(rs.value(1)), QStringLiteral("2024/05/01"));
        QDateTime back;
        QVERIFY(ReadsAsDate(rs.value(1), &back));
        QCOMPARE(back, QDateTime(QDate(2024, 5, 1), QTime(13, 5, 7)));
        // Finds the second row only if its name was stored as empty text: a NULL name would not
        // match n = ''.
        rs = c->query(QStringLiteral("SELECT COUNT(*) FROM t WHERE d IS NULL AND n = ''"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
    }
};

// Provides a main() with a core application and no GUI. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
