/*
 * Puts the resources window and the moving of resources between groups behind the module
 * interface, which RegisterResources binds to this class.
 */
#include "practice/work/resources/resources.h"

#include "core/database/vel_dm.h"
#include "core/modules/work_management.h"
#include "practice/work/resources/resources_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kMoveResource{"update VIEW_PM_RESOURCES set GROUP_ID = :GROUP_ID where RESOURCE_ID = :RESOURCE_ID "
                        "returning RESOURCE_ID"};

class TPMResources : public IPMResources
{
public:
    void Show() override { TFormUtils::ShowForm<TPMResourcesForm>(); }

    void MoveResourcesToGroup(const Value& groupID, const QList<qint64>& resourceIDs) override
    {
        if (resourceIDs.isEmpty())
            return;
        // The updates share one transaction and the commit comes after the last, so a list of
        // resources moves as a whole or not at all. A null groupID takes them out of their group.
        Transaction write(VelDM->cnVel);
        for (const qint64 id : resourceIDs)
            write.execute(kMoveResource, {{"GROUP_ID", groupID}, {"RESOURCE_ID", id}});
        write.commit();
    }
};

} // namespace

void RegisterResources()
{
    RegisterModule<IPMResources, TPMResources>();
}

} // namespace quenley
