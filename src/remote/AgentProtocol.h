#pragma once
// The store agent's wire protocol, as plain functions over values: request
// frames, reply frames, the record-set payload, the login payload, the
// command words and the grid tags left after a command. Nothing here touches
// a socket or a widget, so every rule can be tested on its own.
//
// Frames are text in code page 950 ending with the byte 3. The fixed fields
// (system code, word, database code, status, count) are ASCII.
#include "core/GridRows.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace Agent {

// End of frame, Chr(3) (gETX of the main window).
inline constexpr char kETX = '\x03';

// ---- requests -------------------------------------------------------------

// The 4-character frame header: the system code trimmed and padded with
// blanks. A code longer than 4 characters cannot be a header: ok = false.
QString PadAPID(const QString& code, bool* ok = nullptr);

// Why a request could not be framed.
enum class FrameError {
    None,
    HoldsETX, // the text holds Chr(3): the agent would cut the frame there
    NotCp950, // a character code page 950 cannot carry (it would arrive as "?")
};

// apid & word & dbCode & text & Chr(3), as code-page-950 bytes. Empty bytes
// and *error set when the text cannot be sent as it stands.
QByteArray ComposeFrame(const QString& apid, const QString& word, const QString& dbCode, const QString& text,
                        FrameError* error = nullptr);
// The operator's message for a framing error.
QString FrameErrorText(FrameError error);

// ---- replies --------------------------------------------------------------

// A number read from the start of a text the way the console always read it:
// leading blanks skipped, reading stops at the first character that cannot
// continue a number, nothing readable is 0.
double ReadNumber(const QString& text);
// The same, rounded to a whole number.
long ReadWholeNumber(const QString& text);

struct Reply {
    QString word; // characters 5-10 as sent
    QString status; // characters 11-12 ("00" = success)
    long count = 0; // characters 13-18 read as a number
    QString payload; // characters 19 onward
    // A frame too short to carry its two status characters.
    bool incomplete = false;
    QString wordUpper() const { return word.toUpper(); }
    bool ok() const { return status == QLatin1String("00"); }
};
// Reads a frame given without its Chr(3). Never fails.
Reply ReadReply(const QString& frame);
// The fixed fields of a frame's bytes (without its Chr(3)), the payload left
// undecoded: *payloadAt is where its bytes start. False when the fixed
// fields are not plain ASCII; the frame must then be decoded whole.
bool ReadReplyHead(QByteArrayView frame, Reply* head, qsizetype* payloadAt);
// Completes a head ReadReplyHead read with the payload decoded from the
// frame's bytes: the reply ReadReply(DecodeFrame(frame)) gives.
void ReadPayload(QByteArrayView frame, qsizetype payloadAt, Reply* head);

// Cuts the first complete frame (up to its byte 3, which is dropped) off
// the front of buffer into *frame; what follows stays in buffer for the
// next cut or arrival. False, buffer unchanged, when no byte 3 has come.
// Cutting at the byte, before decoding, keeps a double-byte character split
// between two arrivals whole (3 is never a trail byte).
bool CutFrame(QByteArray& buffer, QByteArray* frame);
QString DecodeFrame(const QByteArray& bytes);

// ---- record sets ----------------------------------------------------------

// The record separator for a Record_End setting text: the character with
// that code when the number is 1 to 127, otherwise ";".
QChar RecordSeparator(const QString& recordEndSetting);

// A decoded record-set payload, before it goes into a grid.
struct RecordSet {
    bool empty = true; // empty payload: no result at all
    int columns = 0; // fields of record 0
    GridRows rows; // records shown as rows, the header record first
    QString types; // the type letters, one per column, when a type record applied ("" when none)
    QStringList typeLetters; // the same as given ("D", "N", "C" or anything else)
    bool haveType = false;
    bool hasTrailer = false;
    long trailer = 0; // the trailer's row count
    // Rows below the header (never negative).
    int dataRows() const { return rows.isEmpty() ? 0 : int(rows.size()) - 1; }
};
RecordSet DecodeRecordSet(const QString& payload, QChar separator);
// The same from the payload's code page 950 bytes, in one pass: decoded a
// piece at a time and cut into records and cells as it goes, each row kept
// as the text it came in.
// With cellLimit >= 0 it gives up, *refused set and nothing decoded, as
// soon as it is clear that RecordSetFits would refuse the payload's text.
RecordSet DecodeRecordSetBytes(QByteArrayView payload, QChar separator, qint64 cellLimit = -1, bool* refused = nullptr);

// The file list of an LSFILE reply: four fields per record, the header
// first; data records show the file name of the full path in field 0.
RecordSet DecodeFileList(const QString& payload, QChar separator);
// The text after the last "\" or "/" (the whole text when it has neither).
QString FileNamePart(const QString& path);

// The table list and the field list, read once where their replies come:
// the table names of an LTABLE reply, one per record, trimmed; empty records
// (a trailing separator) give no name.
QStringList DecodeTableList(const QString& payload, QChar separator);
// The status text after an LTABLE reply: "此資料庫共有" & count & "個TABLE".
QString TableCountText(long count);
// The statement an LFIELD reply builds: "Select " & fields & " From " & table.
QString FieldListStatement(const QString& fields, const QString& tableName);

// The message of a record-set reply: "資料筆數：" and the row count for
// SELECT, with the trailer's disagreeing count; "查詢完成" for the others.
QString RecordSetMessage(const QString& wordUpper, const RecordSet& rs);

// ---- the size of a record set ----------------------------------------------

// The cells a record-set payload would fill once decoded: its records times
// the fields of record 0 (or times `columns` when given, as for the file
// list's four). Counted in one pass without decoding, so a short payload
// that would pad into millions of empty cells is seen before it is built.
qint64 RecordSetCells(const QString& payload, QChar separator, int columns = 0);
// True when those cells fit: no more than cellLimit, no more than the
// payload's text can carry (a sent cell takes at least its separator, so
// two cells per character is already mostly padding), and a grid of them
// within GridBytesAllowed of the payload's size.
bool RecordSetFits(const QString& payload, QChar separator, qint64 cellLimit, int columns = 0);
// What a grid of rows, cells and characters takes in memory, roughly: a
// row's text and its bookkeeping, a cell's end, two bytes a character.
// Empty rows and cells cost as much as any, which is what lets a short
// reply of empty records ask for far more than its size.
qint64 GridBytes(qint64 rows, qint64 cells, qint64 chars);
// The most a reply of replySize characters may cost as a grid: three
// times its size, beyond a fixed allowance every reply may use.
qint64 GridBytesAllowed(qint64 replySize);
// The operator's message for a record set refused by RecordSetFits.
QString RecordSetTooLargeText(qint64 cells);

// ---- login ----------------------------------------------------------------

struct LoginInfo {
    QString storeDB; // characters 1-3: the store's database type
    QString version; // the agent's version ("" when the payload has no more than 3 characters)
    QString menuDB; // after the first "_"
    bool hasMenu = false; // the payload holds a "_" (the main-menu box is enabled)
    QString tag; // the payload before its first "_" (lblStatus tag)
};
LoginInfo ReadLogin(const QString& payload);
// The status label: system code & "(" & database type [& "_" & main-menu database] & ")".
QString LoginStatusText(const QString& systemCode, const LoginInfo& login);

// -1, 0, 1 comparing dotted version numbers part by part ("10.0" > "5.1";
// a missing part counts 0; an empty version is below every other).
int CompareVersions(const QString& a, const QString& b);

// ---- commands -------------------------------------------------------------

enum class ShowCount { Keep, On, Off };

struct CommandPlan {
    enum Outcome { Send, NoBlank, Unsupported, VersionTooOld };
    Outcome outcome = NoBlank;
    QString word; // the console word in capitals
    QString wireWord; // the 6-character wire word
    ShowCount showCount = ShowCount::Keep;
    QString text; // the text to send (the command, rewritten for UPDNEXTDAY and LSFILE)
    bool schemaTag = false; // SCHEMA: the result grid's tag becomes "SCHEMA" before sending
};
// Maps a command as the operator writes it to what goes on the wire.
// agentVersion decides UPDNEXTDAY (agents of version 5.1 and later).
CommandPlan PlanCommand(const QString& command, const QString& agentVersion);

// The operator's messages of the refusals.
QString UnsupportedCommandText(); // "本程式不支援這個SQL指令"
QString VersionTooOldText(); // "TCPSrv版本不支援此指令 "

// The result grid's tag after a successful command: replyWordUpper is the
// reply's word in capitals, command the statement sent, readerTag the tag
// the reply reader left ("" or "HAVETYPE" for a SELECT).
QString TagAfterSuccess(const QString& replyWordUpper, const QString& command, const QString& readerTag);

// The text of a successful reply's message for the words that carry one and
// no record set (SERVER, RENAME, FTPGET, FTPPUT, DDMENU, UPDDAT, DELRFL,
// EXECFL, UPDPWD, SHUTTM). showCount: SERVER reports its count.
QString PlainReplyMessage(const QString& wordUpper, const Reply& reply, bool showCount);

// The system codes of the central code table.
struct SystemCode {
    QString code;
    int port = 0; // the whole number read from Remark; 0 when it is none
};
// The query that lists them.
QString SystemCodesSQL();

} // namespace Agent
