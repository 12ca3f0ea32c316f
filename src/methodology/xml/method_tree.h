#pragma once

#include "methodology/xml/activator.h"

namespace quenley {

/// Refers to an item, whose own document is the package's entry "<LastID>.xml" and whose data "<LastID>.dat".
struct TXMLBRMPDocumentType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 LastID{this, "LastID"};
    TXMLText Name{this, "Name"}; ///< The code and the name.
    TXMLInt64 UID{this, "UID"};
    TXMLInteger Revision{this, "Revision"};
    TXMLText Namespace{this, "Namespace"};
    TXMLText Path{this, "Path"};
    TXMLText DocType{this, "DocType"}; ///< The identifier of the item kind.
};

using TXMLBRMPDocumentsType = TXMLCollection<TXMLBRMPDocumentType>;

/// A section. The order of its subsections and items is that of the elements, whatever their numbers say.
struct TXMLBRMPStepType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInteger No{this, "No"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLTextChild Description{this, "Description"};
    TXMLBoolean Visible{this, "Visible", true};
    TXMLBoolean Active{this, "Active", true};
    TXMLInt64 LastID{this, "LastID"}; ///< Its identifier in the database that it was written from.
    TXMLText Path{this, "Path"};
    TXMLText Namespace{this, "Namespace"};
    TXMLInt64 UID{this, "UID"};
    TXMLInteger Revision{this, "Revision"};
    TXMLChildren<TXMLBRMPStepType> Steps{this, "Steps", "Step"};
    TXMLChildren<TXMLBRMPDocumentType> Documents{this, "Documents", "Document"};
    TXMLChild<TXMLBRMPActivator> Activator{this, "Activator"};
};

/// The root section.
struct TXMLBRMPMethodType : TXMLBRMPStepType
{
    using TXMLBRMPStepType::TXMLBRMPStepType;

    TXMLTextChild MethodDescription{this, "MethodDescription"};
};

inline TXMLBRMPStepType GetStepRoot(const xml::Document& document)
{
    return TXMLBRMPStepType(document.ensureRoot("Step"));
}

inline TXMLBRMPMethodType GetMethodRoot(const xml::Document& document)
{
    return TXMLBRMPMethodType(document.ensureRoot("Method"));
}

} // namespace quenley
