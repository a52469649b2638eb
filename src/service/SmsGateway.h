#pragma once
// The SMS gateway client: a connection to the telecom's gateway, one call
// per text and number, and its end. Results are whole numbers: 0 done, 16
// refused because the text holds a telephone number, anything else failed.
//
// A gateway is made per send by the factory, which answers null when no
// gateway is set up ("not installed"). The shipped gateway speaks HTTP(S)
// to the provider's web interface as the settings describe (TOV.INI,
// section PARAM): SMSHost, SMSPort ("8000"), SMSAccount ("40613857"),
// SMSPassword ("c30492be"), SMSURL (the request template with {host},
// {port}, {account}, {password}, {number} and {text}), SMSMethod ("GET" or
// "POST") and SMSTimeout (seconds, 30).
#include <QString>
#include <functional>
#include <memory>

class SmsGateway {
public:
    virtual ~SmsGateway();
    virtual int startCon(const QString& host, const QString& port, const QString& account, const QString& password) = 0;
    virtual int sendMsg(const QString& number, const QString& text) = 0;
    virtual void endCon() = 0;
};

// The settings of the gateway.
struct SmsSettings {
    QString host;
    QString port;
    QString account;
    QString password;
    QString urlTemplate;
    QString method;
    int timeoutSeconds = 30;
};
SmsSettings ReadSmsSettings();

using SmsGatewayFactory = std::function<std::unique_ptr<SmsGateway>()>;
// The factory in force (tests replace it); the default makes the HTTP
// gateway when a host is set, else answers null.
SmsGatewayFactory& smsGatewayFactory();
std::unique_ptr<SmsGateway> MakeSmsGateway();

// The HTTP gateway.
class HttpSmsGateway : public SmsGateway {
public:
    explicit HttpSmsGateway(const SmsSettings& settings);
    ~HttpSmsGateway() override;
    int startCon(const QString& host, const QString& port, const QString& account, const QString& password) override;
    int sendMsg(const QString& number, const QString& text) override;
    void endCon() override;

    // The request address for a number and a text, every value
    // percent-encoded as UTF-8.
    static QString requestUrl(const QString& urlTemplate, const QString& host, const QString& port,
                              const QString& account, const QString& password, const QString& number,
                              const QString& text);
    // The first whole number of a reply body, failure (-1) when none.
    static int resultOf(const QByteArray& body);
    // A gateway answers with a short status; a body longer than this is
    // not read on, and the send counts as failed.
    static constexpr qsizetype kMaxAnswerBytes = 64 * 1024;

private:
    SmsSettings m_settings;
    bool m_started = false;
};
