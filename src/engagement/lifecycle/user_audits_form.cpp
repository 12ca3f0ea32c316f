/*
 * Lists the user's engagements as a tree, filters them on the server and opens the chosen one. The
 * toggles do not filter rows themselves: a change reopens the data set, and BeforeOpenDatasets
 * turns the toggles into query parameters. Database events announce changes of the user's
 * engagements; a timer gathers them, and RefreshChangedRows compares time stamps to read again as
 * little as it can. That comparison runs the list's own query with its current parameters, so both
 * see the same selection.
 */
#include "engagement/lifecycle/user_audits_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "ui/resources/audit_resources.h"

#include <QActionGroup>
#include <QLabel>

namespace quenley {
namespace {

// STATE: 0 all, 1 active, 2 completed, 3 planned. KIND: 0 all, 1 audits, 2 projects. TYPES: the audit types as bits,
// 0 for all of them.
// `columns` gives either the rows or only their keys and when each engagement last changed.
// The user's teams lead the plan, so that the list reads his engagements and nothing of the firm's others. The filters
// of the engagement alone are one condition: the optimizer counts each condition on the engagements as narrowing them,
// and with three of them (or the optional client compared by its index) it would read every engagement of the firm
// first and look its team up for each.
const Macros kRows{{"columns",
                    "AUDIT_ID, CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_UIC, CONTRACTOR_VATID, AUDIT_SHIF, "
                    "AUDIT_NAME, AUDIT_PERIOD, AUDIT_NOTE, STEP_ID, STEP_NAME, IS_TEAM_LEADER, IS_MANAGER, "
                    "IS_PARTNER, EDIT_METHOD, AUDIT_TYPE, AUDIT_COMPLETED, AUDIT_IS_PROJECT, AUDIT_IS_PLANNED, "
                    "AUDIT_HAS_METHOD, AUDIT_PREVIOUS_ID, AUDITED_ENTITY, AUDIT_MODIFIEDON"}};
const Macros kStamps{{"columns", "AUDIT_ID, AUDIT_MODIFIEDON"}};
// TYPES holds one bit for each audit type: types 0 and 2 give 1 + 4 = 5. An engagement of type 2
// tests 5 against 4 and stays, one of type 1 tests 5 against 2, gets 0 and falls out. The casts
// give a type to parameters that are compared with a constant or with null.
const Sql kUserAudits{"select &columns "
                      "from VIEW_USER_AUDITS "
                      "where (cast(:STATE as integer) = 0 or (:STATE = 3 and AUDIT_HAS_METHOD = 0) "
                      "or (:STATE in (1, 2) and AUDIT_HAS_METHOD = 1 and AUDIT_COMPLETED = iif(:STATE = 2, 1, 0))) "
                      "and iif((cast(:CONTRACTOR_ID as bigint) is null or CONTRACTOR_ID = :CONTRACTOR_ID) "
                      "and (cast(:KIND as integer) = 0 or AUDIT_IS_PROJECT = iif(:KIND = 2, 1, 0)) "
                      "and (cast(:TYPES as integer) = 0 or bin_and(:TYPES, bin_shl(1, AUDIT_TYPE)) <> 0), 1, 0) = 1 "
                      "order by AUDIT_PERIOD desc, AUDIT_SHIF, AUDIT_NAME",
                      {kRows, kStamps}};

/// How long the announcements of a burst of changes are gathered before the list reads again.
constexpr int kChangesGathered = 100;

ActionOptions QuickFilter(bool on, std::function<void()> changed)
{
    return {.run = std::move(changed), .toggle = true, .on = on};
}

} // namespace

// Active is the state that starts switched on. The list can be a modal selection or a window among
// others; the Close action is shown when it is not an MDI child.
TAuditDataMethodsUserAudits::TAuditDataMethodsUserAudits(qint64 contractorID, bool modal)
    : TTemplateDBForm({.Caption = tr("Select engagement"),
                       .Icon = "select-engagement",
                       .HelpContext = 100001,
                       .Size = {130, 36},
                       .SDIForm = modal}),
      acQFStateAll(this, "acQFStateAll", tr("All"), "list", QuickFilter(false, [this] { QuickFilterChanged(); })),
      acQFStateActive(this, "acQFStateActive", tr("Active"), "run",
                      QuickFilter(true, [this] { QuickFilterChanged(); })),
      acQFStateCompleted(this, "acQFStateCompleted", tr("Completed"), "complete",
                         QuickFilter(false, [this] { QuickFilterChanged(); })),
      acQFStatePlanned(this, "acQFStatePlanned", tr("Planned"), "calendar",
                       QuickFilter(false, [this] { QuickFilterChanged(); })),
      Filters(*this, [this] { QuickFilterChanged(); }),
      FContractorID(contractorID),
      acEditAudit(this, "acEditAudit", tr("Open"), "open",
                  {.shortcut = "Ctrl+O", .run = [this] { OpenAudit(); }, .enabled = [this] { return CanOpen(); }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !IsMDIChild(); }}),
      FOwnAudits(VelDM->cnVel)
{
    AskWhenClose = false;
    SaveChanges = false;
    // The group is exclusive, Qt's default, so choosing one state releases the other. The toggles
    // of Filters stay outside it and can be combined.
    auto* exclusive = new QActionGroup(this);
    for (QAction* action : {&acQFStateAll, &acQFStateActive, &acQFStateCompleted, &acQFStatePlanned}) {
        exclusive->addAction(action);
        StoreChecked(*action);
    }
    for (QAction* toggle : Filters.Toggles())
        StoreChecked(*toggle);

    fbdsAudits.define({.select = kUserAudits.with(kRows), .key = {"AUDIT_ID"}},
                      {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_SHIF", tr("Code")},
                       Field{"AUDIT_NAME", tr("Name")},
                       Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>()),
                       Field{"CONTRACTOR_NAME", tr("Client")}, Field{"CONTRACTOR_UIC", tr("Client UIC")},
                       Field{"CONTRACTOR_VATID", tr("Client VAT ID")},
                       Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.format("0"),
                       Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo}, Field{"STEP_NAME", tr("Method")},
                       Field{"AUDITED_ENTITY", tr("Audited entity")},
                       Field{"AUDIT_COMPLETED", tr("Completed"), FieldType::Integer}.boolean(),
                       Field{"AUDIT_IS_PROJECT", tr("Is project")}.boolean(),
                       Field{"AUDIT_IS_PLANNED", tr("Is planned")}.boolean(),
                       Field{"AUDIT_HAS_METHOD", tr("Has method"), FieldType::Integer}.boolean(),
                       Field{"AUDIT_MODIFIEDON", FieldType::DateTime}.hidden()});
    fbdsAudits.setReadOnly(true);
    // The parent key has no Field of its own below the select, so AUDIT_PREVIOUS_ID must remain
    // among the columns of kRows for the tree to be built.
    fbdsAudits.setTree("AUDIT_ID", "AUDIT_PREVIOUS_ID");
    FOwnAuditsChanged.setSingleShot(true);
    FOwnAuditsChanged.setInterval(kChangesGathered);
    connect(&FOwnAuditsChanged, &QTimer::timeout, this, guarded([this] { RefreshChangedRows(); }));
    connect(&FOwnAudits, &EventListener::posted, this, [this] {
        // A running timer is not started anew, so a steady stream of events cannot put the refresh
        // off for ever. Events at 0, 40 and 90 ms lead to one refresh at about 100 ms; another at
        // 130 ms starts the next wait.
        if (!FOwnAuditsChanged.isActive())
            FOwnAuditsChanged.start();
    });
    // Without a valid employee ID there is no event to name, and the list then changes only when
    // it is read again.
    if (const qint64 employee = VelServices->GetUser().GetID(); employee > 0)
        FOwnAudits.listen({OwnAuditsEvent(employee)});
}

// Passes the state of the filters to the query before it opens. RefreshChangedRows later takes the
// same parameters back from the data set.
void TAuditDataMethodsUserAudits::BeforeOpenDatasets()
{
    TTemplateDBForm::BeforeOpenDatasets();
    // 0 stands for All. Otherwise Planned gives 3 and Completed 2, and 1 is what remains, so
    // Active also applies if no state is checked.
    int state = 0;
    if (!acQFStateAll.isChecked())
        state = acQFStatePlanned.isChecked() ? 3 : acQFStateCompleted.isChecked() ? 2 : 1;
    // The query takes a null client as every client, so an ID that means no particular client has
    // to arrive as null and not as a number to compare with.
    fbdsAudits.setParams({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)},
                          {"STATE", state},
                          {"KIND", Filters.Kind()},
                          {"TYPES", Filters.Types()}});
}

// Suppose the list shows 5, 7 and 9 and the stamps come back for 5 unchanged, 7 newer, and none
// for 9. Then 7 and 9 are read again one by one, and 9 leaves the list. If a stamp for 11 came
// too, the whole list would be read.
void TAuditDataMethodsUserAudits::RefreshChangedRows()
{
    // A closed list has no rows to compare and reads afresh when it opens; a row being edited must
    // not be replaced under the user.
    if (!fbdsAudits.isOpen() || fbdsAudits.isEditing())
        return;
    std::map<qint64, Value> stamps;
    {
        // The block ends the read transaction before the data set starts reading rows of its own.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        for (const Query& row : read.query(kUserAudits.with(kStamps), fbdsAudits.params()))
            stamps[row["AUDIT_ID"].toInt64()] = row["AUDIT_MODIFIEDON"];
    }
    // The IDs are collected before anything is read again, because a row that drops out would
    // shift the indexes of this loop.
    std::vector<qint64> changed;
    for (int index = 0; index < fbdsAudits.rowCount(); ++index) {
        const Row row = fbdsAudits.rowAt(index);
        const auto stamp = stamps.find(row["AUDIT_ID"].toInt64());
        // No stamp means that the query no longer returns the engagement: the user lost it, or it
        // no longer meets the filters.
        if (stamp == stamps.end() || stamp->second != row["AUDIT_MODIFIEDON"])
            changed.push_back(row["AUDIT_ID"].toInt64());
        // Matched stamps are removed, so what is left after the loop are engagements without a row
        // in the list.
        if (stamp != stamps.end())
            stamps.erase(stamp);
    }
    // Reading single rows cannot add one, so a gained engagement needs the full refresh, which
    // covers the changed rows as well.
    if (!stamps.empty()) {
        fbdsAudits.refresh();
        return;
    }
    // The locate calls below move the current row, so its ID is kept to bring the user back
    // afterwards.
    const Value current = fbdsAudits.isEmpty() ? Value() : fbdsAudits["AUDIT_ID"];
    for (const qint64 audit : changed)
        if (fbdsAudits.locate("AUDIT_ID", audit))
            fbdsAudits.refreshRow();
    if (!current.isNull())
        fbdsAudits.locate("AUDIT_ID", current);
}

// A toggle may change before the list is open. Nothing is read then, as opening picks up the
// toggles anyway.
void TAuditDataMethodsUserAudits::QuickFilterChanged()
{
    if (fbdsAudits.isOpen())
        ReopenDatasets();
}

Layout TAuditDataMethodsUserAudits::BuildLayout()
{
    const MenuItems types = joinGroups({Filters.KindItems(), Filters.TypeItems()});
    // The first match wins: a completed project gets the colour of completed ones, and an
    // engagement without a method the draft colour whatever else is set. An active audit keeps the
    // normal style.
    const auto rowColour = [](const GridCell& cell, CellStyle& style) {
        const Row& row = cell.row;
        if (row["AUDIT_HAS_METHOD"].toInt() == 0)
            style = TDMResources::cxsEngagementColorDraft();
        else if (row["AUDIT_COMPLETED"].toInt() == 1)
            style = TDMResources::cxsEngagementColorCompleted();
        else if (row["AUDIT_IS_PROJECT"].toBool())
            style = TDMResources::cxsEngagementColorProject();
    };
    return Column{
        ToolBar{acEditAudit, Separator{}, new QLabel(tr("State:")), acQFStateAll, acQFStateActive, acQFStateCompleted,
                acQFStatePlanned}
            .named("tbMain"),
        ToolBar{types}.named("tbQuickFilters"),
        Grid{tlAudits, fbdsAudits}
            .columns({GridColumn{"AUDIT_SHIF"}.width(80).fitContent(), GridColumn{"AUDIT_NAME"}.stretch(),
                      GridColumn{"AUDIT_TYPE"}.choices(ImagePickList<TAuditType>()).width(110),
                      GridColumn{"CONTRACTOR_NAME"}.width(180), GridColumn{"CONTRACTOR_UIC"}.hidden(),
                      GridColumn{"CONTRACTOR_VATID"}.hidden(), GridColumn{"AUDIT_PERIOD"}.width(70),
                      GridColumn{"AUDIT_NOTE"}.width(160), GridColumn{"STEP_NAME"}.width(160),
                      GridColumn{"AUDITED_ENTITY"}.width(160), GridColumn{"AUDIT_COMPLETED"}.checkBox().width(80),
                      GridColumn{"AUDIT_IS_PROJECT"}.checkBox().hidden(),
                      GridColumn{"AUDIT_IS_PLANNED"}.checkBox().hidden(),
                      GridColumn{"AUDIT_HAS_METHOD"}.checkBox().hidden()})
            .readOnly()
            .rowSelect()
            .searchPanel()
            .expanded()
            .remember({})
            .style(rowColour)
            .onActivate(acEditAudit)
            .contextMenu({acEditAudit})
            .stretch(1),
        Buttons{Stretch{}, acClose}.visibleWhen([this] { return !IsMDIChild(); })};
}

// Tests CanOpen itself, so an empty list or a planned engagement opens nothing however the call
// came about.
void TAuditDataMethodsUserAudits::OpenAudit()
{
    if (!CanOpen())
        return;
    if (fbdsAudits["AUDIT_HAS_METHOD"].toInt() != 1)
        throw Error(tr("Audit is planned"));
    AuditApp->Audits().EditAudit(fbdsAudits["AUDIT_ID"].toInt64());
    AuditApp->Audits().Save();
    // As a modal selection the form ends with mrOk once the engagement is open; otherwise it stays
    // for the next choice.
    if (IsModal())
        Close(mrOk);
}

} // namespace quenley
