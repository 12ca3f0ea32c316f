/*
 * Binds the list of engagements handled offline, together with the people on their teams. The root
 * "Items" is itself the collection of engagements, and it also carries an Employees child, so both
 * are reached from one object. The list can be read from a document at hand or straight from a
 * file.
 */
#pragma once

#include "methodology/xml/binding.h"

namespace quenley {

struct TXMLEmployeeAccount : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText Account{this, "Account"};
    TXMLByte Type{this, "Type"}; ///< A TACLAccountType.
};

/// A member of an engagement's team.
struct TXMLEmployee : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLChildren<TXMLEmployeeAccount> Accounts{this, "Accounts", "Account"};
    TXMLInt64 ID{this, "ID"};
    TXMLText FirstName{this, "FirstName"};
    TXMLText MiddleName{this, "MiddleName"};
    TXMLText LastName{this, "LastName"};
    TXMLDateTime Birthday{this, "Birthday"};
    TXMLText Code{this, "Code"};
    TXMLText Email{this, "Email"};
    TXMLText Messenger{this, "Messenger"};
    TXMLText Mobile{this, "Mobile"};
    TXMLText Phone{this, "Phone"};
};

struct TXMLOfflineEngagement : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLInt64 MethodID{this, "MethodID"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
};

/// The engagements that are taken offline, or that wait to be returned.
struct TXMLOfflineEngagements : TXMLCollection<TXMLOfflineEngagement>
{
    // Fixes the element name, so that code which walks the engagements passes over the Employees
    // element under the same root.
    explicit TXMLOfflineEngagements(xml::Element element) : TXMLCollection(std::move(element), "Item") {}

    TXMLChildren<TXMLEmployee> Employees{this, "Employees", "Employee"};
};

inline TXMLOfflineEngagements GetOfflineEngagements(const xml::Document& document)
{
    return TXMLOfflineEngagements(document.ensureRoot("Items"));
}

// The document is a temporary that is gone on return, so the result relies on its element to keep
// the tree alive.
inline TXMLOfflineEngagements LoadOfflineEngagements(const QString& fileName)
{
    return GetOfflineEngagements(xml::Document::fromFile(fileName));
}

} // namespace quenley
