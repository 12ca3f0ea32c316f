#pragma once

#include "platform/reflect/reflect.h"
#include "util/settings/app_storage.h"

namespace quenley {

/// Writes an element for each property below `path`, and leaves other elements there alone.
void WritePersistent(TAppStorage& storage, const QString& path, const reflect::Object& object);

/// A property whose element is missing or cannot be converted keeps its value.
void ReadPersistent(const TAppStorage& storage, const QString& path, reflect::Object& object);

} // namespace quenley
