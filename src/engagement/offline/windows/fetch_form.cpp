/*
 * Lists the user's open engagements and, for the chosen ones, either fetches offline data or, on
 * an offline copy, prepares it for return. IsOffline decides which of the two the window offers:
 * its caption, its help topic and which action is visible. The quick filters reach the query as
 * parameters set just before each opening, so a change of filter simply reopens the list. Fetch
 * first asks for a name and an optional file in a second, modal form, then passes the work to
 * TAuditDataMethodsOfflineData; both actions reopen the list afterwards and ask for a restart.
 */
#include "engagement/offline/windows/fetch_form.h"

#include "core/database/db_connection.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/offline_data.h"
#include "platform/data/sql.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/resources/audit_resources.h"
#include "ui/templates/base/template_control.h"

namespace quenley {
namespace {

// KIND: 0 all, 1 audits, 2 projects. TYPES: the audit types as bits, 0 for all of them.
const Sql kOpenAudits{
    "select A.AUDIT_ID, A.CONTRACTOR_ID, A.CONTRACTOR_NAME, A.CONTRACTOR_UIC, A.CONTRACTOR_VATID, A.AUDIT_SHIF, "
    "A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_NOTE, A.STEP_ID, A.STEP_NAME, A.IS_TEAM_LEADER, A.IS_MANAGER, "
    "A.IS_PARTNER, A.EDIT_METHOD, A.AUDITED_ENTITY as ENTITY, A.AUDIT_TYPE, A.AUDIT_IS_PROJECT, "
    "iif(exists (select 1 from VIEW_USER_CORE_OFFLINE_DATA_AU D where D.AUDIT_ID = A.AUDIT_ID), 1, 0) "
    "as HAS_OFFLINE_DATA "
    "from VIEW_USER_AUDITS A "
    "where A.AUDIT_COMPLETED = 0 and A.AUDIT_IS_PLANNED = 0 "
    "and (cast(:KIND as integer) = 0 or A.AUDIT_IS_PROJECT = iif(:KIND = 2, 1, 0)) "
    "and (cast(:TYPES as integer) = 0 or bin_and(:TYPES, bin_shl(1, A.AUDIT_TYPE)) <> 0) "
    "order by A.AUDIT_SHIF, A.AUDIT_NAME"};

// Asked anew at each call, both while the window is built and whenever the actions work out their
// visibility.
bool IsOffline()
{
    return VelServices->GetDBConnection().IsOffline();
}

/// Taking engagements offline needs "OfflineData" at write; below it the package is refused, without a word.
bool MayTakeOffline()
{
    // An exact comparison: any level other than aclWrite leaves the Fetch action disabled.
    return VelServices->GetUser().GetACL("OfflineData") == aclWrite;
}

} // namespace

// The window keeps a reference to the caller's object, which must outlive it. The actions'
// conditions are functions and not fixed values, because the selection changes while the window is
// open.
TAuditDataMethodsOfflineDataExportForm::TAuditDataMethodsOfflineDataExportForm(TAuditDataMethodsOfflineData& offline)
    // As wide as the screen allows: the engagements are a list of nine columns.
    : TTemplateDBForm({.Caption = IsOffline() ? tr("Prepare for return data") : tr("Fetch offline data"),
                       .Icon = "offline",
                       .HelpContext = IsOffline() ? 100303 : 100301,
                       .Size = {190, 36},
                       .SDIForm = true}),
      acFetch(this, "acFetch", tr("Fetch"), "download",
              {.run = [this] { Fetch(); },
               .enabled = [this] { return MayTakeOffline() && !tlAudits.selectedRows().empty(); },
               .visible = [] { return !IsOffline(); }}),
      acPrepare(this, "acPrepare", tr("Prepare"), "upload",
                {.run = [this] { Prepare(); },
                 .enabled = [this] { return !tlAudits.selectedRows().empty(); },
                 .visible = [] { return IsOffline() && TAuditDataMethodsOfflineData::CanReturn(); }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !IsMDIChild(); }}),
      Filters(*this, [this] { QuickFilterChanged(); }),
      FOffline(offline)
{
    // The list is read-only, so there is nothing to save or to ask about on closing.
    AskWhenClose = false;
    SaveChanges = false;
    for (QAction* toggle : Filters.Toggles())
        StoreChecked(*toggle);

    // The fields follow the columns of kOpenAudits by name. The hidden ones still matter: AUDIT_ID
    // identifies the selected rows, EDIT_METHOD decides whether they may be fetched, and
    // AUDIT_IS_PROJECT colours them.
    fbdsAudits.define(
        {.select = kOpenAudits, .key = {"AUDIT_ID"}},
        {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(),
         Field{"HAS_OFFLINE_DATA", tr("Has offline data"), FieldType::Integer}, Field{"AUDIT_SHIF", tr("Code")},
         Field{"AUDIT_NAME", tr("Name")},
         Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>()),
         Field{"CONTRACTOR_UIC", tr("Client UIC")}, Field{"CONTRACTOR_VATID", tr("Client VAT ID")},
         Field{"CONTRACTOR_NAME", tr("Client")}, Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.format("0"),
         Field{"STEP_ID", FieldType::BigInt}.hidden(), Field{"STEP_NAME", tr("Method")},
         Field{"ENTITY", tr("Audited entity")}, Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo},
         Field{"IS_TEAM_LEADER"}.hidden(), Field{"IS_MANAGER"}.hidden(), Field{"IS_PARTNER"}.hidden(),
         Field{"EDIT_METHOD", FieldType::Integer}.boolean().hidden(),
         Field{"AUDIT_IS_PROJECT", tr("Is project")}.boolean().hidden()});
    fbdsAudits.setReadOnly(true);
    fbeMain.listen({"AUDIT_CHANGED"});
}

void TAuditDataMethodsOfflineDataExportForm::BeforeOpenDatasets()
{
    TTemplateDBForm::BeforeOpenDatasets();
    // Set before each opening, so a reopened list follows the current filters. TYPES is a sum of
    // bits: with types 1 and 3 chosen it is 2 + 8 = 10, so type 3 passes (10 and 8 is 8) while
    // type 2 does not (10 and 4 is 0).
    fbdsAudits.setParams({{"KIND", Filters.Kind()}, {"TYPES", Filters.Types()}});
}

void TAuditDataMethodsOfflineDataExportForm::QuickFilterChanged()
{
    // A toggle that changes before the first opening must not open the list early;
    // BeforeOpenDatasets picks its value up when the list does open.
    if (fbdsAudits.isOpen())
        ReopenDatasets();
}

Layout TAuditDataMethodsOfflineDataExportForm::BuildLayout()
{
    // The project colour replaces the whole style, so greying has to come second or it would be
    // lost on projects. Greyed rows are those that Fetch refuses.
    const auto rowColour = [](const GridCell& cell, CellStyle& style) {
        if (cell.row["AUDIT_IS_PROJECT"].toBool())
            style = TDMResources::cxsEngagementColorProject();
        if (!cell.row["EDIT_METHOD"].toBool())
            style.greyed = true;
    };
    // Both actions are put on the tool bar, but their conditions exclude each other, so at most
    // one is seen. As an MDI child the window shows no row with Close.
    return Column{ToolBar{joinGroups({{acFetch, acPrepare}, Filters.KindItems()})}.named("tbMain"),
                  ToolBar{Filters.TypeItems()}.named("tbQuickFilters"),
                  Grid{tlAudits, fbdsAudits}
                      .columns({GridColumn{"HAS_OFFLINE_DATA"}
                                    .choices({{0, QString()}, {1, tr("Offline"), icon("offline")}})
                                    .width(80),
                                GridColumn{"AUDIT_SHIF"}.width(80), GridColumn{"AUDIT_NAME"}.stretch(),
                                GridColumn{"AUDIT_TYPE"}.choices(ImagePickList<TAuditType>()).width(110),
                                GridColumn{"CONTRACTOR_UIC"}.hidden(), GridColumn{"CONTRACTOR_NAME"}.width(180),
                                GridColumn{"AUDIT_PERIOD"}.width(70), GridColumn{"STEP_NAME"}.width(160),
                                GridColumn{"ENTITY"}.width(160), GridColumn{"AUDIT_NOTE"}.width(160)})
                      .readOnly()
                      .selectionCheckBoxes()
                      .searchPanel()
                      .remember({})
                      .style(rowColour)
                      .stretch(1),
                  Buttons{Stretch{}, acClose}.visibleWhen([this] { return !IsMDIChild(); })};
}

// Gives the IDs in the order in which the grid returns its selected rows, and an empty list when
// none is selected.
std::vector<qint64> TAuditDataMethodsOfflineDataExportForm::SelectedAudits() const
{
    std::vector<qint64> audits;
    for (const Row& row : tlAudits.selectedRows())
        audits.push_back(row["AUDIT_ID"].toInt64());
    return audits;
}

void TAuditDataMethodsOfflineDataExportForm::Fetch()
{
    const std::vector<Row> selected = tlAudits.selectedRows();
    if (selected.empty())
        return;
    // One engagement without the permission refuses the whole selection: of three chosen, a single
    // greyed one means that none is fetched. The check comes before the dialog, so the user does
    // not fill it in for nothing.
    if (std::ranges::any_of(selected, [](const Row& row) { return !row["EDIT_METHOD"].toBool(); }))
        throw Error(tr("You cannot fetch offline data for the selected engagement.\n"
                       "You must have permission to edit its method."));
    TInstance<TAuditDataMethodsOfflineDataExportParametersForm> parameters;
    // Only the dialog's Fetch closes it with mrOk; any other way out ends here with nothing done.
    if (parameters.ShowModal() != mrOk)
        return;
    bool fetched = false;
    {
        // The inner block ends the wait cursor before the message below is shown.
        const WaitCursor wait;
        fetched = FOffline.GetOfflineData(parameters.OfflineName(), SelectedAudits(), parameters.OfflineFileName());
    }
    // On false the window stays as it was, with no message from here.
    if (!fetched)
        return;
    // Reads HAS_OFFLINE_DATA afresh, so that the list shows the state after the fetch.
    ReopenDatasets();
    showInformation(tr("Please restart the program to complete the operation."));
}

void TAuditDataMethodsOfflineDataExportForm::Prepare()
{
    const std::vector<qint64> audits = SelectedAudits();
    // The empty list is tested first, so no question is asked when there is nothing to prepare.
    if (audits.empty() || !confirm(tr("Prepare data for returning to the database?")))
        return;
    bool prepared = false;
    {
        const WaitCursor wait;
        prepared = FOffline.PrepareDataForReturn(audits);
    }
    if (!prepared)
        return;
    ReopenDatasets();
    showInformation(tr("Please restart the program to complete the operation."));
}

TAuditDataMethodsOfflineDataExportParametersForm::TAuditDataMethodsOfflineDataExportParametersForm()
    : TVelTemplateStoredBaseForm({.Caption = tr("Fetch offline data"), .Icon = "offline", .HelpContext = 100302}),
      edName("edName", tr("Name")),
      cbPortable("cbPortable", tr("Create portable offline data file")),
      edFileName(
          "edFileName", tr("File name"),
          {.buttons = {{.icon = "ellipsis", .hint = tr("Save to file"), .run = [this](Editor&) { ChooseFile(); }}},
           .buttonsOnly = true}),
      acFetch(this, "acFetch", tr("Fetch"), "download",
              {.run = [this] { Close(mrOk); }, .enabled = [this] { return CanFetch(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); })
{
    edName.setMaxLength(offline_package::kNameLength);
    // The box starts unticked and "toggled" is emitted only on a change, so the initial state has
    // to be set by hand.
    edFileName.setEnabled(false);
    connect(&cbPortable, &QCheckBox::toggled, &edFileName, &QWidget::setEnabled);
}

Layout TAuditDataMethodsOfflineDataExportParametersForm::BuildLayout()
{
    return Column{edName, cbPortable, edFileName, Buttons{Stretch{}, Button{acFetch}.primary(), acCancel}};
}

bool TAuditDataMethodsOfflineDataExportParametersForm::CanFetch() const
{
    // Trimming serves the test alone: a name of three blanks is refused, but " A " is accepted and
    // OfflineName returns it with its blanks. A file name is required only while the box is
    // ticked.
    return !edName.text().trimmed().isEmpty() && (!cbPortable.isChecked() || !edFileName.text().isEmpty());
}

void TAuditDataMethodsOfflineDataExportParametersForm::ChooseFile()
{
    const QString file = askSaveFile({.title = tr("Save to file"),
                                      .filter = tr("Offline files (*.offline)|*.offline"),
                                      .fileName = "Data",
                                      .extension = "offline"});
    // A cancelled dialog returns an empty name, and the file chosen earlier is kept.
    if (!file.isEmpty())
        edFileName.setValue(file);
}

} // namespace quenley
