#pragma once

#include "util/xml/typed_elements.h"

#include <QDateTime>

#include <optional>

namespace quenley {

/// The name of the list, both in a database's offline folder and inside a package.
inline constexpr auto kOfflineListFile = "offline.xml";
/// The receipts that the merge of a copy's returns leaves in the copy's folder: an `Item` (`ID`, `ReturnID`) for each
/// return of an engagement that the server took.
inline constexpr auto kMergedListFile = "engagements.merged.xml";
/// Beside them, an `Item` (`ID`) for each engagement that took nothing of the copy's last return, for it is completed
/// on the server.
inline constexpr auto kCompletedListFile = "engagements.completed.xml";

/// What the receipts in a copy's folder tell of its returns: the day of the last merge, and whether every engagement
/// that the server answered is completed there, so that its returns are taken no more.
struct TOfflineCopyReturns
{
    QDate LastMerged;
    bool Completed = false;
};
/// Nothing for a copy of which the server took no return, or whose receipts cannot be read.
std::optional<TOfflineCopyReturns> OfflineCopyReturns(const QString& copyFolder);

/// One offline copy. Its files are in the sub-folder named by its ID.
struct TXMLOfflineDataItem
{
    static constexpr const char* kTag = "Item";
    xml::Element Element;

    qint64 ID() const { return Integer64Attribute(Element, "ID"); }
    /// When the copy was made; day zero when the text is unreadable.
    QDateTime Date() const;
    QString Name() const { return Element.attribute("Name"); }

    void SetID(qint64 id) const { Element.setAttribute("ID", QString::number(id)); }
    void SetDate(const QDateTime& date) const;
    void SetName(const QString& name) const { Element.setAttribute("Name", name); }
};

/// Save it through Element().document().
using TXMLOfflineDataList = TXMLTypedCollection<TXMLOfflineDataItem>;

TXMLOfflineDataList OfflineDataListOf(const xml::Document& document);
TXMLOfflineDataList LoadOfflineDataList(const QString& fileName);
TXMLOfflineDataList NewOfflineDataList();

} // namespace quenley
