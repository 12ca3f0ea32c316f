#pragma once

#include "core/modules/audit_app.h"

#include <QString>

#include <memory>
#include <optional>

class QIODevice;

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
    /// The same window, modally.
    virtual void EditCountries() = 0;
    /// True when it was saved.
    virtual bool EditCountry(const QString& code) = 0;
    /// Asks for a new country, proposing that name. Returns its code; nothing when the user cancels.
    virtual std::optional<QString> NewCountry(const QString& name) = 0;
};

/// Documents find their custom XML part with the tickmarks by it.
inline constexpr auto TickmarksNamespace = "http://schemas.morvell.example/Quenley/Tickmarks";

/// The firm's tickmark symbols.
class INomTickmarks : public IModule
{
public:
    /// The whole list as a document of TickmarksNamespace; empty without a connection.
    virtual QString GetTickmarkXML() = 0;
    /// These two add to the list and overwrite tickmarks with the same symbols, skipping those that are refused.
    virtual void LoadXMLFromStream(QIODevice& stream) = 0;
    virtual void ImportFromRawFile(const QString& fileName) = 0;
    virtual void ExportToRawFile(const QString& fileName) = 0;

    virtual void Edit() = 0;
    /// The same window, modally.
    virtual void EditTickmarks() = 0;
    /// Lets the user pick a character; the null character when none was picked.
    virtual QChar GetSymbol() = 0;
};

} // namespace quenley
