/*
 * Turns a message into MIME text with GMime and works out the addresses for its envelope.
 * Addresses, header texts and the message key are checked before GMime gets them, and a bad one
 * throws. The headers take their addresses from the same methods as the envelope, so the two
 * agree. GMime's objects are counted by reference: a container takes a reference of its own, and
 * ours is dropped separately.
 */
#include "platform/system/smtp/mail_message.h"

#include "platform/system/error.h"
#include "platform/system/on_demand_library.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace quenley {

namespace {

/// GMime, and through it GObject and GLib, whose functions it finds among its own dependencies.
OnDemandLibrary& mimeLibrary()
{
    static OnDemandLibrary library(QUENLEY_GMIME_3_0_SONAME);
    return library;
}
#define MIME_FUNCTION(name) QUENLEY_ON_DEMAND(mimeLibrary(), name)

// Accepts a bare address or one in angle brackets after a name, and returns the address without
// the name. The part before the @ must be ASCII without spaces or quotes. The domain is put in its
// ASCII form: the label "bücher" becomes "xn--bcher-kva".
QByteArray checkedAddress(const QString& text)
{
    static const QRegularExpression pattern(R"(\A(?:[^<>\r\n]*<)?([!#-'*+\-./0-9=?A-Z^-~]+)@([^\s<>@]+)>?\z)");
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    // Without a match the captured text is empty, and toAce returns nothing for a domain it cannot
    // encode, so the one test below catches both.
    const QByteArray domain = QUrl::toAce(match.captured(2));
    if (domain.isEmpty())
        throw Error(
            QCoreApplication::translate("MailMessage", "\"%1\" is not an e-mail address.").arg(text.simplified()));
    return match.captured(1).toLatin1() + '@' + domain;
}

/// A text for a header: a line break in it would start a header of its own.
QByteArray checkedHeader(const QString& text)
{
    if (text.contains('\r') || text.contains('\n'))
        throw Error(QCoreApplication::translate("MailMessage", "A header may not hold a line break: \"%1\".")
                        .arg(text.simplified()));
    return text.toUtf8();
}

/// The left of a Message-ID: the caller's key, or a fresh one.
QByteArray checkedMessageKey(const QString& key)
{
    if (key.isEmpty())
        return QUuid::createUuid().toByteArray(QUuid::Id128);
    // Runs of letters and digits, joined by single dots or hyphens: "order-17.2" passes, while
    // "a..b" and "-a" do not. An @ is refused as well, which keeps the one added in toMime the
    // only one.
    static const QRegularExpression pattern(R"(\A[0-9A-Za-z]+(?:[.\-][0-9A-Za-z]+)*\z)");
    if (!pattern.match(key).hasMatch())
        throw Error(
            QCoreApplication::translate("MailMessage", "\"%1\" cannot begin a Message-ID.").arg(key.simplified()));
    return key.toLatin1();
}

// Drops the one reference that a GPointer owns. unique_ptr does not call this for null.
template <class T>
struct Unref
{
    void operator()(T* object) const { MIME_FUNCTION(g_object_unref)(object); }
};
template <class T>
using GPointer = std::unique_ptr<T, Unref<T>>;

void initializeMime()
{
    static std::once_flag once;
    // If GMime cannot be loaded, the exception leaves the flag unset and the next message tries
    // again.
    std::call_once(once, [] { MIME_FUNCTION(g_mime_init)(); });
}

/// A part whose content travels in Base64, which no line length or byte value can break.
void setContent(GMimePart* part, const QByteArray& content)
{
    // The stream copies the bytes, so the content may go away before the message is written out.
    const GPointer<GMimeStream> stream(
        MIME_FUNCTION(g_mime_stream_mem_new_with_buffer)(content.constData(), size_t(content.size())));
    // The wrapper's encoding says that the stream holds raw bytes; the Base64 set on the part
    // below is applied when it is written.
    const GPointer<GMimeDataWrapper> wrapper(
        MIME_FUNCTION(g_mime_data_wrapper_new_with_stream)(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    MIME_FUNCTION(g_mime_part_set_content)(part, wrapper.get());
    MIME_FUNCTION(g_mime_part_set_content_encoding)(part, GMIME_CONTENT_ENCODING_BASE64);
}

/// Texts that are not plain ASCII are written in UTF-8, whatever narrower charset would do.
void inUtf8(GMimeParamList* parameters, const char* name)
{
    if (GMimeParam* parameter = parameters ? MIME_FUNCTION(g_mime_param_list_get_parameter)(parameters, name) : nullptr)
        MIME_FUNCTION(g_mime_param_set_charset)(parameter, "UTF-8");
}

GPointer<GMimePart> attachmentPart(const MailAttachment& attachment)
{
    static const QRegularExpression mimeType(R"(\A([\w.+\-]+)/([\w.+\-]+)\z)");
    // Anything but a plain "type/subtype" is sent as application/octet-stream, even a known type
    // with parameters, such as "text/plain; charset=utf-8".
    const QRegularExpressionMatch type = mimeType.match(attachment.mimeType);
    GPointer<GMimePart> part(type.hasMatch()
                                 ? MIME_FUNCTION(g_mime_part_new_with_type)(type.captured(1).toLatin1().constData(),
                                                                            type.captured(2).toLatin1().constData())
                                 : MIME_FUNCTION(g_mime_part_new_with_type)("application", "octet-stream"));
    MIME_FUNCTION(g_mime_object_set_disposition)(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
    MIME_FUNCTION(g_mime_part_set_filename)(part.get(), checkedHeader(attachment.fileName).constData());
    // GMime puts the file name in two headers, as "filename" of the disposition and as "name" of
    // the content type, so both need the charset.
    inUtf8(MIME_FUNCTION(g_mime_content_disposition_get_parameters)(
               MIME_FUNCTION(g_mime_object_get_content_disposition)(GMIME_OBJECT(part.get()))),
           "filename");
    inUtf8(MIME_FUNCTION(g_mime_content_type_get_parameters)(
               MIME_FUNCTION(g_mime_object_get_content_type)(GMIME_OBJECT(part.get()))),
           "name");
    setContent(part.get(), attachment.content);
    return part;
}

} // namespace

QByteArray MailMessage::envelopeSender() const
{
    return checkedAddress(senderAddress);
}

// Splits the recipients at semicolons and commas and passes over empty entries: "a; b,, c" gives
// three texts to check. The result is never empty.
QByteArrayList MailMessage::envelopeRecipients() const
{
    static const QRegularExpression separator(R"(\s*[;,]\s*)");
    const QStringList texts = recipient.trimmed().split(separator, Qt::SkipEmptyParts);
    QByteArrayList addresses;
    // With nothing left after the split, the original text is checked instead, so that a blank
    // field throws.
    for (const QString& text : texts.isEmpty() ? QStringList(recipient) : texts)
        addresses << checkedAddress(text);
    return addresses;
}

QByteArray MailMessage::toMime() const
{
    // This has to come before the other GMime calls.
    initializeMime();
    const QByteArray sender = envelopeSender();
    const QByteArrayList recipients = envelopeRecipients();
    const GPointer<GMimeMessage> message(MIME_FUNCTION(g_mime_message_new)(TRUE));
    InternetAddress* from =
        MIME_FUNCTION(internet_address_mailbox_new)(checkedHeader(senderName).constData(), sender.constData());
    MIME_FUNCTION(internet_address_set_charset)(from, "UTF-8");
    MIME_FUNCTION(internet_address_list_add)(MIME_FUNCTION(g_mime_message_get_from)(message.get()), from);
    // The list holds its own reference to the address by now.
    MIME_FUNCTION(g_object_unref)(from);
    for (const QByteArray& address : recipients)
        MIME_FUNCTION(g_mime_message_add_mailbox)(message.get(), GMIME_ADDRESS_TYPE_TO, nullptr, address.constData());
    MIME_FUNCTION(g_mime_message_set_subject)(message.get(), checkedHeader(subject).constData(), "utf-8");
    GDateTime* now = MIME_FUNCTION(g_date_time_new_now_local)();
    MIME_FUNCTION(g_mime_message_set_date)(message.get(), now);
    MIME_FUNCTION(g_date_time_unref)(now);
    // A checked address has a single @, so the last piece is the sender's domain. The key
    // "order-17" gives "order-17", an @ and that domain; GMime adds the angle brackets.
    const QByteArray unique = checkedMessageKey(messageKey) + '@' + sender.split('@').last();
    MIME_FUNCTION(g_mime_message_set_message_id)(message.get(), unique.constData());

    const GPointer<GMimeTextPart> text(MIME_FUNCTION(g_mime_text_part_new_with_subtype)(isHtml ? "html" : "plain"));
    MIME_FUNCTION(g_mime_text_part_set_charset)(text.get(), "utf-8");
    setContent(GMIME_PART(text.get()), body.toUtf8());
    // Without attachments the text is the whole body of the message. Otherwise a multipart/mixed
    // holds the text first and then the attachments in their given order.
    if (attachments.isEmpty()) {
        MIME_FUNCTION(g_mime_message_set_mime_part)(message.get(), GMIME_OBJECT(text.get()));
    } else {
        const GPointer<GMimeMultipart> mixed(MIME_FUNCTION(g_mime_multipart_new_with_subtype)("mixed"));
        MIME_FUNCTION(g_mime_multipart_add)(mixed.get(), GMIME_OBJECT(text.get()));
        // The temporary part lives until the call returns, and by then the multipart has its own
        // reference.
        for (const MailAttachment& attachment : attachments)
            MIME_FUNCTION(g_mime_multipart_add)(mixed.get(), GMIME_OBJECT(attachmentPart(attachment).get()));
        MIME_FUNCTION(g_mime_message_set_mime_part)(message.get(), GMIME_OBJECT(mixed.get()));
    }

    GMimeFormatOptions* options = MIME_FUNCTION(g_mime_format_options_new)();
    // Mail travels with CRLF at the end of its lines.
    MIME_FUNCTION(g_mime_format_options_set_newline_format)(options, GMIME_NEWLINE_FORMAT_DOS);
    char* formatted = MIME_FUNCTION(g_mime_object_to_string)(GMIME_OBJECT(message.get()), options);
    MIME_FUNCTION(g_mime_format_options_free)(options);
    // The text is copied up to its closing zero. Contents in Base64 hold no zero bytes that could
    // cut it short. The original came from GLib's allocator and goes back to it.
    QByteArray result(formatted);
    MIME_FUNCTION(g_free)(formatted);
    return result;
}

} // namespace quenley
