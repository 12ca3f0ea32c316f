#include "util/databases/offline/offline_data_list.h"

#include "platform/reflect/day_count.h"
#include "util/procs/invariant_values.h"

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

} // namespace quenley
