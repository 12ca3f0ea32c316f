#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quenley {

class TCRMContractorsFrameDetailsTemplate;
class TCRMContractorsFrameEditPart;

/// How a tab of the client windows presents itself.
struct TContractorTabInfo
{
    QString Caption;
    int Position = 0;                   ///< The smaller comes first.
    QString Permission = "Contractors"; ///< The code on which the user needs at least level read.
    bool ShowInDetailsForm = true;      ///< The client list offers every tab.

    bool HasPermissions() const;
};

/// The tabs that the modules offer about a client, and which of them the user has switched on.
/// A module adds one with RegisterCRMContractorDetailsFrame (ui/templates/data/contractor_tab.h).
class TCRMContractorsDetailsList
{
public:
    struct TDetailItem : TContractorTabInfo
    {
        QString ClassName;
        std::function<std::unique_ptr<TCRMContractorsFrameDetailsTemplate>()> Create;
    };

    /// After those of the same position.
    void Register(TDetailItem item);
    void UnRegister(const QString& className);
    const std::vector<TDetailItem>& Items() const { return FList; }

    /// Kept with the user's settings, for all clients and both windows. A tab is off until it is switched on.
    static bool GetDetailVisible(const QString& className);
    static void SetVisible(const QString& className, bool visible);

private:
    std::vector<TDetailItem> FList;
};

TCRMContractorsDetailsList& CRMContractorsDetailsList();

/// The lists of a client's own that the client editor shows, and stores with the client.
enum class TContractorEditPart { Contacts, Products, Markets, Premises };

/// Filled by the modules that own those lists, with RegisterCRMContractorEditPart (ui/templates/data/contractor_tab.h).
/// The editor shows an existing client's lists; a part that nobody registered is left out.
std::map<TContractorEditPart, std::function<std::unique_ptr<TCRMContractorsFrameEditPart>()>>& CRMContractorEditParts();

} // namespace quenley
