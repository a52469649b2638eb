/*
 * Starts the remote-desktop tool with an ID and a password picked out of free note text, and
 * builds the address and the error text for the picture server. TeamViewer drives the first part:
 * ParseTeamViewerNote gives the defaults, the operator confirms or corrects them, and
 * TeamViewerArgs lays them out for ShellWait.
 */
#include "core/ExtProgram.h"

#include "app/Globals.h"
#include "core/AskInput.h"
#include "core/FileUtil.h"
#include "core/Ui.h"
#include "core/UserSettings.h"

TeamViewerNote ParseTeamViewerNote(const QString& note)
{
    TeamViewerNote r;
    // For "TV:123456789 PWD:4321" the ID is the 9 characters from p + 3. "TV6:" needs its own
    // search, since the 6 keeps "TV:" from matching it.
    int p = note.indexOf(QLatin1String("TV:"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        r.id = note.mid(p + 3, 9);
    } else {
        p = note.indexOf(QLatin1String("TV6:"), 0, Qt::CaseInsensitive);
        if (p >= 0)
            r.id = note.mid(p + 4, 9);
    }
    p = note.indexOf(QLatin1String("PWD:"), 0, Qt::CaseInsensitive);
    r.password = p >= 0 ? note.mid(p + 4, 4) : AccessCode();
    return r;
}

QStringList TeamViewerArgs(const QString& id, const QString& password)
{
    return {QStringLiteral("-i"), id, QStringLiteral("--Password"), password};
}

void TeamViewer(const QString& note)
{
    const TeamViewerNote found = ParseTeamViewerNote(note);

    QString id;
    if (!AskInput(&id, QStringLiteral("TV6連線ID:"), found.id))
        return;
    // The ID travels as one argument; stray blanks around it would be part of it.
    id = id.trimmed();
    if (id.isEmpty())
        return;

    // Checked before the password is asked for, so a missing tool ends the dialog early.
    const QString program = TeamViewerPath();
    if (!FileExists(program)) {
        gMsg = QStringLiteral("無法呼叫") + program;
        SureMsg(gMsg, QString(), QStringLiteral("N"));
        return;
    }

    QString password;
    if (!AskInput(&password, QStringLiteral("確認連線密碼:"), found.password))
        return;

    // The caller stays here until the tool ends, as the operator expects.
    ShellWait(program, TeamViewerArgs(id, password));
}

const UserSettings::Key kPictureHost{"TOV", "Settings", "PictureHost", ""};

QString PictureHostMissingText()
{
    return UserSettings::MissingText(kPictureHost, QStringLiteral("圖片主機"), QStringLiteral("無法開啟圖片"));
}

QString PictureAddress(const QString& host, const QString& key)
{
    return QStringLiteral("http://") + host + QStringLiteral(":3000/images/") + key;
}
