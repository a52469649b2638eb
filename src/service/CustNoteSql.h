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

// A new note, written only while its store (by its key storeRNo when
// known) is in the register under the note's names (HoldFormStore, first in
// the insert's transaction). Failed: reported.
enum class Added { Saved, StoreGone, Failed };
Added addNote(DbConnection& conn, CustNoteRec& r, qint64 storeRNo = 0);
// The notice of a note refused because its store is gone.
QString storeGoneMessage();

} // namespace CustNoteSql
