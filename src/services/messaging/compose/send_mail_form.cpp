/*
 * Implements the compose window, which fills a subject and a body from the template objects and
 * queues one message for each address. Both public constructors run the shared one, then build the
 * recipients table and load the default template, the attachments and the accounts. Send and
 * Schedule both pass through CheckAccount and QueueMessages. FMultiMessage decides where the
 * addresses come from: the typed edTo for a single message, the rows of mtEmails for a mailing.
 * FBookmarks ties those rows to the master data set, whose position moves while messages are
 * filled and queued and is then put back.
 */
#include "services/messaging/compose/send_mail_form.h"

#include "core/database/vel_dm.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/data/data_set.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "services/messaging/compose/address_book_dialog.h"
#include "services/messaging/compose/message_editors.h"
#include "services/messaging/compose/schedule_dialog.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/messaging/templates/organisation_object.h"
#include "services/messaging/templates/template_check.h"
#include "services/messaging/templates/templates_forms.h"
#include "util/procs/text_procs.h"
#include "util/templates/mustache.h"

#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>

#include <numeric>

namespace quenley {
namespace {

const Sql kAccounts{"select ACCOUNT_ID, ACCOUNT_NAME from VIEW_USER_MESSAGE_ACCOUNTS order by ACCOUNT_NAME"};
const Sql kTemplate{"select TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_IS_HTML from VIEW_MESSAGE_TEMPLATES where "
                    "TEMPLATE_ID = :TEMPLATE_ID"};

Connection& MainConnection()
{
    return VelDM->cnVel;
}

// The answer matters in three places: LoadAccounts offers an extra entry, CheckAccount passes
// without an account, and Send leaves the queued messages alone instead of sending them from here.
bool UseMailerService()
{
    return VelMessaging().Options().GetOption("General.UseMailerService");
}

Error InvalidAddress()
{
    return Error(TVelMessagingSendMailForm::tr("Email address is not valid."));
}

/// The addresses of one "To" text, each checked: a text holds one address or several separated by ";" or ",".
QStringList AddressesOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        throw InvalidAddress();
    QStringList addresses;
    for (const QString& part : text.split(QRegularExpression("[;,]"))) {
        if (part.isEmpty())
            continue;
        const QString address = part.trimmed();
        if (!IsPlausibleEMail(address))
            throw InvalidAddress();
        TVelMessaging::CheckAddress(address);
        addresses << address;
    }
    // A text of separators alone, such as ";,", gets through the loop without yielding an address
    // and is refused here.
    if (addresses.isEmpty())
        throw InvalidAddress();
    return addresses;
}

/// A display field as the recipients table keeps it: of the source's type, label, width and format, so that amounts
/// keep their decimals; a field whose text is not its value, as a look-up's, as that text.
Field RecipientField(const Field& source)
{
    const bool asText = source.hasOwnText() || source.type() == FieldType::Unknown || source.type() == FieldType::Blob;
    Field copy =
        asText ? Field(source.name(), source.label(), FieldType::String) : Field(source.column()).label(source.label());
    copy.width(source.width());
    // Money takes precedence: such a field is marked as money and its display format is not
    // carried over. A copy kept as text gets neither.
    if (!asText && source.isMoney())
        copy.money();
    else if (!asText && !source.displayFormat().isEmpty())
        copy.format(source.displayFormat());
    return copy;
}

std::vector<GridColumn> RecipientColumns(const DataSet& table)
{
    std::vector<GridColumn> columns;
    // Hidden fields, such as the table's own ID, stay in the data but get no column.
    for (int at = 0; at < table.fieldCount(); ++at)
        if (const Field& field = table.field(at); !field.isHidden())
            columns.emplace_back(field.name());
    return columns;
}

} // namespace

// The shared part of both public constructors. It leaves the window with an empty plain editor but
// without recipients or accounts, which the delegating constructors add in their bodies.
TVelMessagingSendMailForm::TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects)
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Send email"), .Icon = "mail-send", .HelpContext = 700112, .Size = {110, 34}}),
      AttachmentList({.roots =
                          [this] {
                              // The nodes of the list are positions in FAttachments, 0 to size -
                              // 1, not the attachments themselves. Whatever adds or removes an
                              // attachment must therefore call RefreshAttachments, or the list
                              // keeps positions that no longer match.
                              std::vector<int> positions(FAttachments.size());
                              std::iota(positions.begin(), positions.end(), 0);
                              return positions;
                          }}),
      pnMessage(new QWidget),
      acSend(this, "acSend", tr("Send"), "mail-send", {.run = [this] { Send(); }, .primary = true}),
      acSchedule(this, "acSchedule", tr("Schedule"), "clock", [this] { Schedule(); }),
      acTemplate(this, "acTemplate", tr("Template"), "template",
                 {.hint = tr("Select existing or create new template"), .run = [this] { SelectTemplate(); }}),
      acPlainText(this, "acPlainText", tr("Plain text"), "text-field",
                  {.run = [this] { SetMessageType(false); }, .checked = [this] { return !IsHTML(); }}),
      acHTML(this, "acHTML", tr("HTML"), "code",
             {.run = [this] { SetMessageType(true); }, .checked = [this] { return IsHTML(); }}),
      acAddressBook(this, "acAddressBook", tr("Address book"), "address-book", [this] { AddFromAddressBook(); }),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(mrCancel); }),
      acAttachFile(this, "acAttachFile", tr("Attach file"), "attachment",
                   {.shortcut = "Ctrl+Shift+A",
                    .run =
                        [this] {
                            const QString path =
                                askOpenFile({.title = tr("Attach file"), .filter = tr("All files (*.*)|*.*")});
                            if (!path.isEmpty())
                                AttachFile(path);
                        }}),
      acDeleteAttachment(
          this, "acDeleteAttachment", tr("Delete"), "delete",
          {.run = [this] { DeleteAttachments(); }, .enabled = [this] { return bool(lbAttachments.current()); }}),
      FTemplateClass(std::move(templateClass)),
      FObjects(objects),
      FMessageLayout(new QVBoxLayout(pnMessage)),
      fraQueue(new TVelMessagingMailQueueFrame(FTemplateClass))
{
    FreeOnClose = false;
    pnMessage->setObjectName("pnMessage");
    FMessageLayout->setContentsMargins(0, 0, 0, 0);
    // A name edited in place is the attachment's name; an empty one is not taken.
    AttachmentList.field(
        Field{"ATTACHMENT_NAME", tr("Name")},
        [this](const int& at) { return at < int(FAttachments.size()) ? Value(FAttachments[at].Name) : Value(); },
        [this](const int& at, const Value& name) {
            if (at < int(FAttachments.size()) && !name.toString().trimmed().isEmpty())
                FAttachments[at].Name = name.toString().trimmed();
        });
    // Without a menu the subject keeps its usual context menu. With one, the position must be
    // mapped from the field to the screen before popup.
    if (QMenu* params = FObjects.CreatePopupMenu(&edSubject, [this](const QString& text) { edSubject.insert(text); })) {
        edSubject.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&edSubject, &QWidget::customContextMenuRequested, params,
                [this, params](const QPoint& at) { params->popup(edSubject.mapToGlobal(at)); });
    }
    // There is no editor yet, so this call is not cut short by the test for an unchanged kind; it
    // creates the first one. From here on SetBody has an editor to write to.
    SetMessageType(false, false);
}

TVelMessagingSendMailForm::TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects,
                                                     const QString& recipient,
                                                     std::vector<TOnDemandAttachment> attachments,
                                                     std::function<qint64(const TComposedEmail&)> addToQueue)
    : TVelMessagingSendMailForm(std::move(templateClass), objects)
{
    FAttachments = std::move(attachments);
    FCustomAddToQueue = std::move(addToQueue);
    // The table must exist before PostTypedAddresses can store an address in it. BuildRecipients
    // may also set edTo itself, so the given recipient is put in afterwards.
    BuildRecipients({});
    edTo.setValue(recipient);
    LoadDefaultTemplate();
    RefreshAttachments();
    LoadAccounts();
}

TVelMessagingSendMailForm::TVelMessagingSendMailForm(QString templateClass, TMustacheObjectList& objects,
                                                     const TEmailRecipients& recipients)
    : TVelMessagingSendMailForm(std::move(templateClass), objects)
{
    FCustomAddToQueue = recipients.AddToQueue;
    // This keeps the object's name, not its data set; QueueMessages looks the object up again by
    // it.
    FMasterDataSet = recipients.ObjectName;
    FAttachments = recipients.Attachments;
    BuildRecipients(recipients);
    LoadDefaultTemplate();
    RefreshAttachments();
    LoadAccounts();
}

TVelMessagingSendMailForm::~TVelMessagingSendMailForm() = default;

// The layout reads FMultiMessage, FAttachments and the fields of mtEmails, so it must be built
// after a constructor has filled them. With a single message the recipients page is hidden and
// edTo is shown; in a mailing it is the other way round.
Layout TVelMessagingSendMailForm::BuildLayout()
{
    // "Close" stands at the right end, apart from what is done with the message.
    return Column{Across{ToolBar{acSend, acSchedule, acTemplate,
                                 SubMenu{tr("Message type"), "code", {acPlainText, acHTML}}, acAddressBook}
                             .stretch(1),
                         ToolBar{acClose}},
                  Splitter{Group{tr("Message"), Item{cbAccount}, Item{edTo}.hidden(FMultiMessage), Item{edSubject},
                                 Item{pnMessage}.caption(tr("Message")).captionAbove().stretch(1)}
                               .named("lgMessage")
                               .stretch(3),
                           Group{tr("Attachments"), Grid{lbAttachments, AttachmentList}
                                                        .columns({GridColumn{"ATTACHMENT_NAME"}.stretch()})
                                                        .updateOnly()
                                                        .multiSelect()
                                                        .unsortable()
                                                        .autoWidth()
                                                        .remember({})
                                                        .option(&GridOptions::titles, false)
                                                        .option(&GridOptions::lines, false)
                                                        .option(&GridOptions::indicator, false)
                                                        .option(&GridOptions::useDefaults, false)
                                                        .style([this](const GridCell& cell, CellStyle& style) {
                                                            style.icon =
                                                                fileIcon(cell.row["ATTACHMENT_NAME"].toString());
                                                        })
                                                        .contextMenu({acAttachFile, acDeleteAttachment})
                                                        .noCaption()}
                               .named("lgAttachments")
                               .width(32)
                               .collapsibleAnew(FAttachments.empty())
                               .actions({acAttachFile, acDeleteAttachment})}
                      .named("spMessage")
                      .stretch(3),
                  Group{tr("Details"), Tabs{Page{tr("Recipients"), Grid{grRecipients, mtEmails}
                                                                       .columns(RecipientColumns(mtEmails))
                                                                       .readOnly()
                                                                       .autoWidth()
                                                                       .caption(tr("Emails"))
                                                                       .captionAbove()}
                                                .named("tsRecipients")
                                                .hidden(!FMultiMessage),
                                            Page{tr("E-mail queue"), Item{fraQueue}.noCaption()}.named("tsQueue")}
                                           .named("pcDetails")}
                      .named("lgDetails")
                      .collapsibleAnew(!FMultiMessage)};
}

bool TVelMessagingSendMailForm::IsHTML() const
{
    return FEditorFrame && FEditorFrame->IsHTML();
}

// SetMessageType calls this while the first editor is still to be made, hence the empty text when
// there is none.
QString TVelMessagingSendMailForm::Body() const
{
    return FEditorFrame ? FEditorFrame->Value() : QString();
}

// Unlike Body, this needs an editor; the shared constructor provides the first one.
void TVelMessagingSendMailForm::SetBody(const QString& body)
{
    FEditorFrame->SetValue(body);
}

// Swaps the editor when the kind differs and carries the text over unconverted, so HTML markup
// shows up as ordinary characters in the plain editor. Callers that replace the body straight
// afterwards pass false for ask.
void TVelMessagingSendMailForm::SetMessageType(bool html, bool ask)
{
    if (FEditorFrame && FEditorFrame->IsHTML() == html)
        return;
    QString text = Body();
    // The answer decides only whether the text is dropped. After a "no" the kind still changes and
    // the text moves to the new editor.
    if (ask && MessageBodyHasContent(text) && confirm(tr("Clear message contents before switching the type?")))
        text.clear();
    pnMessage->setUpdatesEnabled(false);
    // The guard turns painting on again even if creating or filling the new editor throws.
    const auto resume = qScopeGuard([this] { pnMessage->setUpdatesEnabled(true); });
    std::unique_ptr<IVelMessageEditorFrame> next = CreateMessageEditor(html, &FObjects);
    next->SetValue(text);
    FMessageLayout->addWidget(&next->Widget());
    // The new editor is put in the layout before the move, since next is null after it. The
    // assignment destroys the old editor, and Qt then takes that widget out of the layout and its
    // parent by itself.
    FEditorFrame = std::move(next);
}

void TVelMessagingSendMailForm::LoadDefaultTemplate()
{
    const TSearchedTemplateItem found =
        VelMessaging().FindTemplate(FTemplateClass, "Default", TMessageTemplateSearch::mtsPreferUser);
    // Without a template the subject stays as it is and the plain editor stays in place.
    if (!found.Found)
        return;
    edSubject.setValue(found.Subject);
    // The kind is set before the body, because SetBody writes to whichever editor is current. In
    // the other order an HTML body would first go through the plain editor and have its line ends
    // rewritten on the way. No question is asked, as the body is replaced at once.
    SetMessageType(found.IsHTML, false);
    SetBody(found.Body);
}

void TVelMessagingSendMailForm::LoadAccounts()
{
    std::vector<Choice> choices;
    Transaction read(MainConnection(), Transaction::ReadOnly);
    for (const Query& row : read.query(kAccounts))
        choices.push_back({row["ACCOUNT_ID"], row["ACCOUNT_NAME"].toString()});
    read.commit();
    // The value 0 stands for the outside service in this list; QueueMessages gives its messages no
    // account.
    if (UseMailerService())
        choices.push_back({Value(qint64(0)), tr("Messaging service")});
    // The service was appended after the accounts, so the query's order no longer holds and the
    // list is sorted anew by the user's locale. With accounts "Alpha" and "Zeta" the service falls
    // between them and "Alpha" is proposed; with "Zeta" alone the service comes first and the
    // field starts blank.
    std::ranges::sort(choices,
                      [](const Choice& a, const Choice& b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
    cbAccount.setChoices(choices);
    // The first entry is the one proposed, unless it is the outside service, which is chosen only on purpose.
    cbAccount.setValue(choices.empty() || choices.front().value.toInt64() == 0 ? Value() : choices.front().value);
}

void TVelMessagingSendMailForm::RefreshAttachments()
{
    AttachmentList.reload();
}

void TVelMessagingSendMailForm::AttachFile(const QString& path)
{
    // A folder fails this test just as a missing path does, and the list of attachments is left
    // unchanged.
    if (!QFileInfo(path).isFile())
        throw Error(tr("The file \"%1\" does not exist.").arg(path));
    FAttachments.push_back(FileAttachment(QFileInfo(path).fileName(), path));
    RefreshAttachments();
}

void TVelMessagingSendMailForm::AddFromAddressBook()
{
    const QString chosen = SelectEmailsFromAddressBook();
    if (chosen.isEmpty())
        return;
    const auto joined = [&chosen](const QString& present) {
        return present.isEmpty() ? chosen : present + ',' + chosen;
    };
    if (!FMultiMessage) {
        edTo.setValue(joined(edTo.value().toString()));
        return;
    }
    // In a mailing the addresses join those of the current row only, so the people added get the
    // message filled from that row. Without a current row nothing is added.
    if (mtEmails.current())
        mtEmails.update(mtEmails.currentId(), {{"EMAIL_ADDRESS", joined(mtEmails["EMAIL_ADDRESS"].toString())}});
}

void TVelMessagingSendMailForm::DeleteAttachments()
{
    std::vector<int> rows = AttachmentList.nodes(lbAttachments.selectedRows());
    // Positions outside FAttachments are dropped before the count is taken, so that the question
    // matches what is removed and erase gets only valid positions.
    std::erase_if(rows, [this](int at) { return at < 0 || at >= int(FAttachments.size()); });
    if (rows.empty())
        return;
    if (!confirm(rows.size() == 1 ? tr("Remove selected attachment?") : tr("Remove selected attachments?")))
        return;
    // The highest position goes first, because each removal shifts those behind it. To remove 1
    // and 3 out of five, 3 goes and then 1; the other way round, the second step would hit the
    // entry that began at 4.
    std::ranges::sort(rows, std::greater<>());
    for (const int row : rows)
        FAttachments.erase(FAttachments.begin() + row);
    RefreshAttachments();
}

// Creates mtEmails and fills it with one row for each bookmark that can still be found. The ID of
// a row is its index in FBookmarks, through which QueueMessages gets back to the master's row.
void TVelMessagingSendMailForm::BuildRecipients(const TEmailRecipients& recipients)
{
    auto* item = dynamic_cast<TMustacheDataSetItem*>(FObjects.GetItemByName(recipients.ObjectName));
    // An object without the e-mail field is treated as no master at all: the table then has just
    // one row, for the typed address.
    DataSet* master = item && item->GetDataSet().hasField(recipients.EmailField) ? &item->GetDataSet() : nullptr;
    std::vector<Field> fields{Field{"ID", FieldType::BigInt}.hidden(),
                              Field{"EMAIL_ADDRESS", tr("E-Mail"), FieldType::String, 4096}.width(40)};
    QStringList shown;
    // Each display field is taken once, and only if the master has it. ID and EMAIL_ADDRESS are
    // names of the table's own fields and would clash.
    if (master)
        for (const QString& name : recipients.DisplayFields)
            if (master->hasField(name) && !shown.contains(name) && name != "ID" && name != "EMAIL_ADDRESS") {
                shown << name;
                fields.push_back(RecipientField(master->field(name)));
                // A field hidden in the master is still copied, but RecipientColumns gives it no
                // column.
                if (master->field(name).isHidden())
                    fields.back().hidden();
            }
    mtEmails.createTable(std::move(fields));
    if (!master) {
        mtEmails.append({{"ID", 0}});
        return;
    }
    FBookmarks = recipients.Rows;
    // The count is of bookmarks, not of rows found: two bookmarks make a mailing even if one of
    // the rows is gone.
    FMultiMessage = FBookmarks.size() > 1;
    const RowId current = master->currentId();
    for (size_t at = 0; at < FBookmarks.size(); ++at) {
        // A row that is gone leaves a gap in the IDs: of three bookmarks with the second missing,
        // the rows get 0 and 2. Numbering them anew would tie the last one to the wrong bookmark.
        if (!master->moveTo(FBookmarks[at]))
            continue;
        Record values{{"ID", qint64(at)}, {"EMAIL_ADDRESS", (*master)[recipients.EmailField].toString()}};
        // This mirrors RecipientField: a field with a text of its own was made a String there, so
        // its text is stored; the others give their value.
        for (const QString& name : shown)
            values.set(name, mtEmails.field(name).type() == FieldType::String && master->field(name).hasOwnText()
                                 ? Value(master->text(name))
                                 : (*master)[name]);
        mtEmails.append(values);
    }
    // The data set comes from the caller's objects, so its position is put back after the walk
    // through the bookmarks.
    if (current != kNoRow)
        master->moveTo(current);
    mtEmails.first();
    if (!FMultiMessage)
        edTo.setValue(mtEmails["EMAIL_ADDRESS"]);
}

// Writes the typed text into the first row of mtEmails, so that QueueMessages can read addresses
// from the table in both modes. In a mailing edTo is hidden and the rows stay as they are.
void TVelMessagingSendMailForm::PostTypedAddresses()
{
    edTo.confirm();
    if (FMultiMessage)
        return;
    // The table can be empty when the only bookmarked row was not found; the typed address still
    // needs a row to go into.
    if (mtEmails.isEmpty())
        mtEmails.append({{"ID", 0}});
    mtEmails.first();
    mtEmails.update(mtEmails.currentId(), {{"EMAIL_ADDRESS", edTo.value().toString()}});
}

// Returns the ids of the queued messages, one for each address, or none when a mailing has no row
// with a plausible address. A missing subject or body or a wrong address throws before anything is
// queued. With scheduled set, an invalid moment means a scheduled message without a time.
std::vector<qint64> TVelMessagingSendMailForm::QueueMessages(const QDateTime& scheduledFor, bool scheduled)
{
    PostTypedAddresses();
    edSubject.confirm();
    const QString subject = edSubject.value().toString();
    const QString body = Body();
    if (subject.trimmed().isEmpty())
        throw Error(tr("The message does not have a subject."));
    if (!MessageBodyHasContent(body))
        throw Error(tr("The message body is empty."));
    // Subject and body are checked as the templates they are, before any value is filled in.
    CheckMessageTemplate(subject);
    CheckMessageTemplate(body);

    // Every message is filled and every address checked before the first is queued: a wrong one leaves nothing
    // behind, so that correcting it and sending again never mails anybody twice.
    const TMustacheParser parser(FObjects);
    auto* item = dynamic_cast<TMustacheDataSetItem*>(FObjects.GetItemByName(FMasterDataSet));
    DataSet* master = item ? &item->GetDataSet() : nullptr;
    // The outside mailer service is no account of the employee's: its messages go with none.
    const Value account = cbAccount.value().isNull() ? Value() : Value::idOrNull(cbAccount.value().toInt64());
    std::vector<TComposedEmail> messages;
    std::vector<RowId> rowOf; // of each message, for the caller's queue and the attachments that read the row
    const auto fill = [&](const QStringList& addresses, RowId row) {
        const QString filledSubject = parser.Parse(subject);
        // The check comes after the filling, because the values put in are part of the header too.
        TVelMessaging::CheckHeader(filledSubject);
        // A value goes into an HTML body as text: a client named "A & <b>B</b>" is not markup.
        const QString filledBody = parser.Parse(body, IsHTML() ? TMustacheValues::Html : TMustacheValues::Plain);
        for (const QString& address : addresses) {
            // Both lists grow together, so that rowOf[at] belongs to messages[at] in the queuing
            // loop below.
            rowOf.push_back(row);
            messages.push_back({.Recipient = address,
                                .Subject = filledSubject,
                                .Body = filledBody,
                                .Attachments = FAttachments,
                                .IsHTML = IsHTML(),
                                .AccountID = account,
                                .ScheduledFor = scheduled && scheduledFor.isValid() ? Value(scheduledFor) : Value(),
                                .Scheduled = scheduled});
        }
    };
    const RowId current = master ? master->currentId() : kNoRow;
    // The guard puts the master back on its row on every way out, also when an address or a
    // template throws halfway. Without a master, current is kNoRow and the pointer is not touched.
    const auto back = qScopeGuard([&] {
        if (current != kNoRow)
            master->moveTo(current);
    });
    // In a mailing to rows, a row without a plausible address is passed over; typed addresses must all be right.
    for (const Row& recipient : mtEmails.rows()) {
        const QString address = recipient["EMAIL_ADDRESS"].toString();
        if (FMultiMessage && !IsPlausibleEMail(address.trimmed()))
            continue;
        const qint64 at = recipient["ID"].toInt64();
        // The row typed by hand has ID 0 too, but without bookmarks the range test turns it into
        // kNoRow, and the message is then filled without moving the master.
        const RowId row = master && at >= 0 && at < qint64(FBookmarks.size()) ? FBookmarks[at] : kNoRow;
        if (row != kNoRow)
            master->moveTo(row);
        fill(AddressesOf(address), row);
        // PostTypedAddresses filled only the first row, so a single message needs no other.
        if (!FMultiMessage)
            break;
    }

    std::vector<qint64> ids;
    // With nothing to queue, no transaction is begun and the queue list is not reloaded.
    if (messages.empty())
        return ids;
    Transaction queue(MainConnection());
    {
        // All messages go through one transaction. The inner block ends the save scope before the
        // queue list is reloaded.
        SaveScope save(queue);
        const TSendOptions options{.CustomAddToQueue = FCustomAddToQueue};
        for (size_t at = 0; at < messages.size(); ++at) {
            const TComposedEmail& message = messages[at];
            // The caller's queue links the message to the row that is current, and an attachment may be made of it.
            if (master && rowOf[at] != kNoRow)
                master->moveTo(rowOf[at]);
            ids.push_back(VelMessaging().Queue(queue, message, FTemplateClass, options));
        }
    }
    fraQueue->ReloadQueue();
    return ids;
}

// Tells whether sending may go on: an account is chosen, or the mailer service is in use, in which
// case a blank account will do.
bool TVelMessagingSendMailForm::CheckAccount()
{
    if (!cbAccount.value().isNull() || UseMailerService())
        return true;
    showWarning(tr("Create at least one account."));
    VelServices->Get<IVelSettingsWindow>().Show("Messaging", "Accounts");
    // The list is read again after the settings window was called, but the answer stays false, so
    // the user has to start sending or scheduling again.
    LoadAccounts();
    return false;
}

void TVelMessagingSendMailForm::Send()
{
    if (!CheckAccount())
        return;
    // When this throws, Close is not reached, so the window keeps the text for correction.
    const std::vector<qint64> ids = QueueMessages({}, false);
    // Only the messages just queued are sent at once. With the mailer service or in offline mode
    // they are left in the queue.
    if (ids.empty())
        showWarning(tr("No messages were sent."));
    else if (!UseMailerService() && !VelMessaging().OfflineMode())
        fraQueue->SendEmails(ids);
    Close(mrOk);
}

void TVelMessagingSendMailForm::Schedule()
{
    if (!CheckAccount())
        return;
    const std::optional<TScheduleChoice> when = AskSchedule();
    // After Cancel nothing is queued and the compose window stays open.
    if (!when)
        return;
    // Manual sending passes an invalid moment with the flag true, so the message gets Scheduled
    // without a ScheduledFor. Send passes an invalid moment too, but with false, and that flag
    // alone tells the two apart.
    const std::vector<qint64> ids = QueueMessages(when->Manual ? QDateTime() : when->At, true);
    const int count = int(ids.size());
    showInformation(count == 0   ? tr("No messages were scheduled for sending.")
                    : count == 1 ? tr("One message was scheduled for sending.")
                                 : tr("%1 messages were scheduled for sending.").arg(count));
    Close(mrOk);
}

void TVelMessagingSendMailForm::SelectTemplate()
{
    const Value id = SelectMessageTemplate(FTemplateClass, &FObjects);
    if (id.isNull())
        return;
    Transaction read(MainConnection(), Transaction::ReadOnly);
    const std::optional<Record> row = read.row(kTemplate, {{"TEMPLATE_ID", id}});
    read.commit();
    // The template may have gone between its selection and this query; the message is then left as
    // it was.
    if (!row)
        return;
    edSubject.setValue((*row)["TEMPLATE_SUBJECT"]);
    // As in LoadDefaultTemplate, the kind comes before the body. Text already written is replaced
    // without a question.
    SetMessageType((*row)["TEMPLATE_IS_HTML"].toInt() == 1, false);
    SetBody((*row)["TEMPLATE_BODY"].toString());
}

// Gives TVelMessaging its windows as callbacks, so they can be opened through it without including
// this window's header.
void RegisterMessagingWindows()
{
    TMustacheObjectList::AutoRegisterObject(&AddOrganisationObject);
    TVelMessaging::SetWindows(
        {.Compose =
             [](const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                const std::vector<TOnDemandAttachment>& attachments,
                std::function<qint64(const TComposedEmail&)> addToQueue) {
                 // The form is a temporary that is destroyed once ShowModal has returned, so its
                 // text, recipients and attachments do not carry over to the next message.
                 TInstance<TVelMessagingSendMailForm>(templateClass, objects, recipient, attachments,
                                                      std::move(addToQueue))
                     .ShowModal();
             },
         .ComposeToRows =
             [](const QString& templateClass, TMustacheObjectList& objects, const TEmailRecipients& recipients) {
                 TInstance<TVelMessagingSendMailForm>(templateClass, objects, recipients).ShowModal();
             },
         .Queue = [] { ShowMailQueueWindow(); },
         .SelectTemplate = [](const QString& templateClass,
                              TMustacheObjectList* objects) { return SelectMessageTemplate(templateClass, objects); }});
}

} // namespace quenley
