/*
 * Builds two dialogs: the map window around a TCoreMapFrame, and the form in which an address to
 * search is edited. Neither applies anything itself. Whoever opens one runs exec() and, once it is
 * accepted, reads the result from MapFrame() or Address(). The frame inside the first dialog opens
 * the second when the user searches.
 */
#include "services/map/map_form.h"

#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"
#include "services/map/geocoder.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenley {

// Without a parent the window that is active at the moment becomes the owner, so the dialog stays
// above it. The frame is a child of the dialog and is destroyed with it, so MapFrame() must not be
// used afterwards.
TCoreMapForm::TCoreMapForm(const TCoreMapSettings& settings, const TMapServices& services, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), FFrame(new TCoreMapFrame(settings, services, this))
{
    setObjectName("TCoreMapForm");
    setWindowTitle(tr("Map"));
    setWindowIcon(icon("map"));
    setHelpContext(*this, 700116);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setIcon(icon("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setIcon(icon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // Only the frame has a stretch factor, so extra height goes to the map and not to the buttons.
    layout->addWidget(FFrame, 1);
    layout->addWidget(buttons);
    resize(900, 640);
}

// The fields start from the given address, with the line passed through SearchableAddressLine():
// "Main St 5," is shown as "Main St 5". The address is also kept whole for Address() to build on.
TVelMapFormSearchAddress::TVelMapFormSearchAddress(const TMapAddress& address, QWidget* parent)
    : QDialog(parent),
      FCountry(new QLineEdit(address.Country, this)),
      FPostalCode(new QLineEdit(address.PostalCode, this)),
      FCity(new QLineEdit(address.City, this)),
      FAddressLine(new QLineEdit(SearchableAddressLine(address.AddressLine), this)),
      FAddress(address)
{
    setObjectName("TVelMapFormSearchAddress");
    setWindowTitle(tr("Search address"));
    setWindowIcon(icon("search"));
    setHelpContext(*this, 700116);
    FCountry->setObjectName("edCountry");
    FPostalCode->setObjectName("edPostalCode");
    FCity->setObjectName("edCity");
    FAddressLine->setObjectName("edAddressLine");
    auto* side = new QHBoxLayout;
    side->addWidget(FCountry);
    auto* postalLabel = new QLabel(tr("&Postal code"), this);
    postalLabel->setBuddy(FPostalCode);
    side->addWidget(postalLabel);
    side->addWidget(FPostalCode);
    auto* form = new QFormLayout;
    auto* countryLabel = new QLabel(tr("C&ountry"), this);
    // QFormLayout makes a field the buddy of its label only when the field is a widget. This row
    // holds a layout with two fields, so both labels get their buddies by hand, or their shortcut
    // letters would do nothing.
    countryLabel->setBuddy(FCountry);
    form->addRow(countryLabel, side);
    form->addRow(tr("&City"), FCity);
    form->addRow(tr("&Address line"), FAddressLine);
    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes this button emit accepted(), which closes the dialog. The search
    // itself is run by the caller.
    QPushButton* search = buttons->addButton(tr("Search"), QDialogButtonBox::AcceptRole);
    search->setIcon(icon("search"));
    search->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setIcon(icon("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The height comes from the size hint, so this must follow the filling of the layout.
    resize(520, sizeHint().height());
}

TMapAddress TVelMapFormSearchAddress::Address() const
{
    // Starts from the address passed in, so that whatever it holds beyond the four edited parts
    // comes back unchanged.
    TMapAddress address = FAddress;
    address.Country = FCountry->text().trimmed();
    address.PostalCode = FPostalCode->text().trimmed();
    address.City = FCity->text().trimmed();
    address.AddressLine = FAddressLine->text().trimmed();
    return address;
}

} // namespace quenley
