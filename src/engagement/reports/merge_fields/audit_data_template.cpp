/*
 * Gathers the merge data of one paper into a tree that is read by property name. The constructor
 * chooses the document section and at once fills the other sections from the engagement's common
 * datasets; describe publishes them all under their names, and the destructor unloads the global
 * parameters that the filling drew the materiality from.
 */
#include "engagement/reports/merge_fields/audit_data_template.h"

#include "core/modules/common_datasets.h"
#include "core/modules/engagement_parts.h"

namespace quenley {

TAuditDataTemplate::TAuditDataTemplate(IAuditDataItem& item, const TDocumentFactory& document)
    : FItem(item), FDocument(document ? document(item) : std::make_unique<TAuditDataTemplateDocument>(item))
{
    FillTemplateData();
}

TAuditDataTemplate::~TAuditDataTemplate()
{
    if (HasEngagementPart<IAuditDataGlobalParameters>())
        FItem.Method().Part<IAuditDataGlobalParameters>().Unload();
}

void TAuditDataTemplate::FillTemplateData()
{
    IAuditDataCommonDatasets& common = FItem.Method().Part<IAuditDataCommonDatasets>();
    // A paper that is not completed has no employee to show, so -1 goes in place of a member's ID.
    FEmployee.Load(common, FItem.Completed() ? FItem.CompletedBy() : -1);
    // Where the global parameters are not available, FAudit is loaded with a null pointer instead
    // of a materiality object.
    reflect::Object* materiality = HasEngagementPart<IAuditDataGlobalParameters>()
                                       ? &FItem.Method().Part<IAuditDataGlobalParameters>().Materiality()
                                       : nullptr;
    FAudit.Load(common.Audit(), materiality);
    FAudit.ContractParameters().Load(common.ContractParameters());
    FCustomer.Load(common.Contractor());
    FOrganisation.Load(common.Organisation(), common.HeadOffice());
}

void TAuditDataTemplate::Assign(reflect::Object& source)
{
    if (auto* other = dynamic_cast<TAuditDataTemplate*>(&source))
        FDocument->Assign(other->Document());
}

void TAuditDataTemplate::describe(reflect::Properties& p)
{
    p.add("AuditID", [this] { return FItem.Method().AuditID(); });
    p.add("ItemID", [this] { return FItem.ID(); });
    p.add("Audit", FAudit);
    p.add("Customer", FCustomer);
    p.add("Employee", FEmployee);
    p.add("Organisation", FOrganisation);
    p.add("Other", FOther);
    p.add("SystemParams", FSystemParams);
    p.add("Document", *FDocument);
}

void RegisterItemTemplates()
{
    RegisterItemTemplateData([](IAuditDataItem& item) { return std::make_unique<TAuditDataTemplate>(item); });
}

} // namespace quenley
