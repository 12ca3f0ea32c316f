/*
 * Registers the IHRJobPositions module, whose two methods open the same position form: Edit as an
 * ordinary window, EditPositions as a modal one.
 */
#include "practice/people/positions/positions.h"

#include "core/modules/people.h"
#include "practice/people/positions/positions_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

class THRJobPositions : public IHRJobPositions
{
public:
    void Edit() override { TFormUtils::CreateForm<THRJobPositionsFormEdit>().ShowIt(); }
    void EditPositions() override { TInstance<THRJobPositionsFormEdit>().ShowModal(); }
};

} // namespace

void RegisterJobPositions()
{
    RegisterModule<IHRJobPositions, THRJobPositions>();
}

} // namespace quenley
