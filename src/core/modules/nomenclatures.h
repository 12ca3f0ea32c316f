#pragma once

#include "core/modules/audit_app.h"

#include <memory>

namespace quenley {

class TTemplateDBDataModule;

/// The list of currencies.
class INomCurrency : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The tags that records can carry.
class INomTags : public IModule
{
public:
    virtual void Edit() = 0;
    /// A list of the caller's own to pick from, not yet open. Its MainDataSet has TAG_ID and TAG_NAME.
    virtual std::unique_ptr<TTemplateDBDataModule> GetNewTagsDM() = 0;
};

/// Countries with their regions, municipalities and settlements.
class INomCountries : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The firm's tickmark symbols.
class INomTickmarks : public IModule
{
public:
    virtual void Edit() = 0;
};

} // namespace quenley
