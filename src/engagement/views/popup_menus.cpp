/*
 * Builds the context menus for papers, references, sections and reference lists, and shows them at
 * a given point. A menu's constructor adds entries that pair a run function with enabled and
 * visible rules; ContextMenuPopup stores the window's callback, asks the rules again and opens the
 * menu. When a run function returns true, the entry's tag goes to that callback through the event
 * loop, once per pop-up. The menus hold references to the object they serve, so that object must
 * outlive its menu. The Show functions take the menu from the object itself, which builds it with
 * the factories that RegisterEngagementMenus hands over.
 */
#include "engagement/views/popup_menus.h"

#include "core/database/db_connection.h"
#include "core/modules/engagement_attachments.h"
#include "core/modules/engagement_parts.h"
#include "core/rights/element_access.h"
#include "core/services/vel_services.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/model/cached_lists.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/reference_item.h"
#include "engagement/model/reference_list.h"
#include "engagement/views/general_frame.h"
#include "engagement/views/info_frame.h"
#include "engagement/views/item_commands.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/item_kinds.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "platform/data/data_set.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/templates/base/form_utils.h"

#include <QCursor>
#include <QDateTime>
#include <QTimer>

namespace quenley {
namespace {

/// A paper that bears a review mark, or that another completed where the user does not control it, keeps its approach.
/// Whether the paper keeps its questions' and procedures' references from the member, as the server does: its
/// engagement is completed, he has less than full access, or it is signed off for him.
bool PaperKeepsReferences(IAuditDataItem& paper)
{
    // One true term is enough to keep the references. The removing entry of a reference's menu and
    // the adding entries of the reference list both ask this, together with ReferencesSignedOff
    // and CanEditMethod, so both directions are closed under the same conditions.
    return paper.Method().Completed() || !CanEditAt(paper.AccessLevel()) ||
           SignedOffFor(paper.AccessLevel(), paper.Marks(), CurrentEmployeeID());
}

} // namespace

// Sorts the tags that Notify hands to the window's callback: true means that the paper's own row
// may look different now. "Edit structure" is added with the Edit tag, so it counts here as well.
// A tag that is not listed, such as View or Timesheet, gives false, so a new entry that alters a
// row needs its tag added here.
bool TMenuTag::ChangesItemRow(int tag)
{
    switch (tag) {
    case Edit:
    case Attachments:
    case Comment:
    case Completed:
    case Checked:
    case GeneralSettings:
    case NotChecked:
        return true;
    default:
        return false;
    }
}

// True for tags after which the section may hold another paper. The section menu's "New working
// paper" entries also report AddFromFile, so papers created there are covered without a tag of
// their own.
bool TMenuTag::ChangesItemList(int tag)
{
    return tag == AddFromFile || tag == AddLink;
}

// popup() returns at once, before the user has chosen, so the control and the callback are kept in
// members until an entry runs. A callback left over from a pop-up that was dismissed without a
// choice is replaced here.
void TAuditDataBasePopupMenu::ContextMenuPopup(const QPoint& at, QWidget* control, TAfterItemClick afterItemClick)
{
    FPopupControl = control;
    FAfterItemClick = std::move(afterItemClick);
    // The rules must run before the menu opens: they depend on the state of the object at this
    // moment, and one of them also changes its entry's caption and icon.
    UpdateEntries();
    popup(at);
}

// Entries made by AddEntry are Action objects and are updated directly. A submenu appears in the
// list as a plain QAction, so it fails the cast and is reached through menu(); separators match
// neither branch. Submenus are followed one level deep, so a submenu inside a submenu would not be
// updated.
void TAuditDataBasePopupMenu::UpdateEntries()
{
    for (QAction* entry : actions()) {
        if (auto* action = qobject_cast<Action*>(entry)) {
            action->update();
        } else if (QMenu* submenu = entry->menu()) {
            // Starts as false, so a submenu without entries is disabled too. With three inner
            // entries of which one is visible and enabled, the submenu stays open to the user;
            // with none, it is greyed.
            bool offered = false;
            for (QAction* inner : submenu->actions())
                if (auto* action = qobject_cast<Action*>(inner)) {
                    action->update();
                    offered = offered || (action->isVisible() && action->isEnabled());
                }
            entry->setEnabled(offered);
        }
    }
}

// The result of run decides whether the window is told: false stands for cancelled or nothing
// changed, and an exception skips Notify as well. After run returns true this menu is still used,
// so run must not destroy the menu directly; work that would do so has to be posted, as the
// removal of a reference does.
Action& TAuditDataBasePopupMenu::AddEntry(const QString& name, const QString& caption, const QString& iconName, int tag,
                                          std::function<bool()> run, Rule enabled, Rule visible)
{
    auto* entry = new Action(this, name, caption, iconName,
                             {.run =
                                  [this, tag, run = std::move(run)] {
                                      if (run())
                                          Notify(tag);
                                  },
                              .enabled = std::move(enabled),
                              .visible = std::move(visible)});
    entry->setData(tag);
    addAction(entry);
    return *entry;
}

// Lists the kinds once, when the menu is built, while the enabled rule is asked again at each
// pop-up. The create function returns the new paper's ID; zero or a negative value means that none
// was made, and the window is not told. Both create and enabled are copied into each entry, since
// the loop uses them again for the next kind.
void TAuditDataBasePopupMenu::AddNewDocumentMenu(std::function<qint64(const QString& kind)> create, int tag,
                                                 Rule enabled)
{
    QMenu* newDocument = addMenu(quenley::icon("new"), tr("New working paper"));
    newDocument->setObjectName("miNewDocument");
    for (const TStepItemType& kind : StepItemsFactory().Types()) {
        if (!kind.IsUserCreateable())
            continue;
        // The window hears of the new paper as of one added from a file.
        auto* entry = new Action(newDocument, "miDocItemNew" + kind.ID(), kind.Name(), kind.IconName(),
                                 {.run =
                                      [this, create, tag, id = kind.ID()] {
                                          if (create(id) > 0)
                                              Notify(tag);
                                      },
                                  .enabled = enabled});
        newDocument->addAction(entry);
    }
}

void TAuditDataBasePopupMenu::PreventOffline()
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
}

// Passes the tag of a finished entry to the callback that ContextMenuPopup stored. An empty
// callback, as ShowActivePaperMenu passes, makes this do nothing.
void TAuditDataBasePopupMenu::Notify(int tag)
{
    // One pop-up tells its window once, and only while the window is there. The window hears it once the entry has
    // returned: what it does then may reload the object, and with it this menu.
    TAfterItemClick after = std::move(FAfterItemClick);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Were an
    // entry triggered twice after one pop-up, the second call would find no callback and post
    // nothing.
    FAfterItemClick = nullptr;
    // The control is the timer's context object, so Qt drops the call if the control is destroyed
    // before the event loop gets to it. The posted function carries the callback and the tag but
    // not this menu, which may be gone by then.
    if (after && FPopupControl)
        QTimer::singleShot(0, FPopupControl.data(), [after = std::move(after), tag] { guard([&] { after(tag); }); });
}

// The entries capture this menu and work on the one paper it was built for. A rule given as both
// enabled and visible hides its entry when it fails; a rule given as enabled alone leaves the
// entry in view, greyed.
TAuditDataItemPopupMenu::TAuditDataItemPopupMenu(IAuditDataItem& item) : FItem(item)
{
    const auto view = [this] { return CanViewAt(Level()); };
    AddEntry(
        "miItemEdit", tr("Edit"), "edit", TMenuTag::Edit,
        [this] {
            FItem.Edit();
            return true;
        },
        [this] { return CanEditAt(Level()) && FItem.HasContent(); });
    AddEntry(
        "miItemView", tr("Preview"), "preview", TMenuTag::View,
        [this] {
            FItem.View();
            return true;
        },
        [this, view] { return view() && FItem.HasContent(); });
    const auto canSendEmails = [this, view] { return view() && CanSendByEmail(FItem); };
    AddEntry(
        "miItemSendByEmail", tr("Send by Email"), "mail-send", TMenuTag::SendByEmail,
        [this] {
            // The cast to a reference throws std::bad_cast if the paper is of another class, so
            // this entry relies on its rule to be offered for suitable papers.
            dynamic_cast<TAuditDataItem&>(FItem).SendByEmail();
            return true;
        },
        canSendEmails, canSendEmails);
    AddEntry(
        "miItemCreateTask", tr("Create task"), "task", TMenuTag::CreateTask,
        [this] {
            // The paper's ID goes in the second argument and the third stays empty; the section
            // menu does the reverse with its section ID.
            NewTask(FItem.Method(), {FItem.ID()}, {});
            return true;
        },
        [this] { return TItemReviewRules::CanCreateTask(FItem.Method()); },
        [] { return HasEngagementPart<IAuditDataProjectPlan>(); });
    addSeparator();
    AddPartEntry<IAuditDataErrors>("miItemAdjustments", tr("Adjustments"), "adjustment", TMenuTag::Adjustments,
                                   hpAdjustments, true, [](IAuditDataErrors& errors) { errors.Edit(); });
    AddEntry(
        "miItemDocInfo", tr("Information"), "information", TMenuTag::Information,
        [this] {
            EditItemInfo(FItem);
            return true;
        },
        view, [this] { return Shows(hpInformation); });
    AddPartEntry<IAuditDataAscertainments>("miItemAscertainments", tr("Findings and Recommendations"), "finding",
                                           TMenuTag::Findings, hpFindings, true,
                                           [](IAuditDataAscertainments& findings) { findings.Show(); });
    AddPartEntry<IAuditDataItemIdentifiedRisks>("miItemIdentifiedRisks", tr("Identified risks"), "risk",
                                                TMenuTag::IdentifiedRisks, hpIdentifiedRisks, false,
                                                [](IAuditDataItemIdentifiedRisks& risks) { risks.Edit(); });
    AddPartEntry<IAuditDataItemControlActions>("miItemControlActions", tr("Control activities"), "control-activity",
                                               TMenuTag::ControlActivities, hpControlActivities, false,
                                               [](IAuditDataItemControlActions& actions) { actions.Edit(); });
    // Edit's own result is passed on, as EditComment's is in the comment entry, so the window
    // hears of it when they return true and not merely because the dialog was opened.
    AddEntry(
        "miItemAttachments", tr("Attachments"), "attachment", TMenuTag::Attachments,
        [this] { return FItem.FileHolder().GetFileAttachments().Edit(); }, view,
        [this] { return TAuditDataAttachmentsFactory::Registered() && Shows(hpAttachedFiles); });
    AddEntry(
        "miItemComment", tr("Comment"), "comment", TMenuTag::Comment, [this] { return FItem.EditComment(); }, view);
    AddPartEntry<IAuditDataTickmarks>("miItemTickmarks", tr("Tickmarks"), "tickmark", TMenuTag::Tickmarks, hpTickmarks,
                                      false, [](IAuditDataTickmarks& tickmarks) { tickmarks.Edit(); });
    addSeparator();
    // One entry serves both directions. It is added without an enabled rule because that rule
    // needs the entry itself, which exists only after AddEntry has returned.
    Action& completed = AddEntry("miItemCompleted", tr("Completed"), "complete", TMenuTag::Completed,
                                 [this] {
                                     // Offline work is refused for taking a completion back, not
                                     // for giving one. For a completed paper, PreventOffline runs
                                     // first and DoComplete then receives false; for an open paper
                                     // DoComplete receives true straight away.
                                     if (FItem.Completed())
                                         PreventOffline();
                                     FItem.DoComplete(!FItem.Completed(), QDateTime::currentDateTime());
                                     return true;
                                 },
                                 {});
    // Besides answering whether the entry is enabled, the rule sets the caption and icon to match
    // the paper's state. UpdateEntries asks it before the menu opens, so what the user reads
    // agrees with what run will do, provided that the state stays the same while the menu is open.
    completed.enabledWhen([this, &completed] {
        const bool done = FItem.Completed();
        completed.setText(done ? tr("Uncompleted") : tr("Completed"));
        completed.setIcon(quenley::icon(done ? "undo" : "complete"));
        return TItemReviewRules::CanComplete(FItem);
    });
    AddEntry(
        "miItemChecked", tr("Checked"), "approve", TMenuTag::Checked,
        [this] {
            FItem.DoCheck(true, QDateTime::currentDateTime());
            return true;
        },
        [this] { return TItemReviewRules::CanCheck(FItem, FItem.Method()); });
    AddEntry(
        "miItemNotChecked", tr("Not checked"), "cancel", TMenuTag::NotChecked,
        [this] {
            // Withdrawing a check is refused offline before anything is changed, as with
            // withdrawing a completion; the "Checked" entry above has no such step.
            PreventOffline();
            FItem.DoCheck(false, QDateTime::currentDateTime());
            return true;
        },
        [this] { return TItemReviewRules::CanUncheck(FItem, FItem.Method()); });
    addSeparator();
    AddPartEntry<IAuditDataItemTimesheet>("miItemTimesheet", tr("Timesheet"), "timesheet", TMenuTag::Timesheet,
                                          hpTimesheet, false,
                                          [](IAuditDataItemTimesheet& timesheet) { timesheet.Edit(); });
    AddEntry(
        "miItemGeneral", tr("General settings"), "settings", TMenuTag::GeneralSettings,
        [this] {
            EditGeneralSettings(FItem);
            return true;
        },
        view, [this] { return Shows(hpGeneral); });
    const auto structure = [this] { return TItemReviewRules::CanEditStructure(FItem.Method()); };
    AddEntry(
        "miItemMethodEdit", tr("Edit structure"), "methodology", TMenuTag::Edit,
        [this] {
            PreventOffline();
            // The permission is asked again at the click, apart from the rule that offered the
            // entry. The exception leaves run before MethodEdit, so nothing is changed and the
            // window is not told.
            if (!FItem.Method().CanEditMethod())
                throw Error(tr("You have no permission to perform this action."));
            return MethodEdit(FItem);
        },
        structure, structure);
}

// The hide parameters are a bit mask in which a set bit hides a page. With a mask of 6 (bits 2 and
// 4), a page of 4 gives 6 & 4 = 4 and is hidden, while a page of 8 gives 0 and is shown.
bool TAuditDataItemPopupMenu::Shows(qint64 hidePage) const
{
    return !(FItem.HideParams() & hidePage);
}

// Adds two conditions to the mask: the engagement is not a project and its kind counts as an
// audit. If either fails, the page stays hidden whatever the paper's mask says.
bool TAuditDataItemPopupMenu::ShowsAuditPage(qint64 hidePage) const
{
    IAuditDataMethod& engagement = FItem.Method();
    return !engagement.IsProject() && IsAuditKind(engagement.EngagementKind()) && Shows(hidePage);
}

// Extends the paper menu with the removal of the reference through which the paper is shown. The
// base constructor runs first, so the common entries come before this one.
TAuditDataRefItemPopupMenu::TAuditDataRefItemPopupMenu(IAuditDataItem& item) : TAuditDataItemPopupMenu(item)
{
    addSeparator();
    AddEntry(
        "miItemRemoveRef", tr("Remove reference"), "remove", TMenuTag::RemoveReference,
        [this, &item] {
            PreventOffline();
            auto* reference = dynamic_cast<TAuditDataRefItem*>(&item);
            if (!reference || !confirm(tr("Remove selected reference?")))
                return false;
            // The holder frees the reference, and with it this menu, as it reads its references again: that
            // waits until the menu's entry has returned.
            IAuditDataItemRefHolder* holder = &reference->RefHolder();
            // Holder and ID are read now, because the posted call must not touch the reference
            // that it causes to be freed. The timer is bound to this menu, so the removal is
            // dropped if the menu is destroyed first.
            const qint64 id = reference->ID();
            QTimer::singleShot(0, this, [holder, id] { guard([&] { holder->RemoveReference(id); }); });
            // False even though a removal is under way: it has not happened yet at this point, so
            // the RemoveReference tag is not sent to the window's callback.
            return false;
        },
        [&item] {
            // A completed engagement's paper, one the member may only read, or a signed-off paper, question or
            // procedure,
            // keeps its references.
            auto* reference = dynamic_cast<TAuditDataRefItem*>(&item);
            return item.Method().CanEditMethod() &&
                   !(reference && (PaperKeepsReferences(reference->RefHolder().ItemOwner()) ||
                                   reference->RefHolder().ReferencesSignedOff()));
        });
}

// The adding entries check twice: CanAdd decides whether they are offered, and CheckCanEditMethod
// asks for the permission again at the click and throws, before a file or a section's details are
// asked for.
TAuditDataStepPopupMenu::TAuditDataStepPopupMenu(TAuditDataStep& step) : FStep(step)
{
    AddEntry(
        "miAddFromFile", tr("Add from file"), "add", TMenuTag::AddFromFile,
        [this] {
            PreventOffline();
            CheckCanEditMethod();
            const QString file = askOpenFile();
            // An empty name means that the file dialog was cancelled, and the test in front keeps
            // AddFromFile from being called with it. The second argument tells the two entries
            // apart: false here, true for a link. The window is told only for a result above zero.
            return !file.isEmpty() && FStep.AddFromFile(file, false) > 0;
        },
        [this] { return CanAdd(); });
    AddEntry(
        "miAddLink", tr("Add link"), "link", TMenuTag::AddLink,
        [this] {
            CheckCanEditMethod();
            const QString file = askOpenFile();
            return !file.isEmpty() && FStep.AddFromFile(file, true) > 0;
        },
        [this] { return CanAdd(); });
    AddEntry(
        "miAddStep", tr("Add section"), "add-child", TMenuTag::AddSection,
        [this] {
            PreventOffline();
            CheckCanEditMethod();
            // AddSection gives no result, so the window is told even when the form was cancelled.
            AddSection();
            return true;
        },
        [this] { return CanAdd(); });
    AddEntry(
        "miSectionCreateTask", tr("Create task"), "task", TMenuTag::CreateTask,
        [this] {
            NewTask(FStep.Method(), {}, {FStep.ID()});
            return true;
        },
        [this] { return TItemReviewRules::CanCreateTask(FStep.Method()); },
        [] { return HasEngagementPart<IAuditDataProjectPlan>(); });
    // Both template entries use their rule for enabled and visible alike, so they disappear
    // instead of being greyed. In a completed engagement saving can still be offered while loading
    // is gone.
    const auto templateData = [this] { return CanSaveToFolder(); };
    // Taking the links' data in changes the engagement, which a locked one refuses.
    const auto takeTemplateData = [this] { return CanSaveToFolder() && !FStep.Method().Completed(); };
    AddEntry(
        "miItemLoadTemplateData", tr("Load template data"), "import", 0,
        [this] {
            FStep.LoadLinkTemplateData();
            return true;
        },
        takeTemplateData, takeTemplateData);
    AddEntry(
        "miItemSaveTemplateData", tr("Save template data"), "export", 0,
        [this] {
            FStep.SaveLinkTemplateData();
            return true;
        },
        templateData, templateData);
    addSeparator();
    AddEntry(
        "miItemSaveToFolder", tr("Save to folder"), "save", TMenuTag::SaveToFolder,
        [this] {
            // The entry is offered by edit access, but saving needs a right of its own, which is
            // asked here before the folder dialog opens.
            if (!FStep.ACL().CanSave)
                throw Error(tr("You have no permission to perform this action."));
            const QString folder = askFolder(tr("Save files"));
            if (folder.isEmpty())
                return false;
            FStep.SaveFilesToFolder(folder);
            return true;
        },
        [this] { return CanSaveToFolder(); });
    addSeparator();
    // The entries report AddFromFile, which ChangesItemList recognises, so the window treats a
    // paper created here like an added one.
    AddNewDocumentMenu(
        [this](const QString& kind) {
            PreventOffline();
            CheckCanEditMethod();
            return FStep.NewItem(kind);
        },
        TMenuTag::AddFromFile, [this] { return CanAdd(); });
}

// The root is excluded because it stands for no section of its own here. Unlike CanAdd, this does
// not look at whether the engagement is completed, since writing files out leaves it as it is.
bool TAuditDataStepPopupMenu::CanSaveToFolder() const
{
    return !FStep.IsRoot() && CanEditAt(FStep.AccessPermissions());
}

void TAuditDataStepPopupMenu::CheckCanEditMethod() const
{
    if (!FStep.Method().CanEditMethod())
        throw Error(tr("You have no permission to perform this action."));
}

// Four conditions must hold together: a section other than the root, full access to it, the right
// to edit the engagement's structure, and an engagement that is not completed. The access levels
// are compared by order, so a level above aalFull would pass as well.
bool TAuditDataStepPopupMenu::CanAdd() const
{
    // A locked engagement takes nothing new: the server would refuse it once the user had chosen or typed it.
    return !FStep.IsRoot() && FStep.AccessPermissions() >= aalFull && FStep.Method().CanEditMethod() &&
           !FStep.Method().Completed();
}

// The new section is added beneath the one this menu serves, from the details entered in the form.
// Closing the form with anything but OK leaves the section unchanged.
void TAuditDataStepPopupMenu::AddSection()
{
    TInstance<TAuditStructStepEdit> form;
    form.HideMethodGroup();
    if (form.ShowModal() != mrOk)
        return;
    FStep.AddChildStep(form.Details());
}

// Serves the list of references as a whole; a single reference has its own menu. The adding
// entries are hidden when the engagement has no search part, and greyed when the part is there but
// the paper or its references are locked.
TAuditDataRefItemsPopupMenu::TAuditDataRefItemsPopupMenu(TAuditDataRefItems& refItems) : FRefItems(refItems)
{
    // A completed engagement's paper, one the member may only read, or a signed-off paper, question or procedure,
    // keeps its references.
    const auto canAdd = [this] {
        return FRefItems.Owner().Method().CanEditMethod() && !PaperKeepsReferences(FRefItems.Owner().ItemOwner()) &&
               !FRefItems.Owner().ReferencesSignedOff();
    };
    // The new paper's section is chosen from the engagement's sections.
    const auto canAddPaper = [canAdd] { return HasEngagementPart<IAuditDataSearch>() && canAdd(); };
    AddEntry(
        "miAddFromFile", tr("Add from file"), "add", TMenuTag::RefAddFromFile,
        [this] {
            PreventOffline();
            CheckCanEditMethod();
            // Unlike the section menu, this passes an empty file name and asks for no file itself.
            // A result of zero or less counts as nothing added, and the window is not told.
            return FRefItems.AddFromFile({}, false) > 0;
        },
        canAddPaper, [] { return HasEngagementPart<IAuditDataSearch>(); });
    AddEntry(
        "miAddLink", tr("Add link"), "link", TMenuTag::RefAddLink,
        [this] {
            CheckCanEditMethod();
            return FRefItems.AddFromFile({}, true) > 0;
        },
        canAddPaper, [] { return HasEngagementPart<IAuditDataSearch>(); });
    addSeparator();
    AddEntry(
        "miAddRef", tr("Add reference"), "link", TMenuTag::AddReference,
        [this] {
            PreventOffline();
            CheckCanEditMethod();
            const qint64 id = FRefItems.Owner().Method().Part<IAuditDataSearch>().SelectItemID();
            // Zero passes as a chosen paper here and a negative value means no choice, whereas the
            // results of adding a file or creating a paper must be above zero.
            if (id >= 0)
                FRefItems.AddReference(id);
            // The window reads the references again even when nothing was chosen.
            return true;
        },
        canAddPaper, [] { return HasEngagementPart<IAuditDataSearch>(); });
    addSeparator();
    AddNewDocumentMenu(
        [this](const QString& kind) {
            PreventOffline();
            CheckCanEditMethod();
            return FRefItems.NewItem(kind);
        },
        TMenuTag::RefAddFromFile, canAddPaper);
}

void TAuditDataRefItemsPopupMenu::CheckCanEditMethod()
{
    if (!FRefItems.Owner().Method().CanEditMethod())
        throw Error(tr("You have no permission to perform this action."));
}

// Does nothing when the list gives no menu or one of another class: the cast then yields null, and
// the callback is discarded without being called. The functions for papers and sections below
// behave alike.
void ShowRefItemsMenu(TAuditDataRefItems& refItems, const QPoint& at, QWidget* control,
                      TAuditDataBasePopupMenu::TAfterItemClick afterItemClick)
{
    if (auto* menu = dynamic_cast<TAuditDataBasePopupMenu*>(refItems.PopupMenu()))
        menu->ContextMenuPopup(at, control, std::move(afterItemClick));
}

void ShowItemMenu(IAuditDataItem& item, const QPoint& at, QWidget* control,
                  TAuditDataBasePopupMenu::TAfterItemClick afterItemClick)
{
    if (auto* menu = dynamic_cast<TAuditDataBasePopupMenu*>(item.PopupMenu()))
        menu->ContextMenuPopup(at, control, std::move(afterItemClick));
}

void ShowStepMenu(TAuditDataStep& step, const QPoint& at, QWidget* control,
                  TAuditDataBasePopupMenu::TAfterItemClick afterItemClick)
{
    if (auto* menu = dynamic_cast<TAuditDataBasePopupMenu*>(step.PopupMenu()))
        menu->ContextMenuPopup(at, control, std::move(afterItemClick));
}

// Opens the menu for the current record of a data set, at the mouse pointer. A closed or empty
// set, or a record without a paper ID, shows nothing; so does an ID for which the cache returns no
// paper. The callback is empty, so the calling window hears nothing of what was chosen.
void ShowActivePaperMenu(IAuditDataMethod& engagement, TAuditDataCachedItemsList& cache, const DataSet& papers,
                         QWidget* control)
{
    if (!papers.isOpen() || papers.isEmpty() || papers["ITEM_ID"].isNull())
        return;
    // Inactive papers get no menu unless the engagement has activators disabled. A null
    // ACT_IS_ACTIVE reads as 0, which differs from 1, so it counts as inactive.
    if (!engagement.DisabledActivators() && papers["ACT_IS_ACTIVE"].orElse(0).toInt() != 1)
        return;
    if (IAuditDataItem* paper = cache.GetItem(papers["ITEM_ID"].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), control, {});
}

// Hands the model classes the factories for their menus: one for papers, one for papers shown as
// references, one for sections and one for reference lists. Each returns a unique_ptr, so whoever
// calls the factory owns the menu, and must destroy it no later than the object it was built for,
// because the menu keeps a reference to that object.
void RegisterEngagementMenus()
{
    TAuditDataItemClasses::RegisterBasePopupMenus(
        [](IAuditDataItem& item) { return std::make_unique<TAuditDataItemPopupMenu>(item); },
        [](IAuditDataItem& item) { return std::make_unique<TAuditDataRefItemPopupMenu>(item); });
    TAuditDataStep::RegisterPopupMenu(
        [](TAuditDataStep& step) { return std::make_unique<TAuditDataStepPopupMenu>(step); });
    TAuditDataRefItems::RegisterPopupMenu(
        [](TAuditDataRefItems& refItems) { return std::make_unique<TAuditDataRefItemsPopupMenu>(refItems); });
}

} // namespace quenley
