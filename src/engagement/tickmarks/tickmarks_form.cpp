/*
 * Shows a list of tickmarks beside two tabs, the linked papers and the attached files of the
 * current one, and turns its commands into calls on a data module. After a tickmark is added,
 * edited or deleted the list is read again, and an added or edited one is found again by its ID.
 * The frame stands in a window of its own and as a page of a working paper's window; both set the
 * read-only state before they hand over the paper. The function at the end registers the page and
 * the class that opens the window.
 */
#include "engagement/tickmarks/tickmarks_form.h"

#include "core/modules/engagement.h"
#include "core/modules/item_pages.h"
#include "engagement/tickmarks/select_items_form.h"
#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"

#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace quenley {
namespace {

/// In characters: the linked papers' seven columns at their least, with a paper's usual name whole among them.
constexpr int kReferencesWidth = 78;

} // namespace

// Moving the pointer does not move the module, so the reference taken by the other constructor
// stays valid, and from here on the frame owns the module. With the other constructor alone the
// module stays the caller's, who must keep it alive as long as the frame uses it.
TAuditDataTickmarksFrameTemplate::TAuditDataTickmarksFrameTemplate(std::unique_ptr<TAuditDataTickmarksTemplateDM> dm)
    : TAuditDataTickmarksFrameTemplate(*dm)
{
    FOwnDM = std::move(dm);
}

TAuditDataTickmarksFrameTemplate::TAuditDataTickmarksFrameTemplate(TAuditDataTickmarksTemplateDM& dm)
    : acAddTickmark(this, "acAddTickmark", tr("Add"), "add",
                    {.shortcut = "Ctrl+N",
                     .hint = tr("Add a tickmark"),
                     .run =
                         [this] {
                             // A cancelled dialog gives null and the list is left as it is.
                             // Otherwise Focus has to come after RefreshData, which reopens the
                             // list and loses the position.
                             if (const Value id = FDM.NewTickmark(); !id.isNull()) {
                                 FDM.RefreshData();
                                 Focus(id);
                             }
                         },
                     .enabled = [this] { return CanChange(); }}),
      acEditTickmark(this, "acEditTickmark", tr("Edit"), "edit",
                     {.shortcut = "Ctrl+E",
                      .hint = tr("Edit the tickmark"),
                      .run =
                          [this] {
                              // The ID is kept from before the dialog, since after the refresh
                              // another row may be current.
                              const qint64 id = FocusedID();
                              if (FDM.EditTickmark(id)) {
                                  FDM.RefreshData();
                                  Focus(id);
                              }
                          },
                      .enabled = [this] { return FocusedID() > 0 && CanChange() && FocusedLinksChangeable(); }}),
      acTickmarkDetails(this, "acTickmarkDetails", tr("Details"), "details",
                        {.shortcut = "Ctrl+D",
                         .hint = tr("Show the tickmark"),
                         .run = [this] { FDM.TickmarkDetails(FocusedID()); },
                         .enabled = [this] { return FocusedID() > 0; }}),
      acDeleteTickmark(this, "acDeleteTickmark", tr("Delete"), "delete",
                       {.shortcut = "Ctrl+Del",
                        .hint = tr("Delete the selected tickmarks"),
                        .run = [this] { DeleteSelected(); },
                        .enabled = [this] { return FocusedID() > 0 && CanChange() && SelectedLinksChangeable(); }}),
      acAddRef(this, "acAddRef", tr("Add"), "add",
               {.hint = tr("Link working papers"),
                .run =
                    [this] {
                        if (!FDM.Method())
                            return;
                        // An empty choice changes nothing. Otherwise the papers go to the links
                        // module, which follows the focused tickmark.
                        if (const std::vector<qint64> ids = TAuditDataSelectItemsForm::SelectItems(*FDM.Method());
                            !ids.empty())
                            FDM.RefItemsDM().AddItems(ids);
                    },
                .enabled = [this] { return FocusedID() > 0 && CanChangeLinks(); }}),
      acRemoveRef(this, "acRemoveRef", tr("Remove"), "remove",
                  {.hint = tr("Remove the links of the selected working papers"),
                   .run =
                       [this] {
                           if (!confirm(tr("Remove link?")))
                               return;
                           if (const std::vector<qint64> ids = fraRefItems.GetSelectedIDs(); !ids.empty())
                               FDM.RefItemsDM().RemoveItems(ids);
                       },
                   .enabled = [this] { return CanChangeLinks() && FDM.RefItemsDM().MayRemoveCurrent(); }}),
      FDM(dm),
      fraRefItems(dm.RefItemsDM()),
      fraAttachments(dm.AttachmentsDM())
{
    setHelpContext(*this, 211121);
}

// The name lgDetails is more than a label: TAuditDataTickmarksForm finds the tabs by it to place
// its Close button there. One list of commands feeds both the tool bar and the context menu, so
// the two stay alike.
Layout TAuditDataTickmarksFrameTemplate::BuildLayout()
{
    const MenuItems commands{acAddTickmark, acEditTickmark, acTickmarkDetails, acDeleteTickmark};
    return Splitter{
        Column{ToolBar{commands},
               Grid{dgTickmarks, FDM.mtTickmarks}
                   .columns({GridColumn{"TICKMARK_SYMBOLS"}.width(60), GridColumn{"TICKMARK_TEXT"}.stretch(),
                             GridColumn{"TICKMARK_CODE"}.width(70), GridColumn{"SIGN_INITIALS"}.width(60),
                             GridColumn{"TICKMARK_DESCRIPTION"}.hidden(), GridColumn{"EMPLOYEE_NAME"}.hidden(),
                             // The folder is the attachments tab's, and its number is a key like the tickmark's.
                             GridColumn{"FOLDER_ID"}.internal(), GridColumn{"TICKMARK_ID"}.internal()})
                   .readOnly()
                   .multiSelect()
                   .autoWidth()
                   // A tickmark's text says what was done: it reads whole, on as many lines as it takes.
                   .wrapText()
                   .navigator({}, NavigatorButton::Moves)
                   .onActivate(acTickmarkDetails)
                   .contextMenu(commands)}
            .flush()
            .stretch(1),
        // The linked papers keep the room their seven columns need, and the tickmarks take the rest.
        Tabs{Page{tr("References"), ToolBar{acAddRef, acRemoveRef}, Layout(fraRefItems)}.flush(),
             Page{tr("Attached files"), Layout(fraAttachments)}.flush()}
            .named("lgDetails")
            .width(kReferencesWidth)}
        .revised(1)
        .flush();
}

// Reads the list each time an editable frame is shown, so that entering a page shows what was
// stored elsewhere in the meantime. A read-only frame keeps what SetItem read. The read runs
// inside guard because Qt does not support exceptions that leave an event handler.
void TAuditDataTickmarksFrameTemplate::showEvent(QShowEvent* event)
{
    TVelTemplateStoredFrame::showEvent(event);
    if (!FReadOnly)
        guard([this] { FDM.RefreshData(); });
}

bool TAuditDataTickmarksFrameTemplate::CanChange()
{
    // A window opened for reading shows the tickmarks of a paper that its reader could change elsewhere: its page
    // adds, edits and deletes none, as it links and unlinks no papers.
    return !FReadOnly && FDM.CanAddTickmarks();
}

// Looks at the engagement but not at the paper, unlike CanChange: on a checked paper of an open
// engagement no tickmark can be added, yet this method still allows its links to change. Without
// an engagement the answer depends on the read-only flag alone, and acAddRef tests for the
// engagement itself.
bool TAuditDataTickmarksFrameTemplate::CanChangeLinks() const
{
    // A locked engagement keeps its tickmarks' links as they are, as the server does; their files follow the same
    // rule in their own module.
    return !FReadOnly && !(FDM.Method() && FDM.Method()->Completed());
}

// The list is read-only in both states, since tickmarks are changed through the dialog. The flag
// decides about the commands, the reading in showEvent and the files.
void TAuditDataTickmarksFrameTemplate::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FDM.mtTickmarks.setReadOnly(true);
    FDM.AttachmentsDM().SetReadOnly(readOnly);
}

void TAuditDataTickmarksFrameTemplate::Save()
{
    if (FDM.mtTickmarks.isEditing())
        FDM.mtTickmarks.post();
}

// Gives -1 for a closed list or a missing ID, so the commands can simply test for a number above
// 0.
qint64 TAuditDataTickmarksFrameTemplate::FocusedID() const
{
    return FDM.mtTickmarks.isOpen() && !FDM.mtTickmarks["TICKMARK_ID"].isNull()
               ? FDM.mtTickmarks["TICKMARK_ID"].toInt64()
               : -1;
}

bool TAuditDataTickmarksFrameTemplate::FocusedLinksChangeable() const
{
    return FDM.mtTickmarks.isOpen() && !FDM.mtTickmarks.isEmpty() &&
           TAuditDataTickmarksTemplateDM::LinksChangeable(FDM.mtTickmarks.current());
}

// One row that may not change refuses the whole selection: the flags 1, 1 and 0 keep Delete
// disabled. For no rows all_of gives true; DeleteSelected itself stops when there are no IDs.
bool TAuditDataTickmarksFrameTemplate::SelectedLinksChangeable() const
{
    if (!FDM.mtTickmarks.isOpen())
        return false;
    const std::vector<Row> rows = dgTickmarks.selectedRows();
    return std::all_of(rows.begin(), rows.end(), &TAuditDataTickmarksTemplateDM::LinksChangeable);
}

void TAuditDataTickmarksFrameTemplate::Focus(const Value& tickmarkID)
{
    if (FDM.mtTickmarks.isOpen())
        FDM.mtTickmarks.locate("TICKMARK_ID", tickmarkID);
}

std::vector<qint64> TAuditDataTickmarksFrameTemplate::SelectedTickmarkIDs() const
{
    std::vector<qint64> ids;
    if (!FDM.mtTickmarks.isOpen())
        return ids;
    for (const Row& row : dgTickmarks.selectedRows())
        if (!row["TICKMARK_ID"].isNull())
            ids.push_back(row["TICKMARK_ID"].toInt64());
    return ids;
}

// Collects the IDs before asking, so that the question and the deletion concern the same rows:
// three selected rows ask about 3 tickmarks, and those three IDs are passed on.
void TAuditDataTickmarksFrameTemplate::DeleteSelected()
{
    const std::vector<qint64> ids = SelectedTickmarkIDs();
    if (ids.empty())
        return;
    const QString question =
        ids.size() > 1 ? tr("Delete %1 selected tickmarks?").arg(ids.size()) : tr("Delete selected tickmark?");
    if (!confirm(question))
        return;
    try {
        FDM.DeleteTickmarks(ids);
    } catch (...) {
        // Deletions made before the failing one are already committed. Without this read the list
        // would go on showing tickmarks that are gone while the error is reported.
        FDM.RefreshData();
        throw;
    }
    FDM.RefreshData();
}

// The frame borrows the window's own module. SetItem already reads the list; an editable window
// reads it once more when it is shown, a read-only one does not.
TAuditDataTickmarksForm::TAuditDataTickmarksForm(IAuditDataItem& item)
    : TTemplateSDIForm({.Caption = tr("Tickmarks"), .Icon = "tickmark", .HelpContext = 211121, .Size = {150, 30}}),
      fraTickmarks(DM),
      acCloseTickmarks(this, "acCloseTickmarks", tr("Close"), "close", [this] { Close(mrOk); })
{
    fraTickmarks.SetReadOnly(item.ReadOnly());
    DM.SetItem(&item);
}

Layout TAuditDataTickmarksForm::BuildLayout()
{
    // The window's one command stands at the top on the right, at the end of the row of the frame's own commands and
    // tabs, where a row of its own above them left a band with nothing in it but Close.
    if (auto* tabs = fraTickmarks.findChild<QTabWidget*>("lgDetails")) {
        // Created without a parent, because setCornerWidget hands the button to the tabs, which
        // then delete it. The action stays the window's own.
        auto* close = new QToolButton;
        close->setDefaultAction(&acCloseTickmarks);
        close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        close->setAutoRaise(true);
        tabs->setCornerWidget(close, Qt::TopRightCorner);
        return Column{Layout(fraTickmarks)};
    }
    // Reached when the frame has no tabs of that name, so that the window still has a Close
    // button.
    return Column{Buttons{Stretch{}, acCloseTickmarks}, Layout(fraTickmarks)};
}

// Posts a pending edit before the base class goes on with the closing; an exception from the post
// keeps that step from running.
void TAuditDataTickmarksForm::DoClose(TCloseAction& action)
{
    if (!fraTickmarks.ReadOnly())
        fraTickmarks.Save();
    TTemplateSDIForm::DoClose(action);
}

namespace {

/// The Tickmarks page of a working paper's window: read again each time it is entered on a paper that can change.
class TTickmarksPage : public IAuditDataItemPage
{
public:
    TTickmarksPage(IAuditDataItem& item, bool readOnly) : FFrame(std::make_unique<TAuditDataTickmarksStepItemDM>())
    {
        FFrame.SetReadOnly(readOnly);
        FFrame.setObjectName("fraTickmarks");
        // The cast holds because the constructor creates exactly this type of module for the
        // frame.
        static_cast<TAuditDataTickmarksStepItemDM&>(FFrame.DM()).SetItem(&item);
    }

    QWidget& Widget() override { return FFrame; }
    void Save() override { FFrame.Save(); }
    // The module holds a bare pointer to the paper. Null drops it and closes the list, so a later
    // refresh, for instance from showEvent, opens nothing and does not reach for a paper that may
    // be gone.
    void Unload() override { static_cast<TAuditDataTickmarksStepItemDM&>(FFrame.DM()).SetItem(nullptr); }

private:
    TInstance<TAuditDataTickmarksFrameTemplate> FFrame;
};

} // namespace

// QT_TRANSLATE_NOOP only marks the caption and leaves the source text in place, so its translation
// has to be looked up later in the context TTemplateItemEditForm. The page's name equals the
// object name that TTickmarksPage gives its frame; keep the two alike.
void RegisterEngagementTickmarks()
{
    RegisterItemPart<IAuditDataTickmarks, TAuditDataTickmarksStepItem>();
    TAuditDataItemPages::Register({.Order = 70,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Tickmarks"),
                                   .Name = "fraTickmarks",
                                   .HideBit = 64,
                                   .AuditEngagementsOnly = true,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       // The page refers to the item until Unload, so the item
                                       // must live at least that long.
                                       return std::make_unique<TTickmarksPage>(item, readOnly);
                                   }});
}

} // namespace quenley
