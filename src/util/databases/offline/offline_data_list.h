#pragma once

#include "util/xml/typed_elements.h"

#include <QDateTime>

namespace quenley {

/// The name of the list, both in a database's offline folder and inside a package.
inline constexpr auto kOfflineListFile = "offline.xml";

/// One offline copy. Its files are in the sub-folder named by its ID.
struct TXMLOfflineDataItem
{
    static constexpr const char* kTag = "Item";
    xml::Element Element;

    int ID() const { return IntegerAttribute(Element, "ID"); }
    /// When the copy was made; day zero when the text is unreadable.
    QDateTime Date() const;
    QString Name() const { return Element.attribute("Name"); }

    void SetID(int id) const { Element.setAttribute("ID", QString::number(id)); }
    void SetDate(const QDateTime& date) const;
    void SetName(const QString& name) const { Element.setAttribute("Name", name); }
};

/// Save it through Element().document().
using TXMLOfflineDataList = TXMLTypedCollection<TXMLOfflineDataItem>;

TXMLOfflineDataList OfflineDataListOf(const xml::Document& document);
TXMLOfflineDataList LoadOfflineDataList(const QString& fileName);
TXMLOfflineDataList NewOfflineDataList();

} // namespace quenley
