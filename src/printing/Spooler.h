#pragma once
// The print spooler (CUPS), asked directly where Qt's printer does not
// tell: whether a queue is there and takes jobs, the defaults a user set for
// it (an lpoptions instance's copies), and the job a document became. A
// document handed to a queue that refuses it, or to a queue that is gone,
// comes back as an error text, never as a job on another queue.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Spooler {

using Options = QList<QPair<QString, QString>>;

// The spooler's default queue ("" when there is none, or no spooler).
QString defaultQueue();
// A queue of that name ("queue" or "queue/instance") is there.
bool hasQueue(const QString& name);
// What the user set for the queue (lpoptions, an instance's own options):
// the options a job to it takes unless the job says otherwise. The queue's
// own attributes (its state, make, location) are not among them.
Options userDefaults(const QString& name);
// The copies those defaults ask for (1 when they ask for none).
int defaultCopies(const QString& name);

struct Submitted {
    int job = 0; // the spooler's job id; 0 when it took no job
    bool missing = false; // no such queue (or no spooler at all)
    QString error; // why no job was made, for the clerk
};
// Hands a PDF file to the queue as one job; the queue's user defaults come
// first and the options given override them.
Submitted submitPdf(const QString& queue, const QString& pdfPath, const QString& title, const Options& options);

} // namespace Spooler
