/*
 * Shows the versions of the risk catalogue in a list and edits one of them with its areas and
 * factors. The list opens the editor through AuditApp->RARisks() and reads its rows again when
 * that returns true; copying and deleting run at once, each in a transaction of its own. The
 * editor chains three cached data sets, version to areas to factors, by their keys.
 * MayChangeCatalogue decides in both windows what a login may change.
 */
#include "risk/catalogue/ra_risks_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/planning.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/required_row.h"
#include "platform/widgets/messages.h"
#include "services/reports/report_template.h"

namespace quenley {
namespace {

// The condition 1=1 keeps the statement valid while nothing is filtered.
const Sql kVersions{"select VERSION_ID, VERSION_CODE, VERSION_NAME, VERSION_DATE from VIEW_RA_RISK_VERSIONS "
                    "where /*Filter*/ 1=1 order by VERSION_CODE, VERSION_NAME"};
const Sql kVersion{"select VERSION_ID, VERSION_CODE, VERSION_NAME, VERSION_DATE from VIEW_RA_RISK_VERSIONS "
                   "where VERSION_ID = :VERSION_ID"};
const Sql kRisks{"select RISK_ID, RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, VERSION_ID from VIEW_RA_RISKS "
                 "where VERSION_ID = :VERSION_ID order by RISK_CODE, RISK_NAME"};
const Sql kFactors{"select FACTOR_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_DESCRIPTION, FACTOR_WEIGHT, RISK_ID "
                   "from VIEW_RA_RISK_FACTORS where RISK_ID = :RISK_ID order by FACTOR_CODE, FACTOR_NAME"};
// A selectable procedure: it makes the copy and returns its key as a row, which CopyVersion reads
// as a scalar.
const Sql kCopyVersion{"select NEW_VERSION_ID from RA_RISKVERSION_COPY(:VERSION_ID, :NEW_NAME)"};
const Sql kDeleteVersion{"delete from VIEW_RA_RISK_VERSIONS where VERSION_ID = :VERSION_ID"};

// Both the name proposed for a copy and the one typed are cut to this many characters.
constexpr int kNameSize = 60;

// The catalogue is the planning's: the server lets a login change it with "Planning" at write, and one at read reads
// it.
bool MayChangeCatalogue()
{
    // Only write level passes; with any other level the catalogue is read only.
    return VelServices->GetUser().GetACL("Planning") == aclWrite;
}

} // namespace

TRARisksFormList::TRARisksFormList()
    : TTemplateDBGridForm({.Caption = tr("Risk factors"),
                           .Icon = "risk",
                           .HelpContext = 205100,
                           .Context = tr("Planning"),
                           .ContextColor = QColor(Qt::yellow)}),
      acNew(this, "acNew", tr("New"), "add",
            {.shortcut = "Ctrl+N",
             .run =
                 [this] {
                     // New tells only that something was saved and not its key, so the list stays
                     // on the row it was on.
                     if (AuditApp->RARisks().New())
                         RefreshTo({});
                 },
             .enabled = [this] { return ibdsMain.isOpen() && MayChangeCatalogue(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run =
                  [this] {
                      // Taken before the editor opens, so that the list can return to this version
                      // once it is read again.
                      const Value version = ibdsMain["VERSION_ID"];
                      if (AuditApp->RARisks().Edit(version.toInt64()))
                          RefreshTo(version);
                  },
              .enabled = [this] { return HasVersion(); }}),
      acCopy(this, "acCopy", tr("Copy"), "copy",
             {.run = [this] { CopyVersion(); }, .enabled = [this] { return HasVersion() && MayChangeCatalogue(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.shortcut = "Ctrl+Del",
                .run = [this] { DeleteVersion(); },
                .enabled = [this] { return HasVersion() && MayChangeCatalogue(); }})
{
    // A version is changed in its own editor, and copied or deleted at once: the list has nothing to save.
    CommitAtOnce();
    SaveChanges = false;
    ibdsMain.define({.select = kVersions, .key = {"VERSION_ID"}},
                    {Field{"VERSION_ID"}.hidden(), Field{"VERSION_CODE", tr("Code")}.width(10),
                     Field{"VERSION_NAME", tr("Name")}, Field{"VERSION_DATE", tr("Date"), FieldType::Date}});
    ibdsMain.setReadOnly(true);
}

Grid TRARisksFormList::MainGrid()
{
    // Activating a row opens the editor for readers too: acEdit asks only for a version, and the
    // editor makes itself read-only.
    return TTemplateDBGridForm::MainGrid().readOnly().onActivate(acEdit).contextMenu({acNew, acEdit, acCopy, acDelete});
}

std::vector<RibbonGroup> TRARisksFormList::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // Takes the place of the template's first group and keeps the others. The template has to
    // supply at least one, as front() on an empty vector is undefined.
    groups.front() = {"dxbRiskFactors", tr("Risk factors"), {ribbon::large(acNew), acEdit, acCopy, acDelete}};
    return groups;
}

bool TRARisksFormList::HasVersion() const
{
    // The order matters: the key is read only once the list is known to be open and to have a row.
    return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ibdsMain["VERSION_ID"].isNull();
}

void TRARisksFormList::RefreshTo(const Value& version)
{
    // The key is copied out before the refresh replaces the rows. With the list on version 7, a
    // null argument returns to 7 and an argument of 12 goes to 12; on an empty list a null
    // argument leaves nothing to look for.
    const Value current = version.isNull() && HasVersion() ? ibdsMain["VERSION_ID"] : version;
    ibdsMain.refresh();
    if (!current.isNull())
        ibdsMain.locate("VERSION_ID", current);
}

void TRARisksFormList::CopyVersion()
{
    // In English "Copy of " takes 8 characters, so a name of 58 would make 66 and loses its last
    // 6.
    const QString proposal = tr("Copy of %1").arg(ibdsMain["VERSION_NAME"].toString()).left(kNameSize);
    const std::optional<QString> name = askText(tr("Copy version"), tr("New name"), proposal);
    if (!name)
        return;
    // The procedure copies all or nothing; its failure reaches the user with nothing stored.
    Transaction write(VelDM->cnVel);
    // The typed name is cut again, as the user may have lengthened the proposal.
    const Value copy =
        write.scalar(kCopyVersion, {{"VERSION_ID", ibdsMain["VERSION_ID"]}, {"NEW_NAME", name->left(kNameSize)}});
    // Committed before the list is read again, so that the read can find the new version.
    write.commit();
    RefreshTo(copy);
}

void TRARisksFormList::DeleteVersion()
{
    if (!confirm(tr("Delete record?")))
        return;
    // If the delete throws, neither the commit nor the refresh is reached, and the row stays in
    // the list.
    Transaction write(VelDM->cnVel);
    write.execute(kDeleteVersion, {{"VERSION_ID", ibdsMain["VERSION_ID"]}});
    write.commit();
    // A plain refresh, as the key that RefreshTo would return to has just been deleted.
    ibdsMain.refresh();
}

TRARisksFormEdit::TRARisksFormEdit(const Value& versionID)
    : TTemplateDBSDILayoutControlForm(
          {.Caption = tr("Edit risk factors"), .Icon = "risk", .HelpContext = 205101, .Size = {150, 40}}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] {
                   // The last argument is the data set's identifier in the report and stays
                   // untranslated; the caption before it follows the language.
                   TReportTemplate report("RA", "Risks");
                   report.DatasetList.AddDataSet(ibdsMain, tr("Versions"), "Versions");
                   report.DatasetList.AddDataSet(fbdsRisks, tr("Risks"), "Risks");
                   report.DatasetList.AddDataSet(fbdsFactors, tr("Factors"), "Factors");
                   report.ShowReports();
               }})
{
    ibdsMain.define({.select = kVersion,
                     .writeTo = "VIEW_RA_RISK_VERSIONS",
                     .key = {"VERSION_ID", "GEN_RA_RISK_VERSIONS_ID"},
                     .cached = true},
                    {Field{"VERSION_ID"}.hidden(), Field{"VERSION_CODE", tr("Code")}.required(),
                     Field{"VERSION_NAME", tr("Name")}, Field{"VERSION_DATE", tr("Date"), FieldType::Date}});
    // A null key matches no row in SQL, so a new version opens empty and AfterOpenDatasets adds
    // its row.
    ibdsMain.setParam("VERSION_ID", versionID);
    fbdsRisks.define(
        {.select = kRisks, .writeTo = "VIEW_RA_RISKS", .key = {"RISK_ID", "GEN_RA_RISKS_ID"}, .cached = true},
        {Field{"RISK_ID"}.hidden(), Field{"RISK_CODE", tr("Code")}.width(8), Field{"RISK_NAME", tr("Name")}.required(),
         Field{"RISK_DEFAULT_WEIGHT", tr("Weight"), FieldType::Decimal, 2}.initially(Decimal(0)),
         Field{"VERSION_ID"}.hidden()});
    // The areas follow the version by VERSION_ID, and the factors below follow the area by
    // RISK_ID; both columns are selected but hidden.
    fbdsRisks.setMaster(&ibdsMain, "VERSION_ID");
    fbdsFactors.define({.select = kFactors,
                        .writeTo = "VIEW_RA_RISK_FACTORS",
                        .key = {"FACTOR_ID", "GEN_RA_RISK_FACTORS_ID"},
                        .cached = true},
                       {Field{"FACTOR_ID"}.hidden(), Field{"FACTOR_CODE", tr("Code")}.required().width(8),
                        Field{"FACTOR_NAME", tr("Name")}.required(),
                        Field{"FACTOR_DESCRIPTION", tr("Factor description"), FieldType::String, 4096}.hidden(),
                        Field{"FACTOR_WEIGHT", tr("Weight"), FieldType::Decimal, 4}.required().format("0.0000"),
                        Field{"RISK_ID"}.hidden()});
    fbdsFactors.setMaster(&fbdsRisks, "RISK_ID");
    // A login that only reads the catalogue sees a version as it is stored.
    ReadOnly = !MayChangeCatalogue();
    // Settled here in the constructor, because AfterOpenDatasets relies on it when it decides
    // whether to add a row.
    if (ReadOnly)
        for (DataSet* rows : {&ibdsMain, &fbdsRisks, &fbdsFactors})
            rows->setReadOnly(true);
    // An area needs its version's key, and a factor its area's, before it is entered.
    fbdsRisks.beforeInsert.add([this] {
        // The post ends the edit in the cached data set. For a new version with one area and one
        // factor, entering the area posts the version, and entering the factor posts the area.
        if (ibdsMain.isEditing())
            ibdsMain.post();
    });
    fbdsFactors.beforeInsert.add([this] {
        if (fbdsRisks.isEditing())
            fbdsRisks.post();
    });
}

Layout TRARisksFormEdit::BuildLayout()
{
    // The description is hidden as a column and edited in a memo of its own, which is bound to the
    // same data set as the factor grid and so shows the current factor.
    return Column{
        Across{Input{"VERSION_CODE"}, Input{"VERSION_NAME"}.stretch(1), Input{"VERSION_DATE"}}.of(ibdsMain),
        Splitter{
            Group{tr("Areas"), Grid{"grRisks", fbdsRisks}.newItemRow().columns(
                                   {"RISK_CODE", GridColumn{"RISK_NAME"}.stretch(), "RISK_DEFAULT_WEIGHT"})},
            Splitter{Group{tr("Factors"), Grid{"grFactors", fbdsFactors}.newItemRow().columns(
                                              {"FACTOR_CODE", GridColumn{"FACTOR_NAME"}.stretch(), "FACTOR_WEIGHT"})},
                     Group{tr("Factor description"), Input{"FACTOR_DESCRIPTION"}.memo().noCaption().of(fbdsFactors)}}}
            .vertical(),
        SaveCancelButtons({acPrint})}
        .flush();
}

// Runs once the data sets are open, as it depends on what was read. A given key must have found
// its row; a null key adds a new version for a login that may write, and leaves the window empty
// for one that only reads.
void TRARisksFormEdit::AfterOpenDatasets()
{
    // A version named must be there: one that a colleague deleted would open empty, and Save would add it anew.
    if (!ibdsMain.params()["VERSION_ID"].isNull())
        requireRow(ibdsMain);
    else if (!ReadOnly)
        ibdsMain.append();
}

} // namespace quenley
