#pragma once

#include "platform/reflect/reflect.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace quenley {

/// The modules' own settings objects that TVelProperties::RegisterSection adds, each made anew under its stored name.
using TPropertySections = std::map<QString, std::function<std::unique_ptr<reflect::Object>()>>;

namespace registries {
/// The registry itself, for a caller that puts stand-ins in for a while and then gives it back as it was.
TPropertySections& PropertySections();
} // namespace registries

} // namespace quenley
