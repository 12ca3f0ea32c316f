#pragma once

#include "platform/data/decimal_property.h"
#include "platform/reflect/reflect.h"

namespace quenley {

// Blank merge data: what the stored documents hold in place of an engagement's data once they are cleared. The
// sections and paths are those of a working paper's merge data ("Customer.Name", "Document.Conclusion"), with fewer
// properties, none of which can be set. Texts are a single blank, as the documents expect of a value that is not
// there; the organisation's telephone, e-mail and web address and the document's header and footer stay empty. The
// document's error lines are not among the merge data that documents show, so none are written.

class TAuditServiceDataTemplateAudit : public reflect::Object
{
public:
    TAuditServiceDataTemplateAudit();
    void describe(reflect::Properties& p) override;

private:
    int FFinancialYear, FPreviousFinancialYear, FPeriod;
    Decimal FContractualHours, FContractualSum;
};

class TAuditServiceDataTemplateCustomer : public reflect::Object
{
public:
    void describe(reflect::Properties& p) override;
};

class TAuditServiceDataTemplateEmployee : public reflect::Object
{
public:
    void describe(reflect::Properties& p) override;
};

class TAuditServiceDataTemplateOrganisation : public reflect::Object
{
public:
    void describe(reflect::Properties& p) override;
};

/// The sections "Other" and "SystemParams", which templates name but which hold nothing.
class TAuditServiceDataTemplateEmpty : public reflect::Object
{
public:
    void describe(reflect::Properties& /*p*/) override {}
};

class TAuditServiceDataTemplateDocument : public reflect::Object
{
public:
    void describe(reflect::Properties& p) override;
};

class TAuditServiceDataTemplate : public reflect::Object
{
public:
    void describe(reflect::Properties& p) override;

private:
    TAuditServiceDataTemplateAudit FAudit;
    TAuditServiceDataTemplateCustomer FCustomer;
    TAuditServiceDataTemplateEmployee FEmployee;
    TAuditServiceDataTemplateOrganisation FOrganisation;
    TAuditServiceDataTemplateEmpty FOther;
    TAuditServiceDataTemplateEmpty FSystemParams;
    TAuditServiceDataTemplateDocument FDocument;
};

} // namespace quenley
