/*
 * Shows a map with one main pin, zoom buttons, a context menu and, if the settings ask for them,
 * the offices of the firm. The pins live in the map widget, and the main one is found by its layer
 * name through MainPin(), which the setters, the search and "Set location" all rely on. The frame
 * stores nothing in the database; its owner reads MainLocationCoordinates() when the user is done.
 */
#include "services/map/map_frame.h"

#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "services/map/geocoder.h"
#include "services/map/map_form.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenley {
namespace {

const Sql kOrganisationLogo{"select first 1 ORGANISATION_LOGO from VIEW_ORGANISATIONS where DEFAULT_RECORD = 1"};
// Offices lacking a coordinate are left out here, since a null read as a number would put them at
// 0.
const Sql kOfficeLocations{"select OFFICE_ID, OFFICE_NAME, HEAD_OFFICE, ADDRESS_GPS_LON, ADDRESS_GPS_LAT "
                           "from VIEW_ORGANISATION_OFFICES "
                           "where ADDRESS_GPS_LON is not null and ADDRESS_GPS_LAT is not null"};

} // namespace

TCoreMapFrame::TCoreMapFrame(const TCoreMapSettings& settings, const TMapServices& services, QWidget* parent)
    : QWidget(parent), FSettings(settings), FServices(services), FMap(new TMapWidget(this)), FMenu(new QMenu(this))
{
    setObjectName("TCoreMapFrame");
    FMap->setObjectName("mapControl");
    // The navigation panel: the zoom, beside the wheel.
    auto* navigation = new QHBoxLayout;
    navigation->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, picture, hint, step] : {std::tuple{"btnZoomIn", "zoom-in", tr("Zoom in"), 1},
                                                    std::tuple{"btnZoomOut", "zoom-out", tr("Zoom out"), -1}}) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(icon(picture));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        // The step is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(button, &QToolButton::clicked, this, [this, step] { FMap->SetZoom(FMap->Zoom() + step); });
        navigation->addWidget(button);
    }
    navigation->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(navigation);
    layout->addWidget(FMap, 1);
    FMap->SetSource(TTileSource::ForSettings(settings, services));
    // The main pin exists from the start but stays hidden until a location is set.
    FMap->AddPin({.Visible = false, .Layer = kMainLayer});

    QAction* search = FMenu->addAction(icon("search"), tr("Search address"));
    search->setObjectName("acSearchAddress");
    // A search throws an Error when the service fails, and an exception must not leave a Qt slot,
    // so the commands run inside guard().
    connect(search, &QAction::triggered, this, [this] { guard([this] { SearchAddressCommand(); }); });
    FMenu->addSeparator();
    QAction* set = FMenu->addAction(icon("location"), tr("Set location"));
    set->setObjectName("acSetLocation");
    connect(set, &QAction::triggered, this, [this] { guard([this] { SetLocationAt(FLastPos); }); });
    FMap->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FMap, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // popup() returns at once and the command runs later, so the position has to outlive this
        // handler. It is kept in the map's own coordinates, as GeoAt() takes it.
        FLastPos = at;
        FMenu->popup(FMap->mapToGlobal(at));
    });

    if (FSettings.ShowOffices && VelDM && VelDM->cnVel.isOpen())
        guard([this] { AddOffices(); });
}

// Looks the pin up on every call and puts a hidden one back if the map has lost it, so callers
// never face a missing pin. They use the reference at once and do not store it.
TMapPin& TCoreMapFrame::MainPin()
{
    for (TMapPin& pin : FMap->Pins())
        if (pin.Layer == kMainLayer)
            return pin;
    FMap->AddPin({.Visible = false, .Layer = kMainLayer});
    return FMap->Pins().back();
}

TGPSCoordinates TCoreMapFrame::MainLocationCoordinates() const
{
    // The cast is needed because MainPin() may add the pin. The point is returned even while the
    // pin is hidden, so visibility has to be asked separately.
    return const_cast<TCoreMapFrame*>(this)->MainPin().At;
}

void TCoreMapFrame::SetMainLocationCoordinates(const TGPSCoordinates& point)
{
    MainPin().At = point;
    // The pin is changed behind the widget's back, so the repaint must be requested.
    FMap->update();
}

bool TCoreMapFrame::MainLocationVisible() const
{
    return const_cast<TCoreMapFrame*>(this)->MainPin().Visible;
}

void TCoreMapFrame::SetMainLocationVisible(bool visible)
{
    MainPin().Visible = visible;
    FMap->update();
}

// Uses the pin's present point, so the coordinates must be set first. A hidden pin is centred too
// and stays hidden.
void TCoreMapFrame::CenterMainLocation()
{
    FMap->SetZoom(16);
    FMap->SetCenter(MainPin().At);
}

bool TCoreMapFrame::SearchAddressCommand()
{
    TVelMapFormSearchAddress dialog(FSearchAddress, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Stored before the search, so that the next dialog opens with what was typed even if nothing
    // is found or the service fails. The result tells only that the user went ahead, not that a
    // place was found.
    FSearchAddress = dialog.Address();
    Search(FSearchAddress);
    return true;
}

bool TCoreMapFrame::Search(const TMapAddress& address)
{
    const std::optional<TGPSCoordinates> found = Geocode(FSettings, FServices, address);
    if (!found)
        return false;
    FMap->SetZoom(15);
    FMap->SetCenter(*found);
    SetMainLocationCoordinates(*found);
    SetMainLocationVisible(true);
    return true;
}

void TCoreMapFrame::SetLocationAt(const QPoint& widgetPoint)
{
    SetMainLocationCoordinates(FMap->GeoAt(widgetPoint));
    SetMainLocationVisible(true);
}

void TCoreMapFrame::AddOffices()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const QByteArray logoData = read.scalar(kOrganisationLogo).toBytes();
    QImage logo;
    if (logoData.isEmpty() || !logo.loadFromData(logoData))
        return; // Offices are marked with the firm's logo, and without one not at all.
    // The longer side measures 32 pixels at 96 dpi and 48 at 144 dpi.
    const int longest = qRound(32.0 * logicalDpiX() / 96);
    // Scaling by the longer side keeps the proportions within that square: at 96 dpi a logo of 200
    // x 100 becomes 32 x 16.
    logo = logo.width() >= logo.height() ? logo.scaledToWidth(longest, Qt::SmoothTransformation)
                                         : logo.scaledToHeight(longest, Qt::SmoothTransformation);
    // The separate layer keeps MainPin() from taking an office for the main location.
    for (const Query& row : read.query(kOfficeLocations))
        FMap->AddPin({.At = {row["ADDRESS_GPS_LON"].toDouble(), row["ADDRESS_GPS_LAT"].toDouble()},
                      .Hint = row["OFFICE_NAME"].toString(),
                      .Image = logo,
                      .Layer = kOfficeLayer});
}

} // namespace quenley
