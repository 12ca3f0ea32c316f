#pragma once

#include "core/types/audit_types.h"
#include "methodology/xml/activator.h"

// The documents in which step items travel. All have the root "Document", so any can be read as the base one.

namespace quenley {

/// What the items of all kinds share.
struct TXMLBRMPBaseDocumentType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInteger No{this, "No"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLTextChild Description{this, "Description"};
    TXMLText ItemType{this, "ItemType"}; ///< The identifier of the item kind.
    TXMLBoolean Visible{this, "Visible", true};
    TXMLBoolean VisibleForClient{this, "VisibleForClient", true};
    TXMLBoolean Active{this, "Active", true};
    TXMLInt64 LastID{this, "LastID"};
    TXMLAmount ExpectedHours{this, "ExpectedHours"};
    TXMLBoolean CopyInNextAudit{this, "CopyInNextAudit"};
    TXMLText Path{this, "Path"};
    TXMLText Namespace{this, "Namespace"};
    TXMLInt64 UID{this, "UID"};
    TXMLInteger Revision{this, "Revision"};
    TXMLBoolean TBD{this, "TBD"}; ///< To be completed.
    TXMLBoolean TBC{this, "TBC"}; ///< To be checked.
    TXMLChild<TXMLBRMPActivator> Activator{this, "Activator"};
    TXMLInt64 HideParams{this, "HideParams"}; ///< One bit for each hidden page of the item's window.
};

/// Refers to another item.
struct TXMLBRMPRefItemType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInteger No{this, "No"};
    TXMLInt64 LastID{this, "LastID"};
    TXMLText Namespace{this, "Namespace"};
    TXMLInt64 UID{this, "UID"};
    TXMLInteger Revision{this, "Revision"};
};

using TXMLBRMPRefItemsType = TXMLCollection<TXMLBRMPRefItemType>;

/// The file's bytes travel in the item's data entry.
struct TXMLBRMPFileDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLText FileName{this, "FileName"};
    TXMLEnum<TAttachedFileType> FileType{this, "FileType"};
    TXMLBoolean FileReadOnly{this, "FileReadOnly"};
    TXMLBoolean IsTemplate{this, "IsTemplate"};
    TXMLBoolean ShowParamsDialog{this, "ShowParamsDialog"};
};

struct TXMLBRMPLinkDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLText URL{this, "URL"};
    TXMLEnum<TItemLinkType> LinkType{this, "LinkType"};
};

/// A statement item that a lead schedule covers.
struct TXMLBRMPLeadScheduleFSItem : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Code{this, "Code"};
};

struct TXMLBRMPLeadScheduleDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLEnum<TLSWorkingPaperType> LSType{this, "LSType"};
    TXMLInteger LSReportLevel{this, "LSReportLevel"};
    TXMLChildren<TXMLBRMPLeadScheduleFSItem> FSItems{this, "FSItems", "FSItem"};
};

inline TXMLBRMPBaseDocumentType GetBaseDocument(const xml::Document& document)
{
    return TXMLBRMPBaseDocumentType(document.ensureRoot("Document"));
}

inline TXMLBRMPFileDocumentType GetFileDocument(const xml::Document& document)
{
    return TXMLBRMPFileDocumentType(document.ensureRoot("Document"));
}

inline TXMLBRMPLinkDocumentType GetLinkDocument(const xml::Document& document)
{
    return TXMLBRMPLinkDocumentType(document.ensureRoot("Document"));
}

inline TXMLBRMPLeadScheduleDocumentType GetLeadScheduleDocument(const xml::Document& document)
{
    return TXMLBRMPLeadScheduleDocumentType(document.ensureRoot("Document"));
}

} // namespace quenley
