#pragma once

#include "core/modules/messaging.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

#include <QDateTime>

#include <optional>

class QVBoxLayout;

namespace quenley {

class IVelMessageEditorFrame;
class TVelMessagingMailQueueFrame;

/// "Send email": one message, written once and filled for each recipient, that goes into the employee's queue and
/// then out at once, or waits until a set time. Recipients are the addresses typed into "To" or the selected rows of
/// a list, each of which gets a message with its own values.
class TVelMessagingSendMailForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingSendMailForm)

public:
    /// To the addresses of `recipient`.
    TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects, const QString& recipient,
                              std::vector<TOnDemandAttachment> attachments,
                              std::function<qint64(const TComposedEmail&)> addToQueue);
    /// To the rows.
    TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects, const TEmailRecipients& recipients);
    ~TVelMessagingSendMailForm() override;

    /// Fills the message for every recipient and queues them all, or, when any address or template is wrong, none.
    /// Gives the keys of the queued messages.
    std::vector<qint64> QueueMessages(const QDateTime& scheduledFor, bool scheduled);
    void Send();
    void Schedule();
    void SelectTemplate();
    /// Switches the body editor; asks whether to clear a body that has content.
    void SetMessageType(bool html, bool ask = true);
    void AttachFile(const QString& path);
    /// Adds the addresses chosen in the address book to those of the current recipient, after a comma.
    void AddFromAddressBook();

    bool IsHTML() const;
    QString Body() const;
    void SetBody(const QString& body);
    const std::vector<TOnDemandAttachment>& Attachments() const { return FAttachments; }
    TVelMessagingMailQueueFrame& QueueFrame() { return *fraQueue; }

    ComboEditor cbAccount{"cbAccount", tr("Account")};
    /// The address text of the one recipients row when the message goes to typed addresses.
    TextEditor edTo{"edTo", tr("To")};
    TextEditor edSubject{"edSubject", tr("Subject")};
    /// A row for each source of messages: ID, the position of the row among those chosen (0 for typed addresses),
    /// EMAIL_ADDRESS, one address or several separated by "," or ";", and a copy of each display field.
    DataSet mtEmails;
    DataGrid grRecipients{"grRecipients"};
    /// The attachments by their position, with names that the user may edit in place.
    ObjectTree<int> AttachmentList;
    DataGrid lbAttachments{"lbAttachments"};
    QWidget* pnMessage;

    Action acSend;
    Action acSchedule;
    Action acTemplate;
    Action acPlainText;
    Action acHTML;
    Action acAddressBook;
    Action acClose;
    Action acAttachFile;
    Action acDeleteAttachment;

protected:
    Layout BuildLayout() override;

private:
    TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects);
    void LoadAccounts();
    void LoadDefaultTemplate();
    void RefreshAttachments();
    void DeleteAttachments();
    void BuildRecipients(const TEmailRecipients& recipients);
    /// The typed addresses into the one recipients row.
    void PostTypedAddresses();
    /// Whether the account is there or the outside mailer service sends; otherwise says so and opens the options.
    bool CheckAccount();

    QString FTemplateClass;
    TMustacheObjectList& FObjects;
    std::vector<TOnDemandAttachment> FAttachments;
    std::function<qint64(const TComposedEmail&)> FCustomAddToQueue;
    QString FMasterDataSet;
    std::vector<RowId> FBookmarks;
    bool FMultiMessage = false;
    std::unique_ptr<IVelMessageEditorFrame> FEditorFrame;
    QVBoxLayout* FMessageLayout;
    TVelMessagingMailQueueFrame* fraQueue;
};

/// Gives the messaging service its compose, queue and template windows.
void RegisterMessagingWindows();

} // namespace quenley
