#pragma once
// Launching the remote-desktop tool for a store from the text of a note,
// and the address of a picture page on the picture server.
#include "core/UserSettings.h"

#include <QString>
#include <QStringList>

struct TeamViewerNote {
    QString id;        // the 9 characters after "TV:" or "TV6:" (any case), or ""
    QString password;  // the 4 characters after "PWD:", else the access code
};
TeamViewerNote ParseTeamViewerNote(const QString& note);
// The tool's arguments: "-i", id, "--Password", password.
QStringList TeamViewerArgs(const QString& id, const QString& password);

// Reads the ID and password from the note, lets the operator confirm both
// (input box), and runs the tool (TeamViewerPath()) until it ends. A missing
// tool gives the notice "無法呼叫" with its path.
void TeamViewer(const QString& note);

// The picture server's host (TOV / Settings / PictureHost, ""), shared by the
// main window's picture page and the service log's.
extern const UserSettings::Key kPictureHost;
// "http://" + host + ":3000/images/" + key.
QString PictureAddress(const QString& host, const QString& key);
// The message when the picture host is not set: nothing is opened then.
QString PictureHostMissingText();
