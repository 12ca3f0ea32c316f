#pragma once

#include "core/modules/messaging.h"

#include <QCoreApplication>
#include <QDateTime>

#include <optional>

class QMenu;

namespace quenley {

class Transaction;
class TVelMessagingOptions;
struct SmtpServer;

/// Where to look for a message template.
enum class TMessageTemplateSearch {
    mtsSystem,     ///< the program's own templates only
    mtsUser,       ///< the database's only
    mtsPreferUser, ///< the database's first, then the program's
};

struct TSearchedTemplateItem
{
    bool Found = false;
    QString Subject;
    QString Body;
    bool IsHTML = false;
};

/// An account that the current employee may send through, with its password in plain text. Never logged or shown.
struct TMessagingAccount
{
    qint64 ID = 0;
    QString User;
    QString Password;
    QString Host;
    bool UseSSL = false; ///< TLS from the first byte; otherwise the server must offer STARTTLS
    int Port = 25;
    bool UseLoginAuthentication = false;
    bool AcceptAllCertificates = false; ///< the owner has accepted a certificate that does not match
    QString SenderEmail;
    QString SenderName;

    SmtpServer Server() const;
};

/// Records one sent message in place of the sent log.
using TMessageAddToLogProc = std::function<void(const TComposedEmail&)>;

/// How a message leaves: sent at once through the account, or queued.
struct TSendOptions
{
    bool AddToQueue = false;
    qint64 AccountID = 0; ///< 0: the default account, the first that the employee may use
    QString TemplateClass = {};
    std::function<qint64(const TComposedEmail&)> CustomAddToQueue = {};
    TMessageAddToLogProc CustomAddToLog = {};
};

/// What one run over the queue did.
struct TQueueRun
{
    int Sent = 0;
    /// Due messages of this run that stayed in the queue: refused now, or failed before and not requeued.
    int Failed = 0;
    int Waiting = 0; ///< scheduled for later, held for manual sending or without an account to go through: left alone
    /// Of those waiting, the ones that found no account to go through: not sent, though nothing is wrong with them.
    int WithoutAccount = 0;
    QStringList Errors;
};

/// The one messaging service of the program. Messages go out through the employee's own or public accounts over SMTP,
/// or wait in his queue in the database; what was sent is in his sent log.
class TVelMessaging : public IVelMessaging
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessaging)

public:
    TVelMessaging();
    ~TVelMessaging() override;

    QString Name() const { return tr("Messaging"); }

    // The windows come from the modules that make them; without one the operation does nothing.
    struct TWindows
    {
        std::function<void(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                           const std::vector<TOnDemandAttachment>& attachments,
                           std::function<qint64(const TComposedEmail&)> addToQueue)>
            Compose;
        std::function<void(const QString& templateClass, TMustacheObjectList& objects,
                           const TEmailRecipients& recipients)>
            ComposeToRows;
        std::function<void()> Queue;
        /// The template list of a class for choosing one; its TEMPLATE_ID or null.
        std::function<Value(const QString& templateClass, TMustacheObjectList* objects)> SelectTemplate;
    };
    static void SetWindows(TWindows windows);

    void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                    const std::vector<TOnDemandAttachment>& attachments = {},
                    std::function<qint64(const TComposedEmail&)> addToQueue = {}) override;
    void SendEmailsToRows(const QString& templateClass, TMustacheObjectList& objects,
                          const TEmailRecipients& recipients) override;
    void CreateDefaultSystemMenu(QWidget& window, const QString& templateClass,
                                 TGetMessagingObjectListFunc objects) override;
    void ShowMailQueue() override;
    int GetQueueMessageCount() override;
    bool OfflineMode() const override { return FOfflineMode; }
    void SetOfflineMode(bool offline) override;

    TVelMessagingOptions& Options();

    /// The account of that key, or with 0 the first that the employee may use; none when he may use none of that key.
    std::optional<TMessagingAccount> GetAccountData(qint64 accountID);

    TSearchedTemplateItem FindTemplate(const QString& templateClass, const QString& templateName,
                                       TMessageTemplateSearch search);

    /// One message to each recipient. Every address and header is checked before anything is sent or queued: a bad
    /// one raises an error and leaves nothing behind. A message that fails stays in the queue with its error.
    void SendMessage(const QString& body, const QString& subject, const QStringList& recipients,
                     const std::vector<TOnDemandAttachment>& attachments, bool isHTML, const TSendOptions& options);

    /// Fills the template for each of the rows (or once, without rows) and sends it as SendMessage does. A row whose
    /// address field is empty goes to `recipients`.
    void SendMessagesFromTemplate(const QString& templateClass, const QString& templateName,
                                  TMustacheObjectList* objects, const QString& masterObject, const QString& emailField,
                                  const std::vector<RowId>* rows, const QStringList& recipients,
                                  const std::vector<TOnDemandAttachment>& attachments, const TSendOptions& options);

    /// Sends the employee's queued messages of these keys, or all of them, that are due: not scheduled, or scheduled
    /// for a time that has come. Each message is moved to the sent log and committed as soon as the server has taken
    /// it; a failure is stored with the message. Delivery is at least once: a run cut off after the server took a
    /// message and before its move was committed leaves that one message queued, and the next run sends it again with
    /// the same Message-ID. None is lost, and none in the sent log is sent again. A lost connection to the database is
    /// no failure of a message: it ends the run with its DatabaseError, and the message being read or sent stays queued
    /// without an error.
    TQueueRun SendQueuedMessages(const std::vector<qint64>& emailIDs = {},
                                 const QDateTime& now = QDateTime::currentDateTime());

    /// Stores one message with its attachments in the employee's queue, or hands it to the options' own queue, and
    /// gives its key. The transaction is the caller's, so that many messages go in together or not at all.
    qint64 Queue(Transaction& transaction, const TComposedEmail& email, const QString& templateClass,
                 const TSendOptions& options = {});

    /// Checks an address as it goes into a message's header; raises an error with the reason.
    static void CheckAddress(const QString& address);
    /// Checks a text that goes into a header, such as the subject.
    static void CheckHeader(const QString& text);

private:
    static TWindows& Windows();
    /// Whether a message with these options goes to the queue rather than out at once.
    bool QueuesAll(const TSendOptions& options);

    bool FOfflineMode = false;
    std::unique_ptr<TVelMessagingOptions> FOptions;
};

/// The service, once the messaging module is registered.
TVelMessaging& VelMessaging();

/// A message template document: the element MessageTemplate, whose attribute TemplateType is "html" for an HTML body,
/// with the elements Subject and Body. Raises an error for a document that is not one.
TSearchedTemplateItem ReadMessageTemplate(const QByteArray& document);

/// An attachment that reads a file when it is sent; a file that is gone is an error then.
TOnDemandAttachment FileAttachment(const QString& name, const QString& path, const QString& mimeType = {});

/// The module, with its pages "Accounts" and "Options" of the settings window.
void RegisterMessaging();
void RegisterMessagingPages();

} // namespace quenley
