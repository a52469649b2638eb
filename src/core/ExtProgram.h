#pragma once
// Launching the remote-desktop tool for a store from the text of a note.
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
