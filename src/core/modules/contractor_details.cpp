/*
 * Keeps the client tabs sorted by position as they are registered, and stores the switched-on ones
 * as one comma-separated setting of class names. The two are independent: unregistering a tab
 * leaves its name in the setting.
 */
#include "core/modules/contractor_details.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"

#include <algorithm>

namespace quenley {
namespace {

constexpr auto kVisibilityPath = "Modules/CRM/TCRMContractorsDetailsList/DetailsVisibility";

QStringList VisibleClasses()
{
    return VelDM->AppStorage.ReadString(kVisibilityPath).split(',', Qt::SkipEmptyParts);
}

} // namespace

bool TContractorTabInfo::HasPermissions() const
{
    return VelServices->GetUser().GetACL(Permission) != aclNone;
}

void TCRMContractorsDetailsList::Register(TDetailItem item)
{
    // Finds the first greater position: among 10, 20, 20, 30 a new 20 goes before the 30. The
    // search needs a sorted list, so items must enter only here.
    const auto later = std::ranges::upper_bound(FList, item.Position, {}, &TDetailItem::Position);
    FList.insert(later, std::move(item));
}

void TCRMContractorsDetailsList::UnRegister(const QString& className)
{
    if (const auto item = std::ranges::find(FList, className, &TDetailItem::ClassName); item != FList.end())
        FList.erase(item);
}

bool TCRMContractorsDetailsList::GetDetailVisible(const QString& className)
{
    return VisibleClasses().contains(className, Qt::CaseInsensitive);
}

void TCRMContractorsDetailsList::SetVisible(const QString& className, bool visible)
{
    QStringList names = VisibleClasses();
    // Removing the name first prevents duplicates: switching on "taba" turns "TabA,TabB" into
    // "taba,TabB".
    names.removeIf([&](const QString& name) { return name.compare(className, Qt::CaseInsensitive) == 0; });
    if (visible)
        names << className;
    names.sort(Qt::CaseInsensitive);
    VelDM->AppStorage.WriteString(kVisibilityPath, names.join(','));
}

TCRMContractorsDetailsList& CRMContractorsDetailsList()
{
    static TCRMContractorsDetailsList list;
    return list;
}

std::map<TContractorEditPart, std::function<std::unique_ptr<TCRMContractorsFrameEditPart>()>>& CRMContractorEditParts()
{
    // A map iterates in the order of the enumerators, whatever order the modules register in.
    static std::map<TContractorEditPart, std::function<std::unique_ptr<TCRMContractorsFrameEditPart>()>> parts;
    return parts;
}

} // namespace quenley
