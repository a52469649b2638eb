/*
 * Sends text messages as single HTTP requests built from a template in the INI file.
 * MakeSmsGateway asks the replaceable factory for a gateway; startCon must then accept the
 * connection values before sendMsg will send, and endCon closes that gate again. No network
 * connection is kept between calls: the state is the settings and the started flag. sendMsg waits
 * in a local event loop until the answer, the size bound or the time limit ends it, and any
 * failure comes back as -1.
 */
#include "service/SmsGateway.h"

#include "app/Globals.h"
#include "app/IniFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kFailed = -1;

QString iniText(const char* key, const QString& defaultValue)
{
    // An entry that is present but empty counts as missing, so it yields the default too.
    const QString v
        = gIniFile.isEmpty() ? QString() : GetIniString(gIniFile, QStringLiteral("PARAM"), QString::fromLatin1(key));
    return v.isEmpty() ? defaultValue : v;
}
} // namespace

SmsGateway::~SmsGateway() = default;

SmsSettings ReadSmsSettings()
{
    SmsSettings s;
    // The one setting with an empty default: without a host the factory answers null.
    s.host = iniText("SMSHost", QString());
    s.port = iniText("SMSPort", QStringLiteral("8000"));
    s.account = iniText("SMSAccount", QStringLiteral("40613857"));
    s.password = iniText("SMSPassword", QStringLiteral("c30492be"));
    s.urlTemplate = iniText("SMSURL",
                            QStringLiteral("http://{host}:{port}/SendMsg?account={account}"
                                           "&password={password}&number={number}&text={text}"));
    // Trimmed and upper-cased because sendMsg compares with "POST" exactly; any other word is sent
    // as GET.
    s.method = iniText("SMSMethod", QStringLiteral("GET")).trimmed().toUpper();
    bool ok = false;
    const int t = iniText("SMSTimeout", QStringLiteral("30")).toInt(&ok);
    // Text that is no number, zero and negative values all fall back to 30 seconds.
    s.timeoutSeconds = ok && t > 0 ? t : 30;
    return s;
}

SmsGatewayFactory& smsGatewayFactory()
{
    // Built at the first call and returned by reference, so assigning to it replaces the factory
    // for the whole program. The default reads the settings at each call, so a changed INI entry
    // counts from the next gateway on.
    static SmsGatewayFactory factory = []() -> std::unique_ptr<SmsGateway> {
        const SmsSettings s = ReadSmsSettings();
        if (s.host.trimmed().isEmpty())
            return nullptr;
        return std::make_unique<HttpSmsGateway>(s);
    };
    return factory;
}

std::unique_ptr<SmsGateway> MakeSmsGateway()
{
    // Calling an empty std::function would throw, so a cleared factory counts as no gateway.
    return smsGatewayFactory() ? smsGatewayFactory()() : nullptr;
}

HttpSmsGateway::HttpSmsGateway(const SmsSettings& settings) : m_settings(settings) { }

HttpSmsGateway::~HttpSmsGateway() = default;

int HttpSmsGateway::startCon(const QString& host, const QString& port, const QString& account, const QString& password)
{
    // The web interface needs no session: check that a request can be made.
    if (host.trimmed().isEmpty() || m_settings.urlTemplate.trimmed().isEmpty())
        return kFailed;
    // Fills the template with an empty number and text just to see whether it gives an http or
    // https address with a host; nothing is sent here.
    const QUrl probe(requestUrl(m_settings.urlTemplate, host, port, account, password, QString(), QString()));
    if (!probe.isValid() || probe.host().isEmpty()
        || (probe.scheme() != QLatin1String("http") && probe.scheme() != QLatin1String("https")))
        return kFailed;
    m_settings.host = host;
    m_settings.port = port;
    m_settings.account = account;
    m_settings.password = password;
    m_started = true;
    return 0;
}

QString HttpSmsGateway::requestUrl(const QString& urlTemplate, const QString& host, const QString& port,
                                   const QString& account, const QString& password, const QString& number,
                                   const QString& text)
{
    // Keeps a value from breaking the query apart: "A&B 1" becomes "A%26B%201". Braces are encoded
    // as well, so an account containing "{text}" is not filled in by a later replacement.
    auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QString url = urlTemplate;
    // Host and port are part of the address itself; the values are encoded.
    url.replace(QStringLiteral("{host}"), host.trimmed());
    url.replace(QStringLiteral("{port}"), enc(port.trimmed()));
    url.replace(QStringLiteral("{account}"), enc(account));
    url.replace(QStringLiteral("{password}"), enc(password));
    url.replace(QStringLiteral("{number}"), enc(number));
    url.replace(QStringLiteral("{text}"), enc(text));
    return url;
}

int HttpSmsGateway::resultOf(const QByteArray& body)
{
    // "OK 0" gives 0 and "code=16 id=5" gives 16. A number too large for an int counts as failure.
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const QRegularExpressionMatch m = number.match(QString::fromUtf8(body));
    if (!m.hasMatch())
        return kFailed;
    bool ok = false;
    const int v = m.captured(0).toInt(&ok);
    return ok ? v : kFailed;
}

int HttpSmsGateway::sendMsg(const QString& number, const QString& text)
{
    if (!m_started)
        return kFailed;
    const QString address = requestUrl(m_settings.urlTemplate, m_settings.host, m_settings.port, m_settings.account,
                                       m_settings.password, number, text);
    QNetworkAccessManager manager;
    QNetworkReply* reply = nullptr;
    if (m_settings.method == QLatin1String("POST")) {
        // For POST the filled address is split at its first "?": "SendMsg?account=a&text=b" posts
        // "account=a&text=b" to "SendMsg". The values are already percent-encoded, as the form
        // content type requires.
        const int q = address.indexOf(QLatin1Char('?'));
        QNetworkRequest request(QUrl(q < 0 ? address : address.left(q)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = manager.post(request, q < 0 ? QByteArray() : address.mid(q + 1).toLatin1());
    } else {
        reply = manager.get(QNetworkRequest(QUrl(address)));
    }
    // The body is taken as it comes, never more than the bound: past it the
    // request is dropped and the send has failed, whatever the body began with.
    reply->setReadBufferSize(kMaxAnswerBytes + 1);
    QByteArray body;
    bool tooLong = false;
    auto take = [&] {
        if (tooLong)
            return;
        // Reads at most one byte past the bound: 65536 bytes are accepted, and a 65537th shows
        // that the answer is too long.
        body += reply->read(kMaxAnswerBytes + 1 - body.size());
        if (body.size() > kMaxAnswerBytes) {
            // Set before abort, whose finished signal ends the waiting loop.
            tooLong = true;
            body = QByteArray();
            reply->abort();
        }
    };
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(m_settings.timeoutSeconds * 1000);
    // A reply that has already finished would not signal again, and the loop would then wait out
    // the whole time limit.
    if (!reply->isFinished())
        loop.exec();
    // The lambda refers to locals of this call, so the reply must not reach it through signals
    // from the abort below.
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    int result = kFailed;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        // Collects what arrived after the last readyRead.
        take();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status reads as 0 when the reply carries no HTTP status; otherwise only 2xx answers
        // have their body read for a result.
        if (!tooLong && (status == 0 || (status >= 200 && status < 300)))
            result = resultOf(body);
    }
    reply->abort();
    reply->deleteLater();
    return result;
}

void HttpSmsGateway::endCon()
{
    m_started = false;
}
