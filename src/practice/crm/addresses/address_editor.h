#pragma once

#include "platform/widgets/layout/layout.h"
#include "practice/crm/addresses/address.h"

namespace quenley {

/// The editors of an address, which change with its country. It is a member of the window that places them.
class TAddressEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAddressEditor)

public:
    /// A client's registered seat names its region; a contact address or a premise its state or region.
    enum class Kind { Registration, Other };

    TAddressEditor(QWidget& window, TAddress& address);

    /// The captions carry the access keys of the place, the city and the address line.
    Column Items(Kind kind = Kind::Other);

private:
    /// Of the two editors of a place, the one that the country asks for.
    Layout Place(const QString& keyPart, const QString& namePart, const QString& caption) const;
    Input Part(const QString& part) const { return Input{FAddress.Name(part)}; }

    TAddress& FAddress;
    Action acShowMap;
};

} // namespace quenley
