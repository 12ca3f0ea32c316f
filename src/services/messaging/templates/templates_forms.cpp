/*
 * Lists the message templates of one class with a preview, and edits, stores, deletes or picks
 * them. The list form never writes through its data set: New and Edit open the editor form modally
 * and, when it closes with mrOk, the list is read again with the cursor on that template's key,
 * while Delete runs its own transaction. The editor fills its fields from one row, keeps a
 * snapshot of what they then show, and on saving tells the server which columns differ from it.
 * SelectMessageTemplate runs the same list in picking mode and reads the choice from LastID after
 * the window has closed.
 */
#include "services/messaging/templates/templates_forms.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "services/messaging/compose/message_editors.h"
#include "services/messaging/messages/safe_html_view.h"
#include "services/messaging/templates/template_check.h"
#include "util/templates/mustache_objects.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quenley {
namespace {

const Sql kTemplates{"select TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_TYPE, "
                     "TEMPLATE_IS_HTML from VIEW_MESSAGE_TEMPLATES where TEMPLATE_CLASS = :TEMPLATE_CLASS "
                     "order by TEMPLATE_NAME"};
const Sql kTemplateOne{"select TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_CLASS, TEMPLATE_IS_HTML from "
                       "VIEW_MESSAGE_TEMPLATES where TEMPLATE_ID = :TEMPLATE_ID"};
// The key goes in as null, and the procedure hands back the new one, which DoSaveData reads as a
// scalar.
const Sql kAddTemplate{"select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, :TEMPLATE_NAME, :TEMPLATE_BODY, "
                       ":TEMPLATE_SUBJECT, 0, :TEMPLATE_CLASS, :TEMPLATE_IS_HTML)"};
const Sql kUpdateTemplate{"execute procedure UPDATE_MESSAGE_TEMPLATES(:TEMPLATE_ID, :TEMPLATE_NAME, :TEMPLATE_BODY, "
                          ":TEMPLATE_SUBJECT, 0, :TEMPLATE_CLASS, :TEMPLATE_IS_HTML, :CHANGED_COLUMNS)"};
const Sql kDeleteTemplate{"execute procedure DELETE_MESSAGE_TEMPLATES(:TEMPLATE_ID)"};

Connection& MainConnection()
{
    return VelDM->cnVel;
}

/// Everybody picks a template; the server lets only one with write on "Messaging" make, change or delete one.
bool MayChangeTemplates()
{
    return VelServices->GetUser().GetACL("Messaging") == aclWrite;
}

/// The menu of the objects' placeholders on the subject's editor; a placeholder replaces the selection.
void AttachPlaceholders(QLineEdit& subject, TMustacheObjectList* objects)
{
    // Either early return leaves the context menu policy alone, so the editor keeps its standard
    // menu when there are no placeholders to offer.
    if (!objects)
        return;
    QMenu* params = objects->CreatePopupMenu(&subject, [&subject](const QString& text) { subject.insert(text); });
    if (!params)
        return;
    subject.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends with the editor or the menu,
    // whichever goes first. Both lambdas hold the editor by reference and must not outlive it.
    QObject::connect(&subject, &QWidget::customContextMenuRequested, params,
                     [&subject, params](const QPoint& at) { params->popup(subject.mapToGlobal(at)); });
}

} // namespace

TVelMessagingTemplatesFormList::TVelMessagingTemplatesFormList(QString templateClass, TMustacheObjectList* objects,
                                                               bool picking)
    : TTemplateDBSDIForm(
          {.Caption = tr("Message templates"), .Icon = "template", .HelpContext = 700114, .Size = {100, 30}}),
      Templates(AddDataSet()),
      acNew(this, "acNew", tr("New"), "new",
            {.run = [this] { New(); }, .enabled = [] { return MayChangeTemplates(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run = [this] { Edit(); }, .enabled = [this] { return MayChangeTemplates() && !CurrentID().isNull(); }}),
      acDelete(
          this, "acDelete", tr("Delete"), "delete",
          {.run = [this] { Delete(); }, .enabled = [this] { return MayChangeTemplates() && !CurrentID().isNull(); }}),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run =
                    [this] {
                        // Set before closing, because SelectMessageTemplate reads LastID once
                        // ShowModal has returned mrOk.
                        LastID = CurrentID();
                        Close(mrOk);
                    },
                .enabled = [this] { return !CurrentID().isNull(); },
                .visible = [this] { return FPicking; }}),
      FTemplateClass(std::move(templateClass)),
      FObjects(objects),
      FPicking(picking),
      FPlain(new QPlainTextEdit),
      FHTML(new TSafeHtmlView)
{
    // The list only reads: templates are stored by their editor, and deleted at once.
    SaveChanges = false;
    AskWhenClose = false;
    // Subject, body and the HTML flag are hidden in the grid but must stay in the select:
    // ShowPreview reads them from the current row, so moving through the list needs no further
    // query.
    Templates.define({.select = kTemplates},
                     {Field{"TEMPLATE_ID"}.hidden(), Field{"TEMPLATE_NAME", tr("Template")},
                      Field{"TEMPLATE_SUBJECT", tr("Subject")}.hidden(), Field{"TEMPLATE_BODY", tr("Body")}.hidden(),
                      Field{"TEMPLATE_TYPE"}.hidden(), Field{"TEMPLATE_IS_HTML", tr("HTML Message")}.hidden()});
    Templates.setReadOnly(true);
    Templates.afterScroll.add(this, [this] { ShowPreview(); });
    // Opening counts as well as moving, so that a list which opens empty clears the preview left
    // by an earlier row.
    Templates.afterOpen.add(this, [this] { ShowPreview(); });
    edSubject.setReadOnly(true);
    cbIsHTML.setEnabled(false);
    FPlain->setObjectName("mePreviewBody");
    FPlain->setReadOnly(true);
    FHTML->setObjectName("hvPreviewBody");
    // A link in the preview is only shown, never followed.
    connect(FHTML, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { showInformation(url.toString()); });
}

Layout TVelMessagingTemplatesFormList::BuildLayout()
{
    return Splitter{Grid{grTemplates, Templates}
                        .columns({GridColumn{"TEMPLATE_NAME"}.stretch()})
                        .readOnly()
                        .rowSelect()
                        .searchPanel()
                        .option(&GridOptions::searchMatch, TextMatch::Beginning)
                        .onActivate([this] {
                            // Activating a row picks it in picking mode; when the list is opened
                            // to manage templates, it does nothing.
                            if (FPicking && !CurrentID().isNull())
                                acSelect.trigger();
                        })
                        .stretch(1),
                    Column{Item{edSubject}, Item{cbIsHTML}, Item{FPlain}.caption(tr("Body")).captionAbove().stretch(1),
                           Item{FHTML}.caption(tr("Body")).captionAbove().stretch(1)}
                        .named("lgPreview")
                        .stretch(2)}
        .named("spTemplates");
}

void TVelMessagingTemplatesFormList::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addTab({"rtMain",
                   tr("General"),
                   {{"brTemplates",
                     tr("Templates"),
                     {ribbon::large(acNew), ribbon::large(acEdit), ribbon::large(acDelete), ribbon::large(acSelect),
                      ribbon::large(acClose)}}}});
}

void TVelMessagingTemplatesFormList::BeforeOpenDatasets()
{
    Templates.setParam("TEMPLATE_CLASS", FTemplateClass);
}

// Copes with a closed or empty data set: the subject and both views are then cleared and the plain
// view is the visible one.
void TVelMessagingTemplatesFormList::ShowPreview()
{
    const bool any = Templates.isOpen() && !Templates.isEmpty();
    // Just the value 1 means HTML; any other number is shown as plain text.
    const bool html = any && Templates["TEMPLATE_IS_HTML"].toInt() == 1;
    const QString body = any ? Templates["TEMPLATE_BODY"].toString() : QString();
    edSubject.setValue(any ? Templates["TEMPLATE_SUBJECT"] : Value());
    cbIsHTML.setValue(html);
    const QSignalBlocker quiet(FHTML);
    // Both body views share one place in the layout. The one not in use is emptied as well as
    // hidden, so it keeps nothing of the template shown before.
    FPlain->setPlainText(html ? QString() : body);
    FHTML->setHtml(html ? body : QString());
    FPlain->setVisible(!html);
    FHTML->setVisible(html);
}

Value TVelMessagingTemplatesFormList::CurrentID() const
{
    if (!Templates.isOpen() || Templates.isEmpty())
        return {};
    // The grid may have no current row although the data set has records; the key is null then
    // too, which disables Edit, Delete and Select.
    const Row current = grTemplates.current();
    return current ? current["TEMPLATE_ID"] : Value();
}

void TVelMessagingTemplatesFormList::Reload(const Value& current)
{
    // The change was stored by a procedure in another transaction, not through this data set, so
    // the rows have to be read again.
    ReopenDatasets();
    if (!current.isNull())
        Templates.moveTo(Templates.find("TEMPLATE_ID", current).id());
    // Called directly, so that the preview does not depend on the move having raised afterScroll.
    ShowPreview();
}

void TVelMessagingTemplatesFormList::New()
{
    TInstance<TVelMessagingTemplatesFormEdit> editor(FTemplateClass, Value(), FObjects);
    // The editor was opened with a null key; after mrOk TemplateID() returns the one the insert
    // gave, and the cursor lands on the new template.
    if (editor.ShowModal() == mrOk)
        Reload(editor.TemplateID());
}

void TVelMessagingTemplatesFormList::Edit()
{
    // Taken before the editor opens and used after it closes: a new name can move the template
    // elsewhere in the list, which is sorted by name, but the key still finds it.
    const Value id = CurrentID();
    if (id.isNull())
        return;
    TInstance<TVelMessagingTemplatesFormEdit> editor(FTemplateClass, id, FObjects);
    if (editor.ShowModal() == mrOk)
        Reload(id);
}

void TVelMessagingTemplatesFormList::Delete()
{
    const Value id = CurrentID();
    // The key is tested first, so nothing is asked when there is no current template.
    if (id.isNull() || !confirm(tr("Delete record?")))
        return;
    Transaction write(MainConnection());
    write.execute(kDeleteTemplate, {{"TEMPLATE_ID", id}});
    write.commit();
    // The deleted key can no longer be found, so none is passed. An error in the transaction above
    // leaves before this line, and the list stays as it was.
    Reload({});
}

TVelMessagingTemplatesFormEdit::TVelMessagingTemplatesFormEdit(QString templateClass, const Value& templateID,
                                                               TMustacheObjectList* objects)
    : TTemplatePDBSDIForm(
          {.Caption = tr("Message template"), .Icon = "template", .HelpContext = 700114, .Size = {100, 32}}),
      FTemplateClass(std::move(templateClass)),
      FTemplateID(templateID),
      FObjects(objects),
      pnMessage(new QWidget),
      FEditorLayout(new QVBoxLayout(pnMessage))
{
    pnMessage->setObjectName("pnMessage");
    FEditorLayout->setContentsMargins(0, 0, 0, 0);
    edName.setMaxLength(60);
    edSubject.setMaxLength(255);
    AttachPlaceholders(edSubject, FObjects);
    // Creates the first body editor, since Editor(), Shown() and DoSaveData dereference FEditor
    // without a test. There is no text yet, so nothing is asked.
    SetHTML(true, false);
    // A click on the check box goes through SetHTML with its default `ask`, so a body with content
    // brings up the question.
    connect(&cbIsHTML, &QCheckBox::toggled, this, guarded([this](bool on) { SetHTML(on); }));
}

// Defined here, where IVelMessageEditorFrame is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TVelMessagingTemplatesFormEdit::~TVelMessagingTemplatesFormEdit() = default;

Layout TVelMessagingTemplatesFormEdit::BuildLayout()
{
    // The layout holds the panel and not the body editor itself, so SetHTML can exchange the
    // editor inside it without building the layout again.
    return Column{Item{edName}, Item{edSubject}, Item{cbIsHTML},
                  Item{pnMessage}.caption(tr("Message")).captionAbove().stretch(1), SaveCancelButtons()};
}

void TVelMessagingTemplatesFormEdit::DoLoadData()
{
    bool html = true; // a new template starts as HTML
    QString body;
    if (!FTemplateID.isNull()) {
        Transaction read(MainConnection(), Transaction::ReadOnly);
        const std::optional<Record> row = read.row(kTemplateOne, {{"TEMPLATE_ID", FTemplateID}});
        // Ends the transaction as soon as the row is read, so none stays open while the user
        // edits.
        read.commit();
        if (!row)
            throw Error(tr("The template no longer exists."));
        edName.setValue((*row)["TEMPLATE_NAME"]);
        edSubject.setValue((*row)["TEMPLATE_SUBJECT"]);
        // Replaces the class given to the constructor, so that saving writes the template back
        // under its own class.
        FTemplateClass = (*row)["TEMPLATE_CLASS"].toString();
        html = (*row)["TEMPLATE_IS_HTML"].toInt() == 1;
        body = (*row)["TEMPLATE_BODY"].toString();
    }
    {
        // Setting the box would otherwise raise toggled and run SetHTML with its question. The
        // block ends before the direct call below, which switches without asking.
        const QSignalBlocker quiet(&cbIsHTML);
        cbIsHTML.setValue(html);
    }
    SetHTML(html, false);
    FEditor->SetValue(body);
    // Taken from the editors after they are filled, not from the row: should an editor give a text
    // back in a different form, that does not count as a change by the user.
    FLoaded = Shown();
}

// DoSaveData compares these entries by position: 0 name, 1 subject, 2 body, 3 kind. The name is
// trimmed as it is for storing, so added blanks at its ends are no change.
QStringList TVelMessagingTemplatesFormEdit::Shown() const
{
    return {edName.value().toString().trimmed(), edSubject.value().toString(), FEditor->Value(),
            QString::number(FEditor->IsHTML())};
}

void TVelMessagingTemplatesFormEdit::SetHTML(bool html, bool ask)
{
    // An editor of the right kind is kept, for instance the HTML one from the constructor when an
    // HTML template is loaded.
    if (FEditor && FEditor->IsHTML() == html)
        return;
    QString text = FEditor ? FEditor->Value() : QString();
    // Answering no does not cancel the switch: the text is carried over unchanged into the other
    // kind of editor.
    if (ask && MessageBodyHasContent(text) && confirm(tr("Clear message contents before switching the type?")))
        text.clear();
    pnMessage->setUpdatesEnabled(false);
    // Turns painting on again on every way out, also when creating or filling the new editor
    // throws.
    const auto resume = qScopeGuard([this] { pnMessage->setUpdatesEnabled(true); });
    std::unique_ptr<IVelMessageEditorFrame> next = CreateMessageEditor(html, FObjects);
    next->SetValue(text);
    FEditorLayout->addWidget(&next->Widget());
    // The old editor is let go only now, when the new one is filled and in the layout; an
    // exception before this line leaves FEditor and its text in place.
    FEditor = std::move(next);
}

void TVelMessagingTemplatesFormEdit::DoSaveData()
{
    edName.confirm();
    edSubject.confirm();
    const QString name = edName.value().toString().trimmed();
    if (name.isEmpty())
        throw Error(tr("The template needs a name."));
    const QString subject = edSubject.value().toString();
    const QString body = FEditor->Value();
    // Both checks come before the transaction is opened, so a refused template never reaches the
    // database.
    CheckMessageTemplate(subject);
    CheckMessageTemplate(body);
    const Params values{{"TEMPLATE_NAME", name},
                        {"TEMPLATE_BODY", body},
                        {"TEMPLATE_SUBJECT", subject},
                        {"TEMPLATE_CLASS", FTemplateClass},
                        {"TEMPLATE_IS_HTML", int(FEditor->IsHTML())},
                        {"TEMPLATE_ID", FTemplateID}};
    Transaction write(MainConnection());
    // Neither path below commits by itself; the transaction is handed to this scope.
    SaveScope scope(write);
    if (FTemplateID.isNull()) {
        // Kept in the member, because the list asks for it through TemplateID() after the window
        // closes.
        FTemplateID = write.scalar(kAddTemplate, values);
        return;
    }
    // What the editor changed since it was loaded: a colleague's change of the rest stays. A body and its kind go
    // together, for the one is read in the other.
    const QStringList shown = Shown();
    // Every name stands between two commas and can be matched whole. A new name and a new body
    // give ",TEMPLATE_NAME,TEMPLATE_BODY,TEMPLATE_IS_HTML,"; with nothing changed it stays "," and
    // the procedure is still run.
    QString changed = ",";
    if (shown[0] != FLoaded.value(0))
        changed += "TEMPLATE_NAME,";
    if (shown[1] != FLoaded.value(1))
        changed += "TEMPLATE_SUBJECT,";
    if (shown[2] != FLoaded.value(2) || shown[3] != FLoaded.value(3))
        changed += "TEMPLATE_BODY,TEMPLATE_IS_HTML,";
    // All values are sent, changed or not; the list of columns tells them apart.
    write.execute(kUpdateTemplate, Params(values).set("CHANGED_COLUMNS", changed));
}

Value SelectMessageTemplate(const QString& templateClass, TMustacheObjectList* objects)
{
    TInstance<TVelMessagingTemplatesFormList> list(templateClass, objects, true);
    // Closing the window in another way than with Select gives null, whatever row was current.
    return list.ShowModal() == mrOk ? list.LastID : Value();
}

} // namespace quenley
