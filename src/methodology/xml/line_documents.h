/*
 * Describes two documents that extend the base item document with a tree of lines. A checklist or
 * program document holds one Item, the root line, and each line holds further lines of its own
 * kind in Items, to whatever depth the XML has. Both kinds take what is common from one line type
 * and differ in their references and in what stands beside the tree.
 */
#pragma once

#include "methodology/xml/item_document.h"

// The documents of checklists and audit programs, whose content is a tree of lines under one root line.

namespace quenley {

/// What the lines of both kinds share.
struct TXMLBRMPLineType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLInteger No{this, "No"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLTextChild Description{this, "Description"};
    TXMLBoolean ItemInfoCaption{this, "ItemInfoCaption"}; ///< The line only informs.
    TXMLEnum<TItemOrderType> ItemOrderType{this, "ItemOrderType"};
    TXMLEnum<TItemNumbering> ItemNumbering{this, "ItemNumbering"};
    TXMLText ItemBullet{this, "ItemBullet"};
    TXMLEnum<TItemRefType> ItemRefType{this, "ItemRefType"};
    TXMLInt64 ItemUID{this, "ItemUID"};
    TXMLChild<TXMLBRMPActivator> Activator{this, "Activator"};
};

// Adds a condition to the plain reference; the lines of a program use the plain one.
struct TXMLBRMPChecklistRefItemType : TXMLBRMPRefItemType
{
    using TXMLBRMPRefItemType::TXMLBRMPRefItemType;

    TXMLEnum<TChecklistItemActivation> ActiveOn{this, "ActiveOn"}; ///< The answer at which the reference applies.
};

struct TXMLBRMPChecklistItemType : TXMLBRMPLineType
{
    using TXMLBRMPLineType::TXMLBRMPLineType;

    TXMLEnum<TChecklistItemActivation> ItemActivationOn{
        this, "ItemActivationOn"}; ///< The parent's answer at which it applies.
    // A separate weight for each of the two answers, so neither can be derived from the other.
    TXMLInteger ItemWeightOnY{this, "ItemWeightOnY"};
    TXMLInteger ItemWeightOnN{this, "ItemWeightOnN"};
    TXMLEnum<TItemTriState> ItemDefaultValue{this, "ItemDefaultValue"};
    TXMLChildren<TXMLBRMPChecklistRefItemType> RefItems{this, "RefItems", "RefItem"};
    // The line type is still incomplete here, so this member cannot hold lines by value; it
    // reaches them through the XML.
    TXMLChildren<TXMLBRMPChecklistItemType> Items{this, "Items", "Item"};
};

struct TXMLBRMPChecklistConclusionType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInteger Points{this, "Points"};
    // Bound without a name, unlike Points: it is the element's own content.
    TXMLContent Text{this};
};

struct TXMLBRMPChecklistDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLChildren<TXMLBRMPChecklistConclusionType> Conclusions{this, "Conclusions", "Conclusion"};
    // One element and not a list: the top-level questions are the Items of this line.
    TXMLChild<TXMLBRMPChecklistItemType> Item{this, "Item"};
    TXMLBoolean IsHTML{this, "IsHTML"};
};

struct TXMLBRMPProgramItemType : TXMLBRMPLineType
{
    using TXMLBRMPLineType::TXMLBRMPLineType;

    TXMLChildren<TXMLBRMPRefItemType> RefItems{this, "RefItems", "RefItem"};
    TXMLChildren<TXMLBRMPProgramItemType> Items{this, "Items", "Item"};
};

/// An objective.
struct TXMLBRMPProgramTargetType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLContent Text{this};
};

struct TXMLBRMPProgramDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLChildren<TXMLBRMPProgramTargetType> Targets{this, "Targets", "Target"};
    TXMLChild<TXMLBRMPProgramItemType> Item{this, "Item"};
};

inline TXMLBRMPChecklistDocumentType GetChecklistDocument(const xml::Document& document)
{
    return TXMLBRMPChecklistDocumentType(document.ensureRoot("Document"));
}

// The root name is the same as a checklist's, so it does not reveal the kind; the caller must
// already know it.
inline TXMLBRMPProgramDocumentType GetProgramDocument(const xml::Document& document)
{
    return TXMLBRMPProgramDocumentType(document.ensureRoot("Document"));
}

} // namespace quenley
