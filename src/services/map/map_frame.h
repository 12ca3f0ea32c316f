#pragma once

#include "services/map/map_widget.h"

#include <QWidget>

class QMenu;

namespace quenley {

/// The map with its main location pin, the marks of the firm's offices, and a context menu to search an address and
/// to put the pin where the menu was opened.
class TCoreMapFrame : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TCoreMapFrame)

public:
    /// `services` gives the addresses of the tile and search services.
    TCoreMapFrame(const TCoreMapSettings& settings, const TMapServices& services, QWidget* parent = nullptr);

    TMapWidget& Map() { return *FMap; }
    QMenu& PopupMenu() { return *FMenu; }

    const TMapAddress& SearchAddress() const { return FSearchAddress; }
    void SetSearchAddress(const TMapAddress& address) { FSearchAddress = address; }
    TGPSCoordinates MainLocationCoordinates() const;
    void SetMainLocationCoordinates(const TGPSCoordinates& point);
    bool MainLocationVisible() const;
    void SetMainLocationVisible(bool visible);
    void CenterMainLocation();

    /// The commands of the context menu. The search asks for the address first; false when the user cancelled.
    bool SearchAddressCommand();
    /// Searches without asking; false when the service found nothing usable, which changes nothing.
    bool Search(const TMapAddress& address);
    void SetLocationAt(const QPoint& widgetPoint);

    static constexpr const char* kMainLayer = "Locations.main";
    static constexpr const char* kOfficeLayer = "OfficeLocations";

private:
    void AddOffices();
    TMapPin& MainPin();

    TCoreMapSettings FSettings;
    TMapServices FServices;
    TMapWidget* FMap;
    QMenu* FMenu;
    TMapAddress FSearchAddress;
    QPoint FLastPos;
};

} // namespace quenley
