#pragma once

#include "services/map/map_widget.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

class TCoreMapFrame;
class Transaction;

/// The client's registration address, contact address and premises that have both coordinates, as pins: the
/// registration address drawn boldest, a premise thinnest. The contact address is left out while it is the
/// registration address.
std::vector<TMapPin> ClientAddressPins(Transaction& read, qint64 contractorID);

/// The "Map" tab of the client windows: the client's addresses on the map. It only shows stored coordinates.
class TCRMContractorsFrameDetailsMap : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsMap)

public:
    TCRMContractorsFrameDetailsMap();
    TCoreMapFrame& MapFrame() { return *FFrame; }

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    TCoreMapFrame* FFrame;
};

/// Adds the tab to the client windows; the map service must be registered.
void RegisterClientMap();

} // namespace quenley
