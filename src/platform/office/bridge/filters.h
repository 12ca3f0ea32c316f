#pragma once

#include "platform/office/office_format.h"

#include <QVariantMap>

namespace quenley {

/// The arguments that make the office write a document in a format. Raises OfficeError when it cannot.
QVariantMap exportArguments(DocumentKind kind, OfficeFormat format);

} // namespace quenley
