// The stored form of an arrangement: a section for each item, parents first, in the order shown.
//
//     [Arrangement]
//     Version=1
//     [Item UNIT_NAME]
//     Parent=Root
//     Placed=1

#include "platform/system/error.h"
#include "platform/widgets/layout/layout_view.h"

#include <QScopedValueRollback>
#include <QUrl>

#include <algorithm>

namespace quenley {
namespace {

const QString kHeader = "[Arrangement]";
const QString kVersion = "Version=1";
const QString kItemPrefix = "[Item ";
// These words are part of the stored form. If one were renamed, older texts would fall back: an
// unknown kind reads as a Group, and an unknown caption place as the one in the item's spec.
const QMap<QString, LayoutKind> kKinds{{"Column", LayoutKind::Column},
                                       {"Across", LayoutKind::Across},
                                       {"Group", LayoutKind::Group},
                                       {"Tabs", LayoutKind::Tabs},
                                       {"Splitter", LayoutKind::Splitter}};
const QMap<QString, CaptionPlace> kPlaces{{"Automatic", CaptionPlace::Automatic},
                                          {"Left", CaptionPlace::Left},
                                          {"Above", CaptionPlace::Above},
                                          {"None", CaptionPlace::None}};

QString escaped(QString text)
{
    // The percent sign goes first, or those of the later replacements would be escaped again. "5%"
    // with a line feed after it becomes "5%25%0A", which keeps every value on one line.
    return text.replace('%', "%25").replace('\n', "%0A").replace('\r', "%0D");
}

QString unescaped(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QByteArray LayoutView::saveArrangement() const
{
    QStringList lines{kHeader, kVersion};
    for (const LayoutItem* item : items().mid(1)) {
        lines << QString() << kItemPrefix + escaped(item->name()) + ']' << "Parent=" + escaped(item->parent()->name())
              << QString("Placed=%1").arg(item->isPlaced());
        if (item->isUserMade())
            lines << "Kind=" + kKinds.key(item->kind());
        if (!item->userCaption().isEmpty())
            lines << "Caption=" + escaped(item->userCaption());
        // Only a departure from the spec is written, so other items follow the form if its caption
        // place changes.
        if (item->captionPlace() != item->m_spec.captionPlace)
            lines << "CaptionPlace=" + kPlaces.key(item->captionPlace());
    }
    return (lines.join('\n') + '\n').toUtf8();
}

QList<LayoutView::Placement> LayoutView::parseArrangement(const QByteArray& text)
{
    const QStringList lines = QString::fromUtf8(text).remove('\r').split('\n', Qt::SkipEmptyParts);
    const Error refusal(tr("This is not a layout that the program can read."));
    // value() gives an empty string for a line that is not there, so empty or cut-off text is
    // refused as well.
    if (lines.value(0) != kHeader || lines.value(1) != kVersion)
        throw refusal;
    QList<Placement> placements;
    for (const QString& line : lines.mid(2)) {
        if (line.startsWith(kItemPrefix) && line.endsWith(']'))
            placements.append({unescaped(line.mid(kItemPrefix.size()).chopped(1))});
        else if (!placements.isEmpty() && line.contains('='))
            placements.last().values[line.section('=', 0, 0)] = unescaped(line.section('=', 1));
        else
            throw refusal;
    }
    return placements;
}

void LayoutView::restoreArrangement(const QByteArray& text)
{
    // Parsing throws before anything is assigned, so refused text leaves the present arrangement
    // as it was.
    m_placements = parseArrangement(text);
    {
        const QScopedValueRollback arranging(m_arranging, true);
        for (LayoutItem* item : items()) {
            if (item->isUserMade())
                dissolve(*item);
        }
        QList<LayoutItem*> unplaced = items().mid(1);
        // Each item is added at the end of its container, so the order of the sections becomes the
        // order shown. A parent's section has to come before those of its children, or a container
        // made by the user would not be found yet.
        for (const Placement& placement : std::as_const(m_placements)) {
            LayoutItem* container = findItem(placement.values["Parent"]);
            LayoutItem* item = findItem(placement.name);
            if (!container || !container->isContainer())
                continue;
            if (item && attach(*item, *container, -1))
                unplaced.removeOne(item);
            else if (!item && placement.name.startsWith('+'))
                create({.kind = kKinds.value(placement.values["Kind"], LayoutKind::Group), .name = placement.name},
                       container);
        }
        // Goes by ascending home position, so that each insertion counts those before it: of two
        // items with homes 1 and 3 in one container, the first is back in place when the second
        // goes to 3.
        std::ranges::stable_sort(unplaced, {}, &LayoutItem::m_homePosition);
        for (LayoutItem* item : unplaced) {
            // Out of the way first, so that the position counts only the others.
            if (LayoutItem* home = findItem(item->m_homeName); home && attach(*item, *home, -1))
                attach(*item, *home, item->m_homePosition);
        }
        for (LayoutItem* item : items().mid(1))
            applyPlacement(*item);
    }
    arrangeAll();
}

void LayoutView::applyPlacement(LayoutItem& item)
{
    const auto stored = std::ranges::find(m_placements, item.name(), &Placement::name);
    const QMap<QString, QString> values = stored == m_placements.end() ? QMap<QString, QString>() : stored->values;
    // Without a stored value an item is shown unless its spec calls it spare; with one, anything
    // but "0" means shown. The caption and its place are reset too, so nothing of an earlier
    // arrangement stays behind.
    item.m_placed = values.contains("Placed") ? values["Placed"] != "0" : !item.m_spec.spare;
    item.m_userCaption = values["Caption"];
    item.m_captionPlace = kPlaces.value(values["CaptionPlace"], item.m_spec.captionPlace);
}

} // namespace quenley
