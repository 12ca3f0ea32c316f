#pragma once

#include "methodology/xml/method_tree.h"

namespace quenley {

/// Which object a package holds.
struct TXMLBRMPInfoType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText FileType{this, "FileType"};       ///< "Document", "Step" or "Method".
    TXMLText IncludeRefs{this, "IncludeRefs"}; ///< "true" or "false".
    TXMLInt64 LastID{this, "LastID"};
    TXMLInt64 UID{this, "UID"};
    TXMLText Namespace{this, "Namespace"};
    TXMLInteger Revision{this, "Revision"};
    TXMLDateTimeOr DateCreated{this, "DateCreated", QDateTime::currentDateTime()};
    TXMLText AppVersion{this, "AppVersion"};
};

/// The entry "manifest.xml" of a package. It has Documents, Step or Method, according to the kind of package.
struct TXMLBRMPManifestType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText Version{this, "version"};
    TXMLChild<TXMLBRMPInfoType> Info{this, "Info"};
    TXMLChild<TXMLBRMPStepType> Step{this, "Step"};
    TXMLChildren<TXMLBRMPDocumentType> Documents{this, "Documents", "Document"};
    TXMLChild<TXMLBRMPMethodType> Method{this, "Method"};
};

inline TXMLBRMPManifestType GetManifest(const xml::Document& document)
{
    return TXMLBRMPManifestType(document.ensureRoot("manifest"));
}

} // namespace quenley
