/*
 * Finds the jobs a test has printed and reads their documents by running command-line tools and
 * parsing their output. PrintJobs notes at construction what is already there, so it must exist
 * before the test prints. From then on next() watches the jobs folder and sent() asks the spooler,
 * each with its own set of seen jobs, so a job reported by one can still come from the other. The
 * PrintJob that next() returns holds only the path of its PDF, and each question about the pages
 * starts pdfinfo or pdftotext anew.
 */
#include "PrintJobs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Empty when the program cannot be started or takes over 60 seconds. The exit code is not looked
// at and error output is left out, so callers see a failed tool as text that matches nothing.
QString output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 2 gives "-f 2 -l 2", a range of one page; page 0 leaves the range out and asks about the
// document as a whole.
QString pdfInfo(const QString& pdf, int page)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return output(QStringLiteral("pdfinfo"), args << pdf);
}

} // namespace

// The multiline option lets ^ match at the start of the "Pages:" line within the output. 0 means
// pdfinfo gave no such line, as for a file it cannot read.
int PrintJob::pages() const
{
    static const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = re.match(pdfInfo(pdf, 0));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Needs a page from 1 up: the patterns look for the numbered "Page 1 size:" lines, which pdfinfo
// prints only when given a page range.
QSizeF PrintJob::pageSize(int page) const
{
    const QString info = pdfInfo(pdf, page);
    static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression rot(QStringLiteral("^Page\\s+\\d+\\s+rot:\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
    const auto s = size.match(info);
    if (!s.hasMatch())
        return {};
    const QSizeF upright(s.captured(1).toDouble(), s.captured(2).toDouble());
    const auto r = rot.match(info);
    // Only a quarter turn swaps the sides: 90 and 270 both leave 90 here, while 0 and 180 leave 0.
    // A page of 595 x 842 with rotation 270 thus counts as 842 x 595.
    const int turn = r.hasMatch() ? r.captured(1).toInt() % 180 : 0;
    return turn == 90 ? upright.transposed() : upright;
}

// False for a square page, and for a missing one, whose default size has equal sides.
bool PrintJob::landscape(int page) const
{
    const QSizeF s = pageSize(page);
    return s.width() > s.height();
}

QString PrintJob::text(int page) const
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The closing "-" makes pdftotext write to standard output instead of to a file beside the
    // PDF.
    return output(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

QStringList PrintJob::lines(int page) const
{
    QStringList out;
    // pdftotext ends a page with a form feed, so that divides lines too and the text of two pages
    // cannot join into one line.
    for (const QString& l : text(page).split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// "AB 12" and "34" on two lines become "AB1234", so the text a test looks for must have no blanks
// either. The pattern does not use Unicode properties: a full-width space stays in.
QString PrintJob::flatText(int page) const
{
    QString t = text(page);
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

QList<PrintJob::Word> PrintJob::words(int page) const
{
    // pdftotext -bbox: <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>
    const QString html
        = output(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // The numbers may carry a minus sign, so words that start left of or above the page are found
    // as well.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                                        "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // "&amp;" is turned back last. Done first, a printed "&lt;", which arrives as "&amp;lt;",
        // would become "&lt;" and then wrongly "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The box is built from two corners, not from a corner and a size: xMin 72 and xMax 100
        // give a width of 28.
        out.append({text,
                    QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

QString PrintJobs::folder()
{
    return qEnvironmentVariable("TOV_PRINTQ_JOBS");
}

QString PrintJobs::user()
{
    return qEnvironmentVariable("CUPS_USER");
}

PrintJobs::PrintJobs()
{
    const QString dir = folder();
    // Files of every queue and user are noted here; next() sorts out queue and user for the later
    // ones.
    if (!dir.isEmpty())
        for (const QString& f : QDir(dir).entryList({QStringLiteral("job-*.opts")}, QDir::Files))
            m_taken.insert(f);
    for (const QString& j : spoolerJobs())
        m_sent.insert(j);
}

QStringList PrintJobs::spoolerJobs() const
{
    // "A4辦公室-12   user   1024   date": the job, then its user.
    QStringList jobs;
    // With no user set, the jobs of all users are returned.
    const QString me = user();
    // "-W all" lists finished jobs besides waiting ones, so a job that printed quickly is not
    // missed.
    const QString listed
        = output(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    for (const QString& line : listed.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() >= 2 && (me.isEmpty() || f.at(1) == me))
            jobs.append(f.at(0));
    }
    return jobs;
}

// Each job is reported once, as it joins m_sent here. m_taken is left alone, so next() can still
// hand the same job out.
QStringList PrintJobs::sent()
{
    QStringList fresh;
    for (const QString& j : spoolerJobs()) {
        if (m_sent.contains(j))
            continue;
        m_sent.insert(j);
        fresh.append(j);
    }
    return fresh;
}

std::optional<PrintJob> PrintJobs::next(const QString& queue, int capMs)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return std::nullopt;
    // "job-12-SLIP80.opts" gives id 12 and queue "SLIP80". The queue must match in full, so asking
    // for "A4" does not find a job of "A4辦公室".
    static const QRegularExpression name(QStringLiteral("^job-(\\d+)-(.*)\\.opts$"));
    const QString me = user();
    QDeadlineTimer deadline(capMs);
    for (;;) {
        std::optional<PrintJob> first;
        // The whole folder is gone through before a job is chosen: file names sort as text, with
        // job-10 ahead of job-9, so the first match need not be the oldest.
        for (const QString& f : QDir(dir).entryList({QStringLiteral("job-*.opts")}, QDir::Files)) {
            if (m_taken.contains(f))
                continue;
            const auto m = name.match(f);
            if (!m.hasMatch() || m.captured(2) != queue)
                continue;
            QFile opts(QDir(dir).filePath(f));
            if (!opts.open(QIODevice::ReadOnly))
                continue;
            PrintJob job;
            job.id = m.captured(1).toInt();
            job.queue = queue;
            // Cuts the five characters of ".opts": "job-12-SLIP80.opts" leads to
            // "job-12-SLIP80.pdf".
            job.pdf = QDir(dir).filePath(f.chopped(5) + QStringLiteral(".pdf"));
            for (const QString& line : QString::fromUtf8(opts.readAll()).split(QLatin1Char('\n'))) {
                // Split at the first "=" only, so a title such as "a=b" keeps its own.
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq < 0)
                    continue;
                const QString key = line.left(eq), value = line.mid(eq + 1);
                if (key == QLatin1String("user"))
                    job.user = value;
                else if (key == QLatin1String("title"))
                    job.title = value;
                else if (key == QLatin1String("copies"))
                    job.copies = value.toInt();
                else if (key == QLatin1String("options"))
                    for (const QString& o : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        // The line "options=media=A4 landscape" arrives here as "media=A4" and
                        // "landscape", stored as media -> "A4" and landscape -> "".
                        const qsizetype oe = o.indexOf(QLatin1Char('='));
                        job.options.insert(oe < 0 ? o : o.left(oe), oe < 0 ? QString() : o.mid(oe + 1));
                    }
            }
            // Another user's job is passed over without being marked as taken.
            if (!me.isEmpty() && job.user != me)
                continue;
            if (!first || job.id < first->id)
                first = job;
        }
        if (first) {
            // Only the job handed out is marked; others found in the same pass wait for the next
            // call, so jobs come out by rising id.
            m_taken.insert(QStringLiteral("job-%1-%2.opts").arg(first->id).arg(queue));
            return first;
        }
        // Tested after the folder was read, so even a cap of 0 finds a job that is already there.
        if (deadline.hasExpired())
            return std::nullopt;
        // Waits with the event loop running, so timers and posted events of the program under test
        // go on meanwhile.
        QTest::qWait(50);
    }
}

// True only for a normal exit with code 0 within 60 seconds. *out gets standard and error output
// together, on success too.
bool PrintJobs::run(const QString& program, const QStringList& args, QString* out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    if (out)
        *out = QString::fromUtf8(p.readAll());
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrintJobs::addQueue(const QString& name, const QString& paper)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    // The PPD files lie in a folder next to the jobs folder: for /q/jobs and "SLIP80" the cleaned
    // path is /q/ppd/SLIP80.ppd.
    const QString ppd = QDir(dir).absoluteFilePath(QStringLiteral("../ppd/%1.ppd").arg(paper));
    // "-E" has to follow "-p": there it enables the queue and lets it accept jobs, while ahead of
    // it lpadmin reads it as a request for encryption. The device address carries the absolute
    // path of the jobs folder.
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("keep:") + QDir(dir).absolutePath(), QStringLiteral("-P"), QDir::cleanPath(ppd)});
}

bool PrintJobs::removeQueue(const QString& name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}
