/*
 * Sends template-based or ready-made e-mail, either straight through an SMTP account or by way of
 * a queue in the database. SendMessagesFromTemplate finds a template, fills it once per row or
 * once in all, and hands the result to SendMessage or, when QueuesAll says so, to Queue.
 * SendMessage mails each recipient separately, logs what was sent and queues what failed with its
 * error text. SendQueuedMessages later works through the queue, claiming each row before sending
 * it and marking the outcome in the same transaction. The offline flag and the window callbacks
 * are the state that steers these paths, and composing, sending or queueing new messages is
 * refused on an offline copy.
 */
#include "services/messaging/messaging_service.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "core/settings/firm_key.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "platform/widgets/messages.h"
#include "services/messaging/messaging_options.h"
#include "util/languages/interface_language.h"
#include "util/mail/mailer.h"
#include "util/procs/text_procs.h"
#include "util/templates/mustache.h"
#include "util/templates/mustache_objects.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QXmlStreamReader>

#include <map>

namespace quenley {
namespace {

// AccountOf reads the rows of this query and of kDefaultAccount alike, so both must keep the same
// set of columns.
const Sql kAccount{"select ACCOUNT_ID, ACCOUNT_USERNAME, ACCOUNT_PASSWORD, ACCOUNT_SERVER, ACCOUNT_SENDER_ADDRESS, "
                   "ACCOUNT_SENDER_NAME, ACCOUNT_SERVER_USE_SSL, ACCOUNT_SERVER_SMTP_PORT, ACCOUNT_SERVER_USE_LOGIN, "
                   "ACCOUNT_SERVER_ACCEPT_ALL_CRTS from VIEW_USER_MESSAGE_ACCOUNTS where ACCOUNT_ID = :ACCOUNT_ID"};
// Stands in when no account is named: the ordering makes "first 1" pick the account with the
// lowest ACCOUNT_ID, so repeated calls agree on which one is the default.
const Sql kDefaultAccount{"select first 1 ACCOUNT_ID, ACCOUNT_USERNAME, ACCOUNT_PASSWORD, ACCOUNT_SERVER, "
                          "ACCOUNT_SENDER_ADDRESS, ACCOUNT_SENDER_NAME, ACCOUNT_SERVER_USE_SSL, "
                          "ACCOUNT_SERVER_SMTP_PORT, ACCOUNT_SERVER_USE_LOGIN, ACCOUNT_SERVER_ACCEPT_ALL_CRTS "
                          "from VIEW_USER_MESSAGE_ACCOUNTS order by ACCOUNT_ID"};
const Sql kQueueCount{"select count(*) from VIEW_USER_MESSAGE_EMAIL_QUEUE"};
// The returned EMAIL_ID is what Queue passes to StoreAttachments, so the message row has to be
// inserted before its attachments.
const Sql kQueueInsert{
    "insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, EMAIL_ERROR, ACCOUNT_ID, "
    "EMAIL_IS_HTML, TEMPLATE_CLASS, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) values (:EMAIL_SUBJECT, :EMAIL_TO, "
    ":EMAIL_BODY, :EMAIL_ERROR, :ACCOUNT_ID, :EMAIL_IS_HTML, :TEMPLATE_CLASS, :EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR) "
    "returning EMAIL_ID"};
// Shares its four parameter names with kSentAttachment, which lets StoreAttachments serve the
// queue and the sent log with one set of values.
const Sql kQueueAttachment{"insert into VIEW_USER_MESSAGE_EML_Q_ATTACH (ATTACHMENT_NAME, ATTACHMENT_TYPE, "
                           "ATTACHMENT_DATA, EMAIL_ID) values (:ATTACHMENT_NAME, :ATTACHMENT_TYPE, :ATTACHMENT_DATA, "
                           ":EMAIL_ID)"};
// A procedure that is selected from rather than executed, because SendMessage needs the resulting
// SENT_EMAIL_ID to attach the files to the log entry.
const Sql kLogSent{"select SENT_EMAIL_ID from ADD_MESSAGE_EMAIL_SENT(null, :EMAIL_SUBJECT, :EMAIL_TO, null, null, "
                   ":EMAIL_BODY, :ACCOUNT_ID, :EMAIL_IS_HTML)"};
const Sql kSentAttachment{"insert into VIEW_USER_MESSAGE_EML_S_ATTACH (ATTACHMENT_NAME, ATTACHMENT_TYPE, "
                          "ATTACHMENT_DATA, EMAIL_ID) values (:ATTACHMENT_NAME, :ATTACHMENT_TYPE, :ATTACHMENT_DATA, "
                          ":EMAIL_ID)"};
// Where several templates share a class and a name, the one with the lowest TEMPLATE_ID wins.
const Sql kUserTemplate{"select first 1 TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_IS_HTML from VIEW_MESSAGE_TEMPLATES "
                        "where TEMPLATE_CLASS = :TEMPLATE_CLASS and TEMPLATE_NAME = :TEMPLATE_NAME and "
                        "TEMPLATE_TYPE = 0 order by TEMPLATE_ID"};
// Fetches failed and scheduled messages as well as those that are due, since SendQueuedMessages
// counts them for its result. The order by EMAIL_ID is also the order of sending.
const Sql kQueued{"select EMAIL_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, EMAIL_IS_HTML, EMAIL_CREATED, "
                  "EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR, EMAIL_ERROR, PAPER_DENIED from VIEW_USER_MESSAGE_EMAIL_QUEUE "
                  "order by EMAIL_ID"};
// Sorted by name, then by ATTACHMENT_ID for equal names, so that each attempt to send a message
// lists its attachments in the same order.
const Sql kQueuedAttachments{"select ATTACHMENT_NAME, ATTACHMENT_TYPE, ATTACHMENT_DATA from "
                             "VIEW_USER_MESSAGE_EML_Q_ATTACH where EMAIL_ID = :EMAIL_ID order by ATTACHMENT_NAME, "
                             "ATTACHMENT_ID"};
// Takes a queued message for this run while it still waits as it was read: the update holds the row until the run has
// marked it sent or failed, so that another run of the same employee, in another copy of the program, finds it taken
// and leaves it. A program that ends in the middle gives the row up with its transaction.
const Sql kClaim{"update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null where EMAIL_ID = :EMAIL_ID "
                 "and EMAIL_ERROR is null and (EMAIL_SCHEDULED is distinct from 1 or EMAIL_SCHEDULED_FOR <= :NOW)"};
const Sql kMarkSent{"execute procedure SET_USER_MESSAGING_EMAIL_SENT(:EMAIL_ID)"};
// Also takes the message out of later runs, which skip a row whose EMAIL_ERROR is not null.
const Sql kMarkFailed{"update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = :EMAIL_ERROR where EMAIL_ID = :EMAIL_ID"};

// Error texts are cut to this many characters before they are stored, both when SendMessage queues
// a message that failed and when SendQueuedMessages marks one. The list in TQueueRun::Errors keeps
// the full text.
constexpr int kErrorLength = 1024;

// Reads through the global VelDM at each call, so the data module must exist before TVelMessaging
// is constructed, as the constructor already asks for this connection.
Connection& MainConnection()
{
    return VelDM->cnVel;
}

// Turns an account row into the form the mailer needs. The password is decrypted here, so the
// returned object carries it in clear text and should not be stored or logged. Flags count as set
// only when the column holds exactly 1, and a null port becomes 25, while a stored 0 stays 0.
TMessagingAccount AccountOf(const Record& row)
{
    return {.ID = row["ACCOUNT_ID"].toInt64(),
            .User = row["ACCOUNT_USERNAME"].toString(),
            .Password = DecryptFirmSecret(row["ACCOUNT_PASSWORD"].toString()),
            .Host = row["ACCOUNT_SERVER"].toString(),
            .UseSSL = row["ACCOUNT_SERVER_USE_SSL"].toInt() == 1,
            .Port = row["ACCOUNT_SERVER_SMTP_PORT"].isNull() ? 25 : row["ACCOUNT_SERVER_SMTP_PORT"].toInt(),
            .UseLoginAuthentication = row["ACCOUNT_SERVER_USE_LOGIN"].toInt() == 1,
            .AcceptAllCertificates = row["ACCOUNT_SERVER_ACCEPT_ALL_CRTS"].toInt() == 1,
            .SenderEmail = row["ACCOUNT_SENDER_ADDRESS"].toString(),
            .SenderName = row["ACCOUNT_SENDER_NAME"].toString()};
}

/// The key of a queued message's Message-ID: its own key and the time it was queued, which the server keeps, so that
/// every attempt to send it carries the same.
QString QueuedMessageKey(qint64 id, const Value& created)
{
    // Message 42 gives "42.queued." followed by 17 digits, from the year down to the millisecond.
    // Without a queueing time the key ends at "42.queued". Nothing here may depend on the current
    // time or the attempt, or a repeat would look like a new message.
    const QString key = QString("%1.queued").arg(id);
    return created.isNull() ? key : key + '.' + created.toDateTime().toString("yyyyMMddHHmmsszzz");
}

/// A message's attachments, each read once.
QList<MailAttachment> ReadAttachments(const std::vector<TOnDemandAttachment>& attachments)
{
    QList<MailAttachment> read;
    // An empty content type is replaced by the general binary type, and an attachment without a
    // reader becomes an empty file instead of an error. The readers run here and may throw, as the
    // one made by FileAttachment does when its file cannot be opened.
    for (const TOnDemandAttachment& attachment : attachments)
        read.append({attachment.ContentType.isEmpty() ? "application/octet-stream" : attachment.ContentType,
                     attachment.Name, attachment.Read ? attachment.Read() : QByteArray()});
    return read;
}

/// Already read, for a queue of the caller's own.
std::vector<TOnDemandAttachment> Kept(const QList<MailAttachment>& attachments)
{
    std::vector<TOnDemandAttachment> kept;
    // Each reader captures its own copy of the content, so it stays valid after the list passed in
    // is gone and can be called more than once with the same result.
    for (const MailAttachment& attachment : attachments)
        kept.push_back({attachment.fileName, attachment.mimeType, [content = attachment.content] { return content; }});
    return kept;
}

// Works inside the caller's transaction, so that a message and its attachments are saved or
// dropped together. The statement passed in must use the four parameter names bound below.
void StoreAttachments(Transaction& transaction, const Sql& insert, qint64 emailID,
                      const QList<MailAttachment>& attachments)
{
    for (const MailAttachment& attachment : attachments)
        transaction.execute(insert, {{"ATTACHMENT_NAME", attachment.fileName},
                                     {"ATTACHMENT_TYPE", attachment.mimeType},
                                     {"ATTACHMENT_DATA", attachment.content},
                                     {"EMAIL_ID", emailID}});
}

// Builds the mail without a message key. SendQueuedMessages adds one afterwards, because only a
// queued message has an identity that lasts over several attempts.
MailMessage MailOf(const TMessagingAccount& account, const QString& recipient, const QString& subject,
                   const QString& body, bool isHTML, const QList<MailAttachment>& attachments)
{
    return {.recipient = recipient,
            .senderName = account.SenderName,
            .senderAddress = account.SenderEmail,
            .subject = subject,
            .body = body,
            .isHtml = isHTML,
            .attachments = attachments};
}

/// The built-in template of that resource name, compared without regard to case.
std::optional<TSearchedTemplateItem> BuiltInTemplate(const QString& resourceName)
{
    // The folder is listed and compared by name, rather than opening a path directly, so that the
    // match ignores case on a case-sensitive file system too. A missing file gives nullopt and
    // lets FindTemplate try the next language, whereas a file that exists but cannot be read is an
    // error.
    const QDir folder(resourcePath("messages"));
    for (const QFileInfo& file : folder.entryInfoList({"*.xml"}, QDir::Files)) {
        if (file.completeBaseName().compare(resourceName, Qt::CaseInsensitive) != 0)
            continue;
        QFile input(file.filePath());
        if (!input.open(QIODevice::ReadOnly))
            throw Error(TVelMessaging::tr("The message template \"%1\" cannot be read.").arg(resourceName));
        return ReadMessageTemplate(input.readAll());
    }
    return std::nullopt;
}

// No mail account travels to an offline copy, and its return carries nothing of the queue back: a message composed
// or queued there would wait on the laptop for good, so on a copy nothing is sent or queued at all.
void RefuseOnOfflineCopy()
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
}

} // namespace

// Expects a MessageTemplate root with Subject and Body below it. A TemplateType other than "html",
// in whatever case, or a missing one means plain text. If Subject or Body occurs twice, the later
// one wins. Markup in a Body has to be escaped or put in CDATA, because readElementText raises an
// error on child elements.
TSearchedTemplateItem ReadMessageTemplate(const QByteArray& document)
{
    TSearchedTemplateItem item{.Found = true};
    QXmlStreamReader reader(document);
    if (reader.readNextStartElement() && reader.name() == u"MessageTemplate") {
        item.IsHTML = reader.attributes().value("TemplateType").compare(u"html", Qt::CaseInsensitive) == 0;
        // Each branch must consume its element to the end. Without skipCurrentElement for unknown
        // ones, the loop would step into their children and could take a nested Subject or Body
        // for the template's own.
        while (reader.readNextStartElement()) {
            if (reader.name() == u"Subject")
                item.Subject = reader.readElementText();
            else if (reader.name() == u"Body")
                item.Body = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
    } else if (!reader.hasError()) {
        // Well-formed XML with another root sets no error by itself, so one is raised here to
        // bring both cases to the single throw below. An error the parser has already reported is
        // kept, since its text says more.
        reader.raiseError(TVelMessaging::tr("The document is not a message template."));
    }
    if (reader.hasError())
        throw Error(TVelMessaging::tr("The message template is damaged: %1").arg(reader.errorString()));
    return item;
}

// The account's UseSSL does not switch encryption on or off here: useSsl is passed as true in
// either case, and the flag only decides implicitTls.
SmtpServer TMessagingAccount::Server() const
{
    return {.host = Host,
            .port = Port,
            .useSsl = true,
            .implicitTls = UseSSL,
            .acceptAllCertificates = AcceptAllCertificates,
            .useLogin = UseLoginAuthentication,
            .user = User,
            .password = Password};
}

// One set of callbacks for the whole program, created on first use, so that SetWindows can be
// called before any TVelMessaging exists. A callback that was not set is empty, and the methods
// that open windows then do nothing.
TVelMessaging::TWindows& TVelMessaging::Windows()
{
    static TWindows windows;
    return windows;
}

TVelMessaging::TVelMessaging() : FOptions(std::make_unique<TVelMessagingOptions>(MainConnection())) {}

TVelMessaging::~TVelMessaging() = default;

void TVelMessaging::SetWindows(TWindows windows)
{
    Windows() = std::move(windows);
}

// Only opens the compose window. The offline check comes first, so the user is refused before
// writing a message that could neither be sent nor queued.
void TVelMessaging::SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                               const std::vector<TOnDemandAttachment>& attachments,
                               std::function<qint64(const TComposedEmail&)> addToQueue)
{
    RefuseOnOfflineCopy();
    if (Windows().Compose)
        Windows().Compose(templateClass, objects, recipient, attachments, std::move(addToQueue));
}

void TVelMessaging::SendEmailsToRows(const QString& templateClass, TMustacheObjectList& objects,
                                     const TEmailRecipients& recipients)
{
    RefuseOnOfflineCopy();
    if (Windows().ComposeToRows)
        Windows().ComposeToRows(templateClass, objects, recipients);
}

void TVelMessaging::ShowMailQueue()
{
    if (Windows().Queue)
        Windows().Queue();
}

// Counts all rows of the queue view, including messages that failed or are scheduled for later,
// not just those that the next run would send.
int TVelMessaging::GetQueueMessageCount()
{
    Transaction read(MainConnection(), {.readOnly = true});
    return read.scalar(kQueueCount).toInt();
}

// Switches QueuesAll between queueing and direct sending. The flag is changed before the question
// is asked, so the queue window already opens in online mode. The queue is counted only on the way
// back online, and setting the same mode again does not repeat the question.
void TVelMessaging::SetOfflineMode(bool offline)
{
    if (offline == FOfflineMode)
        return;
    FOfflineMode = offline;
    if (!offline && GetQueueMessageCount() > 0 &&
        confirm(tr("There are messages in the mail queue.\nDo you want to open the queue window?")))
        ShowMailQueue();
}

TVelMessagingOptions& TVelMessaging::Options()
{
    return *FOptions;
}

// An accountID of 0 means that no account was chosen and yields the default one. The result is
// empty if the named account is not in the user's view or if there is none at all; there is no
// fallback from a missing named account to the default.
std::optional<TMessagingAccount> TVelMessaging::GetAccountData(qint64 accountID)
{
    Transaction read(MainConnection(), {.readOnly = true});
    const std::optional<Record> row =
        accountID != 0 ? read.row(kAccount, {{"ACCOUNT_ID", accountID}}) : read.row(kDefaultAccount);
    if (!row)
        return std::nullopt;
    return AccountOf(*row);
}

// User templates are tried before built-in ones unless the search is limited to one kind. Among
// the user's, the bare name goes before the name with a language: with language DE, "Invoice" is
// tried before "Invoice.DE". Built-in ones are tried in the current language and then in English.
// If nothing fits, the item returned has Found unset, which callers must check.
TSearchedTemplateItem TVelMessaging::FindTemplate(const QString& templateClass, const QString& templateName,
                                                  TMessageTemplateSearch search)
{
    const QString language = CurrentLanguageCode().toUpper();
    if (search != TMessageTemplateSearch::mtsSystem) {
        Transaction read(MainConnection(), {.readOnly = true});
        for (const QString& name : {templateName, templateName + '.' + language}) {
            if (const std::optional<Record> row =
                    read.row(kUserTemplate, {{"TEMPLATE_CLASS", templateClass}, {"TEMPLATE_NAME", name}}))
                return {.Found = true,
                        .Subject = (*row)["TEMPLATE_SUBJECT"].toString(),
                        .Body = (*row)["TEMPLATE_BODY"].toString(),
                        .IsHTML = (*row)["TEMPLATE_IS_HTML"].toInt() == 1};
        }
    }
    if (search != TMessageTemplateSearch::mtsUser) {
        // For class "Bill", name "First" and language DE this looks for
        // "MessageTemplate_Bill_First_DE" and then for the same name ending in "EN". The class and
        // the name therefore have to match the file names, apart from case.
        const QString stem = "MessageTemplate_" + templateClass + '_' + templateName + '_';
        for (const QString& code : {language, QString("EN")})
            if (std::optional<TSearchedTemplateItem> found = BuiltInTemplate(stem + code))
                return *found;
    }
    return {};
}

// Accepts a single address and throws otherwise. Separators are refused first, because a text with
// two addresses joined by a comma or semicolon would otherwise pass as one recipient, and a line
// break could start a new header line. What envelopeRecipients returns is dropped: it is called
// here for its own checks.
void TVelMessaging::CheckAddress(const QString& address)
{
    MailMessage probe{.recipient = address};
    if (address.contains('\r') || address.contains('\n') || address.contains(',') || address.contains(';'))
        throw Error(tr("\"%1\" is not one e-mail address.").arg(address.simplified()));
    probe.envelopeRecipients();
}

// Subjects and sender names end up in header lines, where a line break would begin another header.
// The error text shows the value simplified, so that the break does not spoil the message.
void TVelMessaging::CheckHeader(const QString& text)
{
    if (text.contains('\r') || text.contains('\n'))
        throw Error(tr("A subject or a name in a message may not hold a line break: \"%1\".").arg(text.simplified()));
}

// Stores one message for one recipient and returns its key. It opens no transaction of its own:
// the caller decides whether several messages stand or fall together. An Error in the email makes
// the row a failed one from the start, which SendQueuedMessages will not try.
qint64 TVelMessaging::Queue(Transaction& transaction, const TComposedEmail& email, const QString& templateClass,
                            const TSendOptions& options)
{
    if (options.CustomAddToQueue) {
        // The caller's queue stores the message with the others of this sending, in the same transaction.
        TComposedEmail within = email;
        // Points to the caller's transaction and is set on a copy, so the email passed in stays
        // unchanged. The callback must not keep the pointer beyond the call.
        within.Queueing = &transaction;
        return options.CustomAddToQueue(within);
    }
    const qint64 id = transaction
                          .scalar(kQueueInsert, {{"EMAIL_SUBJECT", email.Subject},
                                                 {"EMAIL_TO", email.Recipient},
                                                 {"EMAIL_BODY", email.Body},
                                                 {"EMAIL_ERROR", email.Error},
                                                 {"ACCOUNT_ID", email.AccountID},
                                                 {"EMAIL_IS_HTML", int(email.IsHTML)},
                                                 {"TEMPLATE_CLASS", Value::textOrNull(templateClass)},
                                                 {"EMAIL_SCHEDULED", int(email.IsScheduled())},
                                                 {"EMAIL_SCHEDULED_FOR", email.ScheduledFor}})
                          .toInt64();
    // The attachments are read only now, within the call, so readers that depend on the current
    // row of a data set see the row the caller has set.
    StoreAttachments(transaction, kQueueAttachment, id, ReadAttachments(email.Attachments));
    return id;
}

// Checks the subject and all recipients before anything is queued or sent, then takes one of two
// ways. Queueing puts all recipients into one transaction. Direct sending gives each recipient a
// mail and a transaction of their own, so a failure for the second of three affects neither the
// first nor the third: the second goes into the queue with its error, and the others into the log.
void TVelMessaging::SendMessage(const QString& body, const QString& subject, const QStringList& recipients,
                                const std::vector<TOnDemandAttachment>& attachments, bool isHTML,
                                const TSendOptions& options)
{
    RefuseOnOfflineCopy();
    CheckHeader(subject);
    for (const QString& recipient : recipients)
        CheckAddress(recipient);

    const Value account = Value::idOrNull(options.AccountID);
    const bool toQueue = QueuesAll(options);
    // Captures by reference and is used only within this call. The attachments are a parameter
    // because the queue path passes the unread ones, while the direct path passes the bytes it has
    // already sent.
    const auto email = [&](const QString& recipient, const std::vector<TOnDemandAttachment>& with, Value error) {
        return TComposedEmail{.Recipient = recipient,
                              .Subject = subject,
                              .Body = body,
                              .Attachments = with,
                              .IsHTML = isHTML,
                              .AccountID = account,
                              .Error = std::move(error)};
    };
    if (toQueue) {
        Transaction queue(MainConnection());
        SaveScope save(queue);
        for (const QString& recipient : recipients)
            Queue(queue, email(recipient, attachments, {}), options.TemplateClass, options);
        return;
    }

    // Asked for only after the queue path has returned, so messages can be queued while no account
    // exists.
    const std::optional<TMessagingAccount> data = GetAccountData(options.AccountID);
    if (!data) {
        if (confirm(tr("There is no message account set. Add all messages to queue?"), MessageKind::Information))
            SendMessage(body, subject, recipients, attachments, isHTML,
                        {.AddToQueue = true, .AccountID = options.AccountID});
        return;
    }
    // The sender name comes with the account and could not be checked with the subject above.
    // Messages that are queued get this check when SendQueuedMessages sends them.
    CheckHeader(data->SenderName);
    const TMailer mailer{data->Server()};
    for (const QString& recipient : recipients) {
        // Read once per recipient and before sending, so that the mail and the record kept of it
        // hold the same bytes even if a file changes in between.
        const QList<MailAttachment> read = ReadAttachments(attachments);
        // An empty string means that the server took the message. The transaction that records the
        // outcome is opened after this call, so that none is held open while the mail server
        // answers.
        const QString error = mailer.Send(MailOf(*data, recipient, subject, body, isHTML, read));
        // Each outcome is committed as soon as it is known, so that what the server took is never sent again.
        Transaction record(MainConnection());
        SaveScope save(record);
        if (!error.isEmpty()) {
            Queue(record, email(recipient, Kept(read), error.left(kErrorLength)), options.TemplateClass, options);
        } else if (options.CustomAddToLog) {
            options.CustomAddToLog(email(recipient, Kept(read), {}));
        } else {
            const qint64 id = record
                                  .scalar(kLogSent, {{"EMAIL_SUBJECT", subject},
                                                     {"EMAIL_TO", recipient},
                                                     {"EMAIL_BODY", body},
                                                     {"ACCOUNT_ID", account},
                                                     {"EMAIL_IS_HTML", int(isHTML)}})
                                  .toInt64();
            StoreAttachments(record, kSentAttachment, id, read);
        }
    }
}

// Works in three steps: fill all messages, check them all, then queue or send them. It returns
// without a word if there is neither an e-mail field nor a recipient, or if no template is found.
// With rows, each row gives a message, and the data set is left on the last row visited.
void TVelMessaging::SendMessagesFromTemplate(const QString& templateClass, const QString& templateName,
                                             TMustacheObjectList* objects, const QString& masterObject,
                                             const QString& emailField, const std::vector<RowId>* rows,
                                             const QStringList& recipients,
                                             const std::vector<TOnDemandAttachment>& attachments,
                                             const TSendOptions& options)
{
    RefuseOnOfflineCopy();
    DataSet* master = nullptr;
    if (objects)
        if (auto* item = dynamic_cast<TMustacheDataSetItem*>(objects->GetItemByName(masterObject)))
            master = &item->GetDataSet();
    // The field counts only if the master data set really has it. Otherwise the given recipients
    // are the only source of addresses, and without them there is nobody to write to.
    const bool hasEmailField = master && !emailField.isEmpty() && master->fieldIndex(emailField) >= 0;
    if (!hasEmailField && recipients.isEmpty())
        return;
    const TSearchedTemplateItem found =
        FindTemplate(templateClass, templateName, TMessageTemplateSearch::mtsPreferUser);
    if (!found.Found)
        return;

    // A message with its texts already filled in, so that the checks below see exactly what will
    // be sent. Row stays kNoRow for a message that belongs to no single row.
    struct Filled
    {
        QString Subject, Body;
        QStringList To;
        RowId Row = kNoRow;
    };
    std::vector<Filled> messages;
    if (!objects) {
        // Without objects there are no values to fill in, so the template's text is used as it
        // stands, placeholders included.
        messages.push_back({found.Subject, found.Body, recipients});
    } else {
        const TMustacheParser parser(*objects);
        // A value goes into an HTML body as text, which its markup characters cannot change.
        const auto body = [&] {
            return parser.Parse(found.Body, found.IsHTML ? TMustacheValues::Html : TMustacheValues::Plain);
        };
        if (rows && master) {
            for (const RowId row : *rows) {
                // Must come before the parsing and the address lookup, which take their values
                // from the current row.
                master->moveTo(row);
                // The row's own address replaces the recipients instead of joining them. With
                // three rows of which the second has no address, the first and third go to their
                // own addresses and the second to the given recipients.
                const QString address = hasEmailField ? (*master)[emailField].toString().trimmed() : QString();
                messages.push_back(
                    {parser.Parse(found.Subject), body(), address.isEmpty() ? recipients : QStringList{address}, row});
            }
        } else {
            messages.push_back({parser.Parse(found.Subject), body(), recipients});
        }
    }
    // Every message is checked before the first leaves, so that a bad address never leaves some of them sent.
    for (const Filled& message : messages) {
        CheckHeader(message.Subject);
        for (const QString& address : message.To)
            CheckAddress(address);
    }
    TSendOptions with = options;
    // Replaces whatever class the options carried, so that messages queued from here are stored
    // under the class whose template was used.
    with.TemplateClass = templateClass;
    // An attachment made from the rows, such as a report of the client, is read while its message's row is current.
    const auto each = [&](const std::function<void(const Filled&)>& send) {
        for (const Filled& message : messages) {
            // A row without an address, when no recipients were given, still produced a message.
            // It is passed over here and does not stop the others.
            if (message.To.isEmpty())
                continue;
            if (message.Row != kNoRow)
                master->moveTo(message.Row);
            send(message);
        }
    };
    if (!QueuesAll(with)) {
        each([&](const Filled& message) {
            SendMessage(message.Body, message.Subject, message.To, attachments, found.IsHTML, with);
        });
        return;
    }
    // A mailing that only fills the queue goes in whole or not at all.
    Transaction queue(MainConnection());
    SaveScope save(queue);
    each([&](const Filled& message) {
        for (const QString& recipient : message.To)
            Queue(queue,
                  {.Recipient = recipient,
                   .Subject = message.Subject,
                   .Body = message.Body,
                   .Attachments = attachments,
                   .IsHTML = found.IsHTML,
                   .AccountID = Value::idOrNull(with.AccountID)},
                  templateClass, with);
    });
}

// Messages are queued on request, in offline mode, or when no account was chosen and the option
// hands sending to the mailer service. Choosing an account explicitly therefore bypasses that
// option, but not the offline mode.
bool TVelMessaging::QueuesAll(const TSendOptions& options)
{
    return options.AddToQueue || FOfflineMode ||
           (options.AccountID == 0 && Options().GetOption("General.UseMailerService"));
}

// First reads the queue and sorts out what is due, then sends those messages one at a time. An
// empty emailIDs means the whole queue. Of five messages, one scheduled for later, one with an old
// error, one without a subject and two that are sent, the result is Waiting 1, Failed 2, Sent 2
// and a single entry in Errors, as old errors are counted but not listed. A message taken by
// another run is not counted.
TQueueRun TVelMessaging::SendQueuedMessages(const std::vector<qint64>& emailIDs, const QDateTime& now)
{
    struct Queued
    {
        qint64 ID;
        qint64 Account;
        QString Subject, To, Body;
        bool IsHTML;
        QString Key;
        bool PaperDenied;
    };
    TQueueRun run;
    // Collected first so that the reading transaction ends with its block and is not held open
    // through the whole sending.
    std::vector<Queued> due;
    {
        Transaction read(MainConnection(), {.readOnly = true});
        for (const Query& row : read.query(kQueued)) {
            const qint64 id = row["EMAIL_ID"].toInt64();
            if (!emailIDs.empty() && std::ranges::find(emailIDs, id) == emailIDs.end())
                continue;
            const Value when = row["EMAIL_SCHEDULED_FOR"];
            // A scheduled message without a time waits, and one due exactly now is sent. kClaim
            // applies the same rule, so both must be changed together.
            if (row["EMAIL_SCHEDULED"].toInt() == 1 && (when.isNull() || when.toDateTime() > now)) {
                ++run.Waiting;
                continue;
            }
            // A message that failed waits for the user to requeue it; it is not tried again behind his back.
            if (!row["EMAIL_ERROR"].isNull()) {
                ++run.Failed;
                continue;
            }
            // A null account becomes 0, which GetAccountData takes as the default account, so such
            // a message uses the default that applies at the time of sending.
            due.push_back({id, row["ACCOUNT_ID"].isNull() ? 0 : row["ACCOUNT_ID"].toInt64(),
                           row["EMAIL_SUBJECT"].toString(), row["EMAIL_TO"].toString(), row["EMAIL_BODY"].toString(),
                           row["EMAIL_IS_HTML"].toInt() == 1, QueuedMessageKey(id, row["EMAIL_CREATED"]),
                           row["PAPER_DENIED"].toInt() == 1});
        }
    }

    std::map<qint64, std::optional<TMessagingAccount>> accounts;
    for (const Queued& message : due) {
        // Each account is fetched once per run. Testing for the key rather than the value also
        // remembers an account that was not found, so it is not looked up again for each message.
        if (!accounts.contains(message.Account))
            accounts[message.Account] = GetAccountData(message.Account);
        const std::optional<TMessagingAccount>& account = accounts[message.Account];
        QString error;
        // These checks come before the one for the account, so a message that could not be sent
        // anyway is marked failed even while no account is set up.
        if (message.Subject.trimmed().isEmpty()) {
            error = tr("The message does not have a subject.");
        } else if (!IsPlausibleEMail(message.To.trimmed())) {
            error = tr("Invalid email address.");
        } else if (message.PaperDenied) {
            // The server no longer shows its attachments: sent without them, it would reach the client without the
            // paper it was written for.
            error = tr("The message carries a working paper that you may no longer read, so it is not sent.");
        } else if (!account) {
            // Nothing to send it through yet, which is no fault of the message: it waits, without an error, for an
            // account that the user may still set up, and goes out with the first run that finds one.
            ++run.Waiting;
            ++run.WithoutAccount;
            continue;
        }
        // One message a transaction: a run cut between the server's answer and this commit leaves only the message
        // in flight in the queue, which the next run sends again under the same Message-ID. The mail server cannot
        // take a message back, so marking it before sending would lose it instead.
        Transaction mark(MainConnection());
        // Declared after the transaction and therefore destroyed before it, also when the loop
        // goes on by continue.
        SaveScope save(mark);
        try {
            // Claimed even if an error is already known, so that a failure is not written over a
            // message that another run has taken or the user has changed meanwhile. An update
            // count of 0 means that the row is no longer as it was read.
            if (mark.execute(kClaim, {{"EMAIL_ID", message.ID}, {"NOW", now}}) == 0)
                continue; // sent, failed, deleted or put off by another run since it was read
        } catch (const DatabaseError& taken) {
            if (taken.kind() != DatabaseError::Kind::LockConflict)
                throw;
            continue; // another run is sending it
        }
        // An empty error also guarantees that the account is present, since a message without one
        // has left the loop above. The uses of account below rely on this.
        if (error.isEmpty()) {
            try {
                CheckHeader(message.Subject);
                CheckHeader(account->SenderName);
                CheckAddress(message.To);
                QList<MailAttachment> attachments;
                Transaction read(MainConnection(), {.readOnly = true});
                for (const Query& row : read.query(kQueuedAttachments, {{"EMAIL_ID", message.ID}}))
                    attachments.append({row["ATTACHMENT_TYPE"].toString(), row["ATTACHMENT_NAME"].toString(),
                                        row["ATTACHMENT_DATA"].toBytes()});
                // Ends the reading before the mail goes out; the claim in the other transaction
                // stays open until the outcome is written.
                read.commit();
                MailMessage mail =
                    MailOf(*account, message.To, message.Subject, message.Body, message.IsHTML, attachments);
                // Gives each attempt the same Message-ID, so that a repeat after an interrupted
                // run can be recognised as the same message.
                mail.messageKey = message.Key;
                error = TMailer{account->Server()}.Send(mail);
            } catch (const DatabaseError& failure) {
                // The server went away, which is no fault of the message: marking it failed on the connection made
                // anew would hold it back until the user requeued it. It stays queued as it is, for the next run, and
                // the run ends with the loss for the user to see.
                if (failure.kind() == DatabaseError::Kind::ConnectionLost)
                    throw;
                error = failure.message();
            } catch (const Error& refused) {
                error = refused.message();
            }
        }
        // Written through the transaction that holds the claim, so the row is released together
        // with its new state and another run cannot find it free but unmarked.
        if (error.isEmpty()) {
            mark.execute(kMarkSent, {{"EMAIL_ID", message.ID}});
            ++run.Sent;
        } else {
            mark.execute(kMarkFailed, {{"EMAIL_ERROR", error.left(kErrorLength)}, {"EMAIL_ID", message.ID}});
            ++run.Failed;
            run.Errors << error;
        }
    }
    return run;
}

// The cast is to a reference, so it throws std::bad_cast if another implementation of
// IVelMessaging has been registered.
TVelMessaging& VelMessaging()
{
    return dynamic_cast<TVelMessaging&>(AuditApp->Get<IVelMessaging>());
}

// The type is settled at once, from the path if none is given, but the file is opened only when
// the attachment is read. The file must therefore still exist at sending time, and a missing one
// shows up as an error then, not here. The path is captured by value, so the reader can outlive
// this call.
TOnDemandAttachment FileAttachment(const QString& name, const QString& path, const QString& mimeType)
{
    const QString type = !mimeType.isEmpty() ? mimeType : QMimeDatabase().mimeTypeForFile(path).name();
    return {name, type, [path] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw Error(
                        TVelMessaging::tr("The file \"%1\" cannot be attached: %2").arg(path, file.errorString()));
                return file.readAll();
            }};
}

// Has to run before VelMessaging is first called, because it registers the implementation that is
// looked up there.
void RegisterMessaging()
{
    RegisterModule<IVelMessaging, TVelMessaging>();
    RegisterMessagingPages();
}

} // namespace quenley
