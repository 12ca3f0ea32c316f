/*
 * Keeps a list of clients in step with the group in focus, the ticked tags and the client in
 * focus. Moving in the group tree starts a short timer, and its timeout reads the clients again
 * through ReopenContractors, with the group as a query parameter. Tags work differently:
 * ApplyTagFilter hides rows among the clients already read. A move in the client list reaches
 * FollowContractor, which hands the key to the detail tabs on show. FOpening stays raised from the
 * closing or opening of the datasets until AfterOpenDatasets, so that moves caused by loading
 * start neither the timer nor the tabs.
 */
#include "practice/crm/clients/clients_form.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "core/modules/messaging.h"
#include "core/rights/acl.h"
#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "platform/data/tree_branches.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "practice/crm/clients/client_fields.h"
#include "practice/crm/clients/clients.h"
#include "util/templates/mustache_objects.h"

#include <QScopedValueRollback>
#include <QSet>

#include <unordered_set>

namespace quenley {
namespace {

// Variant 0 reads the clients of all groups, variant 1 those of one. "is not distinct from" also
// matches null with null, so a null GROUP_ID lists the clients without a group; with "=" that list
// would be empty.
const Sql kContractors{
    "select CONTRACTOR_ID, CONTRACTOR_STATUS, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, "
    "CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_WEB, OFFICE_NAME, CONTRACTOR_FAX, "
    "DEPARTMENT_NAME, CONTRACTOR_CHIEFACCOUNTANT, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_IS_PARTNER, "
    "CONTRACTOR_IS_SUPPLIER, CONTRACTOR_SHORTNAME, SECTOR_NAME, ACTIVITY_TYPE_NAME, OWNERSHIP_NAME, "
    "FINANCIAL_INFORMATION, CONTRACTOR_ADDRESS_SAME_AS_REG, ADDRESS_COUNTRY_CODE, ADDRESS_COUNTRY_NAME, "
    "ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, ADDRESS_LINE, "
    "REG_ADDRESS_COUNTRY_CODE, REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY, "
    "REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, CONTRACTOR_NOTE, "
    "PRICELIST_NAME, DATE_ADDED, ACCOUNT_MANAGER_NAME, GROUP_ID from VIEW_CRM_CONTRACTORS %group% "
    "order by CONTRACTOR_NAME",
    {{{"group", ""}}, {{"group", "where GROUP_ID is not distinct from :GROUP_ID"}}}};
// The first select makes one extra row with a null key for "no group", and its casts give the
// nulls a type for the union. SORT_KEY puts that row (0) ahead of the stored groups (1), which
// then follow by name.
const Sql kGroups{"select 0 as SORT_KEY, cast(null as bigint) as GROUP_ID, cast(null as varchar(20)) as GROUP_CODE, "
                  "cast(:NO_GROUP as varchar(60)) as GROUP_NAME, cast(0 as bigint) as PARENT_ID from RDB$DATABASE "
                  "union all select 1, GROUP_ID, GROUP_CODE, GROUP_NAME, PARENT_ID from VIEW_CRM_CONTRACTOR_GROUPS "
                  "order by 1, 4"};
const Sql kTags{"select TAG_ID, TAG_NAME from VIEW_NOM_TAGS order by TAG_ID"};
// Read whole and matched in memory by ApplyTagFilter, so a change of ticks does not read the
// clients again.
const Sql kTagLinks{"select CONTRACTOR_ID, TAG_ID from VIEW_CRM_CONTRACTOR_TAGS"};
const Sql kQueueEmail{"select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE(:EMAIL_SUBJECT, :EMAIL_TO, null, null, "
                      ":EMAIL_BODY, :EMAIL_ERROR, :CONTRACTOR_ID, 'CRM_CONTRACTORS', :ACCOUNT_ID, :EMAIL_IS_HTML, "
                      ":EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)"};

// The columns shown at first, in this order; MainGrid adds the other visible fields as hidden
// columns. CONTRACTOR_TEL, CONTRACTOR_EMAIL and CONTRACTOR_WEB must stay here, because MainGrid
// looks them up by name and counts on finding them.
const QStringList kShownColumns{"CONTRACTOR_STATUS", "CONTRACTOR_CODE", "CONTRACTOR_NAME",  "CONTRACTOR_VATID",
                                "CONTRACTOR_UIC",    "CONTRACTOR_TEL",  "CONTRACTOR_EMAIL", "CONTRACTOR_REPRESENTATIVE",
                                "CONTRACTOR_WEB",    "OFFICE_NAME",     "CONTRACTOR_FAX",   "DEPARTMENT_NAME"};

// Milliseconds that the group tree must rest on a row before its clients are read.
constexpr int kGroupDelay = 150;

} // namespace

// Sets up the actions, the three datasets with their events, and one toggle for each detail the
// user may see. Nothing is read yet, and no detail frame exists before DoCreate.
TCRMContractorsFormList::TCRMContractorsFormList(bool standalone)
    : TTemplateDBGridForm({.Caption = tr("Clients"),
                           .Icon = "client",
                           .HelpContext = 400310,
                           .SDIForm = standalone,
                           .Context = tr("Clients"),
                           .Permission = "Contractors",
                           .Report = "CRM.Contractors"}),
      acAdd(this, "acAdd", tr("Add"), "add",
            {.shortcut = "Ins", .run = [this] { Add(); }, .enabled = [this] { return !ReadOnly; }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run =
                  [this] {
                      // A single row is read again after an edit, which keeps the place in the
                      // list; the edit cannot be seen in the order by name until the next full
                      // read.
                      if (AuditApp->CRMContractors().EditContractor(ibdsMain["CONTRACTOR_ID"].toInt64()))
                          ibdsMain.refreshRow();
                  },
              .enabled = [this] { return HasContractor(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.shortcut = "Ctrl+Del",
                .run = [this] { Delete(); },
                .enabled = [this] { return HasContractor() && !ReadOnly; }}),
      acDetails(
          this, "acDetails", tr("Details"), "details",
          {.run = [this] { AuditApp->CRMContractors().ShowContractorDetails(ibdsMain["CONTRACTOR_ID"].toInt64()); },
           .enabled = [this] { return HasContractor(); },
           .visible = HasModule<ICRMContractorDetails>}),
      acEditAsList(this, "acEditAsList", tr("Edit as list"), "table",
                   [this] {
                       // Corrections in bulk may touch many clients, so the whole list is read
                       // again and not one row.
                       if (AuditApp->CRMContractors().Edit())
                           ReopenContractors();
                   }),
      acSendEmail(this, "acSendEmail", tr("Send email"), "mail",
                  {.run = [this] { SendEmail(); }, .visible = HasModule<IVelMessaging>}),
      acGroups(this, "acGroups", tr("Groups"), "folder",
               {.run = [this] { ApplyFilters(); }, .toggle = true, .on = true}),
      acTags(this, "acTags", tr("Tags"), "tag", {.run = [this] { ApplyFilters(); }, .toggle = true, .on = true}),
      acExcludeTag(this, "acExcludeTag", tr("Exclude tag"), "filter",
                   {.hint = tr("List the clients that have none of the ticked tags"),
                    .run = [this] { ApplyTagFilter(); },
                    .toggle = true}),
      acFetchAll(this, "acFetchAll", tr("Fetch all"), "download",
                 {.run = [this] { acRefreshExecute(); }, .visible = [] { return false; }, .toggle = true})
{
    // No return carries a client's changes back from an offline copy: there the clients are for reading.
    ReadOnly = ReadOnly || VelServices->GetDBConnection().IsOffline();
    CommitAtOnce();
    // The fields repeat the columns of kContractors in the same order; a column added to the
    // select belongs here too. The variant given here is provisional, as BeforeOpenDatasets picks
    // the one that fits the groups toggle.
    ibdsMain.define({.select = kContractors.variant(1), .key = {"CONTRACTOR_ID"}},
                    TContractorFields::Named({"CONTRACTOR_ID",
                                              "CONTRACTOR_STATUS",
                                              "CONTRACTOR_CODE",
                                              "CONTRACTOR_NAME",
                                              "CONTRACTOR_VATID",
                                              "CONTRACTOR_UIC",
                                              "CONTRACTOR_TEL",
                                              "CONTRACTOR_EMAIL",
                                              "CONTRACTOR_REPRESENTATIVE",
                                              "CONTRACTOR_WEB",
                                              "OFFICE_NAME",
                                              "CONTRACTOR_FAX",
                                              "DEPARTMENT_NAME",
                                              "CONTRACTOR_CHIEFACCOUNTANT",
                                              "CONTRACTOR_EXT_CODE",
                                              "CONTRACTOR_EXT_CODE2",
                                              "CONTRACTOR_IS_PARTNER",
                                              "CONTRACTOR_IS_SUPPLIER",
                                              "CONTRACTOR_SHORTNAME",
                                              "SECTOR_NAME",
                                              "ACTIVITY_TYPE_NAME",
                                              "OWNERSHIP_NAME",
                                              "FINANCIAL_INFORMATION",
                                              "CONTRACTOR_ADDRESS_SAME_AS_REG",
                                              "ADDRESS_COUNTRY_CODE",
                                              "ADDRESS_COUNTRY_NAME",
                                              "ADDRESS_REGION_NAME",
                                              "ADDRESS_MUNICIPALITY",
                                              "ADDRESS_CITY_NAME",
                                              "ADDRESS_POSTAL_CODE",
                                              "ADDRESS_AREA",
                                              "ADDRESS_LINE",
                                              "REG_ADDRESS_COUNTRY_CODE",
                                              "REG_ADDRESS_COUNTRY_NAME",
                                              "REG_ADDRESS_REGION_NAME",
                                              "REG_ADDRESS_MUNICIPALITY",
                                              "REG_ADDRESS_CITY_NAME",
                                              "REG_ADDRESS_POSTAL_CODE",
                                              "REG_ADDRESS_AREA",
                                              "REG_ADDRESS_LINE",
                                              "CONTRACTOR_NOTE",
                                              "PRICELIST_NAME",
                                              "DATE_ADDED",
                                              "ACCOUNT_MANAGER_NAME",
                                              "GROUP_ID"}));
    // Null asks for the clients without a group, which is the row that kGroups sorts first. If
    // another group is current after opening, AfterOpenDatasets reads the clients again.
    ibdsMain.setParam("GROUP_ID", Value());
    ibdsMain.setReadOnly(true);

    // The select is a union with a made-up row, so changes are written to the view of the groups
    // instead.
    fbqGroups.define({.select = kGroups,
                      .writeTo = "VIEW_CRM_CONTRACTOR_GROUPS",
                      .key = {"GROUP_ID", "GEN_CRM_CONTRACTOR_GROUP_ID"}},
                     {Field{"SORT_KEY"}.hidden(), Field{"GROUP_ID"}.hidden(), Field{"GROUP_CODE", tr("Code")}.width(8),
                      Field{"GROUP_NAME", tr("Group")}.required().width(16), Field{"PARENT_ID"}.hidden()});
    fbqGroups.setParam("NO_GROUP", tr("<no group>"));
    fbqGroups.setTree("GROUP_ID", "PARENT_ID");
    // The database deletes the groups below a deleted group with it.
    removeBranchesAlong(fbqGroups);
    // A new group gets the same SORT_KEY as the stored ones and starts at the top level.
    fbqGroups.newRow.add([this] { fbqGroups.setValues({{"SORT_KEY", 1}, {"PARENT_ID", Value()}}); });
    // The row for "no group" stands for the top, where a group has no parent.
    fbqGroups.beforePost.add([this] {
        if (fbqGroups["PARENT_ID"].toInt64() == 0)
            fbqGroups.set("PARENT_ID", Value());
    });
    // The row for "no group" exists only in the select and has no key to delete by. Throwing
    // before the removal keeps it in the tree.
    fbqGroups.beforeRemove.add([this] {
        if (fbqGroups["GROUP_ID"].isNull())
            throw Error(tr("The clients without a group are not a group that can be deleted."));
    });
    // Moves made while the datasets open or are being repositioned are left out, as the code that
    // raises FOpening sees to the clients itself.
    fbqGroups.afterScroll.add([this] {
        if (!FOpening && acGroups.isChecked())
            FGroupDelay.start();
    });
    // A new start replaces the one still waiting. Moves at 0, 100 and 200 ms therefore cause one
    // read, at 350 ms, for the row on which the user stopped.
    FGroupDelay.setSingleShot(true);
    FGroupDelay.setInterval(kGroupDelay);
    // Things may have changed during the wait: the datasets may be closed, or the user may be back
    // on the group whose clients are already listed. Neither case needs a read.
    connect(&FGroupDelay, &QTimer::timeout, this, guarded([this] {
        if (ibdsMain.isOpen() && ibdsMain.params()["GROUP_ID"] != CurrentGroup())
            ReopenContractors();
    }));

    fbqTags.define({.select = kTags}, {Field{"TAG_ID", tr("ID")}.hidden(), Field{"TAG_NAME", tr("Tag")}.width(16)});
    fbqTags.setReadOnly(true);
    connect(&grTags.selection(), &GridSelection::changed, this, guarded([this] { ApplyTagFilter(); }));

    ibdsMain.afterScroll.add([this] { FollowContractor(); });

    // A detail without permission gets no toggle, so it is missing from the ribbon and
    // UpdateDetails does not meet it.
    for (const TCRMContractorsDetailsList::TDetailItem& item : CRMContractorsDetailsList().Items()) {
        if (!item.HasPermissions())
            continue;
        TDetailTab& tab = FDetailTabs.emplace_back(TDetailTab{item.ClassName});
        tab.Toggle = std::make_unique<Action>(
            this, "acDetail" + item.ClassName, item.Caption, "details",
            ActionOptions{.run =
                              [this, name = item.ClassName] {
                                  // The tab is found by name when the toggle runs. A captured
                                  // reference to it would dangle as soon as a later emplace_back
                                  // moved the vector's elements.
                                  const auto found = std::ranges::find(FDetailTabs, name, &TDetailTab::ClassName);
                                  // The choice is kept under the class name, where
                                  // GetDetailVisible finds the starting state of the toggle for
                                  // the next window.
                                  TCRMContractorsDetailsList::SetVisible(name, found->Toggle->isChecked());
                                  UpdateDetails();
                              },
                          .toggle = true,
                          .on = TCRMContractorsDetailsList::GetDetailVisible(item.ClassName)});
    }
    // The groups go to the report with the clients.
    acPrintTemplate.onRun([this] { Print(); });
    StoreChecked(acGroups);
    StoreChecked(acTags);
    StoreChecked(acFetchAll);
}

TCRMContractorsFormList::~TCRMContractorsFormList() = default;

// Builds the columns in two passes, first the shown ones and then the rest as hidden, and adds to
// the base grid what a click, a drag or a menu does. The fields must be defined by then, since the
// second pass walks through ibdsMain.
Grid TCRMContractorsFormList::MainGrid()
{
    std::vector<GridColumn> columns;
    for (const QString& name : kShownColumns)
        columns.emplace_back(name);
    std::ranges::find(columns, "CONTRACTOR_TEL", &GridColumn::name)
        ->button([this] { CallContractor(); }, "phone", tr("Call phone"));
    // An address cut short is no use to write to or to copy: these columns are as wide as their longest value.
    for (const char* address : {"CONTRACTOR_EMAIL", "CONTRACTOR_WEB"})
        std::ranges::find(columns, address, &GridColumn::name)->fitContent();
    // Hidden fields such as keys are left out altogether; the others stay available to the grid
    // without taking up room.
    for (int field = 0; field < ibdsMain.fieldCount(); ++field) {
        const Field& spec = ibdsMain.field(field);
        if (!spec.isHidden() && !kShownColumns.contains(spec.name()))
            columns.push_back(GridColumn{spec.name()}.hidden());
    }
    return TTemplateDBGridForm::MainGrid()
        .readOnly()
        .multiSelect()
        .columns(columns)
        .with([](DataGrid& grid) {
            AuditApp->CRMContractors().SetContractorStateImageComboBoxProps(grid.column("CONTRACTOR_STATUS"));
        })
        .draggable()
        .onActivate([this] {
            // Activating a row opens the details only when the user's setting asks for it, the
            // details module is there and a client is current. Otherwise this handler does
            // nothing.
            if (CRMContractorProperties().DblClickToDetails && acDetails.isVisible() && HasContractor())
                acDetails.trigger();
        })
        .onContextMenu([this] { return ContextMenu(); })
        .spaceMenu(GeneralMenu());
}

// Places the group tree and the tags on the left, the clients above the tabs on the right. The
// names given to the parts matter: UpdateDetails adds its pages to "pcDetails" by that name.
Layout TCRMContractorsFormList::BuildLayout()
{
    const Layout groups =
        Group{tr("Groups"), Grid{grGroups, fbqGroups}
                                .expanded()
                                .columns({GridColumn{"GROUP_NAME"}.stretch(), GridColumn{"GROUP_CODE"}.hidden()})
                                .canEdit([this](const GridCell& cell) {
                                    // A null key marks the row for "no group", which must not be
                                    // renamed. A group being inserted may have no key yet either,
                                    // so the insert state is let through to allow typing its name.
                                    return !cell.row["GROUP_ID"].isNull() ||
                                           fbqGroups.state() == DataSet::State::Insert;
                                })
                                .draggable([](const Row& row) { return !row["GROUP_ID"].isNull(); })
                                .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                                        [this](const GridDrop& drop) { Drop(drop); })
                                .navigator()}
            .named("lgGroups")
            .visibleWhen([this] { return acGroups.isChecked(); });
    // The check boxes are the grid's selection, and a change in it runs ApplyTagFilter.
    const Layout tags =
        Group{tr("Tags"),
              Grid{grTags, fbqTags}.readOnly().selectionCheckBoxes().columns({GridColumn{"TAG_NAME"}.stretch()})}
            .actions({acExcludeTag})
            .named("lgTags")
            .visibleWhen([this] { return acTags.isChecked(); });
    return Splitter{Splitter{groups, tags}.vertical().named("lgFilter").width(32),
                    Splitter{MainGrid(), Tabs{}.named("pcDetails")}.vertical().named("lgClients")}
        .flush();
}

std::vector<RibbonGroup> TCRMContractorsFormList::RibbonGroups()
{
    // The toggles go into one submenu. Without a permitted detail there is no such item, as it is
    // built on the first toggle and needs one to exist.
    QList<QAction*> details;
    for (const TDetailTab& tab : FDetailTabs)
        details << tab.Toggle.get();
    RibbonItems items{ribbon::large(acAdd), ribbon::large(acEdit), acDelete, acDetails, acEditAsList,
                      acPrintTemplate,      acSendEmail,           acGroups, acTags,    acFetchAll};
    if (!details.isEmpty())
        items.push_back(RibbonItem(details.front()).captioned(tr("Detail data")).withSubMenu(details));
    // The clients are not edited in the grid, so the list has no record commands.
    return {{"dxbContractors", tr("Clients"), items},
            {"dxbButtons", tr("List"), {acPrintPreview, acExport, acPrintInEditor}}};
}

// The base goes first because UpdateDetails adds pages to the layout for the toggles that start
// out checked.
void TCRMContractorsFormList::DoCreate()
{
    TTemplateDBGridForm::DoCreate();
    UpdateDetails();
}

void TCRMContractorsFormList::BeforeOpenDatasets()
{
    TTemplateDBGridForm::BeforeOpenDatasets();
    // Cleared again in AfterOpenDatasets. Without it, the first rows to arrive would start the
    // group timer and make the tabs read.
    FOpening = true;
    // The groups toggle may have changed since the last opening, so the select is chosen anew each
    // time.
    ibdsMain.setSource({.select = kContractors.variant(acGroups.isChecked() ? 1 : 0), .key = {"CONTRACTOR_ID"}});
}

void TCRMContractorsFormList::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // Must come before FollowContractor, which returns at once while the flag is set.
    FOpening = false;
    // The clients were opened with the parameter of the last read. If that was null and the tree
    // now stands on group 7, they are read a second time for group 7.
    if (acGroups.isChecked() && ibdsMain.params()["GROUP_ID"] != CurrentGroup())
        ibdsMain.open({{"GROUP_ID", CurrentGroup()}});
    ApplyTagFilter();
    FollowContractor();
}

// Raises FOpening until the next AfterOpenDatasets and empties the tabs first, so that they do not
// go on showing a client whose row is gone.
void TCRMContractorsFormList::BeforeCloseDatasets()
{
    FOpening = true;
    for (TDetailTab& tab : FDetailTabs) {
        if (tab.Frame)
            tab.Frame->ShowContractor({});
    }
    TTemplateDBGridForm::BeforeCloseDatasets();
}

void TCRMContractorsFormList::acRefreshExecute()
{
    // Both keys are taken before the base reads again, since the current rows are lost with the
    // old data.
    const Value group = CurrentGroup();
    const Value client = HasContractor() ? ibdsMain["CONTRACTOR_ID"] : Value();
    TTemplateDBGridForm::acRefreshExecute();
    if (!group.isNull()) {
        // Returning to the group is a move in the tree like any other. Kept quiet, it does not
        // start the timer, and the check below reads the clients at once if need be.
        const QScopedValueRollback quiet(FOpening, true);
        fbqGroups.locate("GROUP_ID", group);
    }
    // Covers a group that is no longer there as well: the clients are then read for the row that
    // is current instead.
    if (acGroups.isChecked() && ibdsMain.params()["GROUP_ID"] != CurrentGroup())
        ReopenContractors();
    if (!client.isNull())
        ibdsMain.locate("CONTRACTOR_ID", client);
    FollowContractor();
}

// The result depends on which tabs are shown, because a tab switched off has no frame and adds no
// grids.
TGridList TCRMContractorsFormList::GetGridList()
{
    TGridList grids{{"Contractors", tr("Clients"), &dgMainGrid}};
    for (const TDetailTab& tab : FDetailTabs) {
        if (tab.Frame)
            std::ranges::move(tab.Frame->GetGridList(), std::back_inserter(grids));
    }
    return grids;
}

void TCRMContractorsFormList::CallContractor()
{
    // Without a current client, or with a number made up of spaces, the text is empty and no call
    // is made.
    if (const QString phone = HasContractor() ? ibdsMain["CONTRACTOR_TEL"].toString().trimmed() : QString();
        !phone.isEmpty())
        VelServices->GetUser().CallNumber(phone);
}

// Null has three causes: the tree is closed, it is empty, or it stands on "no group". A hidden
// tree still answers with its current row, so callers check acGroups first.
Value TCRMContractorsFormList::CurrentGroup() const
{
    return fbqGroups.isOpen() && !fbqGroups.isEmpty() ? fbqGroups["GROUP_ID"] : Value();
}

QList<qint64> TCRMContractorsFormList::SelectedContractors() const
{
    QList<qint64> ids;
    for (const Row& row : dgMainGrid.selectedRows())
        ids << row["CONTRACTOR_ID"].toInt64();
    return ids;
}

void TCRMContractorsFormList::ReopenContractors()
{
    const Value current = ibdsMain.isOpen() ? ibdsMain["CONTRACTOR_ID"] : Value();
    setUpdatesEnabled(false);
    // Painting is switched on again even when the read throws; otherwise the window would stay
    // frozen.
    const auto repaint = qScopeGuard([this] { setUpdatesEnabled(true); });
    {
        // The block ends the loading before the client is looked up below, so that the grid has
        // its rows when the current one moves.
        const DataGrid::Loading loading(dgMainGrid);
        ibdsMain.setSource({.select = kContractors.variant(acGroups.isChecked() ? 1 : 0), .key = {"CONTRACTOR_ID"}});
        // With the groups hidden, variant 0 has no condition on the group and null merely clears
        // the parameter.
        ibdsMain.open({{"GROUP_ID", acGroups.isChecked() ? CurrentGroup() : Value()}});
        // Opening brings new rows and perhaps new tag links, so the filter is worked out again.
        ApplyTagFilter();
    }
    if (!current.isNull())
        ibdsMain.locate("CONTRACTOR_ID", current);
    // If the move above has already told the tabs, this costs nothing, as they are skipped when
    // their key is the same.
    FollowContractor();
}

void TCRMContractorsFormList::ApplyFilters()
{
    // One read serves both toggles: it picks the select that fits acGroups and ends by applying
    // the tag filter, which looks at acTags.
    ReopenContractors();
}

void TCRMContractorsFormList::ApplyTagFilter()
{
    if (!ibdsMain.isOpen())
        return;
    QSet<qint64> tags;
    // The selection is tested first because selectedRows falls back on the current row when
    // nothing is selected; an unticked list would then filter by the tag in focus. Ticks in a
    // hidden tag panel do not count either.
    if (acTags.isChecked() && fbqTags.isOpen() && !grTags.selection().isEmpty()) {
        for (const Row& row : grTags.selectedRows())
            tags.insert(row["TAG_ID"].toInt64());
    }
    // With no tags to go by, all the clients read are shown, even with acExcludeTag on.
    if (tags.isEmpty()) {
        ibdsMain.setFilter({});
        return;
    }
    // Shared with the filter, which goes on using the set after this method returns. It is a
    // snapshot: links changed later take effect at the next call.
    auto tagged = std::make_shared<QSet<qint64>>();
    for (const Query& link : IBTransaction.query(kTagLinks)) {
        if (tags.contains(link["TAG_ID"].toInt64()))
            tagged->insert(link["CONTRACTOR_ID"].toInt64());
    }
    const bool exclude = acExcludeTag.isChecked();
    // One ticked tag is enough to match. With tags 3 and 5 ticked, a client with tag 5 gives true
    // != false and is shown; with exclude on, true != true hides it and shows those with neither
    // tag.
    ibdsMain.setFilter(
        [tagged, exclude](const Row& row) { return tagged->contains(row["CONTRACTOR_ID"].toInt64()) != exclude; });
}

bool TCRMContractorsFormList::CanMoveGroup(const Row& group, const Row& target) const
{
    if (!group || group["GROUP_ID"].isNull() || !target)
        return false;
    if (group.id() == target.id())
        return false;
    const Value newParent = target["GROUP_ID"];
    // Dropping a group where it already is would change nothing. At the top level both keys are
    // null, which is tested separately.
    if (newParent == group["PARENT_ID"] || (newParent.isNull() && group["PARENT_ID"].isNull()))
        return false;
    // Below one of its own descendants it would be its own ancestor.
    for (Row above = fbqGroups.parentOf(target.id()); above; above = fbqGroups.parentOf(above.id())) {
        // Take group 1 above 2, and 2 above 3. Dropping 1 on 3 walks up from 3 through 2 to 1,
        // meets the dragged group and is refused; otherwise the three would form a ring cut off
        // from the top.
        if (above.id() == group.id())
            return false;
    }
    return true;
}

bool TCRMContractorsFormList::CanDrop(const GridDrop& drop) const
{
    // Only a drop on a row has a meaning: groups are sorted by name, so there is no order that a
    // drop between two rows could set.
    if (ReadOnly || !drop.target || drop.rows.empty() || drop.position != DropPosition::On)
        return false;
    if (drop.from == &dgMainGrid)
        return true;
    // A single group is moved at a time, the first of the dragged rows; Drop uses the same one.
    if (drop.from == &grGroups)
        return CanMoveGroup(drop.rows.front(), drop.target);
    return false;
}

void TCRMContractorsFormList::Drop(const GridDrop& drop)
{
    if (!CanDrop(drop))
        return;
    if (drop.from == &dgMainGrid) {
        if (!confirm(tr("Move selected records to new group?")))
            return;
        QList<qint64> ids;
        for (const Row& row : drop.rows)
            ids << row["CONTRACTOR_ID"].toInt64();
        // Dropped on "no group", the key is null and the clients are taken out of their group.
        AuditApp->CRMContractors().MoveContractorsToGroup(drop.target["GROUP_ID"], ids);
        ReopenContractors();
        return;
    }
    if (!confirm(tr("Move selected group?")))
        return;
    // The null key of the "no group" row makes the moved group a top one.
    fbqGroups.update(drop.rows.front().id(), {{"PARENT_ID", drop.target["GROUP_ID"]}});
}

void TCRMContractorsFormList::Add()
{
    // With the tree hidden the user cannot see which group is current, so the new client is given
    // none.
    const Value group = acGroups.isChecked() ? CurrentGroup() : Value();
    const Value created = AuditApp->CRMContractors().NewContractorInGroup(QString(), group);
    if (created.isNull())
        return;
    ReopenContractors();
    // ReopenContractors returns to the client that was current before, so the move to the new one
    // has to follow it.
    ibdsMain.locate("CONTRACTOR_ID", created);
}

void TCRMContractorsFormList::Delete()
{
    if (!confirm(tr("Delete selected client(s)?")))
        return;
    AuditApp->CRMContractors().DeleteContractors(SelectedContractors());
    ReopenContractors();
}

void TCRMContractorsFormList::Print()
{
    dgMainGrid.post();
    // Collects the ids of the selected rows. An empty set stands for no selection, and the filters
    // below then let all rows through; without the test, selectedRows would give the current row
    // alone.
    const auto selectedOf = [](const DataGrid& grid) {
        auto keys = std::make_shared<std::unordered_set<RowId>>();
        if (!grid.selection().isEmpty()) {
            for (const Row& row : grid.selectedRows())
                keys->insert(row.id());
        }
        return keys;
    };
    const auto groups = selectedOf(grGroups);
    const auto clients = selectedOf(dgMainGrid);
    DataSet printedGroups;
    // The report works on filtered copies, so the grids on screen keep their rows. With three
    // clients and no group selected, it gets three clients and the whole tree.
    printedGroups.cloneFrom(fbqGroups,
                            [groups](const Row& row) { return groups->empty() || groups->contains(row.id()); });
    DataSet printedClients;
    printedClients.cloneFrom(ibdsMain,
                             [clients](const Row& row) { return clients->empty() || clients->contains(row.id()); });
    VelServices->Get<IVelReports>().ShowReports(
        "CRM.Contractors", {{printedGroups, tr("Groups"), "Groups"}, {printedClients, tr("Clients"), "Contractors"}});
}

// Offers the client fields, and the lists of the tabs on show, to the texts of the emails, and
// names the selected rows as recipients. A tab switched off adds no lists.
void TCRMContractorsFormList::SendEmail()
{
    TMustacheObjectList objects;
    objects.AddObject(tr("Clients"), "Contractors", ibdsMain);
    for (const TDetailTab& tab : FDetailTabs) {
        if (tab.Frame)
            tab.Frame->AddMessagingDataLists(objects);
    }
    TEmailRecipients recipients{
        .ObjectName = "Contractors",
        .EmailField = "CONTRACTOR_EMAIL",
        .DisplayFields = {"CONTRACTOR_CODE", "CONTRACTOR_NAME", "ADDRESS_CITY_NAME", "ADDRESS_COUNTRY_NAME"},
        .AddToQueue = [this](const TComposedEmail& email) { return QueueEmail(email); }};
    for (const Row& row : dgMainGrid.selectedRows())
        recipients.Rows.push_back(row.id());
    AuditApp->Get<IVelMessaging>().SendEmailsToRows("CRM_CONTRACTORS", objects, recipients);
}

qint64 TCRMContractorsFormList::QueueEmail(const TComposedEmail& email)
{
    // The key is read at the time of the call, so the email is linked to the client on which
    // ibdsMain stands at that moment.
    return QueueComposedEmail(VelDM->cnVel, kQueueEmail, {{"CONTRACTOR_ID", ibdsMain["CONTRACTOR_ID"]}}, email);
}

MenuItems TCRMContractorsFormList::GeneralMenu()
{
    return {acAdd, acEdit, acDelete, acDetails, acEditAsList, acPrintTemplate, acSendEmail};
}

// Chosen anew at each click: no client gives the window's own commands, one selected client the
// menu for one, two or more the menu for several. Both client menus get a callback to read the
// list again after a command.
MenuItems TCRMContractorsFormList::ContextMenu()
{
    const auto refresh = [this] { ReopenContractors(); };
    if (!HasContractor())
        return GeneralMenu();
    const QList<qint64> ids = SelectedContractors();
    if (ids.size() < 2)
        return FContractorMenu.ItemsFor(ibdsMain["CONTRACTOR_ID"].toInt64(), refresh);
    return FContractorsMenu.ItemsFor(ids, refresh);
}

// Brings the pages in line with the toggles: a page is removed when its toggle is off and created
// when it is on, while the rest are left alone. It can therefore be called at any time after the
// layout exists.
void TCRMContractorsFormList::UpdateDetails()
{
    for (TDetailTab& tab : FDetailTabs) {
        const bool wanted = tab.Toggle->isChecked();
        if (!wanted && tab.Frame) {
            LayoutControl().remove("tsD" + tab.ClassName);
            // The layout owns the frame and it goes with its page, so the pointer must be cleared
            // here; the other methods take a set pointer to mean a live frame.
            tab.Frame = nullptr;
        } else if (wanted && !tab.Frame) {
            const auto& items = CRMContractorsDetailsList().Items();
            const auto item =
                std::ranges::find(items, tab.ClassName, &TCRMContractorsDetailsList::TDetailItem::ClassName);
            if (item == items.end() || !item->HasPermissions())
                continue;
            std::unique_ptr<TCRMContractorsFrameDetailsTemplate> frame = item->Create();
            // The plain pointer is kept before release() passes the ownership to the layout.
            tab.Frame = frame.get();
            LayoutControl().add("pcDetails", Page{item->Caption, Item{*frame.release()}}.named("tsD" + tab.ClassName));
            // A page added while the list is open shows the current client at once. Otherwise
            // AfterOpenDatasets does it through FollowContractor.
            if (ibdsMain.isOpen())
                tab.Frame->ShowContractor(HasContractor() ? ibdsMain["CONTRACTOR_ID"] : Value());
        }
    }
}

void TCRMContractorsFormList::FollowContractor()
{
    // The loading code calls this method again when it is done, so moves in between can be
    // ignored.
    if (FOpening || Working)
        return;
    const Value id = HasContractor() ? ibdsMain["CONTRACTOR_ID"] : Value();
    for (TDetailTab& tab : FDetailTabs) {
        // Comparing the keys spares the tabs a new read when the same client is reported twice.
        // Without a client the key is null, which empties them.
        if (tab.Frame && tab.Frame->ContractorID() != id)
            tab.Frame->ShowContractor(id);
    }
}

} // namespace quenley
