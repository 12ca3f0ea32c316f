#pragma once

#include "methodology/xml/manifest.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryFile>

#include <optional>

namespace quenley {

/// An opened package. Its entries are unpacked, in one pass, into a single temporary file: they can be read in any
/// order, and no name from the package ever becomes a path.
class TPackageReader
{
    Q_DECLARE_TR_FUNCTIONS(TPackageReader)

public:
    /// Raises an error for a missing, damaged or unsafe file, and for one without a manifest.
    explicit TPackageReader(const QString& fileName);

    const TXMLBRMPManifestType& Manifest() const { return *FManifest; }
    /// Each raises an error unless the package is of that kind.
    TXMLBRMPStepType Step() const;
    TXMLBRMPMethodType Method() const;

    /// Names match in any case. Nothing when there is no such entry.
    std::optional<QByteArray> Bytes(const QString& entry);
    std::optional<xml::Document> Document(const QString& entry);

private:
    struct TExtent
    {
        qint64 Start = 0;
        qint64 Size = 0;
    };

    void Unpack(const QString& fileName);
    void CheckKind(bool hasElement, const char* fileType, const QString& complaint) const;

    QTemporaryFile FContent;
    QHash<QString, TExtent> FEntries;
    std::optional<TXMLBRMPManifestType> FManifest;
};

} // namespace quenley
