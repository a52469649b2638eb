/*
 * Packs the chosen store into a string-keyed map and back, and decides when two names count as
 * one. Comparison, map key and grid reading all go through TrimName, so they drop the same blanks.
 */
#include "core/CurrentStore.h"

#include "core/GridModel.h"

QVariantMap CurrentStore::toArgs() const
{
    return {{QStringLiteral("corpName"), corpName},
            {QStringLiteral("custName"), custName},
            {QStringLiteral("systemCode"), systemCode},
            {QStringLiteral("host"), host},
            {QStringLiteral("loginPWD"), loginPWD},
            {QStringLiteral("rNo"), rNo}};
}

CurrentStore CurrentStore::fromArgs(const QVariantMap& args)
{
    CurrentStore s;
    // A key missing from args gives an empty text, or 0 for rNo; keys must match those of toArgs()
    // letter for letter.
    s.corpName = args.value(QStringLiteral("corpName")).toString();
    s.custName = args.value(QStringLiteral("custName")).toString();
    s.systemCode = args.value(QStringLiteral("systemCode")).toString();
    s.host = args.value(QStringLiteral("host")).toString();
    s.loginPWD = args.value(QStringLiteral("loginPWD")).toString();
    s.rNo = args.value(QStringLiteral("rNo")).toLongLong();
    return s;
}

bool SameName(const QString& a, const QString& b)
{
    // " Beta" and "BETA " match, but blanks inside a name count: "A B" and "AB" differ.
    return QString::compare(TrimName(a), TrimName(b), Qt::CaseInsensitive) == 0;
}

bool SameStoreNames(const QString& corpA, const QString& custA, const QString& corpB, const QString& custB)
{
    return SameName(corpA, corpB) && SameName(custA, custB);
}

QString NameKey(const QString& name)
{
    return TrimName(name).toCaseFolded();
}

QString TrimName(const QString& name)
{
    return name.trimmed();
}

QString NameIn(const GridModel& grid, int row, int col)
{
    return TrimName(grid.textMatrix(row, col));
}
