/*
 * Turns XML documents into lists of offline copies and sums up the receipts in a copy's folder.
 * Loaded and new lists both pass through OfflineDataListOf, so they share the same root element.
 */
#include "util/databases/offline/offline_data_list.h"

#include "platform/reflect/day_count.h"
#include "util/procs/file_procs.h"
#include "util/procs/invariant_values.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace quenley {

QDateTime TXMLOfflineDataItem::Date() const
{
    return InvariantToDateTime(Element.attribute("Date"), fromDayCount(0));
}

void TXMLOfflineDataItem::SetDate(const QDateTime& date) const
{
    Element.setAttribute("Date", DateTimeToInvariant(date));
}

TXMLOfflineDataList OfflineDataListOf(const xml::Document& document)
{
    return TXMLOfflineDataList(document.ensureRoot("Items"));
}

TXMLOfflineDataList LoadOfflineDataList(const QString& fileName)
{
    return OfflineDataListOf(xml::Document::fromFile(fileName));
}

TXMLOfflineDataList NewOfflineDataList()
{
    return OfflineDataListOf({});
}

std::optional<TOfflineCopyReturns> OfflineCopyReturns(const QString& copyFolder)
{
    std::set<QString> answered, completed;
    QDate last;
    // A missing file adds nothing, so a folder may hold either receipt list alone.
    const auto read = [&](const char* name, std::set<QString>& engagements) {
        const QFileInfo file(IncludeTrailingDelimiter(copyFolder) + name);
        if (!file.exists())
            return;
        for (const xml::Element& item : xml::Document::fromFile(file.filePath()).ensureRoot("Items").children("Item"))
            engagements.insert(item.attribute("ID"));
        // A null QDate sorts before a valid one, so the first file found sets the day and a later
        // one replaces it.
        last = std::max(last, file.lastModified().date());
    };
    try {
        read(kMergedListFile, answered);
        read(kCompletedListFile, completed);
    } catch (const Error&) {
        return std::nullopt;
    }
    if (answered.empty() && completed.empty())
        return std::nullopt;
    answered.insert(completed.begin(), completed.end());
    // After the union, equality means that no answered engagement is missing from the completed
    // ones: merged 1 and 2 with completed 2 gives false, merged 2 with completed 2 and 3 gives
    // true.
    return TOfflineCopyReturns{.LastMerged = last, .Completed = answered == completed};
}

} // namespace quenley
