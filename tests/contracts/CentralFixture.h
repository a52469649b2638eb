#pragma once
// The central database of a test's environment, opened as gConn, and the
// readers the contract tests check it with.
#include "TestDb.h"
#include "TestEnv.h"

#include "core/Db.h"
#include "core/SqlText.h"

#include <QDateTime>
#include <QString>

struct CentralFixture {
    TestEnv& env;
    bool ok = false;
    DbConnection* conn = nullptr;
    CentralFixture(TestEnv& e, int kind) : env(e), ok(e.openCentral(ScratchDb::Kind(kind))), conn(e.central()) { }
    // The first field of the first row, "<none>" when there is none.
    QString one(const QString& sql) const { return TestDb::firstText(*conn, sql); }
    // The same as a date and time; invalid for NULL or no row.
    QDateTime when(const QString& sql) const
    {
        RecordSet rs = conn->query(sql);
        QDateTime dt;
        if (rs.isOpen() && !rs.eof() && !rs.isNull(0))
            ReadsAsDate(rs.value(0), &dt);
        return dt;
    }
};
