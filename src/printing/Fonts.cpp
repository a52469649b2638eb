#include "printing/Fonts.h"

#include <QFont>
#include <QStringList>

namespace {
struct FontMap {
    const char* requested;   // UTF-8
    const char* installed;
};

// Ming (serif) faces go to AR PL UMing, Kai faces to AR PL UKai; Latin faces
// go to the DejaVu families that every Debian desktop has.
const FontMap kFonts[] = {
    {"新細明體", "AR PL UMing TW"},
    {"細明體", "AR PL UMing TW"},
    {"PMingLiU", "AR PL UMing TW"},
    {"MingLiU", "AR PL UMing TW"},
    {"新細明體-ExtB", "AR PL UMing TW"},
    {"微軟正黑體", "AR PL UMing TW"},
    {"Microsoft JhengHei", "AR PL UMing TW"},
    {"標楷體", "AR PL UKai TW"},
    {"DFKai-SB", "AR PL UKai TW"},
    {"BiauKai", "AR PL UKai TW"},
    {"Arial", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Times New Roman", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Courier", "DejaVu Sans Mono"},
    {"Fixedsys", "DejaVu Sans Mono"},
};
} // namespace

QString MapFontFamily(const QString& requested)
{
    const QString name = requested.trimmed();
    for (const FontMap& f : kFonts)
        if (name.compare(QString::fromUtf8(f.requested), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(f.installed);
    return name;
}

void InstallFontSubstitutions()
{
    for (const FontMap& f : kFonts) {
        const QString installed = QString::fromUtf8(f.installed);
        // Chinese texts in a Latin face still need a CJK fallback.
        QStringList subs{installed, QStringLiteral("AR PL UMing TW")};
        subs.removeDuplicates();
        QFont::insertSubstitutions(QString::fromUtf8(f.requested), subs);
    }
}
