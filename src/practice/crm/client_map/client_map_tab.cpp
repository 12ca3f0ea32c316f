/*
 * Puts a client's located addresses on a map as pins of one layer. Opening the tab clears that
 * layer, reads the addresses in a read-only transaction, adds their pins and zooms to them;
 * closing clears the layer again. Pins of other layers are left alone, since removal goes by the
 * layer's name.
 */
#include "practice/crm/client_map/client_map_tab.h"

#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "services/map/map_frame.h"
#include "services/map/map_module.h"

namespace quenley {
namespace {

// ADDRESS_TYPE is 0 for the registration address, 1 for the contact address and 2 for an office;
// the pin's border is computed from it. The casts give the three parts of the union the same ID
// and name types.
const Sql kClientAddresses{
    "select cast(C.CONTRACTOR_ID as bigint) as ID, 0 as ADDRESS_TYPE, cast(:REG_LABEL as varchar(150)) as NAME, "
    "C.REG_ADDRESS_GPS_LON as ADDRESS_GPS_LON, C.REG_ADDRESS_GPS_LAT as ADDRESS_GPS_LAT "
    "from VIEW_CRM_CONTRACTORS C where C.CONTRACTOR_ID = :CONTRACTOR_ID "
    "union all "
    "select cast(C.CONTRACTOR_ID as bigint), 1, cast(:CONTACT_LABEL as varchar(150)), C.ADDRESS_GPS_LON, "
    "C.ADDRESS_GPS_LAT from VIEW_CRM_CONTRACTORS C "
    "where C.CONTRACTOR_ID = :CONTRACTOR_ID and C.CONTRACTOR_ADDRESS_SAME_AS_REG = 0 "
    "union all "
    "select cast(O.OFFICE_ID as bigint), 2, cast(O.OFFICE_NAME as varchar(150)), O.ADDRESS_GPS_LON, O.ADDRESS_GPS_LAT "
    "from VIEW_CRM_CONTRACTOR_OFFICES O where O.CONTRACTOR_ID = :CONTRACTOR_ID"};

constexpr const char* kAddressLayer = "Locations.addresses";

} // namespace

std::vector<TMapPin> ClientAddressPins(Transaction& read, qint64 contractorID)
{
    std::vector<TMapPin> pins;
    for (const Query& row :
         read.query(kClientAddresses, {{"CONTRACTOR_ID", contractorID},
                                       {"REG_LABEL", TCRMContractorsFrameDetailsMap::tr("Headquarters")},
                                       {"CONTACT_LABEL", TCRMContractorsFrameDetailsMap::tr("Contact address")}})) {
        if (row.isNull("ADDRESS_GPS_LON") || row.isNull("ADDRESS_GPS_LAT"))
            continue;
        const QString name = row["NAME"].toString();
        // Longitude comes first in the position. The border is 3, 2 and 1 wide for types 0, 1 and
        // 2, so a further type 3 would get a width of 0.
        pins.push_back({.At = {row["ADDRESS_GPS_LON"].toDouble(), row["ADDRESS_GPS_LAT"].toDouble()},
                        .Hint = name,
                        .Text = name,
                        .BorderWidth = 3 - row["ADDRESS_TYPE"].toInt(),
                        .Layer = kAddressLayer});
    }
    return pins;
}

// The cast is not checked at run time, so the registered ICoreMap has to be a TCoreMap.
TCRMContractorsFrameDetailsMap::TCRMContractorsFrameDetailsMap()
    : FFrame(new TCoreMapFrame(static_cast<TCoreMap&>(AuditApp->Get<ICoreMap>()).MapSettings(), TMapServices::Load(),
                               this))
{
    FFrame->setObjectName("MapFrame");
    // The tab only shows: coordinates are placed in the address editors.
    FFrame->Map().setContextMenuPolicy(Qt::NoContextMenu);
}

Layout TCRMContractorsFrameDetailsMap::BuildLayout()
{
    return Column{Item{FFrame}};
}

void TCRMContractorsFrameDetailsMap::OpenDataSets()
{
    FFrame->SetMainLocationVisible(false);
    TMapWidget& map = FFrame->Map();
    map.RemovePins([](const TMapPin& pin) { return pin.Layer == kAddressLayer; });
    // The layer is already cleared here, so a tab without a client shows no pins of the previous
    // one.
    if (ContractorID().isNull())
        return;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    std::vector<TGPSCoordinates> points;
    for (TMapPin& pin : ClientAddressPins(read, ContractorID().toId())) {
        // Copied before the pin is moved into the map, as the zoom still needs it.
        points.push_back(pin.At);
        map.AddPin(std::move(pin));
    }
    if (!points.empty())
        map.ZoomToFit(points, 0.15);
}

void TCRMContractorsFrameDetailsMap::CloseDataSets()
{
    FFrame->Map().RemovePins([](const TMapPin& pin) { return pin.Layer == kAddressLayer; });
}

void RegisterClientMap()
{
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsMap>(
        {.Caption = TCRMContractorsFrameDetailsMap::tr("Map"), .Position = 90});
}

} // namespace quenley
