#pragma once
// The customer notes' statement texts, the checks of an edited note and
// the store of a new one.
#include <QString>

class DbConnection;
struct CustNoteRec;

namespace CustNoteSql {

constexpr int kTypeCount = 5;
constexpr int kMaxNoteLength = 50;
// Tab and move-list caption of a type index (0..4).
QString caption(int index);
// The NoteType stored for a type index ('' for 其它).
QString typeCode(int index);
// The load's clause selecting a type's notes.
QString typeClause(int index);
QString loadSql(const QString& corp, const QString& store, int index);
QString updateSql(const QString& note, qint64 key);
QString deleteSql(qint64 key);
QString moveSql(const QString& type, qint64 key);
// The staff names of the recorder pick.
QString recorderSql();

// The check of an edited note, in order: no recorder, empty text, too long.
enum class Check { Ok, NoRecorder, Empty, TooLong };
// text is the typed text trimmed; recorder the recorder box's text.
Check checkNote(const QString& recorder, const QString& text);
// The message of a refused check ("" for Ok).
QString message(Check c);

// The store whose notes the window lists and writes: the names it shows
// and the store's register key, read with them (0: not known yet).
struct NoteStore {
    QString corp;
    QString cust;
    qint64 rno = 0;
};
// Whether the store still has the names: by its key when known, else the
// store that has them now, whose key is then kept (s->rno). Failed: Err()
// says why.
enum class Found { Found, Gone, Failed };
Found findStore(DbConnection& conn, NoteStore* s);

// Every write of the window runs in one transaction whose first step holds
// its store (HoldFormStore) and writes nothing when that store no longer
// has the names (StoreGone). NoteGone: the listed note is no longer there
// (another console deleted it since the notes were listed), and nothing
// was written. Failed: reported under the window's tag.
enum class Added { Saved, StoreGone, NoteGone, Failed };
// A new note, for its store by its key storeRNo when known, else by the
// note's names alone.
Added addNote(DbConnection& conn, CustNoteRec& r, qint64 storeRNo = 0);
// A listed note's correction, deletion or move (sql, by the note's key),
// for the store the notes were listed for.
Added changeNote(DbConnection& conn, const NoteStore& s, const QString& sql, const QString& tag);
// The notice of a note refused because its store is gone.
QString storeGoneMessage();
// The notice of a change refused because its note is gone.
QString noteGoneMessage();

} // namespace CustNoteSql
