#include "services/messaging/templates/organisation_object.h"

#include "core/database/vel_dm.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

const Sql kOrganisation{"select first 1 ORGANISATION_NAME from VIEW_ORGANISATIONS order by DEFAULT_RECORD desc"};

/// Read when a template first names it, not when the list is made.
class TOrganisationObject : public TMustacheObject
{
public:
    TOrganisationObject() : TMustacheObject(TMustacheObjectList::tr("Organisation"), "Organisation") {}

    QList<TProperty> Properties() const override { return {{"ORGANISATION_NAME", TMustacheObjectList::tr("Name")}}; }

    std::optional<QString> GetPropertyValue(const QString& name) const override
    {
        if (name.compare("ORGANISATION_NAME", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (!FName) {
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            FName = read.scalar(kOrganisation).toString();
            read.commit();
        }
        return *FName;
    }

private:
    mutable std::optional<QString> FName;
};

} // namespace

void AddOrganisationObject(TMustacheObjectList& list)
{
    if (VelDM && VelDM->cnVel.isOpen() && !list.GetItemByName("Organisation"))
        list.Add(std::make_unique<TOrganisationObject>());
}

} // namespace quenley
