#pragma once

#include "core/modules/template_data.h"
#include "engagement/reports/merge_fields/template_document.h"
#include "engagement/reports/merge_fields/template_sections.h"

#include <functional>

namespace quenley {

/// The merge data of one working paper, built for one use: `Audit`, `Customer`, `Employee` and `Organisation` are
/// taken from the engagement's common data as the tree is made, while `AuditID`, `ItemID` and `Document` read the
/// paper on every access. Freeing the tree frees the engagement's materiality, so that the next tree reads it afresh.
class TAuditDataTemplate : public reflect::Object
{
public:
    using TDocumentFactory = std::function<std::unique_ptr<TAuditDataTemplateDocument>(IAuditDataItem&)>;

    /// A kind that says more of its papers passes a section of its own. A column that the common data lack raises
    /// its error, and nothing is made.
    explicit TAuditDataTemplate(IAuditDataItem& item, const TDocumentFactory& document = {});
    ~TAuditDataTemplate() override;
    Q_DISABLE_COPY_MOVE(TAuditDataTemplate)

    TAuditDataTemplateAudit& Audit() { return FAudit; }
    TAuditDataTemplateCustomer& Customer() { return FCustomer; }
    TAuditDataTemplateEmployee& Employee() { return FEmployee; }
    TAuditDataTemplateOrganisation& Organisation() { return FOrganisation; }
    TAuditDataTemplateDocument& Document() { return *FDocument; }

    /// Writes the edited texts of the other tree's document section through this one's, into this one's paper. An
    /// object of another kind is ignored.
    void Assign(reflect::Object& source);
    void describe(reflect::Properties& p) override;

private:
    void FillTemplateData();

    IAuditDataItem& FItem;
    TAuditDataTemplateEmployee FEmployee;
    TAuditDataTemplateEmpty FOther;
    TAuditDataTemplateAudit FAudit;
    std::unique_ptr<TAuditDataTemplateDocument> FDocument;
    TAuditDataTemplateEmpty FSystemParams;
    TAuditDataTemplateOrganisation FOrganisation;
    TAuditDataTemplateCustomer FCustomer;
};

/// Registers the trees, so that CreateItemTemplateData makes them.
void RegisterItemTemplates();

} // namespace quenley
