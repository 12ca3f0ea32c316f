/*
 * Shows and edits one firm in a tabbed window: its own data, its offices, its tree of departments
 * and its accounting defaults. The constructor defines the data sets and the actions on them,
 * BuildLayout places both in the tabs, and AfterOpenDatasets puts the firm's row into edit mode.
 * ReadOnly, taken from the user's rights, governs the editing actions, the head office tick and
 * that switch to edit mode. Adding or editing an office goes through ICRMOrganisation to a
 * separate dialog, after which the list is read again, while departments are changed directly in
 * the chart.
 */
#include "practice/crm/organisation/organisation_form.h"

#include "core/modules/organisation.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/data/tree_branches.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "practice/crm/organisation/department_types.h"

#include <QApplication>

namespace quenley {
namespace {

const Sql kCountries{"select COUNTRY_CODE, COUNTRY_NAME from VIEW_NOM_COUNTRIES order by COUNTRY_NAME"};
// The constructor picks between these two by number: in the list given to kOrganisation, kDefault
// is variant 0 and kOne is variant 1. Changing their order there means changing the choice in the
// constructor too.
const Macros kDefault{{"condition", "DEFAULT_RECORD = 1"}};
const Macros kOne{{"condition", "ORGANISATION_ID = :ORGANISATION_ID"}};
// The chosen macro takes the place of &condition, so the query ends either in DEFAULT_RECORD = 1
// or in a comparison with the ORGANISATION_ID parameter. With first 1 at most one row comes back,
// even if several records carry the default mark.
const Sql kOrganisation{
    "select first 1 ORGANISATION_ID, ORGANISATION_NAME, ORGANIZATION_TYPE_NAME, ORGANISATION_BULSTAT, "
    "ORGANIZATION_CITY, ORGANIZATION_ZIP, REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANISATION_LOGO, "
    "ORGANISATION_LOGO_MIME_TYPE, ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, "
    "ORGANISATION_REGION_NAME, DEFAULT_ACCOUNTING_TYPE, DEFAULT_ACC_USE_CONTROLTB, ORGANISATION_LANGUAGE "
    "from VIEW_ORGANISATIONS where &condition",
    {kDefault, kOne}};
// The literal 1 at the end goes into DEFAULT_RECORD. A firm entered because none was found is
// therefore the one that kDefault finds when the window is next opened.
const Sql kInsertOrganisation{
    "insert into VIEW_ORGANISATIONS (ORGANISATION_ID, ORGANISATION_NAME, ORGANIZATION_TYPE_NAME, ORGANISATION_BULSTAT, "
    "ORGANIZATION_CITY, ORGANIZATION_ZIP, REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANISATION_LOGO, "
    "ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, ORGANISATION_REGION_NAME, "
    "DEFAULT_ACCOUNTING_TYPE, DEFAULT_ACC_USE_CONTROLTB, ORGANISATION_LANGUAGE, DEFAULT_RECORD) values "
    "(:ORGANISATION_ID, :ORGANISATION_NAME, :ORGANIZATION_TYPE_NAME, :ORGANISATION_BULSTAT, :ORGANIZATION_CITY, "
    ":ORGANIZATION_ZIP, :REGISTRATION_ADDRESS, :REGISTRATION_DATA, :ORGANISATION_LOGO, :ORGANIZATION_REPRESENTATIVE, "
    ":ORGANIZATION_VAT, :ORGANISATION_COUNTRY_CODE, :ORGANISATION_REGION_NAME, :DEFAULT_ACCOUNTING_TYPE, "
    ":DEFAULT_ACC_USE_CONTROLTB, :ORGANISATION_LANGUAGE, 1)"};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME, HEAD_OFFICE, ADDRESS_CITY_NAME, ADDRESS_LINE, ADDRESS_PHONE, "
                   "ADDRESS_EMAIL, OFFICE_CONTACT_PERSON from VIEW_ORGANISATION_OFFICES order by OFFICE_NAME"};
// A department stored without a type is read as -1 instead of null, so code that reads
// DEPARTMENT_TYPE gets a number for every row.
const Sql kChart{"select DEPARTMENT_ID, DEPARTMENT_CODE, DEPARTMENT_NAME, PARENT_ID, DEPARTMENT_ORDER, "
                 "coalesce(DEPARTMENT_TYPE, -1) as DEPARTMENT_TYPE from VIEW_ORGANISATION_STRUCTURE"};
const Sql kDeleteOffice{"delete from VIEW_ORGANISATION_OFFICES where OFFICE_ID = :OFFICE_ID"};
// Touches the mark alone, so ticking a head office cannot overwrite an address or a name that was
// changed in the office dialog.
const Sql kSetHeadOffice{
    "update VIEW_ORGANISATION_OFFICES set HEAD_OFFICE = :HEAD_OFFICE where OFFICE_ID = :OFFICE_ID"};

} // namespace

// The actions are created before the data sets are defined in the body. That works because their
// lambdas capture this and look at the data sets only when they are called, so nothing in the
// initialiser list may run one of them.
TCRMOrganisationFormEdit::TCRMOrganisationFormEdit(const Value& organisationID, Transaction* transaction)
    : TTemplateDBSDILayoutControlForm(
          // Wide enough for the seven columns of the offices.
          {.Caption = tr("Organisation data"), .Icon = "organisation", .HelpContext = 400100, .Size = {160, 36}},
          transaction),
      acOfficeAdd(this, "acOfficeAdd", tr("Add"), "add",
                  {.run =
                       [this] {
                           // A cancelled dialog leaves the list unread, so the user keeps the same
                           // rows and position.
                           if (AuditApp->Get<ICRMOrganisation>().NewOffice())
                               fbqOffices.refresh();
                       },
                   .enabled = [this] { return !ReadOnly; }}),
      acOfficeEdit(this, "acOfficeEdit", tr("Edit"), "edit",
                   {.run =
                        [this] {
                            // The ID comes from the current row, which exists because the action
                            // is enabled only while the list is not empty.
                            if (AuditApp->Get<ICRMOrganisation>().EditOffice(fbqOffices["OFFICE_ID"].toInt64()))
                                fbqOffices.refresh();
                        },
                    .enabled = [this] { return !fbqOffices.isEmpty() && !ReadOnly; }}),
      acOfficeDelete(this, "acOfficeDelete", tr("Delete"), "delete",
                     {.run =
                          [this] {
                              // Read before anything is deleted, since both the question and a
                              // possible error message need the name.
                              const QString name = fbqOffices["OFFICE_NAME"].toString();
                              if (!confirm(tr("Delete the office %1?").arg(name)))
                                  return;
                              try {
                                  // The statement goes to the database directly and does not touch
                                  // the rows held in the list, so the refresh below is what makes
                                  // the office disappear. When the database refuses, the rethrown
                                  // error skips that refresh and the office stays visible.
                                  WriteOnRow(kDeleteOffice, {{"OFFICE_ID", fbqOffices["OFFICE_ID"]}});
                              } catch (const DatabaseError& error) {
                                  // The message names the office that the firm's records keep, as the lists do.
                                  throw error.ofRecord(name);
                              }
                              fbqOffices.refresh();
                          },
                      .enabled = [this] { return !fbqOffices.isEmpty() && !ReadOnly; }}),
      acChartAdd(this, "acChartAdd", tr("Add"), "add",
                 {.run = [this] { AddDepartment(fbqOrgChart.isEmpty() ? Value() : fbqOrgChart["PARENT_ID"]); },
                  .enabled = [this] { return !ReadOnly; }}),
      acChartAddChild(this, "acChartAddChild", tr("Add child"), "add-child",
                      {.run = [this] { AddDepartment(fbqOrgChart["DEPARTMENT_ID"]); },
                       .enabled = [this] { return !fbqOrgChart.isEmpty() && !ReadOnly; }}),
      acChartEdit(
          this, "acChartEdit", tr("Edit"), "edit",
          {.run = [this] { ocChart.editName(); }, .enabled = [this] { return !fbqOrgChart.isEmpty() && !ReadOnly; }}),
      acChartDelete(this, "acChartDelete", tr("Delete"), "delete",
                    {.run =
                         [this] {
                             // The question mentions the departments below because they go too,
                             // although remove is called for the current row alone; the branch
                             // handling set up in the constructor body covers the rest.
                             if (confirm(tr("Delete the department %1 and those below it?")
                                             .arg(fbqOrgChart["DEPARTMENT_NAME"].toString())))
                                 fbqOrgChart.remove();
                         },
                     .enabled = [this] { return !fbqOrgChart.isEmpty() && !ReadOnly; }}),
      acChartZoom(this, "acChartZoom", tr("Zoom"), "zoom-fit",
                  {.hint = tr("Fit the chart to the window"),
                   .run = [this] { ocChart.setZoomToFit(acChartZoom.isChecked()); },
                   .toggle = true}),
      FOrganisationID(organisationID)
{
    // Any right other than aclWrite makes the window read-only. The lambdas read this member each
    // time they are called, so they follow its value without holding a copy.
    ReadOnly = VelServices->GetUser().GetACL("Organisation") != aclWrite;
    fbqCountries.define({.select = kCountries});
    fbqCountries.setReadOnly(true);
    // The variant follows from the argument: null selects 0, the default firm, and any other value
    // selects 1, the firm with that ID. New keys are drawn from GEN_ORGANISATIONS_ID. The insert
    // is given as a separate statement because it also fills DEFAULT_RECORD, which the select does
    // not read and so is no field here.
    ibdsOrganisation.define(
        {.select = kOrganisation.variant(organisationID.isNull() ? 0 : 1),
         .writeTo = "VIEW_ORGANISATIONS",
         .key = {"ORGANISATION_ID", "GEN_ORGANISATIONS_ID"},
         .insert = kInsertOrganisation},
        {Field{"ORGANISATION_ID"}.hidden(), Field{"ORGANISATION_NAME", tr("Name")}.required(),
         Field{"ORGANIZATION_REPRESENTATIVE", tr("Representative")}, Field{"ORGANISATION_BULSTAT", tr("UIC")},
         Field{"ORGANIZATION_VAT", tr("VAT ID")}, Field{"ORGANIZATION_TYPE_NAME", tr("Organisation type")},
         Field{"REGISTRATION_DATA", tr("Registration data")},
         Field{"ORGANISATION_LANGUAGE", tr("Language")}.lookup(FLanguages.Languages, "LANG_CODE", "LANG_NAME"),
         Field{"ORGANISATION_LOGO", tr("Logo"), FieldType::Blob}, Field{"ORGANISATION_LOGO_MIME_TYPE"}.hidden(),
         Field{"ORGANISATION_COUNTRY_CODE", tr("Country")}.lookup(fbqCountries, "COUNTRY_CODE", "COUNTRY_NAME"),
         Field{"ORGANISATION_REGION_NAME", tr("State/Region")}, Field{"ORGANIZATION_CITY", tr("City")},
         Field{"ORGANIZATION_ZIP", tr("Postal code")}, Field{"REGISTRATION_ADDRESS", tr("Address")},
         Field{"DEFAULT_ACCOUNTING_TYPE", tr("Trial balance type"), FieldType::Integer}.choices(
             {{Value(), tr("<none>")}, {0, tr("6-column trial balance")}, {1, tr("1-column trial balance")}}),
         Field{"DEFAULT_ACC_USE_CONTROLTB", tr("Use Control TB")}.boolean()});
    // Must test the same condition as the choice of variant above, since only variant 1 contains
    // this parameter.
    if (!organisationID.isNull())
        ibdsOrganisation.setParam("ORGANISATION_ID", organisationID);
    // Only the head office's mark is changed in the list, at once and in the window's transaction, as an office deleted
    // here is: both are saved or discarded with the window. The rest of an office is edited in its own dialog.
    fbqOffices.define({.select = kOffices,
                       .write =
                           [this](const Change& change) {
                               IBTransaction.execute(kSetHeadOffice, {{"OFFICE_ID", change.row["OFFICE_ID"]},
                                                                      {"HEAD_OFFICE", change.row["HEAD_OFFICE"]}});
                           }},
                      {Field{"OFFICE_ID"}.hidden(), Field{"OFFICE_NAME", tr("Name")}.readOnly(),
                       Field{"HEAD_OFFICE", tr("Head office")}.boolean(),
                       Field{"ADDRESS_CITY_NAME", tr("City")}.readOnly(),
                       Field{"ADDRESS_LINE", tr("Address")}.readOnly(), Field{"ADDRESS_PHONE", tr("Phone")}.readOnly(),
                       Field{"ADDRESS_EMAIL", tr("E-Mail")}.readOnly(),
                       Field{"OFFICE_CONTACT_PERSON", tr("Contact person")}.readOnly()});
    // The database takes the mark from every other office; the list shows that without reading it again.
    fbqOffices.afterPost.add([this] {
        // Taking the mark away from an office changes no other office, so there is nothing to
        // bring into line.
        if (!fbqOffices["HEAD_OFFICE"].toBool())
            return;
        // Clears the old mark in the rows already loaded. If office 3 was the head office and
        // office 7 has just been ticked, 7 is passed over as the current row, 3 is set to false,
        // and the others are left alone because they hold no mark.
        for (const Row& office : fbqOffices.allRows()) {
            if (office.id() != fbqOffices.currentId() && office["HEAD_OFFICE"].toBool())
                fbqOffices.store(office.id(), "HEAD_OFFICE", false);
        }
    });
    // Unlike the offices, the chart gives no write function: its changes go to the named view, and
    // new keys come from the generator. DEPARTMENT_ORDER is hidden, yet it has to be read because
    // AddDepartment works out the next position from it.
    fbqOrgChart.define({.select = kChart,
                        .writeTo = "VIEW_ORGANISATION_STRUCTURE",
                        .key = {"DEPARTMENT_ID", "GEN_ORGANISATION_STRUCTURE_ID"}},
                       {Field{"DEPARTMENT_ID"}.hidden(), Field{"DEPARTMENT_CODE", tr("Code")},
                        Field{"DEPARTMENT_NAME", tr("Name")}.required(), Field{"PARENT_ID"}.hidden(),
                        Field{"DEPARTMENT_ORDER", FieldType::Integer}.hidden(),
                        Field{"DEPARTMENT_TYPE", tr("Type"), FieldType::Integer}.initially(DepartmentTypeNone)});
    // The database deletes the departments below a deleted one with it: the chart shows them gone with it.
    fbqOrgChart.setTree("DEPARTMENT_ID", "PARENT_ID");
    // Relies on the tree set just above to know which rows lie under a deleted one.
    removeBranchesAlong(fbqOrgChart);
    // A refused move raises no message, so the beep is the user's sign that the dragged department
    // stayed where it was.
    connect(&ocChart, &TOrgChart::moveRefused, this, [] { QApplication::beep(); });

    // Makes one action for each type, beginning with DepartmentTypeNone, which takes the type away
    // and has the fixed icon "clear" instead of one from DepartmentTypeIcon. The names are
    // numbered from type + 1, so type 2 becomes acType3.
    for (int type = DepartmentTypeNone; type < DepartmentTypeCount; ++type) {
        auto action = std::make_unique<Action>(
            this, QString("acType%1").arg(type + 1), DepartmentTypeCaption(type),
            type == DepartmentTypeNone ? "clear" : DepartmentTypeIcon(type),
            ActionOptions{.run =
                              [this, type] {
                                  // The lambda holds its own copy of type, because the loop
                                  // variable is gone by the time the user picks the action. The
                                  // current department is looked up at that moment too, so the
                                  // action applies to whichever one is selected then.
                                  fbqOrgChart.update(fbqOrgChart.currentId(), {{"DEPARTMENT_TYPE", type}});
                              },
                          .enabled = [this] { return !fbqOrgChart.isEmpty() && !ReadOnly; }});
        // The vector owns the actions through pointers, so an action keeps its address when the
        // vector grows.
        TypeActions.push_back(std::move(action));
    }
    // With this policy Qt builds the context menu from the widget's own actions, so the menu shows
    // just what the next line adds. The type actions and the zoom are reached from the toolbar.
    ocChart.setContextMenuPolicy(Qt::ActionsContextMenu);
    ocChart.addActions({&acChartAdd, &acChartAddChild, &acChartEdit, &acChartDelete});
}

// Adds a department as the last child of the given parent. The Add action passes the parent of the
// current department, which makes the new one its sibling, or null when the chart is empty; Add
// child passes the current department's own key.
void TCRMOrganisationFormEdit::AddDepartment(const Value& parent)
{
    // Takes the highest order among the siblings plus one, not their number, because deletions and
    // moves can leave gaps. Siblings with orders 0, 1 and 4 give 5, where counting them would give
    // 3 and place the new one before the last. Without siblings the order stays 0.
    int order = 0;
    for (const Row& row : fbqOrgChart.rows()) {
        if (row["PARENT_ID"] == parent)
            order = std::max(order, row["DEPARTMENT_ORDER"].toInt() + 1);
    }
    // DEPARTMENT_NAME is a required field, so the row starts with a general name that the user can
    // then change with the Edit action.
    fbqOrgChart.append({{"DEPARTMENT_NAME", tr("Department")},
                        {"PARENT_ID", parent},
                        {"DEPARTMENT_ORDER", order},
                        {"DEPARTMENT_TYPE", DepartmentTypeNone}});
}

Layout TCRMOrganisationFormEdit::BuildLayout()
{
    // Collected first because the submenu in the chart's toolbar takes the finished list. The
    // entries keep the order in which the constructor made the actions, with the one that clears
    // the type on top.
    MenuItems types;
    for (const auto& action : TypeActions)
        types.emplace_back(*action);
    // The names in quotes are fields of ibdsOrganisation, to which the whole layout is bound at
    // the end of this method. A field renamed in the constructor must be renamed here as well.
    const Layout general =
        Page{tr("General"),
             Across{Column{"ORGANISATION_NAME", "ORGANIZATION_REPRESENTATIVE",
                           Across{"ORGANISATION_BULSTAT", "ORGANIZATION_VAT"}, "ORGANIZATION_TYPE_NAME",
                           "REGISTRATION_DATA", "ORGANISATION_LANGUAGE",
                           Group{tr("Address"), "ORGANISATION_COUNTRY_CODE", "ORGANISATION_REGION_NAME",
                                 Across{"ORGANIZATION_CITY", "ORGANIZATION_ZIP"}, "REGISTRATION_ADDRESS"},
                           Stretch{}},
                    Input{"ORGANISATION_LOGO"}.as(EditorKind::Picture).captionAbove().width(24)}}
            .named("tsGeneral");
    // The offices grid and the chart bring their own data sets, while the plain field names belong
    // to the firm. In the grid only the HEAD_OFFICE cell can be edited, and it is posted at once,
    // so a tick reaches the database and clears the old mark in the list without the user having
    // to leave the row.
    return Column{Tabs{general,
                       Page{tr("Offices"), ToolBar{acOfficeAdd, acOfficeEdit, acOfficeDelete},
                            Grid{"grOffices", fbqOffices}
                                .updateOnly()
                                .canEdit([this](const GridCell& cell) { return cell.is("HEAD_OFFICE") && !ReadOnly; })
                                .columns({"OFFICE_NAME", GridColumn{"HEAD_OFFICE"}.postAtOnce(), "ADDRESS_CITY_NAME",
                                          "ADDRESS_LINE", "ADDRESS_PHONE", "ADDRESS_EMAIL", "OFFICE_CONTACT_PERSON"})
                                .onActivate(acOfficeEdit)
                                .style([](const GridCell& cell, CellStyle& style) {
                                    // Read from the row at drawing time, so the bold text moves to
                                    // the new head office together with the mark.
                                    if (cell.row["HEAD_OFFICE"].toBool())
                                        style.bold = true;
                                })}
                           .named("tsOffices"),
                       Page{tr("Organisation chart"),
                            ToolBar{acChartAdd, acChartAddChild, acChartEdit, acChartDelete,
                                    SubMenu{tr("Type"), "list", types}, Separator{}, acChartZoom},
                            Column{Item{ocChart}}.scrollable().flush()}
                           .named("tsChart"),
                       Page{tr("Accounting"), "DEFAULT_ACCOUNTING_TYPE", "DEFAULT_ACC_USE_CONTROLTB", Stretch{}}.named(
                           "tsAccounting")},
                  SaveCancelButtons()}
        .of(ibdsOrganisation);
}

// Runs after the base class has done its part, because the check for an empty result makes sense
// only on open data.
void TCRMOrganisationFormEdit::AfterOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterOpenDatasets();
    // Without the right to write, the row stays out of edit mode, and no new firm is begun when
    // none is found.
    if (ReadOnly)
        return;
    // No row means that the firm asked for does not exist yet, as on first use with no default
    // record. An empty row is added so that there is something to edit and, on saving, to insert.
    if (ibdsOrganisation.isEmpty())
        ibdsOrganisation.append();
    ibdsOrganisation.edit();
}

} // namespace quenley
