#pragma once

#include "util/xml/typed_elements.h"

namespace quenley {

// Views of a data packet: a table's columns and rows as XML. They read and write the document at once.
//
//     <DATAPACKET Version="2.0">
//       <METADATA><FIELDS><FIELD attrname="ID" fieldtype="string" WIDTH="20"/></FIELDS><PARAMS/></METADATA>
//       <ROWDATA><ROW ID="General"/></ROWDATA>
//     </DATAPACKET>

struct TXMLDatapacketField
{
    static constexpr const char* kTag = "FIELD";
    xml::Element Element;

    /// The column's name, which is also that of its attribute in each row.
    QString AttrName() const { return Element.attribute("attrname"); }
    /// A code such as "string.uni", "i4", "r8", "dateTime" or "boolean".
    QString FieldType() const { return Element.attribute("fieldtype"); }
    bool Required() const { return Element.attribute("required").compare("true", Qt::CaseInsensitive) == 0; }
    int Width() const { return IntegerAttribute(Element, "WIDTH"); }
    int Decimals() const { return IntegerAttribute(Element, "DECIMALS"); }
    QString SubType() const { return Element.attribute("SUBTYPE"); }

    void SetAttrName(const QString& name) const { Element.setAttribute("attrname", name); }
    void SetFieldType(const QString& code) const { Element.setAttribute("fieldtype", code); }
    void SetRequired(bool required) const { Element.setAttribute("required", required ? "true" : "false"); }
    void SetWidth(int width) const { Element.setAttribute("WIDTH", QString::number(width)); }
    void SetDecimals(int decimals) const { Element.setAttribute("DECIMALS", QString::number(decimals)); }
    void SetSubType(const QString& subType) const { Element.setAttribute("SUBTYPE", subType); }
};

struct TXMLDatapacketParams
{
    xml::Element Element;

    QString MDFieldLinks() const { return Element.attribute("MD_FIELDLINKS"); }
    int DefaultOrder() const { return IntegerAttribute(Element, "DEFAULT_ORDER"); }
    int LCID() const { return IntegerAttribute(Element, "LCID"); }
    QString ChangeLog() const { return Element.attribute("CHANGE_LOG"); }
    int PrimaryKey() const { return IntegerAttribute(Element, "PRIMARY_KEY"); }

    void SetMDFieldLinks(const QString& links) const { Element.setAttribute("MD_FIELDLINKS", links); }
    void SetDefaultOrder(int order) const { Element.setAttribute("DEFAULT_ORDER", QString::number(order)); }
    void SetLCID(int locale) const { Element.setAttribute("LCID", QString::number(locale)); }
    void SetChangeLog(const QString& log) const { Element.setAttribute("CHANGE_LOG", log); }
    void SetPrimaryKey(int key) const { Element.setAttribute("PRIMARY_KEY", QString::number(key)); }
};

struct TXMLDatapacketRow
{
    static constexpr const char* kTag = "ROW";
    xml::Element Element;

    /// A null text when the row has no value for the column.
    QString Value(const QString& column) const { return Element.attribute(column); }
    /// A null text takes the value away, so that it reads back as null and an empty text as empty.
    void SetValue(const QString& column, const QString& value) const
    {
        if (value.isNull())
            Element.removeAttribute(column);
        else
            Element.setAttribute(column, value);
    }
};

using TXMLDatapacketFields = TXMLTypedCollection<TXMLDatapacketField>;
using TXMLDatapacketRowData = TXMLTypedCollection<TXMLDatapacketRow>;

/// Sections that are missing are created when they are first asked for.
struct TXMLDatapacketDocument
{
    xml::Element Element;

    QString Version() const { return Element.attribute("Version"); }
    void SetVersion(const QString& version) const { Element.setAttribute("Version", version); }

    xml::Element Metadata() const { return Element.ensureChild("METADATA"); }
    TXMLDatapacketFields Fields() const { return TXMLDatapacketFields(Metadata().ensureChild("FIELDS")); }
    TXMLDatapacketParams Params() const { return {Metadata().ensureChild("PARAMS")}; }
    TXMLDatapacketRowData RowData() const { return TXMLDatapacketRowData(Element.ensureChild("ROWDATA")); }
};

/// An empty document becomes an empty packet; one with another root is an error.
inline TXMLDatapacketDocument GetDatapacket(const xml::Document& document)
{
    return {document.ensureRoot("DATAPACKET")};
}

} // namespace quenley
