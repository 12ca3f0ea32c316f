/*
 * Puts the methodology editors behind one module interface, so that callers need neither the forms
 * nor the model. Opening the list or an editor is passed straight on, while editing a reference
 * list loads the engagement's methodology, checks access and lets the matching system item edit
 * itself.
 */
#include "methodology/structure/library/method_library.h"

#include "core/modules/method_library.h"
#include "methodology/office/ole_objects.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

TReferenceList SystemList(TEngagementReferenceList list)
{
    switch (list) {
    case TEngagementReferenceList::AccountChart:
        return TReferenceList::AccountChart;
    case TEngagementReferenceList::TrialBalanceGroups:
        return TReferenceList::TBReports;
    case TEngagementReferenceList::StatementFPLines:
        return TReferenceList::AccountItems;
    case TEngagementReferenceList::IncomeStatementLines:
        return TReferenceList::IncomeStatementItems;
    }
    // A value that matches no case above ends up here, at the chart of accounts.
    return TReferenceList::AccountChart;
}

class TMethodLibrary : public IMethodLibrary
{
public:
    void NomMethods() override { TFormUtils::ShowForm<TAuditStructMethodsForm>(); }
    // The qualified name reaches the free function; unqualified, it would find this member and
    // call itself without end.
    void EditMethod(qint64 methodID) override { quenley::EditMethod(methodID); }
    void EditAuditMethod(qint64 auditID) override { quenley::EditAuditMethod(auditID); }

    bool EditAuditReferenceList(qint64 auditID, TEngagementReferenceList list) override
    {
        std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetEngagementMethod(auditID);
        if (!method)
            throw Error(TAuditStructStepsForm::tr("The engagement has no methodology."));
        method->CheckAccess();
        // A methodology that has no such item gives false, as does an Edit that reports false.
        IAuditStructMethodItem* item = method->SystemItem(SystemList(list));
        return item && item->Edit();
    }
};

} // namespace

void RegisterMethodLibrary()
{
    RegisterModule<IMethodLibrary, TMethodLibrary>();
    RegisterOleObjects();
}

} // namespace quenley
