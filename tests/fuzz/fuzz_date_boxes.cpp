// A date typed into a date box, under every calendar: what is stored reads
// as a date, blanks around the text change nothing, and a text the box
// refuses is never stored.
#include "FuzzSupport.h"
#include "app/Globals.h"
#include "core/SqlText.h"
#include "service/QryServRules.h"
#include "service/ServLogSql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64)
        return 0; // a date box holds a short text
    const QString typed = Fuzz::utf8(data, size);
    for (const char* calendar : {"CC/MM/DD", "CCMMDD", "YYYY/MM/DD", "YY/MM/DD", ""}) {
        gCalendar = QString::fromLatin1(calendar);
        for (const char* sep : {"/", "-"}) {
            gDateSep = QString::fromLatin1(sep);
            const QString saved = DBDateSave(typed);
            FUZZ_CHECK(saved == DBDateSave(typed.trimmed()));
            FUZZ_CHECK(saved == DBDateSave(QLatin1Char(' ') + typed + QLatin1Char('\t')));
            if (!saved.isEmpty()) {
                FUZZ_CHECK(ReadsAsDate(saved));
            }
            FUZZ_CHECK(dateAddSep(typed) == dateAddSep(typed.trimmed()));

            const QString stored = ServLogSql::storableDate(typed);
            if (!stored.isEmpty())
                FUZZ_CHECK(ReadsAsDate(stored));
            if (!ServLogSql::acceptsDate(typed))
                FUZZ_CHECK(stored.isEmpty());
            ServLogSql::closeDateValue(typed);
            for (bool strict : {false, true}) {
                const QryServRules::DateCheck c = QryServRules::checkDate(typed, strict);
                if (c.ok && !typed.trimmed().isEmpty())
                    FUZZ_CHECK(ReadsAsDate(c.text));
            }
        }
    }
    return 0;
}
