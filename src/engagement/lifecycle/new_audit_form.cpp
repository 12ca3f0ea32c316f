/*
 * Shows one engagement in a tabbed dialog and lets the user edit it. The data sets and the writing
 * belong to DM; this class lays out the editors over them and reacts to changes of fields. The
 * constructor sets up the attachments and the change handlers first, then BuildLayout joins the
 * pages that the page methods return. The attachments exist for an existing engagement alone, so
 * the code that uses them tests for null. They work in DM's update transaction and therefore share
 * its outcome.
 */
#include "engagement/lifecycle/new_audit_form.h"

#include "core/modules/contractors.h"
#include "platform/data/value_format.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"

namespace quenley {

// Both client actions need the ICRMContractors module, because their handlers ask it for the
// client's offices. The lambdas capture this and run later, so they see the state of the form at
// that moment and not the one at construction.
TAuditDataMethodsNewAuditForm::TAuditDataMethodsNewAuditForm(qint64 auditID, qint64 contractorID, bool isNew)
    : TTemplatePDBSDILayoutControlForm({.Caption = isNew ? tr("New engagement") : tr("Edit engagement"),
                                        .Icon = isNew ? "new" : "engagement",
                                        .HelpContext = 100102,
                                        .Size = {140, 40}}),
      DM(auditID, contractorID, isNew),
      acAddPremises(this, "acAddPremises", tr("Client premises"), "client",
                    {.hint = tr("Client premises"),
                     .run = [this] { AddPremises(); },
                     .enabled = [] { return HasModule<ICRMContractors>(); }}),
      acAddProductsForOffices(this, "acAddProductsForOffices", tr("Offices"), "organisation",
                              {.hint = tr("Offices"),
                               .run = [this] { AddProductsForOffices(); },
                               .enabled = [] { return HasModule<ICRMContractors>(); }}),
      acLayoutDesign(this, "acLayoutDesign", tr("Layout design"), "customize",
                     {.run = [this] { TVelDialogCustomisation::ShowFor(*this); }, .visible = CanCustomize})
{
    UseDataModule(DM);
    // For a new engagement FAttachments and frAttachments both stay null, which DoLoadData,
    // UnloadData and BuildLayout rely on. FAttachments is declared after DM in the class, so it is
    // destroyed before the DM whose transaction it points to; keep that order.
    if (!isNew) {
        // The files go with the rest of the dialog: saved with it, or taken back with it.
        FAttachments = std::make_unique<TAuditDataAttachmentsTemplateDM>(&DM.UpdateTransaction);
        // An engagement may have no folder yet. Attaching has to be possible all the same, as the
        // handler below supplies the folder at the first file.
        FAttachments->EnabledWithoutFolder = true;
        // Asks DM for a folder when a file is about to be attached, not when the dialog opens, so
        // looking at an engagement without files creates none here. Once the ID is set, the next
        // file finds it filled and goes to the same folder.
        FAttachments->OnBeforeAttach = [this](TAuditDataAttachmentsTemplateDM& files) {
            if (files.FolderID().isNull())
                files.SetFolderID(DM.EnsureFolder());
        };
        frAttachments = new TInstance<TAuditDataAttachmentsFrameTemplate>(*FAttachments);
        frAttachments->setObjectName("frAttachments");
        frAttachments->dgAttachments.column("FILE_PINNED").hidden();
    }
    chUseStructureFromPlan.setObjectName("chUseStructureFromPlan");
    chUseStructureFromPlan.setText(tr("From plan"));
    // Ticked from the start, so the structure box on the Advanced page begins disabled and follows
    // the entity. Nothing is connected to the tick itself: the structure is copied at the next
    // change of AUDITED_ENTITY_ID.
    chUseStructureFromPlan.setChecked(true);
    DM.fbdsAudit.onChange("AUDITED_ENTITY_ID", [this] {
        if (!chUseStructureFromPlan.isChecked())
            return;
        const Row entity = DM.fbqAuditedEntities.find("ENTITY_ID", DM.fbdsAudit["AUDITED_ENTITY_ID"]);
        // An entity that is not found, or one without a structure, leaves the present
        // AUDITEE_STRUCTURE_ID as it is instead of clearing it.
        if (entity && !entity["AUDITEE_STRUCTURE_ID"].isNull())
            DM.fbdsAudit.set("AUDITEE_STRUCTURE_ID", entity["AUDITEE_STRUCTURE_ID"]);
    });
    // A window that is closed otherwise than by its buttons asks whether to keep what it wrote.
    SaveChanges = false;
    DM.fbdsAudit.onChange("AUDIT_STEP_ID", [this] { DM.RefreshMethodOptionDatasets(); });
    // The rows of the team leader, the manager and the partner stand out.
    for (const char* role : {"AUDIT_TEAM_LEADER", "AUDIT_MANAGER", "AUDIT_PARTNER"})
        DM.fbdsAudit.onChange(role, [this] {
            // The three roles are fields of the engagement, not of the team rows, so a new leader
            // changes nothing in fbdsTeam that would redraw the grid. IsRoleRow is asked while the
            // cells are drawn, so a repaint is enough and no data is read again. The cells may be
            // drawn by child widgets, hence the loop over them.
            for (QWidget* part : grTeam.findChildren<QWidget*>())
                part->update();
        });
}

// Compares the row's employee with the engagement's current role fields and keeps no result, so it
// cannot go stale. With leader 12, manager 30 and partner 12, the rows of employees 12 and 30
// match and that of 15 does not.
bool TAuditDataMethodsNewAuditForm::IsRoleRow(const Row& row) const
{
    const Value employee = row["EMPLOYEE_ID"];
    return employee == DM.fbdsAudit["AUDIT_TEAM_LEADER"] || employee == DM.fbdsAudit["AUDIT_MANAGER"] ||
           employee == DM.fbdsAudit["AUDIT_PARTNER"];
}

// Shared by the four team actions of the toolbar, which differ just in their question and in the
// DM method they pass as a pointer to member. If the user declines, the team stays untouched.
void TAuditDataMethodsNewAuditForm::TeamAction(const QString& question, void (TAuditDataMethodsNewAuditDM::*change)())
{
    if (confirm(question))
        (DM.*change)();
}

// Takes the office of the current premises row, lets the user pick among the client's offices, and
// hands both to DM, which does the adding.
void TAuditDataMethodsNewAuditForm::AddPremises()
{
    // A row still being edited is posted first, so that its unsaved input is settled before DM
    // works on the same data set and the office read below is the posted one.
    if (DM.fbdsPremises.isEditing())
        DM.fbdsPremises.post();
    // Read before the selection opens and before DM touches the data set, since the value is meant
    // to come from the row on which the user stands now.
    const Value office = DM.fbdsPremises["OFFICE_ID"];
    DM.AddPremises(AuditApp->CRMContractors().SelectContractorOffices(DM.ContractorID()), office);
}

// The counterpart of AddPremises for the products: the current row gives the product and the
// selection gives the offices it is for. The order of steps matters for the same reasons.
void TAuditDataMethodsNewAuditForm::AddProductsForOffices()
{
    if (DM.fbdsProducts.isEditing())
        DM.fbdsProducts.post();
    const Value product = DM.fbdsProducts["PRODUCT_ID"];
    DM.AddProductsForOffices(AuditApp->CRMContractors().SelectContractorOffices(DM.ContractorID()), product);
}

Layout TAuditDataMethodsNewAuditForm::GeneralPage()
{
    // Locks the planned flag and the step once the engagement has a method. It is a function and
    // not a stored flag, so the answer follows DM while the dialog is open.
    const auto withoutMethod = [this] { return !DM.HasMethod(); };
    return Page{
        tr("General"),
        Across{"AUDIT_SHIF", "AUDIT_PERIOD", "AUDIT_TYPE"},
        "AUDIT_NAME",
        Across{Input{"CONTRACTOR_ID"}.readOnly().stretch(2), "AUDIT_STAGE"},
        "ENGAGEMENT_TYPE",
        Group{tr("Engagement approach"), Input{"AUDIT_IS_PLANNED"}.enabledWhen(withoutMethod),
              Input{"AUDIT_STEP_ID"}.enabledWhen(withoutMethod), Across{"AUDIT_TYPE_ID", "SECTOR_ID"}}
            .named("lgApproach"),
        Across{
            Group{tr("Audited period"), "AUDIT_PERIOD_FROM", "AUDIT_PERIOD_TO"}.named("lgPeriod"),
            Group{tr("Planned fieldwork dates"), "AUDIT_PLANNED_FIELDWORK_START", "AUDIT_PLANNED_FIELDWORK_END"}.named(
                "lgFieldwork")},
        Group{tr("Important dates"),
              Across{"AUDIT_START_DATE", "AUDIT_PRELIMINARY_REPORT_DATE", "AUDIT_PLANNED_END_DATE"}}
            .named("lgDates"),
        Across{"DEPARTMENT_ID", "OFFICE_ID"},
        Stretch{}}
        .named("tsGeneral");
}

// The grid is for updating existing rows; adding and removing in bulk goes through the toolbar's
// actions, which ask first. The two tick boxes post at once, so a tick does not wait for the user
// to leave the row.
Layout TAuditDataMethodsNewAuditForm::TeamPage()
{
    return Page{tr("Team"), Across{"AUDIT_TEAM_LEADER", "AUDIT_MANAGER", "AUDIT_PARTNER"}, "SMALL_TEAM",
                ToolBar{acTeamMembersAddAll, acTeamMembersAddAllAvailable, Separator{}, acTeamMembersClearAll,
                        acTeamMembersRemoveAllReleased},
                Grid{grTeam, DM.fbdsTeam}
                    .columns({GridColumn{"EMPLOYEE_CODE"}.width(70), GridColumn{"EMPLOYEE_NAME"}.stretch(),
                              GridColumn{"SIGN_INITIALS"}.width(60), GridColumn{"POSITION_ID"}.width(140),
                              GridColumn{"TEAM_MEMBER"}.checkBox().postAtOnce().width(60),
                              GridColumn{"EDIT_METHOD"}.checkBox().postAtOnce().width(80),
                              GridColumn{"EMPLOYEE_RELEASED"}.grouped()})
                    .updateOnly()
                    .expanded()
                    .remember({})
                    .style([this](const GridCell& cell, CellStyle& style) {
                        if (IsRoleRow(cell.row))
                            style.bold = true;
                    })
                    .stretch(1)}
        .named("tsTeam");
}

// Fields given by name alone belong to DM.fbdsAudit, which BuildLayout sets for the whole layout.
// Those of the contract's parameters live in another data set and must name DM.fbdsContractParams,
// or they would be looked up in the engagement.
Layout TAuditDataMethodsNewAuditForm::ContractPage()
{
    // The rows of three share their columns' widths, so that each box stands under the one above it whatever
    // kind of editor it is; the middle column holds the longest caption.
    return Page{
        tr("Contract parameters"),
        Across{Input{"AUDIT_CONTRACTUAL_HOURS"}.stretch(2), Input{"AUDIT_CONTRACTUAL_AMOUNT"}.stretch(3),
               Input{"INCLUDES_SUBSIDIARIES"}.stretch(2)},
        Across{Input{DM.fbdsContractParams, "CONTRACT_PAYMENT_TYPE"}.stretch(2),
               Input{DM.fbdsContractParams, "ADDITIONAL_SERVICES_PAYMENT"}.stretch(3),
               Input{DM.fbdsContractParams, "INVOICE_PAYMENT_DELAY"}.stretch(2)},
        Across{Input{DM.fbdsContractParams, "PRICELIST_ID"}, Input{DM.fbdsContractParams, "PRICELIST_VERSION_ID"}},
        Across{Input{DM.fbdsContractParams, "LIMIT_TYPE"}.stretch(2),
               Input{DM.fbdsContractParams, "LIMIT_HOURS"}.stretch(3),
               Input{DM.fbdsContractParams, "LIMIT_AMOUNT"}.stretch(2)},
        Tabs{Page{tr("Premises"),
                  Grid{grPremises, DM.fbdsPremises}
                      .columns({GridColumn{"CONTRACTOR_OFFICE_ID"}.stretch().count(),
                                GridColumn{"OFFICE_ID"}.width(140), GridColumn{"NOTE"}.stretch(),
                                GridColumn{"PRICELIST_ID"}.width(120), GridColumn{"PRICELIST_VERSION_ID"}.width(120)})
                      .navigator({acAddPremises})
                      .remember({})
                      .stretch(1)}
                 .named("tsPremises"),
             Page{tr("Products"),
                  Grid{grProducts, DM.fbdsProducts}
                      .columns({GridColumn{"PRODUCT_PAYMENT_TYPE"}.width(120).sorted(),
                                GridColumn{"PRODUCT_ID"}.stretch(),
                                GridColumn{"CONTRACTED_PRICE"}
                                    .width(100)
                                    .align(Qt::AlignRight)
                                    .text([this](const Row& row) {
                                        // The fallback is for display and the field itself stays
                                        // null. With no contracted price and a list price of 85.5
                                        // the cell shows 85.50 in grey italics. A contracted price
                                        // of 0 shows 0.00 in the normal style, because null
                                        // decides here and not zero.
                                        return formatValue(row["CONTRACTED_PRICE"].isNull()
                                                               ? DM.PricelistPrice(row["PRODUCT_ID"])
                                                               : row["CONTRACTED_PRICE"],
                                                           "0.00");
                                    })
                                    .style([](const Row& row, CellStyle& style) {
                                        // The price list's price, which applies while none is contracted.
                                        if (row["CONTRACTED_PRICE"].isNull())
                                            style.italic = style.greyed = true;
                                    }),
                                GridColumn{"INCLUDED_QTY"}.width(80), GridColumn{"CONTRACTOR_OFFICE_ID"}.width(130),
                                GridColumn{"OFFICE_ID"}.width(120), GridColumn{"NOTE"}.stretch(),
                                GridColumn{"HIDE_IN_REPORT"}.checkBox().width(80)})
                      .navigator({acAddProductsForOffices})
                      .remember({})
                      .stretch(1)}
                 .named("tsProducts"),
             Page{tr("Use following workflows"),
                  Grid{grWorkflows, DM.fbdsWorkflows}
                      .columns({GridColumn{"NODE_NAME"}.stretch(),
                                GridColumn{"AVAILABLE"}.checkBox().postAtOnce().width(80)})
                      .updateOnly()
                      .expanded()
                      .canEdit([](const GridCell& cell) { return cell.row["IS_GROUP"].toInt() == 0; })
                      .style([](const GridCell& cell, CellStyle& style) {
                          // Group rows are headings of the workflow tree. The canEdit rule above
                          // refuses edits on them, and this style makes that visible.
                          if (cell.row["IS_GROUP"].toInt() == 1) {
                              style.bold = true;
                              // Blanks the tick box alone; in the NODE_NAME column the comparison
                              // is false, so the heading's text still shows.
                              style.blank = cell.column.name() == "AVAILABLE";
                          }
                      })
                      .remember({})
                      .stretch(1)}
                 .named("tsWorkflows"),
             Page{tr("Stages"), Grid{grStages, DM.fbdsStages}
                                    .columns({GridColumn{"STAGE_CODE"}.width(70), GridColumn{"STAGE_NAME"}.stretch(),
                                              GridColumn{"STAGE_DEADLINE"}.width(100),
                                              GridColumn{"STAGE_PAYMENT_VALUE"}.sum().width(110),
                                              GridColumn{"STAGE_ADVANCE_PAYMENT"}.width(110)})
                                    .navigator()
                                    .remember({})
                                    .stretch(1)}
                 .named("tsStages")}
            .stretch(1)}
        .named("tsContract");
}

Layout TAuditDataMethodsNewAuditForm::PreviousPage()
{
    return Page{tr("Previous"),
                "AUDIT_PREVIOUS_AUDITOR",
                "AUDIT_PREVIOUS_PERIOD",
                "AUDIT_PREVIOUS_ID",
                Input{"PREVIOUS_START_DATE"}.readOnly(),
                Input{"PREVIOUS_PERIOD"}.readOnly(),
                Stretch{}}
        .named("tsPrevious");
}

// Names the grids by address, so the entries hold as long as the form does. The team and workflow
// grids are left out. The first string is not translated and identifies the list in whatever
// language; the second is the caption.
TGridList TAuditDataMethodsNewAuditForm::GetGridList()
{
    return {{"Premises", tr("Premises"), &grPremises},
            {"Products", tr("Product"), &grProducts},
            {"ContractStages", tr("Stages"), &grStages}};
}

// The base class loads first, because the folder ID is taken from the engagement's record and
// would not be there before. A null folder is passed on as it is; the handler set in the
// constructor fills it at the first attached file.
void TAuditDataMethodsNewAuditForm::DoLoadData()
{
    TTemplatePDBSDILayoutControlForm::DoLoadData();
    if (FAttachments)
        FAttachments->SetFolderID(DM.fbdsAudit["FOLDER_ID"]);
}

// The counterpart of DoLoadData: the attachments' data sets, opened for this engagement's folder,
// are closed along with the form's own.
void TAuditDataMethodsNewAuditForm::UnloadData()
{
    TTemplatePDBSDILayoutControlForm::UnloadData();
    if (FAttachments)
        FAttachments->CloseDataSets();
}

// The structure box and the tick beside it work as a pair: while the tick is set the box is
// disabled and the handler in the constructor fills it; without the tick the user chooses and a
// change of entity leaves his choice alone.
Layout TAuditDataMethodsNewAuditForm::AdvancedPage()
{
    return Page{
        tr("Advanced"),
        "AUDIT_ANNUAL_PLAN_ID",
        "AUDITED_ENTITY_ID",
        Input{"AUDIT_PLANNED_HOURS"}.button("plan", tr("Get hours from plan"), [this] { DM.GetHoursFromPlan(); }),
        Across{Input{"AUDITEE_STRUCTURE_ID"}
                   .enabledWhen([this] { return !chUseStructureFromPlan.isChecked(); })
                   .stretch(1),
               Item{chUseStructureFromPlan}},
        "AUDITEE_PROCESSES_ID",
        "CALENDAR_ID",
        "FINAL_REPORT_NUMBER",
        Stretch{}}
        .named("tsAdvanced");
}

// The data set given at the end is the default for the fields named without one on the pages. The
// page of attached files is built in either case, with a null frame for a new engagement, and is
// hidden then; frAttachments must therefore be set before this runs.
Layout TAuditDataMethodsNewAuditForm::BuildLayout()
{
    return Column{
        Tabs{GeneralPage(), TeamPage(), ContractPage(), PreviousPage(),
             Page{tr("Accounting"), "AUDIT_ACCOUNTING_TYPE", "AUDIT_REPORTING_CURRENCY", "AUDIT_ACC_USE_CONTROLTB",
                  Stretch{}}
                 .named("tsAccounting"),
             AdvancedPage(),
             Page{tr("Other options"),
                  Group{tr("Dependencies and calculation"), Input{DM.fbdsOptions, "DISABLE_DEPENDENCIES"}}, Stretch{}}
                 .named("tsOptions"),
             Page{tr("Note"), Input{"AUDIT_NOTE"}.memo().noCaption().stretch(1)}.named("tsNote"),
             Page{tr("Attached files"), Item{frAttachments}.noCaption().stretch(1)}
                 .named("tsAttachments")
                 .hidden(!frAttachments)}
            .stretch(1),
        SaveCancelButtons({Button{acLayoutDesign}})}
        .of(DM.fbdsAudit);
}

} // namespace quenley
