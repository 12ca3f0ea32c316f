/*
 * Sends one mail message over SMTP through libcurl, whose functions are reached through an
 * OnDemandLibrary. sendMail renders the message into a buffer and gathers the recipients,
 * configure sets up the server, the encryption and the login, and curl then pulls the text through
 * readMessage while curl_easy_perform runs. The buffer, the recipient list and the error text are
 * handed to curl as plain pointers, so they must live until the transfer is over.
 */
#include "platform/system/smtp/smtp.h"

#include "platform/system/c_pointer.h"
#include "platform/system/error.h"
#include "platform/system/on_demand_library.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QUrl>

#include <curl/curl.h>

namespace quenley {

namespace {

OnDemandLibrary& curlLibrary()
{
    static OnDemandLibrary library(QUENLEY_CURL_SONAME);
    return library;
}
#define CURL_FUNCTION(name) QUENLEY_ON_DEMAND(curlLibrary(), name)

void freeList(curl_slist* list)
{
    CURL_FUNCTION(curl_slist_free_all)(list);
}

void cleanup(CURL* curl)
{
    CURL_FUNCTION(curl_easy_cleanup)(curl);
}

constexpr int kImplicitTlsPort = 465;
constexpr long kPatienceSeconds = 60;

QByteArray urlOf(const SmtpServer& server)
{
    QUrl url;
    // With useSsl, port 465 gives "smtps", and so does implicitTls on another port. Port 587
    // without implicitTls gives "smtp", where encryption starts by STARTTLS.
    url.setScheme(server.useSsl && (server.implicitTls || server.port == kImplicitTlsPort) ? "smtps" : "smtp");
    url.setHost(server.host.trimmed());
    if (server.port > 0)
        url.setPort(server.port);
    // QUrl keeps no host that it cannot parse, so this catches a malformed name as well as a blank
    // one.
    if (url.host().isEmpty())
        throw Error(QCoreApplication::translate("Smtp", "\"%1\" is not the name of a mail server.").arg(server.host));
    return url.toEncoded();
}

void configure(CURL* curl, const SmtpServer& server)
{
    // curl copies its string options, so the temporary byte array may go at the end of the
    // statement.
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_URL, urlOf(server).constData());
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_PROXY, "");
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_NOSIGNAL, 1L);
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kPatienceSeconds);
    // With the next line: less than one byte a second for 60 seconds ends the transfer, while a
    // long message that keeps flowing has no overall limit.
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
    // CURLUSESSL_ALL fails the transfer when the server offers no STARTTLS, rather than going on
    // in plain text.
    CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_USE_SSL, long(server.useSsl ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (server.acceptAllCertificates) {
        CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (server.useLogin) {
        CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_USERNAME, server.user.toUtf8().constData());
        CURL_FUNCTION(curl_easy_setopt)(curl, CURLOPT_PASSWORD, server.password.toUtf8().constData());
    }
}

size_t readMessage(char* target, size_t size, size_t count, void* source)
{
    // At the end of the buffer this returns 0, which tells curl that the message is complete.
    return size_t(static_cast<QBuffer*>(source)->read(target, qint64(size * count)));
}

} // namespace

void sendMail(const SmtpServer& server, const MailMessage& message)
{
    QBuffer content;
    content.setData(message.toMime());
    content.open(QIODevice::ReadOnly);
    CPointer<curl_slist, freeList> recipients;
    for (const QByteArray& address : message.envelopeRecipients())
        recipients.reset(CURL_FUNCTION(curl_slist_append)(recipients.release(), address));
    char reason[CURL_ERROR_SIZE] = {};

    const CPointer<CURL, cleanup> curl(CURL_FUNCTION(curl_easy_init)());
    configure(curl.get(), server);
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_MAIL_FROM, message.envelopeSender().constData());
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_UPLOAD, 1L);
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_READFUNCTION, readMessage);
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_READDATA, &content);
    CURL_FUNCTION(curl_easy_setopt)(curl.get(), CURLOPT_ERRORBUFFER, reason);
    if (const CURLcode result = CURL_FUNCTION(curl_easy_perform)(curl.get()); result != CURLE_OK) {
        // The buffer stays empty when curl has no details to give; the general text of the result
        // code then stands in.
        throw Error(QCoreApplication::translate("Smtp", "The message could not be sent through %1: %2")
                        .arg(server.host, reason[0] ? reason : CURL_FUNCTION(curl_easy_strerror)(result)));
    }
}

} // namespace quenley
