#include "remote/AgentProtocol.h"

#include "app/Cp950.h"
#include "core/SqlText.h"

#include <cmath>
#include <cstring>

namespace Agent {

QString PadAPID(const QString& code, bool* ok)
{
    const QString c = code.trimmed();
    if (ok)
        *ok = c.size() <= 4;
    if (c.size() > 4)
        return QString();
    return c.leftJustified(4, QLatin1Char(' '));
}

QByteArray ComposeFrame(const QString& apid, const QString& word, const QString& dbCode,
                        const QString& text, FrameError* error)
{
    if (error)
        *error = FrameError::None;
    const QString frame = apid + word + dbCode + text;
    if (frame.contains(QChar(kETX))) {
        if (error)
            *error = FrameError::HoldsETX;
        return QByteArray();
    }
    bool fits = false;
    QByteArray bytes = Cp950::encode(frame, &fits);
    if (!fits) {
        if (error)
            *error = FrameError::NotCp950;
        return QByteArray();
    }
    bytes.append(kETX);
    return bytes;
}

QString FrameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::HoldsETX:
        return QStringLiteral("指令中含有結束字元Chr(3)，無法傳送");
    case FrameError::NotCp950:
        return QStringLiteral("指令中含有無法以Big5傳送的字元");
    case FrameError::None:
        break;
    }
    return QString();
}

double ReadNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        num += text[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // An exponent continues the number only when digits follow it.
    if (i + 1 < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        int start = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            exp += text[j++];
        if (j > start)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

long ReadWholeNumber(const QString& text)
{
    const double v = ReadNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return std::lround(v);
}

Reply ReadReply(const QString& frame)
{
    Reply r;
    r.word = frame.mid(4, 6);
    r.status = frame.mid(10, 2);
    r.count = ReadWholeNumber(frame.mid(12, 6));
    r.payload = frame.mid(18);
    r.incomplete = frame.size() < 12;
    return r;
}

bool CutFrame(QByteArray& buffer, QByteArray* frame)
{
    const qsizetype end = buffer.indexOf(kETX);
    if (end < 0)
        return false;
    if (frame)
        *frame = buffer.left(end);
    buffer.remove(0, end + 1);
    return true;
}

QString DecodeFrame(const QByteArray& bytes)
{
    return Cp950::decode(bytes);
}

QChar RecordSeparator(const QString& recordEndSetting)
{
    const long code = ReadWholeNumber(recordEndSetting);
    // Only a single-byte character can separate records in code page 950
    // text; a larger code would be half of a double-byte character.
    if (code > 0 && code < 128)
        return QChar(char16_t(code));
    return QLatin1Char(';');
}

RecordSet DecodeRecordSet(const QString& payload, QChar separator)
{
    RecordSet rs;
    if (payload.isEmpty())
        return rs;
    rs.empty = false;
    const QStringList records = payload.split(separator);
    rs.columns = int(records.first().count(QLatin1Char('\t'))) + 1;
    rs.rows.reserve(records.size());
    const QLatin1String typeMark("DBType_"), trailerMark("RECORD_");
    const qsizetype last = records.size() - 1;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString& rec = records[i];
        if (rec.startsWith(typeMark)) {
            const QStringList letters = rec.mid(7).split(QLatin1Char('\t'));
            if (letters.size() == rs.columns) {
                rs.typeLetters = letters;
                rs.types.clear();
                for (const QString& l : letters)
                    rs.types += (l == QLatin1String("D") || l == QLatin1String("N") || l == QLatin1String("C"))
                        ? l.at(0) : QLatin1Char(' ');
                rs.haveType = true;
            }
            continue;
        }
        if (i == last && rec.startsWith(trailerMark)) {
            rs.hasTrailer = true;
            rs.trailer = ReadWholeNumber(rec.mid(7));
            continue;
        }
        QStringList fields = rec.split(QLatin1Char('\t'));
        // A record with more fields than columns keeps only what fits, one
        // with fewer leaves the last cells empty.
        if (fields.size() > rs.columns)
            fields.erase(fields.begin() + rs.columns, fields.end());
        while (fields.size() < rs.columns)
            fields.append(QString());
        rs.rows.append(std::move(fields));
    }
    if (!rs.haveType)
        rs.types.clear();
    return rs;
}

qint64 RecordSetCells(const QString& payload, QChar separator, int columns)
{
    if (payload.isEmpty())
        return 0;
    qint64 fields = columns > 0 ? columns : 1;
    qint64 records = 1;
    bool firstRecord = true;
    for (QChar c : payload) {
        if (c == separator) {
            ++records;
            firstRecord = false;
        } else if (firstRecord && columns <= 0 && c == QLatin1Char('\t')) {
            ++fields;
        }
    }
    return fields * records;
}

bool RecordSetFits(const QString& payload, QChar separator, qint64 cellLimit, int columns)
{
    const qint64 cells = RecordSetCells(payload, separator, columns);
    return cells <= cellLimit && cells <= 2 * (qint64(payload.size()) + 1);
}

QString RecordSetTooLargeText(qint64 cells)
{
    return QStringLiteral("分店回應的資料量過大(") + QString::number(cells)
        + QStringLiteral("格)，未載入表格");
}

QString FileNamePart(const QString& path)
{
    const qsizetype a = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype b = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype p = std::max(a, b);
    return p < 0 ? path : path.mid(p + 1);
}

RecordSet DecodeFileList(const QString& payload, QChar separator)
{
    RecordSet rs;
    rs.columns = 4;
    if (payload.isEmpty())
        return rs;
    rs.empty = false;
    const QStringList records = payload.split(separator);
    for (qsizetype i = 0; i < records.size(); ++i) {
        QStringList fields = records[i].split(QLatin1Char('\t'));
        if (fields.size() > 4)
            fields.erase(fields.begin() + 4, fields.end());
        while (fields.size() < 4)
            fields.append(QString());
        if (i > 0)
            fields[0] = FileNamePart(fields[0]);
        rs.rows.append(std::move(fields));
    }
    return rs;
}

QStringList DecodeTableList(const QString& payload, QChar separator)
{
    if (payload.isEmpty())
        return {};
    return payload.split(separator);
}

QString RecordSetMessage(const QString& wordUpper, const RecordSet& rs)
{
    if (rs.empty)
        return QStringLiteral("無資料");
    if (wordUpper != QLatin1String("SELECT"))
        return QStringLiteral("查詢完成");
    QString msg = QStringLiteral("資料筆數：") + QString::number(rs.dataRows());
    if (rs.hasTrailer && rs.trailer != rs.dataRows())
        msg += QStringLiteral("(回傳資料筆數有誤：") + QString::number(rs.trailer) + QLatin1Char(')');
    return msg;
}

LoginInfo ReadLogin(const QString& payload)
{
    LoginInfo li;
    li.storeDB = payload.left(3);
    QString p = payload;
    const qsizetype us = payload.indexOf(QLatin1Char('_'));
    if (us >= 0) {
        li.hasMenu = true;
        li.menuDB = payload.mid(us + 1);
        p = payload.left(us);
    }
    li.version = p.size() < 4 ? QString() : p.mid(3);
    li.tag = p;
    return li;
}

QString LoginStatusText(const QString& systemCode, const LoginInfo& login)
{
    QString s = systemCode + QLatin1Char('(') + login.storeDB;
    if (login.hasMenu)
        s += QLatin1Char('_') + login.menuDB;
    return s + QLatin1Char(')');
}

int CompareVersions(const QString& a, const QString& b)
{
    const QString ta = a.trimmed(), tb = b.trimmed();
    if (ta.isEmpty() || tb.isEmpty())
        return ta.isEmpty() == tb.isEmpty() ? 0 : (ta.isEmpty() ? -1 : 1);
    const QStringList pa = ta.split(QLatin1Char('.')), pb = tb.split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double x = i < pa.size() ? ReadNumber(pa[i]) : 0;
        const double y = i < pb.size() ? ReadNumber(pb[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

CommandPlan PlanCommand(const QString& command, const QString& agentVersion)
{
    CommandPlan plan;
    const qsizetype blank = command.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        plan.outcome = CommandPlan::NoBlank;
        return plan;
    }
    const QString w = command.left(blank).toUpper();
    plan.word = w;
    plan.text = command;
    plan.outcome = CommandPlan::Send;
    auto is = [&w](std::initializer_list<const char*> words) {
        for (const char* x : words)
            if (w == QLatin1String(x))
                return true;
        return false;
    };
    if (w == QLatin1String("SELECT")) {
        plan.wireWord = QStringLiteral("Select");
    } else if (is({"DELETE", "UPDATE", "INSERT", "DROP"})) {
        plan.wireWord = QStringLiteral("SERVER");
        plan.showCount = ShowCount::On;
    } else if (w == QLatin1String("UPDNEXTDAY")) {
        plan.wireWord = QStringLiteral("SERVER");
        if (CompareVersions(agentVersion, QStringLiteral("5.1")) < 0) {
            plan.outcome = CommandPlan::VersionTooOld;
            return plan;
        }
        plan.text = QStringLiteral("update xxparam set paramvalue = ") + Quot(command.mid(blank + 1).trimmed())
            + QStringLiteral(" where paramid = 'UPDNextDay' ");
        plan.showCount = ShowCount::On;
    } else if (is({"CREATE", "ALTER"})) {
        plan.wireWord = QStringLiteral("SERVER");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LSFILE")) {
        plan.wireWord = QStringLiteral("LSFILE");
        if (!command.contains(QLatin1Char('.')) && !command.endsWith(QLatin1Char('\\')))
            plan.text += QLatin1Char('\\');
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("FILEDELETE")) {
        plan.wireWord = QStringLiteral("DELRFL");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("SHUTDOWN")) {
        plan.wireWord = QStringLiteral("SHUTTM");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LISTINDEX")) {
        plan.wireWord = QStringLiteral("LSTIDX");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("EXECFILE")) {
        plan.wireWord = QStringLiteral("EXECFL");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("RESTART")) {
        plan.wireWord = QStringLiteral("RSTART");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("SCHEMA")) {
        plan.wireWord = QStringLiteral("SCHEMA");
        plan.schemaTag = true;
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LOADMENU")) {
        plan.wireWord = QStringLiteral("DLMENU");
        plan.showCount = ShowCount::On;
    } else if (is({"FTPGET", "FTPPUT", "LSINFO", "DDMENU", "UPDDAT", "UPDPWD", "RENAME", "GETREG"})) {
        plan.wireWord = w;
        plan.showCount = ShowCount::Off;
    } else {
        plan.outcome = CommandPlan::Unsupported;
        plan.wireWord.clear();
    }
    return plan;
}

QString UnsupportedCommandText()
{
    return QStringLiteral("本程式不支援這個SQL指令");
}

QString VersionTooOldText()
{
    return QStringLiteral("TCPSrv版本不支援此指令 ");
}

QString TagAfterSuccess(const QString& replyWordUpper, const QString& command, const QString& readerTag)
{
    if (replyWordUpper == QLatin1String("SELECT")) {
        const QString t = command.trimmed();
        const qsizetype i = t.indexOf(QLatin1String(" From "), 0, Qt::CaseInsensitive);
        if (i < 0)
            return readerTag;
        const QString rest = t.mid(i + 5).trimmed();
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        return readerTag + QLatin1Char('_') + (blank < 0 ? rest : rest.left(blank));
    }
    if (replyWordUpper == QLatin1String("SCHEMA")) {
        const QString name = command.mid(6).trimmed().toUpper();
        return name.isEmpty() ? QStringLiteral("SCHEMA") : QStringLiteral("SCHEMA_") + name;
    }
    return QString();
}

QString PlainReplyMessage(const QString& w, const Reply& reply, bool showCount)
{
    if (w == QLatin1String("SERVER")) {
        QString m = QStringLiteral("執行完成");
        if (showCount)
            m += QStringLiteral("，共有") + QString::number(reply.count) + QStringLiteral("筆記錄被變更");
        return m;
    }
    if (w == QLatin1String("RENAME"))
        return QStringLiteral("檔案更名為：") + reply.payload;
    if (w == QLatin1String("FTPGET"))
        return QStringLiteral("下載完成：") + reply.payload.left(std::max<qsizetype>(0, reply.payload.size() - 1));
    if (w == QLatin1String("FTPPUT"))
        return QStringLiteral("上傳完成：") + reply.payload;
    if (w == QLatin1String("DDMENU"))
        return QStringLiteral("已產生DDMENU檔：") + reply.payload;
    if (w == QLatin1String("UPDDAT"))
        return QStringLiteral("已更新基本資料檔");
    return reply.payload; // DELRFL, EXECFL, UPDPWD, SHUTTM
}

QString SystemCodesSQL()
{
    return QStringLiteral("Select code , Dscp , Remark From xxCode Where CodeType = 'APID' order by code ");
}

int PortOfCode(const QList<SystemCode>& codes, const QString& code)
{
    for (const SystemCode& c : codes)
        if (c.code == code)
            return c.port;
    return -1;
}

} // namespace Agent
