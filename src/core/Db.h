#pragma once
// A thin database client over QtSql: a connection opened from a connection
// text, statements, queries into record sets, a prepared command with one
// parameter and stored-procedure calls. Failures set Err() (number and
// description) and return false / a closed record set; callers report them.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QDate>
#include <QTime>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class QSqlError;
class QSqlQuery;

// SQL dialect values of one connection (filled by SetDBType).
struct Dialect {
    QString dbType;     // "MS_SQL", "ORACLE", "PG_SQL", "ACCESS", "SQLITE", "SQL_DB"
    QString nowFunc;    // current-time expression
    QString dateQuote;  // "'", "#" or "TO_DATE"
    QString newIDSQL;   // new-key query
};

// Field type codes as the record sets report them.
enum FieldType {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5,
    adCurrency = 6, adDate = 7, adBoolean = 11, adBigInt = 20, adNumeric = 131,
    adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135, adVarChar = 200,
    adLongVarChar = 201, adVarWChar = 202, adLongVarBinary = 205
};
bool IsDateType(int typeCode); // 7, 133 or 135

class RecordSet {
public:
    RecordSet();
    ~RecordSet();
    RecordSet(RecordSet&&) noexcept;
    RecordSet& operator=(RecordSet&&) noexcept;

    bool isOpen() const;
    bool eof() const;
    void moveNext();
    int fieldCount() const;
    // The number of rows where the driver knows it ahead (PostgreSQL), else -1.
    int size() const;
    QString fieldName(int i) const;
    int fieldType(int i) const;
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    QVariant value(int i) const;               // null QVariant for a Null value
    QVariant value(const QString& name) const;
    bool isNull(int i) const;
    QString text(int i) const;                 // value as text, "" for Null
    QString text(const QString& name) const;
    // Appends text(i) to out, where the driver's text allows without a
    // text of its own in between.
    void appendText(int i, QString& out) const;
    // The same after the character before (a row's gap between cells),
    // both written in one step.
    void appendText(int i, QString& out, char16_t before) const;
    // The texts of fields[0 .. n-1] as cells col .. col+n-1 of a row that
    // starts at rowStart in out, appended as appendText appends them, each
    // after a TAB but cell 0; ends[col+k] receives where cell col+k ends,
    // counted from rowStart. One step for a run of a row's cells where the
    // driver's texts allow.
    void appendTexts(const int* fields, int n, QString& out, qsizetype rowStart, int col, quint32* ends) const;
    // A date or date-and-time field's date and time as value() holds them
    // (a date's time is 00:00); false for Null, for a value that is not a
    // valid date and for fields of other types. Read without building a
    // QDateTime where the driver's text allows (PostgreSQL).
    bool dateTime(int i, QDate* date, QTime* time) const;
    // How appendStoredDate writes a date: "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss",
    // or the latter without the time when it is midnight.
    enum class DateLayout : quint8 { Day, DayAndTime, DayAndTimeUnlessMidnight };
    // Appends the field's date in that layout, as StoredDateText writes
    // what dateTime() reads, and gives its day when asked. Only where the
    // driver's text reads so in place; false (nothing appended) otherwise
    // and for Null, so the caller takes the general path.
    bool appendStoredDate(int i, QString& out, DateLayout layout, QDate* day = nullptr) const;
    // count date fields from first on, each after gap (field 0 without) as
    // appendStoredDate appends it in layouts[k], a Null one as "", ends[k]
    // getting out's size after field first + k; the number written. It
    // stops before the first field that does not read so.
    int appendStoredDates(int first, int count, const DateLayout* layouts, QString& out, char16_t gap,
                          quint32* ends) const;
    // The field's value as a whole number when it is one read in place
    // (the server's text of an integer column); false otherwise and for Null.
    bool integer(int i, qint64* value) const;
    // True when text(), isNull() and dateTime() of the field read the
    // driver's text in place (no value is built); the same for every row,
    // so a reader decides how to read each field once per result.
    bool readsInPlace(int i) const;
    void close();

private:
    friend class DbConnection;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setConnectionString(const QString& text) { m_connStr = text; }
    QString connectionString() const { return m_connStr; }
    void setConnectionTimeout(int seconds) { m_connTimeout = seconds; }
    int connectionTimeout() const { return m_connTimeout; }
    // 0 = no limit. PostgreSQL ends a statement that runs longer. On SQLite
    // it is how long a statement waits for another connection's lock; when
    // the wait runs out the statement fails as PostgreSQL's time-out does
    // (kErrCommandTimeout), so the clerk is told alike.
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_cmdTimeout; }
    // How many times a statement of this connection has begun to wait for
    // another connection's lock (SQLite); may be read from another thread.
    int lockWaits() const;

    // An SQLite database opens only from a file that is there and holds an
    // SQLite database, whether it is named by a path or by a "file:" URI
    // (with its query): the driver would otherwise make an empty database in
    // place of a missing file (a mistyped or cut name), and would open a
    // file of any other kind (or an empty one), or one it cannot read, only
    // to fail every statement, and the program would run on either. Nothing
    // is made or written when the file does not qualify. Off by default (scratch databases are made
    // so); an in-memory database (":memory:", a URI's mode=memory) is left
    // to the driver.
    void setExistingFileOnly(bool on) { m_existingFileOnly = on; }
    bool open();               // from connectionString(); Err() on failure
    bool isOpen() const;
    void close();
    QString provider() const;  // "SQLOLEDB", "MSDASQL", "SQLite3", "PostgreSQL" ...
    QString driverName() const; // the Qt driver in use ("QSQLITE", "QPSQL", "QODBC")

    // A statement that returns nothing; rowsAffected receives the count.
    bool execute(const QString& sql, int* rowsAffected = nullptr);
    // The same with values bound to its "?" marks, in order.
    bool execute(const QString& sql, const QVariantList& values, int* rowsAffected);
    // A query; the record set is closed when it failed (Err() set).
    RecordSet query(const QString& sql);
    // Fixed text with one "?" parameter, run with a new value each time.
    RecordSet queryWithParam(const QString& sql, const QVariant& value);
    // Stored procedure (ODBC call escape): the database's parameter list
    // gives the marks and directions; inputs are set by position (inputs[0]
    // is parameter 1; 0 is the return value). *outputs holds every bound
    // value by position ("0" the return value, "1".."n") and by the
    // parameter's own name ("@pNoStr"). True when it ran.
    bool callProcedure(const QString& name, const QVariantList& inputs, QVariantMap* outputs);

    // On SQLite the transaction takes the write lock at its start (BEGIN
    // IMMEDIATE), waiting for it as the command time-out says: one that
    // took it after reading would find another writer in between and fail
    // at once, since waiting there could deadlock.
    bool beginTransaction();
    // A transaction at READ COMMITTED whatever the server's default (the
    // dialect's ReadCommittedSQL as its first statement), for a save that
    // checks what it found after waiting for a lock. False, with nothing
    // left open, when either step fails.
    bool beginReadCommitted();
    bool commit();
    bool rollback();
    // Rolls back a transaction one of whose steps failed, Err() still saying
    // why that step failed rather than how the rollback went.
    void rollbackAfterFailure();

    Dialect& dialect() { return m_dialect; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase database() const;

private:
    struct LockWait;
    bool prepareQuery(QSqlQuery& q) const;
    void applyCommandTimeout();
    // Before a statement or transaction step, and on its failure: a lock
    // wait that ran out fails it as a time-out.
    void startStep();
    void raiseFailure(const QSqlError& e);
    bool transactionStep(bool (QSqlDatabase::*step)());
    QString m_connStr;
    QString m_name;
    int m_connTimeout = 15;
    int m_cmdTimeout = 30;
    bool m_existingFileOnly = false;
    Dialect m_dialect;
    std::unique_ptr<LockWait> m_lockWait;
};
