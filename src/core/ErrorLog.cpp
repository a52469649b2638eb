#include "core/ErrorLog.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Err.h"
#include "core/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Every line end inside a tag or description becomes CR LF, so the files
// keep one line-end form whatever the source of the text.
QString crlf(QString text)
{
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), kCrLf);
    return text;
}

// A number of zero or more carries a blank where a minus sign would stand.
QString signedNumber(long number)
{
    return number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
}

void appendBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(bytes);
    f.close();
}

// Handlers commonly set the hourglass before they fail.
void restoreArrow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

int report(const QString& tag, long number, const QString& description, bool interactive)
{
    if (interactive)
        Beep();
    appendBytes(gErrFile, ErrorLog::errorRecord(tag, number, description, QDateTime::currentDateTime()));
    if (!interactive)
        return 0;
    // A refusal of the database's rules on store names is the clerk's to act
    // on: the box says what happened, not the database's words. The record
    // just written holds the whole text, should the box show only its
    // beginning.
    const QString refusal = RefusalText(number);
    const QString text = refusal.isEmpty() ? ErrorLog::reportText(tag, number, description) : refusal;
    const UiAnswer shown = Ui::instance().run({QStringLiteral("warning"),
                                               {{QStringLiteral("title"), gAppTitle},
                                                {QStringLiteral("text"), text},
                                                {QStringLiteral("inErrorFile"), true}}});
    restoreArrow();
    return shown.values.value(QStringLiteral("answer"), 1).toInt();
}
}

namespace ErrorLog {

QString reportText(const QString& tag, long number, const QString& description)
{
    return QStringLiteral("處理程序: (") + crlf(tag) + QStringLiteral(")") + kCrLf
        + QStringLiteral("執行錯誤, 代碼: ") + signedNumber(number) + kCrLf
        + QStringLiteral("訊息: ") + kCrLf
        + QStringLiteral("     ") + crlf(description) + kCrLf + kCrLf;
}

QByteArray errorRecord(const QString& tag, long number, const QString& description, const QDateTime& at)
{
    return Cp950::encode(QStringLiteral("**記錄時間 - ") + at.toString(QStringLiteral("yy/MM/dd, HH:mm:ss ")) + kCrLf
                         + reportText(tag, number, description));
}

QByteArray logLine(const QString& text, const QDateTime& at)
{
    return Cp950::encode(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" => ") + text + kCrLf);
}

bool trimFile(const QString& path, double sizeKB)
{
    if (path.isEmpty())
        return false;
    QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    if (double(fi.size()) > sizeKB * 1024.0)
        return QFile::remove(path);
    return false;
}

} // namespace ErrorLog

void ErrMsg(const QString& tag)
{
    const long n = Err().number;
    const QString d = Err().description;
    report(tag, n, d, true);
}

void ErrMsg(const QString& tag, long number, const QString& description) { report(tag, number, description, true); }

int ErrMsgBox(const QString& tag)
{
    const long n = Err().number;
    const QString d = Err().description;
    return report(tag, n, d, true);
}

int ErrMsgBox(const QString& tag, long number, const QString& description)
{
    return report(tag, number, description, true);
}

void ErrLog(const QString& tag)
{
    const long n = Err().number;
    const QString d = Err().description;
    report(tag, n, d, false);
}

void ErrLog(const QString& tag, long number, const QString& description) { report(tag, number, description, false); }

void WriteLog(const QString& text, const QString& filePath)
{
    const QString path = filePath.isEmpty() ? gLogFile : filePath;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        ErrLog(QStringLiteral("WriteLog"), 75, QStringLiteral("Path/File access error: %1").arg(path));
        return;
    }
    const QByteArray line = ErrorLog::logLine(text, QDateTime::currentDateTime());
    if (f.write(line) != line.size())
        ErrLog(QStringLiteral("WriteLog"), 61, f.errorString());
}

void CheckLogSize(double sizeKB) { ErrorLog::trimFile(gLogFile, sizeKB); }
void CheckErrSize(double sizeKB) { ErrorLog::trimFile(gErrFile, sizeKB); }
