/*
 * Registers the IHRLeaveTypes module, whose two methods open the same leave type form: Edit as an
 * ordinary window, EditPositions as a modal one.
 */
#include "practice/people/leave_types/leave_types.h"

#include "core/modules/people.h"
#include "practice/people/leave_types/leave_types_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

class THRLeaveTypes : public IHRLeaveTypes
{
public:
    void Edit() override { TFormUtils::CreateForm<THRLeaveTypesFormEdit>().ShowIt(); }
    void EditPositions() override { TInstance<THRLeaveTypesFormEdit>().ShowModal(); }
};

} // namespace

void RegisterLeaveTypes()
{
    RegisterModule<IHRLeaveTypes, THRLeaveTypes>();
}

} // namespace quenley
