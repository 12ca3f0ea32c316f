#include "engagement/lifecycle/copy_audit_form.h"

#include "core/database/vel_dm.h"

namespace quenley {

namespace {

const Sql kAuditContractor{"select CONTRACTOR_ID from VIEW_AUDITS where AUDIT_ID = :AUDIT_ID"};
const Sql kOtherContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME from VIEW_CRM_CONTRACTORS "
                            "where CONTRACTOR_ID is distinct from :CONTRACTOR_ID order by CONTRACTOR_NAME"};
// A planned engagement without a methodology of the client.
const Sql kPlannedAudits{"select AUDIT_ID, trim(coalesce(AUDIT_SHIF || ' ', '') || coalesce(AUDIT_NAME, '') "
                         "|| coalesce(' ' || AUDIT_PERIOD, '')) from VIEW_AUDITS "
                         "where CONTRACTOR_ID = :CONTRACTOR_ID and AUDIT_IS_PLANNED = 1 and AUDIT_HAS_METHOD = 0 "
                         "order by AUDIT_NAME"};

std::vector<Choice> ChoicesOf(const Sql& sql, const Params& params)
{
    std::vector<Choice> choices;
    for (Query query = VelDM->fdtVel.query(sql, params); query.next();)
        choices.push_back({query[0], query[1].toString()});
    return choices;
}

} // namespace

TAuditDataMethodsCopyAudit::TAuditDataMethodsCopyAudit(qint64 auditID)
    : TTemplateSDIForm({.Caption = tr("Copy engagement"), .Icon = "copy", .HelpContext = 100103}),
      FAuditID(auditID),
      fraOptions(new TAuditDataMethodsCopyOptionsFrame)
{
    fraOptions->setObjectName("fraOptions");
    chChangeContractor.changed.add(this, [this] { RefreshDataSets(); });
    chUsePlannedAudit.changed.add(this, [this] { RefreshDataSets(); });
    cbContractor.changed.add(this, [this] { RefreshDataSets(); });
    RefreshDataSets();
}

Layout TAuditDataMethodsCopyAudit::BuildLayout()
{
    return Column{chChangeContractor,
                  Item{cbContractor}.enabledWhen([this] { return chChangeContractor.isChecked(); }),
                  chUsePlannedAudit,
                  Item{cbPlannedAudit}.enabledWhen([this] { return chUsePlannedAudit.isChecked(); }),
                  Group{tr("Options"), Item{fraOptions}.noCaption().stretch(1)}.named("lgOptions").stretch(1),
                  Buttons{Stretch{}, Button{acCopy}.primary(), acCancel}};
}

Value TAuditDataMethodsCopyAudit::ContractorID() const
{
    return chChangeContractor.isChecked() ? cbContractor.value() : Value();
}

Value TAuditDataMethodsCopyAudit::NewAuditID() const
{
    return chUsePlannedAudit.isChecked() ? cbPlannedAudit.value() : Value();
}

// The planned engagements follow the chosen client, or the engagement's own while the client stays.
void TAuditDataMethodsCopyAudit::RefreshDataSets()
{
    if (FContractorID.isNull())
        FContractorID = VelDM->fdtVel.scalar(kAuditContractor, {{"AUDIT_ID", FAuditID}});
    if (chChangeContractor.isChecked() && cbContractor.count() == 0)
        cbContractor.setChoices(ChoicesOf(kOtherContractors, {{"CONTRACTOR_ID", FContractorID}}));
    if (chUsePlannedAudit.isChecked()) {
        const Value client = chChangeContractor.isChecked() ? cbContractor.value() : FContractorID;
        cbPlannedAudit.setChoices(ChoicesOf(kPlannedAudits, {{"CONTRACTOR_ID", client}}));
    }
}

} // namespace quenley
