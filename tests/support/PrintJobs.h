#pragma once
// What reached the print queues of the test spooler that scripts/test
// starts (CUPS_SERVER; its queues "A4辦公室" (A4, the default), "SLIP80"
// (80 x 200 mm), "LETTER" and "REFUSING" (takes no job)). Each job a queue
// printed is kept in TOV_PRINTQ_JOBS as job-<id>-<queue>.pdf, with
// job-<id>-<queue>.opts beside it once the document is whole. Without
// TOV_PRINTQ_JOBS there is no spooler: a test that needs one skips
// (PRINTJOBS_OR_SKIP).
//
// Test programs run side by side on the one spooler; each sends its jobs as
// a user of its own (CUPS_USER, which ctest sets to the program's name), and
// only this program's jobs are looked at.
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

// One job as the queue got it.
struct PrintJob {
    int id = 0;
    QString queue;
    QString user;
    QString title;
    int copies = 0; // as the spooler handed the job on
    QMap<QString, QString> options; // name -> value ("" for a bare switch such as "landscape")
    QString pdf; // the document

    bool hasOption(const QString& name) const { return options.contains(name); }
    QString option(const QString& name) const { return options.value(name); }
    // pdfinfo: the number of pages, and a page's size in points as it lies
    // (its rotation applied); an empty size when there is no such page.
    int pages() const;
    QSizeF pageSize(int page = 1) const;
    bool landscape(int page = 1) const;
    // pdftotext: a page's text (0: the whole document), with its layout
    // (a printed line is a line of the text).
    QString text(int page = 0) const;
    // The text's lines, blanks at either end removed, empty lines left out.
    QStringList lines(int page = 0) const;
    // The text without any white space: a value wrapped over lines and
    // pages reads on whole, in order.
    QString flatText(int page = 0) const;
    // The words of a page with their boxes (points from the page's top
    // left), to tell what lies outside the page or its margins.
    struct Word {
        QString text;
        QRectF box;
    };
    QList<Word> words(int page) const;
};

class PrintJobs {
public:
    // The jobs folder; empty when no spooler runs for the tests.
    static QString folder();
    // This program's spooler user (CUPS_USER), or "" for every user.
    static QString user();

    // The jobs this program sent so far count as seen: next() and sent()
    // look only at later ones.
    PrintJobs();

    // This program's next job on that queue (one not taken before), once
    // the queue has kept it whole; waits up to capMs. None when it did not
    // come.
    std::optional<PrintJob> next(const QString& queue, int capMs = 60000);
    // The jobs of this program the spooler took since the last look (any
    // queue, printed or not yet), by "queue-id"; asked of the spooler at
    // once, so a test tells that a print went nowhere without waiting.
    QStringList sent();

    // Spooler commands (lpadmin, cupsreject, ...) as a test's own steps;
    // false with the output in *out when the command failed.
    static bool run(const QString& program, const QStringList& args, QString* out = nullptr);
    // A queue of the test's own, like the fixed ones, on the paper of one of
    // the spooler's PPD files ("A4", "SLIP80", "LETTER"); and its removal.
    static bool addQueue(const QString& name, const QString& paper = QStringLiteral("A4"));
    static bool removeQueue(const QString& name);

private:
    QSet<QString> m_taken; // job file names already handed out or there before
    QSet<QString> m_sent; // "queue-id" of this user's jobs the spooler listed before
    QStringList spoolerJobs() const;
};

// Skips the test when no spooler runs for the tests.
#define PRINTJOBS_OR_SKIP()                                                                                            \
    do {                                                                                                               \
        if (PrintJobs::folder().isEmpty())                                                                             \
            QSKIP("no print spooler for the tests (TOV_PRINTQ_JOBS; scripts/test starts one)");                        \
    } while (false)
