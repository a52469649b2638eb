/*
 * Compares the table structure of a remote database, held in a reply grid, with that of a sample
 * database, and writes an SQL script for the differences. RemoteRows turns the grid into field
 * rows and ReadSample fills the same kind of rows from the sample's catalogue; Compare pairs the
 * two, leaves marks on the rows and returns the result rows. FixScript reads those marks as well
 * as the result, so it must run after Compare and on the same lists. Types and sizes are compared
 * as text, which is why SQLite declarations are first put into SQL Server's terms. A separate
 * group of functions handles connection texts.
 */
#include "sqlconsole/CompDb.h"

#include "core/ConnText.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "sqlconsole/GridSqlText.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace CompDb {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One "key=value" piece of a connection text, as written.
struct Piece {
    QString text; // the piece without its ";"
    QString key; // trimmed; empty for a piece without "="
    QString value; // trimmed, as written (braces kept)
};

// Splits at ";" outside braces, as the ODBC texts write a value that holds
// a separator ("{a;b}", "}}" for a brace inside).
QList<Piece> pieces(const QString& text)
{
    QList<Piece> out;
    QString cur;
    bool inBraces = false;
    // Only the first "=" parts key from value, so a value may hold more of them. text keeps the
    // piece untouched, so joinPieces gives back the very text that was split.
    const auto flush = [&out](const QString& p) {
        Piece piece{p, QString(), QString()};
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            piece.key = p.left(eq).trimmed();
            piece.value = p.mid(eq + 1).trimmed();
        }
        out.append(piece);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inBraces) {
            cur += c;
            if (c == QLatin1Char('}')) {
                // Two closing braces stand for one brace inside the value, so the value goes on:
                // "A={a}};b}" is a single piece.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}'))
                    cur += text.at(++i);
                else
                    inBraces = false;
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            flush(cur);
            cur.clear();
            continue;
        }
        // A brace opens a quoted value only as the first non-blank after "=". In "A=x{y;B=1" it is
        // plain text, and the ";" still ends the piece.
        if (c == QLatin1Char('{') && cur.contains(QLatin1Char('='))
            && cur.mid(cur.indexOf(QLatin1Char('=')) + 1).trimmed().isEmpty())
            inBraces = true;
        cur += c;
    }
    // The last piece has no separator after it. A text that ends in ";" gives an empty last piece
    // here, which brings that ";" back on joining.
    flush(cur);
    return out;
}

// PWD must be the whole key, while Password and Passwd may also end a longer one, such as
// "Database Password".
bool isPasswordKey(const QString& key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
        || key.endsWith(QLatin1String("Password"), Qt::CaseInsensitive)
        || key.endsWith(QLatin1String("Passwd"), Qt::CaseInsensitive);
}

QString joinPieces(const QList<Piece>& list)
{
    QStringList parts;
    for (const Piece& p : list)
        parts << p.text;
    return parts.join(QLatin1Char(';'));
}

// A value as an ODBC text needs it: braces around one that holds a separator.
QString odbcValue(const QString& v)
{
    // "a;b" becomes "{a;b}" and "a}b" becomes "{a}}b}", and pieces() keeps either of them together
    // as one value.
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('='))
        || v.contains(QLatin1Char('}')))
        return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    return v;
}

// The order of the keys is their rank: the first with a non-empty value wins, and a key that is
// present but empty is passed over.
QString firstValue(const QString& text, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        const QString v = ConnTextValue(text, QString::fromLatin1(k));
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

// Compares exactly, so the caller must pass the name already in capitals.
bool isOneOf(const QString& upper, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (upper == QLatin1String(n))
            return true;
    return false;
}

// Keeps the letter case as written, for the KEY column; SchemaKey is the form in capitals.
QString joinedKey(const QString& table, const QString& field)
{
    return table + QLatin1Char('-') + field;
}

// The cells stand in the order of ResultFormat's headings. fix decides whether FixScript writes an
// ALTER line for the row.
ResultRow row(const QString& kind, const QString& table, const QString& field, const QString& rType,
              const QString& lType, const QString& rSize, const QString& lSize, const QString& key, bool fix)
{
    return ResultRow{{kind, table, field, rType, lType, rSize, lSize, key}, fix};
}

// The empty KEY keeps this row above the sorted field rows in Compare, and fix is false so that
// FixScript passes it over.
ResultRow separatorRow()
{
    return ResultRow{QStringList(ResultCols, QString()), false};
}

} // namespace

// ---- the reply ----------------------------------------------------------------------

bool SchemaMode(const QString& gridTag, QString* table)
{
    // Parts at the first underscore only, so a table name may hold its own: "SCHEMA_A_B" gives
    // true and "A_B", plain "SCHEMA" gives true and an empty name. *table is filled even when the
    // answer is false.
    const qsizetype bar = gridTag.indexOf(QLatin1Char('_'));
    const QString kind = bar < 0 ? gridTag : gridTag.left(bar);
    if (table)
        *table = bar < 0 ? QString() : gridTag.mid(bar + 1);
    return kind == QLatin1String("SCHEMA");
}

// ---- connection text --------------------------------------------------------------------

QString WithPasswordPiece(const QString& text)
{
    // "SERVER=a;PWD=x" becomes "SERVER=a;PWD=x;Password=;". TextToOpen takes the empty piece off
    // again, because PWD already gives a password.
    QString out = text;
    if (!out.endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    if (!out.contains(QLatin1String("Password=")))
        out += QLatin1String("Password=;");
    return out;
}

// Drops empty Password pieces once some password key holds a value, so that an empty one cannot
// stand against it. With no password given the text comes back unchanged, empty piece included.
QString TextToOpen(const QString& text)
{
    const QList<Piece> list = pieces(text);
    bool given = false;
    for (const Piece& p : list)
        if (isPasswordKey(p.key) && !p.value.isEmpty())
            given = true;
    if (!given)
        return text;
    QList<Piece> kept;
    for (const Piece& p : list) {
        if (p.key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 && p.value.isEmpty())
            continue;
        kept.append(p);
    }
    return joinPieces(kept);
}

// Puts the real passwords back into a text that was shown masked. Values are matched by key and by
// turn: the second PWD shown takes the value of the second PWD in the real text. A password that
// was typed over no longer equals the mask and stays as typed.
QString UnmaskedText(const QString& shown, const QString& real)
{
    // The mask is read off MaskConnText's own output by cutting the four characters of "PWD=", so
    // it follows a change of mask made there.
    static const QString mask = MaskConnText(QStringLiteral("PWD=x")).mid(4);
    if (shown == MaskConnText(real))
        return real;
    // The real values of each password key, in order of occurrence.
    QHash<QString, QStringList> realValues;
    for (const Piece& p : pieces(real))
        if (isPasswordKey(p.key))
            realValues[p.key.toUpper()].append(p.value);
    QHash<QString, int> seen;
    QList<Piece> out = pieces(shown);
    for (Piece& p : out) {
        if (!isPasswordKey(p.key))
            continue;
        const QString k = p.key.toUpper();
        const int n = seen.value(k);
        seen[k] = n + 1;
        if (p.value != mask)
            continue;
        const QStringList values = realValues.value(k);
        // A masked key without a counterpart in the real text keeps its mask. Otherwise only the
        // part after "=" is replaced, and the key stays as it was written.
        if (n < values.size()) {
            const qsizetype eq = p.text.indexOf(QLatin1Char('='));
            p.text = p.text.left(eq + 1) + values.at(n);
        }
    }
    return joinPieces(out);
}

QString DataSourceOf(const QString& text)
{
    return firstValue(text, {"Data Source", "SERVER", "Host", "Address", "Addr"});
}

QString DatabaseOf(const QString& text)
{
    return firstValue(text, {"Initial Catalog", "DATABASE", "dbname", "DBQ"});
}

QString SampleConnText(const SampleConn& c)
{
    QStringList out;
    // With always set, a key is written even without a value, as in "SERVER="; the others are left
    // out when blank. Values lose the blanks around them, the password included.
    const auto add = [&out](const char* key, const QString& value, bool always = false) {
        if (always || !value.trimmed().isEmpty())
            out << QString::fromLatin1(key) + QLatin1Char('=') + odbcValue(value.trimmed());
    };
    switch (c.kind) {
    case SampleKind::SqliteFile:
        out << QStringLiteral("Provider=SQLite3");
        add("Data Source", c.database, true);
        break;
    case SampleKind::PostgreSql:
        // Goes to the list directly, not through add: odbcValue would take the braces for part of
        // the name and wrap it again, as "{{PostgreSQL Unicode}}}".
        out << QStringLiteral("DRIVER={PostgreSQL Unicode}");
        add("SERVER", c.server, true);
        add("PORT", c.port);
        add("DATABASE", c.database, true);
        add("UID", c.user);
        add("PWD", c.password);
        break;
    case SampleKind::SqlServer:
        out << QStringLiteral("DRIVER={FreeTDS}");
        add("SERVER", c.server, true);
        add("PORT", c.port);
        add("DATABASE", c.database, true);
        add("UID", c.user);
        add("PWD", c.password);
        out << QStringLiteral("ClientCharset=UTF-8");
        break;
    }
    return out.join(QLatin1Char(';'));
}

// ---- catalogue queries -------------------------------------------------------------------

SampleDialect SampleDialectOf(const QString& dbType)
{
    // A type other than the two tested here is read as SQL Server.
    if (dbType == QLatin1String("PG_SQL"))
        return SampleDialect::PostgreSql;
    if (dbType == QLatin1String("SQLITE"))
        return SampleDialect::Sqlite;
    return SampleDialect::SqlServer;
}

QString SampleTablesSql(const QString& table, SampleDialect dialect)
{
    // Table names match without regard to letter case, as on SQL Server.
    switch (dialect) {
    case SampleDialect::PostgreSql:
        // relkind r and p are plain and partitioned tables. The system tables of pg_catalog are
        // visible without naming their schema, so they need a condition of their own.
        return QStringLiteral("SELECT c.relname AS name, CAST(c.oid AS bigint) AS id FROM pg_catalog.pg_class c")
            + QLatin1String(" WHERE c.relkind IN ('r', 'p') AND pg_catalog.pg_table_is_visible(c.oid)")
            + QLatin1String(" AND c.relnamespace <> 'pg_catalog'::regnamespace")
            + (table.isEmpty() ? QString()
                               : QLatin1String(" AND lower(c.relname) = lower(") + Quot(table) + QLatin1Char(')'))
            + QLatin1String(" ORDER BY c.relname");
    case SampleDialect::Sqlite:
        // LIKE takes a bare "_" for any single character, so it is escaped here to leave out only
        // the names that begin with "sqlite_", which SQLite keeps for itself.
        return QStringLiteral("SELECT name, rowid AS id FROM sqlite_master WHERE type = 'table'")
            + QLatin1String(" AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
            + (table.isEmpty() ? QString()
                               : QLatin1String(" AND name = ") + Quot(table) + QLatin1String(" COLLATE NOCASE"))
            + QLatin1String(" ORDER BY name");
    case SampleDialect::SqlServer:
        break;
    }
    QString sql = QStringLiteral("SELECT name, id FROM sysobjects WHERE sysobjects.type = 'U'");
    sql += QLatin1String(" And Status > 0 ");
    if (!table.isEmpty())
        sql += QLatin1String(" And name = ") + Quot(table);
    sql += QLatin1String(" order by Name ");
    return sql;
}

QString SampleColumnsSql(const QString& id, SampleDialect dialect)
{
    // Each dialect returns columnName and DataType. SQLite returns no size columns, because the
    // sizes stand in its declared type, which ReadSample takes apart with SplitDeclaredType.
    switch (dialect) {
    // numeric(10,2) has the modifier 10 * 65536 + 2 + 4 = 655366, which gives back 10 by division
    // and 2 by remainder; varchar(20) has 24 and gives 20. A type of variable size without a
    // modifier, such as text, gets length 0. Dropped columns keep a row in pg_attribute, hence the
    // attisdropped test.
    case SampleDialect::PostgreSql:
        // numeric keeps precision and scale in its type modifier, the
        // character types their length plus 4; others their byte size.
        return QStringLiteral("SELECT a.attname AS columnName, t.typname AS DataType,")
            + QLatin1String(" CASE WHEN t.typname = 'numeric' AND a.atttypmod >= 4")
            + QLatin1String(" THEN (a.atttypmod - 4) / 65536 ELSE 0 END AS xprec,")
            + QLatin1String(" CASE WHEN t.typname = 'numeric' AND a.atttypmod >= 4")
            + QLatin1String(" THEN (a.atttypmod - 4) % 65536 ELSE 0 END AS xscale,")
            + QLatin1String(" CASE WHEN t.typname IN ('varchar', 'bpchar') AND a.atttypmod >= 4")
            + QLatin1String(" THEN a.atttypmod - 4 WHEN a.attlen > 0 THEN a.attlen ELSE 0 END AS length")
            + QLatin1String(" FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid")
            + QLatin1String(" WHERE a.attrelid = ") + LeadingNumberText(id)
            + QLatin1String(" AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    case SampleDialect::Sqlite:
        return QStringLiteral("SELECT p.name AS columnName, p.type AS DataType")
            + QLatin1String(" FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.rowid = ")
            + LeadingNumberText(id) + QLatin1String(" ORDER BY p.cid");
    case SampleDialect::SqlServer:
        break;
    }
    return QStringLiteral("SELECT  syscolumns.name as columnName,syscolumns.xprec ,")
        + QLatin1String(" syscolumns.xscale, syscolumns.length,systypes.name AS DataType ")
        + QLatin1String(" FROM syscolumns left join systypes  ")
        + QLatin1String(" on syscolumns.xusertype = systypes.xusertype  ") + QLatin1String(" WHERE syscolumns.id = ")
        + LeadingNumberText(id) + QLatin1String(" order by colid");
}

namespace {
// SQL Server's storage size of a fixed-size type, "" for any other.
QString fixedSize(const QString& type)
{
    // SplitDeclaredType looks up names as an SQLite table declares them, so INTEGER stands beside
    // INT with the same size.
    static const QHash<QString, int> sizes{
        {QStringLiteral("TINYINT"), 1}, {QStringLiteral("BIT"), 1},           {QStringLiteral("SMALLINT"), 2},
        {QStringLiteral("DATE"), 3},    {QStringLiteral("INT"), 4},           {QStringLiteral("INTEGER"), 4},
        {QStringLiteral("REAL"), 4},    {QStringLiteral("SMALLDATETIME"), 4}, {QStringLiteral("SMALLMONEY"), 4},
        {QStringLiteral("BIGINT"), 8},  {QStringLiteral("FLOAT"), 8},         {QStringLiteral("DATETIME"), 8},
        {QStringLiteral("MONEY"), 8},
    };
    const auto it = sizes.constFind(type.toUpper());
    return it == sizes.constEnd() ? QString() : QString::number(*it);
}

// SQL Server's storage size of numeric and decimal by precision.
QString numericSize(int precision)
{
    // numeric(9,2) takes 5 bytes, numeric(10,2) already 9.
    return QString::number(precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17);
}
} // namespace

void SplitDeclaredType(const QString& declared, QString* type, QString* precision, QString* scale, QString* length)
{
    // Group 1 is the name without the blanks around it, groups 2 and 3 are the numbers in
    // parentheses. "VARCHAR(20)" gives varchar with length 20; "DECIMAL(10,2)" gives decimal, 10,
    // 2 and the storage size 9. Anything but digits in the parentheses, as in "NVARCHAR(MAX)",
    // fails to match and stays whole as the type, in lower case and without sizes.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([^(]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    // The match holds the text it was run on, so declared and *type may be the same string, as
    // they are in ReadSample's call.
    const QRegularExpressionMatch m = re.match(declared);
    if (!m.hasMatch()) {
        *type = declared.trimmed().toLower();
        precision->clear();
        scale->clear();
        length->clear();
        return;
    }
    // In lower case, as SQL Server's catalogue names its types (SQLite hands
    // some back in capitals).
    *type = m.captured(1).toLower();
    const QString first = m.captured(2);
    const QString second = m.captured(3);
    const QString upper = type->toUpper();
    if (upper == QLatin1String("NUMERIC") || upper == QLatin1String("DECIMAL")) {
        // SQL Server's default is numeric(18,0).
        *precision = first.isEmpty() ? QStringLiteral("18") : first;
        *scale = second.isEmpty() ? QStringLiteral("0") : second;
        *length = numericSize(precision->toInt());
    } else {
        precision->clear();
        scale->clear();
        *length = first.isEmpty() ? fixedSize(*type) : first;
    }
}

// Precision and scale become part of the type text. numeric(10,2) against numeric(12,2) therefore
// shows in Compare as a different type, not a different size, and FixScript can write the type as
// it stands.
QString SampleTypeText(const QString& type, const QString& precision, const QString& scale)
{
    const QString upper = type.toUpper();
    if (upper == QLatin1String("NUMERIC") || upper == QLatin1String("DECIMAL"))
        return type + QLatin1Char('(') + LeadingNumberText(precision) + QLatin1Char(',') + LeadingNumberText(scale)
            + QLatin1Char(')');
    return type;
}

// Turns the byte length of the n-types into characters of two bytes each: nvarchar with 100 gives
// 50. Other types keep their length.
QString SampleSize(const QString& type, const QString& length)
{
    const QString size = LeadingNumberText(length);
    const QString upper = type.toUpper();
    if (upper != QLatin1String("NVARCHAR") && upper != QLatin1String("NCHAR"))
        return size;
    // A catalogue may hold any text as a length: one past the 64-bit whole
    // numbers stays as read rather than overflow.
    bool whole = false;
    const qint64 n = size.toLongLong(&whole);
    // Rounds down for negative numbers too, where C++ division goes toward zero: -1 gives 0 - 1 =
    // -1, and -4 gives -2.
    if (whole)
        return QString::number(n / 2 - (n < 0 && n % 2 != 0 ? 1 : 0));
    const double half = std::floor(size.toDouble() / 2);
    // The limit lies below the largest qint64, about 9.22e18; converting a double beyond that
    // range is undefined.
    if (!std::isfinite(half) || std::fabs(half) >= 9e18)
        return size;
    return QString::number(qint64(half));
}

// ---- working tables --------------------------------------------------------------------------

QString SchemaKey(const QString& table, const QString& field)
{
    return joinedKey(table, field).toUpper();
}

// Reads the reply by position: table, field, type, size. Row 0 is the heading and is passed over,
// and a column the reply does not have reads as empty text.
QList<FieldRow> RemoteRows(const GridModel& reply)
{
    QList<FieldRow> out;
    const int cols = reply.cols();
    const auto cell = [&reply, cols](int r, int c) { return c < cols ? reply.textMatrix(r, c) : QString(); };
    // qMax covers a grid without rows, where rows() - 1 is negative.
    out.reserve(qMax(0, reply.rows() - 1));
    for (int r = 1; r < reply.rows(); ++r) {
        FieldRow f{cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), QString(), Mark::None};
        f.key = SchemaKey(f.table, f.field);
        out.append(f);
    }
    return out;
}

// ---- the comparison -------------------------------------------------------------------------

QString ResultFormat()
{
    // KEY comes last, which lets ReportCells cut it off by position.
    return QStringLiteral("差異類型|Table|Field|R_Type|L_Type|R_Size|L_Size|KEY");
}

// The marks say what became of a row. A field whose whole table is missing on the other side gets
// TableNotExists and is not listed, since the table's own row reports it; paired fields get Ok,
// DiffT or DiffS; a field still at None at the end has no partner and is listed as missing. With
// allTables false only fields are compared.
QList<ResultRow> Compare(QList<TableRow>& remoteTbl, QList<FieldRow>& remoteDB, QList<TableRow>& localTbl,
                         QList<FieldRow>& localDB, bool allTables)
{
    for (TableRow& t : remoteTbl)
        t.mark = Mark::None;
    for (FieldRow& f : remoteDB)
        f.mark = Mark::None;

    QList<ResultRow> result;
    if (allTables) {
        // Filled from the end, so each name keeps its first row.
        QHash<QString, qsizetype> localByName;
        for (qsizetype i = localTbl.size() - 1; i >= 0; --i)
            localByName.insert(localTbl.at(i).name.toUpper(), i);

        QSet<QString> remoteOnly;
        for (TableRow& t : remoteTbl) {
            // Find goes to tables that both sides have. Those left at None are listed below as
            // missing on the other side, and FixScript writes a CREATE TABLE for such sample
            // tables.
            const auto it = localByName.constFind(t.name.toUpper());
            if (it != localByName.constEnd()) {
                t.mark = Mark::Find;
                localTbl[*it].mark = Mark::Find;
            } else {
                remoteOnly.insert(t.name.toUpper());
            }
        }
        QSet<QString> inReply;
        for (FieldRow& f : remoteDB) {
            const QString table = f.table.toUpper();
            inReply.insert(table);
            if (remoteOnly.contains(table))
                f.mark = Mark::TableNotExists;
        }
        // A table known to both sides may have no field at all in the reply. Its sample fields get
        // NotInReply, so they are not listed as missing one by one and no Add lines come of them.
        QSet<QString> localOnly, notInReply;
        for (const TableRow& t : localTbl) {
            if (t.mark == Mark::None)
                localOnly.insert(t.name.toUpper());
            else if (!inReply.contains(t.name.toUpper()))
                notInReply.insert(t.name.toUpper());
        }
        for (FieldRow& f : localDB) {
            const QString table = f.table.toUpper();
            if (localOnly.contains(table))
                f.mark = Mark::TableNotExists;
            else if (notInReply.contains(table))
                f.mark = Mark::NotInReply;
        }
    }

    // Paired by table and field as two values: a joined text would pair
    // "SALE-H"."AMT" with "SALE"."H-AMT".
    using FieldKey = std::pair<QString, QString>;
    const auto fieldKey = [](const FieldRow& f) { return FieldKey(f.table.toUpper(), f.field.toUpper()); };
    QHash<FieldKey, qsizetype> localByKey;
    localByKey.reserve(localDB.size());
    // Filled from the end as well, so a field that occurs twice in the sample is paired through
    // its first row.
    for (qsizetype i = localDB.size() - 1; i >= 0; --i)
        localByKey.insert(fieldKey(localDB.at(i)), i);

    for (FieldRow& r : remoteDB) {
        if (r.mark == Mark::TableNotExists)
            continue;
        const auto it = localByKey.constFind(fieldKey(r));
        if (it == localByKey.constEnd())
            continue;
        FieldRow& l = localDB[*it];
        Mark m = Mark::Ok;
        // Types are compared exactly, letter case included. The size counts only when the types
        // agree, so a field that differs in both is listed once, as a type difference.
        if (r.type != l.type)
            m = Mark::DiffT;
        else if (LeadingNumberText(r.size) != LeadingNumberText(l.size))
            m = Mark::DiffS;
        r.mark = m;
        l.mark = m;
    }

    if (allTables) {
        bool added = false;
        for (const TableRow& t : remoteTbl) {
            if (t.mark != Mark::None)
                continue;
            result.append(row(QStringLiteral("樣本無此Table"), t.name, {}, {}, {}, {}, {}, {}, false));
            added = true;
        }
        // Each group of table rows is closed by an empty row, but only when the group has rows.
        if (added)
            result.append(separatorRow());
        added = false;
        for (const TableRow& t : localTbl) {
            if (t.mark != Mark::None)
                continue;
            result.append(row(QStringLiteral("遠端無此Table"), t.name, {}, {}, {}, {}, {}, {}, false));
            added = true;
        }
        if (added)
            result.append(separatorRow());
    }

    for (const FieldRow& r : remoteDB) {
        if (r.mark == Mark::TableNotExists || r.mark == Mark::Ok)
            continue;
        const QString key = joinedKey(r.table, r.field);
        if (r.mark == Mark::DiffT || r.mark == Mark::DiffS) {
            // DiffT and DiffS are set only on paired rows, so the key is in localByKey. The value
            // is an index into localDB, whose rows must keep their places while the map is in use.
            const FieldRow& l = localDB.at(localByKey.value(fieldKey(r)));
            const QString kind
                = r.mark == Mark::DiffT ? QStringLiteral("資料類型不同") : QStringLiteral("資料長度不同");
            result.append(row(kind, r.table, r.field, r.type, l.type, LeadingNumberText(r.size),
                              LeadingNumberText(l.size), key, !l.type.isEmpty()));
        } else {
            result.append(row(QStringLiteral("樣本無此Field"), r.table, r.field, r.type, {}, LeadingNumberText(r.size),
                              {}, key, false));
        }
    }
    for (const FieldRow& l : localDB) {
        if (l.mark != Mark::None)
            continue;
        // A field without a sample type cannot be declared: no script line.
        result.append(row(QStringLiteral("遠端無此Field"), l.table, l.field, {}, l.type, {}, LeadingNumberText(l.size),
                          joinedKey(l.table, l.field), !l.type.isEmpty()));
    }

    // Rows with a KEY are sorted by it; table and separator rows stay above.
    qsizetype first = 0;
    while (first < result.size() && result.at(first).cells.at(ColKey).isEmpty())
        ++first;
    // With at most one row from first on there is nothing to sort; for an empty result first is 0
    // and size() - 1 is -1. Rows of equal KEY keep the order in which they were added.
    if (first < result.size() - 1)
        std::stable_sort(result.begin() + first, result.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.cells.at(ColKey) < b.cells.at(ColKey);
        });
    return result;
}

// ---- reading the sample ---------------------------------------------------------------------

QString NoTableMessage(const QString& table)
{
    return table.isEmpty() ? QStringLiteral("樣本資料庫內沒有Table") : QStringLiteral("樣本資料庫內沒有") + table;
}

ReadResult ReadSample(DbConnection& conn, const QString& table, Sample* sample)
{
    return ReadSample(conn, table, sample, SampleDialectOf(conn.dialect().dbType));
}

// Fills *sample with the tables and then, by one query for each table, their fields. With a table
// named, sample->tables stays empty, which suits a Compare without allTables. When a column query
// fails, *sample holds what was read up to then, so it is complete only after ReadResult::Read.
ReadResult ReadSample(DbConnection& conn, const QString& table, Sample* sample, SampleDialect dialect)
{
    *sample = Sample();
    struct Found {
        QString name, id;
    };
    // Names and ids are collected first, so the record set of the table query is gone before the
    // column queries start on the same connection.
    QList<Found> found;
    {
        RecordSet rs = conn.query(SampleTablesSql(table, dialect));
        if (!rs.isOpen())
            return ReadResult::Failed;
        for (; !rs.eof(); rs.moveNext())
            found.append({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("ID"))});
    }
    if (found.isEmpty())
        return ReadResult::NoTable;
    for (const Found& t : found) {
        if (table.isEmpty())
            sample->tables.append({t.name, Mark::None});
        RecordSet rs = conn.query(SampleColumnsSql(t.id, dialect));
        if (!rs.isOpen())
            return ReadResult::Failed;
        for (; !rs.eof(); rs.moveNext()) {
            QString type = rs.text(QStringLiteral("DataType"));
            QString precision, scale, length;
            if (dialect == SampleDialect::Sqlite) {
                SplitDeclaredType(type, &type, &precision, &scale, &length);
            } else {
                precision = rs.text(QStringLiteral("xprec"));
                scale = rs.text(QStringLiteral("xscale"));
                length = rs.text(QStringLiteral("length"));
                // PostgreSQL stores numeric in a variable length, so the size SQL Server uses for
                // the same precision takes its place.
                if (dialect == SampleDialect::PostgreSql && type == QLatin1String("numeric"))
                    length = numericSize(precision.toInt());
            }
            FieldRow f;
            f.table = t.name;
            f.field = rs.text(QStringLiteral("columnName"));
            f.type = SampleTypeText(type, precision, scale);
            // Only SQL Server's catalogue counts the n-types in bytes.
            f.size = dialect == SampleDialect::SqlServer ? SampleSize(type, length) : LeadingNumberText(length);
            f.key = SchemaKey(f.table, f.field);
            sample->fields.append(f);
        }
    }
    return ReadResult::Read;
}

// ---- repair script -------------------------------------------------------------------------------

QString FixScript(const QList<ResultRow>& result, const QList<TableRow>& localTbl, const QList<FieldRow>& localDB,
                  bool allTables)
{
    // Writes a CREATE TABLE for each sample table that Compare left unmarked, then an ALTER line
    // for each result row with fix set. The fields of a new table are marked TableNotExists and so
    // are not in the result, which keeps them from being declared a second time by an Add line.
    if (result.isEmpty())
        return QString();
    QString out;
    if (allTables) {
        // The exact name is enough here, because ReadSample copies each table's name unchanged
        // into its field rows.
        QHash<QString, QList<qsizetype>> fieldsOf; // exact table name -> its field rows in order
        for (qsizetype i = 0; i < localDB.size(); ++i)
            fieldsOf[localDB.at(i).table].append(i);
        for (const TableRow& t : localTbl) {
            if (t.mark != Mark::None)
                continue;
            out += QLatin1String("CREATE TABLE ") + t.name + QLatin1String(" ( RNo int IDENTITY (1, 1) NOT NULL , ")
                + kCrLf;
            for (qsizetype i : fieldsOf.value(t.name)) {
                const FieldRow& f = localDB.at(i);
                // The CREATE TABLE line has already declared RNo as the identity column, so the
                // sample's own field of that name is left out.
                if (f.field.toUpper() == QLatin1String("RNO"))
                    continue;
                out += f.field + QLatin1Char(' ') + f.type;
                // Only the character types get a size in parentheses; numeric and decimal carry
                // their numbers in the type text.
                if (isOneOf(f.type.toUpper(), {"CHAR", "NCHAR", "VARCHAR", "NVARCHAR"}))
                    out += QLatin1String(" (") + f.size + QLatin1String(") ");
                // The comma may follow the last field too, because the primary key constraint
                // comes after it.
                out += QLatin1String(" Null , ") + kCrLf;
            }
            out += QLatin1String(" CONSTRAINT [") + t.name + QLatin1String("_PK] PRIMARY KEY ([RNo]))") + kCrLf;
            out += QLatin1String("GO") + kCrLf + kCrLf;
        }
    }
    for (const ResultRow& r : result) {
        if (!r.fix)
            continue;
        const QStringList& c = r.cells;
        out += QLatin1String("ALTER table ") + c.at(ColTable);
        // An empty R_Type means that the remote table lacks the field, so it is added; otherwise
        // it is altered to the sample's type. A missing varchar field F of size 20 in table T
        // gives "ALTER table T Add  [F] varchar(20) null".
        out += c.at(ColRType).isEmpty() ? QLatin1String(" Add ") : QLatin1String(" Alter Column ");
        out += QLatin1String(" [") + c.at(ColField) + QLatin1String("] ") + c.at(ColLType);
        if (isOneOf(c.at(ColLType).toUpper(), {"VARCHAR", "CHAR", "NVARCHAR", "NCHAR"}))
            out += QLatin1Char('(') + c.at(ColLSize) + QLatin1Char(')');
        out += QLatin1String(" null ") + kCrLf + QLatin1String("GO") + kCrLf;
    }
    return out;
}

// ---- report --------------------------------------------------------------------------------------

QString ReportFormat()
{
    // Seven columns, to agree with ReportTitles and ReportCells; a column added to one of the
    // three has to be added to the others.
    return QStringLiteral("<1500|<1200|<1500|<1500|<1500|>1300|>1300;");
}

QStringList ReportTitles()
{
    return {QStringLiteral("差異"),        QStringLiteral("Table"),      QStringLiteral("Field"),
            QStringLiteral("Remote Type"), QStringLiteral("Local Type"), QStringLiteral("Remote Size"),
            QStringLiteral("Local Size")};
}

QStringList ReportCells(const ResultRow& r)
{
    // Takes the cells before KEY, which serves the sorting and is not printed.
    return r.cells.mid(0, ColKey);
}

} // namespace CompDb
