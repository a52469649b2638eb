#pragma once
// The customer-note record (one CustNote row) and its insert builder.
#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct CustNoteRec {
    qint64 RNo = 0;
    QString CorpName;
    QString CustName;
    QString RecDate;        // the grid's date text, stored as text
    QString Note;
    QString Remark;
    QString UserID;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    QString NoteType;
};

QString SQL_ADD_CustNote(const CustNoteRec& r, const Dialect& d);
bool ADD_CustNote(CustNoteRec& r, DbConnection& conn);
