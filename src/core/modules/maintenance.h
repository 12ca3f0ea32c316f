#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// Looks for a newer version of the program and offers to install it.
class IVelUpdate : public IModule
{
public:
    virtual void CheckForUpdate() = 0;
};

/// The tool through which the publisher's staff help a user.
class IRemoteSupport : public IModule
{
public:
    virtual void Start() = 0;
};

/// The languages of the user interface.
class ILanguages : public IModule
{
public:
    /// Lets the user choose one.
    virtual void Choose() = 0;
};

/// Converts the stored documents to current formats.
class IDocumentConversion : public IModule
{
public:
    virtual void Show() = 0;
};

} // namespace quenley
