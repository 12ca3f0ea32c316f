/*
 * Shows the control activities of one working paper over data sets held by the paper's own object,
 * beside the paper's objective. FBound is fixed at construction and the layout is built on it,
 * while FControlActivities is the same object or null and decides whether the commands have
 * anything to work on. Commands go through the paper's engagement to its control activities; after
 * a change, Refresh loads the list again and finds the row by key. Changeable governs whether the
 * changing commands are visible, GetReadOnly whether they are enabled.
 */
#include "risk/controls/control_actions_frame.h"

#include "core/modules/engagement.h"
#include "core/modules/engagement_elements.h"
#include "core/modules/risks.h"
#include "platform/system/error.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "risk/controls/item_control_actions.h"
#include "util/grid/grid_selection.h"

#include <QPlainTextEdit>

namespace quenley {

// The object passed in must outlive the frame, which keeps a reference to it and reads its data
// sets as late as in the destructor.
TAuditDataFrameControlActions::TAuditDataFrameControlActions(TAuditDataItemControlActions& actions)
    : acAddCA(this, "acAddCA", tr("Add"), "add",
              {.shortcut = "Ctrl+N",
               .run =
                   [this] {
                       IAuditDataItem& item = FControlActivities->DataItem();
                       // The paper's ID goes along, so the activity is made for this paper and not
                       // just for the engagement.
                       const Value id =
                           item.Method().Part<IAuditDataRisks>().GetControlActions().NewCAInItem(item.ID());
                       if (!id.isNull())
                           Refresh(id);
                   },
               .enabled = [this] { return !GetReadOnly(); },
               .visible = [this] { return Changeable(); }}),
      acEditCA(
          this, "acEditCA", tr("Edit"), "edit",
          {.shortcut = "Ctrl+E",
           .run =
               [this] {
                   // Read once and used for both the editor and the refresh, so the edited
                   // activity is current again afterwards.
                   const qint64 id = CurrentID();
                   if (FControlActivities->DataItem().Method().Part<IAuditDataRisks>().GetControlActions().EditCA(id))
                       Refresh(id);
               },
           .enabled = [this] { return CurrentID() > 0 && !GetReadOnly(); },
           .visible = [this] { return Changeable(); }}),
      acDeleteCA(this, "acDeleteCA", tr("Delete"), "delete",
                 {.shortcut = "Ctrl+Del",
                  .run = [this] { DeleteSelected(); },
                  .enabled = [this] { return CurrentID() > 0 && !GetReadOnly(); },
                  .visible = [this] { return Changeable(); }}),
      acCADetails(
          this, "acCADetails", tr("Details"), "details",
          {.shortcut = "Ctrl+D",
           .run =
               [this] {
                   // Details need only a current row, so they stay available when the frame is
                   // read-only.
                   FControlActivities->DataItem().Method().Part<IAuditDataRisks>().GetControlActions().CADetails(
                       CurrentID());
               },
           .enabled = [this] { return CurrentID() > 0; }}),
      FBound(actions)
{
    setHelpContext(*this, 201112);
    // FControlActivities is still null here, so the call passes the equality test and does the
    // first load. FBound has to be set by then, because the call compares against it.
    SetControlActions(&actions);
}

TAuditDataFrameControlActions::~TAuditDataFrameControlActions()
{
    Save();
}

// Passing the object already bound does nothing, not even a reload. Passing null leaves the data
// sets alone but turns FMayChange off through Load.
void TAuditDataFrameControlActions::SetControlActions(TAuditDataItemControlActions* value)
{
    if (value == FControlActivities)
        return;
    // The controls are tied to the data sets of FBound, so another paper's object could be stored
    // but would not be shown. The check comes before the assignment, so a refused call leaves the
    // binding as it was.
    if (value && value != &FBound)
        throw Error(tr("The frame shows the control activities of one working paper only."));
    FControlActivities = value;
    Load();
}

// False for a completed engagement, which hides the changing commands instead of greying them.
bool TAuditDataFrameControlActions::Changeable() const
{
    return FControlActivities && !FControlActivities->DataItem().Method().Completed();
}

// The null test must stand before the access check, which goes through the pointer.
bool TAuditDataFrameControlActions::GetReadOnly() const
{
    return FReadOnly || !FControlActivities || !FMayChange ||
           FControlActivities->DataItem().AccessPermissions() < aalFull;
}

void TAuditDataFrameControlActions::SetReadOnly(bool value)
{
    FReadOnly = value;
}

void TAuditDataFrameControlActions::Load()
{
    // Read again at each load, and false when nothing is bound.
    FMayChange = FControlActivities && FControlActivities->DataItem().Method().Part<IAuditDataRisks>().MayChange();
    if (FControlActivities)
        FControlActivities->CheckLoaded();
}

void TAuditDataFrameControlActions::Save()
{
    if (!FControlActivities)
        return;
    TAuditDataRiskItemControlActionsDM& dm = FControlActivities->DM();
    // A state other than Browse means that an edit or insertion is pending; closed tables and
    // those in Browse are skipped. The activities are posted before the lists that hang on them.
    for (DataSet* table : {&dm.qryControlActions, &dm.qrySFPItems, &dm.qryISItems, &dm.qryAssertions})
        if (table->isOpen() && table->state() != DataSet::State::Browse)
            table->post();
}

// Gives -1 with nothing bound, and likewise for a closed or empty list or a null key, so the
// commands need only test for a value above 0.
qint64 TAuditDataFrameControlActions::CurrentID() const
{
    if (!FControlActivities)
        return -1;
    const DataSet& list = FControlActivities->DM().qryControlActions;
    return list.isOpen() && !list.isEmpty() && !list["ACTION_ID"].isNull() ? list["ACTION_ID"].toInt64() : -1;
}

// Needs a bound object. The commands that lead here are enabled only while GetReadOnly is false,
// which is never so with nothing bound.
void TAuditDataFrameControlActions::Refresh(const Value& focus)
{
    // Taken before the load, which replaces the rows and with them the current position.
    const Value current = focus.isNull() ? Value(CurrentID()) : focus;
    FControlActivities->Load();
    FControlActivities->DM().qryControlActions.locate("ACTION_ID", current);
}

void TAuditDataFrameControlActions::DeleteSelected()
{
    const std::vector<qint64> ids =
        ConfirmedKeysToDelete(dgControlActions, "ACTION_ID", tr("Delete selected control activity?"),
                              tr("Delete %1 selected control activities?"));
    if (ids.empty())
        return;
    FControlActivities->DataItem().Method().Part<IAuditDataRisks>().GetControlActions().DeleteCAs(ids);
    Refresh();
}

Layout TAuditDataFrameControlActions::BuildLayout()
{
    // Uses FBound and not FControlActivities, so the layout can be built even while the frame is
    // unbound.
    TAuditDataRiskItemControlActionsDM& dm = FBound.DM();
    // The objective is copied as plain text when the layout is built; it is not tied to a data set
    // and does not follow later changes.
    auto* objective = new QPlainTextEdit(FBound.DataItem().Description());
    objective->setObjectName("edObjective");
    objective->setReadOnly(true);
    objective->setProperty(kLockedProperty, true);
    // The toolbar, the context menu and the space menu share this one list, so they offer the same
    // commands.
    const MenuItems commands{acAddCA, acEditCA, acDeleteCA, acCADetails};
    // Both statement lists have the same two visible columns and differ only in name and data set.
    const auto lines = [](const QString& name, DataSet& rows) {
        return Grid{name, rows}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
            .readOnly();
    };
    // The details take two parts of the lower area to the objective's one.
    return Column{
        ToolBar{commands},
        Splitter{Group{tr("Control activities"), Grid{dgControlActions, dm.qryControlActions}
                                                     .columns({GridColumn{"ACTION_NAME"}.stretch(),
                                                               GridColumn{"ACTION_CONTROL_COMPONENT"}.width(130),
                                                               GridColumn{"ACTION_TYPE"}.width(110),
                                                               GridColumn{"AFFECT_STATEMENTS"}.checkBox().width(80),
                                                               GridColumn{"AFFECTS_IMPACT"}.checkBox().width(80),
                                                               GridColumn{"AFFECTS_LIKELIHOOD"}.checkBox().width(80)})
                                                     .readOnly()
                                                     .multiSelect()
                                                     .onActivate(acCADetails)
                                                     .contextMenu(commands)
                                                     .spaceMenu(commands)},
                 // The details of the current activity beside the paper's objective, each as tall as the other.
                 Splitter{Tabs{Page{tr("Description"),
                                    Input{"ACTION_DESCRIPTION"}.memo().readOnly().noCaption().of(dm.qryControlActions)},
                               Page{tr("Assertions"), Grid{"dgAssertions", dm.qryAssertions}
                                                          .columns({GridColumn{"ASSERTION_CODE"}.width(70),
                                                                    GridColumn{"ASSERTION_NAME"}.stretch()})
                                                          .readOnly()},
                               Page{tr("Statement of financial position"), lines("dgSFPItems", dm.qrySFPItems)},
                               Page{tr("Income statement"), lines("dgISItems", dm.qryISItems)}}
                              .named("lgDetails")
                              .stretch(2),
                          Group{tr("Working paper objective"), Item{objective}.noCaption()}.stretch(1)}}
            .vertical()}
        .flush();
}

} // namespace quenley
