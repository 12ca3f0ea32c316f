#pragma once

#include "platform/system/error.h"

namespace quenley {

/// The office could not read, change or write a document.
class OfficeError : public Error
{
public:
    using Error::Error;
};

/// The office host crashed or hung. Its open documents are gone; the next document starts a new host.
class OfficeStopped : public OfficeError
{
public:
    using OfficeError::OfficeError;
};

} // namespace quenley
