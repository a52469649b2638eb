#pragma once
// The schema comparison of fmCompDB as functions over values: which reply
// the result grid holds, the connection text of the sample database, the two
// catalogue queries, the reading of the sample's catalogue, the comparison
// of the store's schema reply with the sample, the repair script and the
// lines of the difference report.
//
// The working tables are plain rows with their keys and marks. Partners are
// found through hashes of the keys, so a comparison of n store fields with
// m sample fields costs n + m lookups, not n x m.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;

namespace CompDb {

// ---- the reply on the result grid -----------------------------------------------

// The grid's tag split at its first "_": true when the part before it (the
// whole tag without "_") is exactly "SCHEMA"; *table gets the part after it
// (empty without "_"), the table of one-table mode.
bool SchemaMode(const QString& gridTag, QString* table);

// ---- the sample's connection text -----------------------------------------------------

// What follows the connection setup, whatever it did: ";" appended to a text
// that does not end with one, then "Password=;" to a text without
// "Password=" (letter case counts).
QString WithPasswordPiece(const QString& text);
// The text the connection is opened with: an empty "Password=" is dropped
// when another password key ("PWD=", "Password=") carries a value, so the
// appended piece never wipes a password given earlier.
QString TextToOpen(const QString& text);
// The box's text read back against the real text it showed masked: a
// password value still shown as the mask takes the real value of the same
// key (the same occurrence of it); anything the operator typed stays.
QString UnmaskedText(const QString& shown, const QString& real);
// The report's "Data Source" and default database of a connection text.
QString DataSourceOf(const QString& text);
QString DatabaseOf(const QString& text);

// What the connection setup offers.
enum class SampleKind { SqlServer = 0, PostgreSql = 1, SqliteFile = 2 };
struct SampleConn {
    SampleKind kind = SampleKind::SqlServer;
    QString server, port, database, user, password;
};
// The connection text of a setup: SQL Server through ODBC and FreeTDS,
// PostgreSQL through its driver, SQLite as a file.
QString SampleConnText(const SampleConn& c);

// ---- the catalogue queries ------------------------------------------------------

// The catalogue a sample is read from: SQL Server's system tables, or the
// catalogue of a PostgreSQL or SQLite sample. Each dialect's queries give
// the same columns: "name" and "id" for the tables; "columnName",
// "DataType", "xprec", "xscale" and "length" for the columns (SQLite gives
// its declared type as "DataType" and the reading splits it).
enum class SampleDialect { SqlServer, PostgreSql, Sqlite };
// By the connection's database type ("PG_SQL", "SQLITE"; anything else is
// read as SQL Server).
SampleDialect SampleDialectOf(const QString& dbType);
// The sample's user tables (all of them when table is empty).
QString SampleTablesSql(const QString& table, SampleDialect dialect = SampleDialect::SqlServer);
// The columns of one table, by the table's id (its leading number).
QString SampleColumnsSql(const QString& id, SampleDialect dialect = SampleDialect::SqlServer);
// A declared column type as SQLite keeps it ("varchar(20)",
// "NUMERIC(10,2)") split into the type (in lower case), precision, scale
// and length. A
// sample mirrors the stores' SQL Server tables, so the lengths are SQL
// Server's where the declaration gives none: the storage size of the fixed
// types and of numeric and decimal by precision; other types without a
// size give an empty length.
void SplitDeclaredType(const QString& declared, QString* type, QString* precision, QString* scale, QString* length);
// The type text of a catalogue column: numeric and decimal carry
// "(precision,scale)" in the catalogue's letter case.
QString SampleTypeText(const QString& type, const QString& precision, const QString& scale);
// The size: nvarchar and nchar count bytes, two per character, so the
// whole part of half the length; others the length as a plain number.
QString SampleSize(const QString& type, const QString& length);

// ---- the working tables ---------------------------------------------------------

enum class Mark { None, Find, TableNotExists, DiffT, DiffS, Ok, NotInReply };

struct TableRow {
    QString name;
    Mark mark = Mark::None;
};

struct FieldRow {
    QString table, field, type, size;
    QString key; // SchemaKey(table, field), as the grids show it
    Mark mark = Mark::None;
};

// "TABLE-FIELD" in capitals, the key text the working grids show. Fields
// are paired by table and field apart, without regard to letter case.
QString SchemaKey(const QString& table, const QString& field);

// The store's rows from the schema reply: its first four columns of every row
// after the caption row, each with its key.
QList<FieldRow> RemoteRows(const GridModel& reply);

// ---- the comparison -------------------------------------------------------------

enum ResultCol { ColKind = 0, ColTable, ColField, ColRType, ColLType, ColRSize, ColLSize, ColKey, ResultCols };

struct ResultRow {
    QStringList cells; // ResultCols texts; empty cells stay empty
    bool fix = false; // the repair script turns it into an ALTER
};

// The result grid's format string.
QString ResultFormat();

// Compares the store's side (its table list and schema rows) with the
// sample's and returns the difference rows, sorted by KEY; the marks of
// all four tables are set on the way. allTables: the table lists take part
// (empty mode table). A table on both lists that has no row in the reply is
// not compared field by field.
QList<ResultRow> Compare(QList<TableRow>& remoteTbl, QList<FieldRow>& remoteDB, QList<TableRow>& localTbl,
                         QList<FieldRow>& localDB, bool allTables);

// The sample's catalogue read by the two queries.
struct Sample {
    QList<TableRow> tables; // all-tables mode only
    QList<FieldRow> fields;
};
enum class ReadResult { Read, NoTable, Failed };
// Reads the sample on an open connection in its own catalogue (by the
// connection's dialect, or as given); Failed leaves Err() set, NoTable
// means the table query returned no row.
ReadResult ReadSample(DbConnection& conn, const QString& table, Sample* sample);
ReadResult ReadSample(DbConnection& conn, const QString& table, Sample* sample, SampleDialect dialect);
// The timed message when the sample has no (such) table.
QString NoTableMessage(const QString& table);

// ---- the repair script and the report ---------------------------------------------

// CREATE TABLE for every unmarked sample table (all-tables mode only), then
// one ALTER per row marked for the script, in the list's order. Empty when
// the list has no rows.
QString FixScript(const QList<ResultRow>& result, const QList<TableRow>& localTbl, const QList<FieldRow>& localDB,
                  bool allTables);

// The report's table: format, column titles, and the printed cells of a
// result row (every column but KEY).
QString ReportFormat();
QStringList ReportTitles();
QStringList ReportCells(const ResultRow& row);

} // namespace CompDb
