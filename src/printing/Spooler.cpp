/*
 * Looks up CUPS queues with their options and submits PDF files to them as jobs. Each function
 * resolves the queue name afresh through namedDest(), which returns an owned destination or null.
 * submitPdf() then merges the options, reads the file, creates the job and sends the one document,
 * in that order, and cancels the job if sending fails.
 */
#include "printing/Spooler.h"

#include <QByteArray>
#include <QFile>

#include <cups/cups.h>

#include <memory>

namespace Spooler {
namespace {

// cupsGetNamedDest returns a single allocated destination, hence the count of 1 when it is freed.
struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

// "queue/instance" as the spooler names it: the queue and its instance.
Dest namedDest(const QString& name)
{
    // Only the first slash divides the name: "office/a/b" gives queue "office" and instance "a/b".
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = name.section(QLatin1Char('/'), 1).toUtf8();
    // A null name asks CUPS for the default destination, which is how defaultQueue() finds it by
    // passing an empty string.
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : queue.constData(),
                                 instance.isEmpty() ? nullptr : instance.constData()));
}

// What the spooler reports of a queue beside the user's options.
bool isQueueAttribute(const char* name)
{
    // These are compared as prefixes, so "printer-" covers names such as "printer-state".
    static const char* const prefixes[] = {"printer-", "marker-", "device-uri", "auth-info-required"};
    for (const char* p : prefixes)
        if (qstrncmp(name, p, qstrlen(p)) == 0)
            return true;
    return false;
}

} // namespace

QString defaultQueue()
{
    const Dest d = namedDest(QString());
    return d ? QString::fromUtf8(d->name) : QString();
}

bool hasQueue(const QString& name)
{
    // The empty name is ruled out first, since namedDest() would answer it with the default queue.
    return !name.isEmpty() && namedDest(name) != nullptr;
}

Options userDefaults(const QString& name)
{
    Options out;
    const Dest d = namedDest(name);
    if (!d)
        return out;
    for (int i = 0; i < d->num_options; ++i)
        if (!isQueueAttribute(d->options[i].name))
            out.append({QString::fromUtf8(d->options[i].name), QString::fromUtf8(d->options[i].value)});
    return out;
}

int defaultCopies(const QString& name)
{
    for (const auto& o : userDefaults(name))
        if (o.first == QLatin1String("copies"))
            return qMax(1, o.second.toInt());
    return 1;
}

Submitted submitPdf(const QString& queue, const QString& pdfPath, const QString& title, const Options& options)
{
    Submitted out;
    const Dest d = namedDest(queue);
    if (!d) {
        out.missing = true;
        out.error = QStringLiteral("找不到印表機「%1」").arg(queue);
        return out;
    }
    // The user's defaults for the queue (or its instance) first, as the
    // spooler's own commands take them; the job's own options win.
    cups_option_t* opts = nullptr;
    // cupsAddOption replaces an option of the same name and may move the array, so both n and opts
    // carry over from call to call. A default of copies=2 followed by the job's copies=1 leaves 1.
    int n = 0;
    for (int i = 0; i < d->num_options; ++i)
        if (!isQueueAttribute(d->options[i].name))
            n = cupsAddOption(d->options[i].name, d->options[i].value, n, &opts);
    for (const auto& o : options)
        n = cupsAddOption(o.first.toUtf8().constData(), o.second.toUtf8().constData(), n, &opts);

    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly)) {
        // The option array belongs to this function from here on, so each way out has to free it.
        cupsFreeOptions(n, opts);
        out.error = pdf.errorString();
        return out;
    }
    const QByteArray bytes = pdf.readAll();
    // The job goes to the bare queue name; an instance has already had its effect through the
    // merged options.
    const QByteArray name = QByteArray(d->name);
    const QByteArray docTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), docTitle.constData(), n, opts);
    bool sent = false;
    // The final 1 tells CUPS that this is the job's last document.
    if (job > 0
        && cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, docTitle.constData(), CUPS_FORMAT_PDF, 1)
            == HTTP_STATUS_CONTINUE) {
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
        // The call stands before "&& sent" so that the document is finished even when writing its
        // data failed.
        sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK && sent;
    }
    // The error is read before the job is cancelled, because cupsCancelJob2 sets a last error of
    // its own.
    const ipp_status_t status = cupsLastError();
    const QString why = QString::fromUtf8(cupsLastErrorString());
    cupsFreeOptions(n, opts);
    if (job > 0 && sent) {
        out.job = job;
        return out;
    }
    // A job made but not finished is cancelled, so nothing half is printed.
    if (job > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        out.missing = true;
        out.error = QStringLiteral("找不到印表機「%1」").arg(queue);
        break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        out.error = QStringLiteral("印表機「%1」不接受列印工作(%2)").arg(queue, why);
        break;
    default:
        out.error = QStringLiteral("印表機「%1」無法列印(%2)").arg(queue, why);
        break;
    }
    return out;
}

} // namespace Spooler
