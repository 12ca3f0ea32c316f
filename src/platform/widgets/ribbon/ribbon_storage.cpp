/*
 * Turns a ribbon arrangement into INI text and back, each time against the built-in arrangement.
 * Writing gathers a map of sections, one for the ribbon and one for each tab and group, and prints
 * it at the end. Reading parses the whole text into such a map first, so the order of the sections
 * doesn't matter, then follows the names from the ribbon to its tabs, their groups and the items.
 * Whatever the text doesn't settle is filled in from the built-in parts.
 */
#include "platform/widgets/ribbon/ribbon_storage.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>

namespace quenley::ribbon {

namespace {

using Kind = RibbonItem::Kind;
using Section = QMap<QString, QStringList>;
using Sections = QMap<QString, Section>;

// These names stand in stored texts: readItem() takes a name it doesn't find here for Small, so
// renaming a kind loses it in older texts. They must differ from each other, as reading looks up
// the kind by its name.
const QMap<Kind, QString> kKindNames{{Kind::Large, "large"},     {Kind::Small, "small"}, {Kind::IconOnly, "icon"},
                                     {Kind::Editor, "editor"},   {Kind::Row, "row"},     {Kind::Separator, "line"},
                                     {Kind::NewColumn, "column"}};

QByteArray toIni(const Sections& sections)
{
    QByteArray text;
    for (const auto& [name, section] : sections.asKeyValueRange()) {
        text += '[' + name.toUtf8() + "]\n";
        for (const auto& [key, values] : section.asKeyValueRange()) {
            QByteArrayList encoded;
            // Encoding keeps a comma or a line break inside a value apart from the text's own:
            // "Cut, copy" becomes "Cut%2C copy". Colons and spaces stay readable.
            for (const QString& value : values)
                encoded << value.toUtf8().toPercentEncoding(": ");
            text += key.toUtf8() + '=' + encoded.join(',') + '\n';
        }
        text += '\n';
    }
    return text;
}

// A line that is neither a header nor has a key before an equals sign is skipped. A key that comes
// twice in a section gathers the values of both lines.
Sections fromIni(const QByteArray& text)
{
    Sections sections;
    QString name;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            name = line.sliced(1).chopped(1);
        } else if (const qsizetype equals = line.indexOf('='); equals > 0) {
            QStringList& values = sections[name][line.left(equals)];
            for (const QByteArray& value : line.mid(equals + 1).split(','))
                values << QByteArray::fromPercentEncoding(value);
            // Splitting an empty text gives one empty string, so "Tabs=" would name a tab without
            // a name. The key itself stays with an empty list, which read() needs to accept a
            // ribbon without tabs.
            values.removeAll(QString());
        }
    }
    return sections;
}

QStringList itemEntries(const RibbonItems& items)
{
    QStringList entries;
    for (const RibbonItem& item : items)
        entries << kKindNames[item.kind] + ':' + item.key();
    return entries;
}

/// The built-in tabs and groups by name; a group keeps its name wherever it is moved.
struct BuiltInParts
{
    explicit BuiltInParts(const RibbonArrangement& builtIn)
    {
        for (const RibbonTab& tab : builtIn.tabs) {
            tabs[tab.name] = tab;
            for (const RibbonGroup& group : tab.groups)
                groups[group.name] = group;
        }
    }

    // Both maps are read through const objects, so a name that isn't built in gives an empty tab
    // or group and adds nothing.
    QMap<QString, RibbonTab> tabs;
    QMap<QString, RibbonGroup> groups;
};

class Reader
{
public:
    Reader(const QByteArray& text, const RibbonArrangement& builtIn, const RibbonItems& available)
        : m_sections(fromIni(text)), m_builtIn(builtIn), m_parts(builtIn), m_available(available)
    {
    }

    RibbonArrangement read() const
    {
        const Section root = m_sections["Ribbon"];
        if (!root.contains("Tabs"))
            throw Error(QCoreApplication::translate("Ribbon", "This is not a ribbon layout."));

        RibbonArrangement result{{}, readItems(root, m_builtIn.quickAccess), {}};
        for (const QString& name : root["Tabs"])
            result.tabs.push_back(readTab(name));
        // A built-in tab that the text doesn't name goes to the end unchanged, so leaving it out
        // of "Tabs" doesn't remove it.
        for (const RibbonTab& tab : m_builtIn.tabs) {
            if (!root["Tabs"].contains(tab.name))
                result.tabs.push_back(tab);
        }
        for (const QString& name : root["Hidden"])
            result.hiddenTabs << name;
        return result;
    }

private:
    RibbonTab readTab(const QString& name) const
    {
        const Section section = m_sections["Tab " + name];
        const RibbonTab builtIn = m_parts.tabs[name];
        RibbonTab tab{name, section["Caption"].value(0, builtIn.caption), {}, builtIn.context};
        for (const QString& groupName : section["Groups"])
            tab.groups.push_back(readGroup(groupName));
        // A group moved to another tab is still "Known" here and isn't added twice. A tab without
        // a section knows none and gets all its built-in groups.
        for (const RibbonGroup& group : builtIn.groups) {
            if (!section["Known"].contains(group.name))
                tab.groups.push_back(group);
        }
        return tab;
    }

    RibbonGroup readGroup(const QString& name) const
    {
        const Section section = m_sections["Group " + name];
        const RibbonGroup builtIn = m_parts.groups[name];
        return {name, section["Caption"].value(0, builtIn.caption), readItems(section, builtIn.items),
                builtIn.captionButton};
    }

    RibbonItems readItems(const Section& section, const RibbonItems& builtIn) const
    {
        RibbonItems items;
        for (const QString& entry : section["Items"]) {
            if (const std::optional<RibbonItem> item = readItem(entry, builtIn))
                items.push_back(*item);
        }
        // With copy, paste and find built in, "Known=copy,paste" and "Items=small:paste" give
        // paste, then find: copy had been removed, find is new.
        for (const RibbonItem& item : builtIn) {
            if (!item.key().isEmpty() && !section["Known"].contains(item.key()))
                items.push_back(item);
        }
        return items;
    }

    std::optional<RibbonItem> readItem(const QString& entry, const RibbonItems& builtIn) const
    {
        // Only the first colon divides the entry, so a key may hold colons: "large:file:open" is
        // the key "file:open" as Large.
        const Kind kind = kKindNames.key(entry.section(':', 0, 0), Kind::Small);
        if (kind == Kind::Separator || kind == Kind::NewColumn)
            return RibbonItem(kind);

        const auto isButton = [](Kind some) { return some != Kind::Editor && some != Kind::Row; };
        // The built-in items at this place win over available ones of the same key; an item
        // brought in from elsewhere is found among the latter.
        for (const RibbonItems* items : {&builtIn, &m_available}) {
            const auto found = std::ranges::find(*items, entry.section(':', 1), &RibbonItem::key);
            if (found == items->end())
                continue;
            RibbonItem item = *found;
            // The stored kind only chooses between forms of a button. An editor or a row keeps its
            // own kind, whatever the text says.
            if (isButton(item.kind) && isButton(kind))
                item.kind = kind;
            return item;
        }
        return {};
    }

    const Sections m_sections;
    // Held by reference, as are the available items, so both must outlive the reader.
    const RibbonArrangement& m_builtIn;
    const BuiltInParts m_parts;
    const RibbonItems& m_available;
};

/// "Known" lists what was built in at the time, which tells a removed item from a newer one.
Section itemsSection(const RibbonItems& items, const RibbonItems& builtIn)
{
    Section section{{"Items", itemEntries(items)}, {"Known", {}}};
    for (const RibbonItem& item : builtIn) {
        if (!item.key().isEmpty())
            section["Known"] << item.key();
    }
    return section;
}

} // namespace

QByteArray writeArrangement(const RibbonArrangement& arrangement, const RibbonArrangement& builtIn)
{
    const BuiltInParts parts(builtIn);
    Sections sections;
    Section root = itemsSection(arrangement.quickAccess, builtIn.quickAccess);
    // Set even when no tab follows, since read() refuses a text without this key.
    root["Tabs"] = QStringList();
    for (const RibbonTab& tab : arrangement.tabs) {
        root["Tabs"] << tab.name;
        if (arrangement.hiddenTabs.contains(tab.name))
            root["Hidden"] << tab.name;

        const RibbonTab builtInTab = parts.tabs[tab.name];
        Section tabSection;
        if (tab.caption != builtInTab.caption)
            tabSection["Caption"] << tab.caption;
        for (const RibbonGroup& group : builtInTab.groups)
            tabSection["Known"] << group.name;
        for (const RibbonGroup& group : tab.groups) {
            tabSection["Groups"] << group.name;
            const RibbonGroup builtInGroup = parts.groups[group.name];
            // The section is named by the group alone, so group names must be unique across all
            // tabs; a second one would overwrite the first.
            Section& groupSection = sections["Group " + group.name] = itemsSection(group.items, builtInGroup.items);
            if (group.caption != builtInGroup.caption)
                groupSection["Caption"] << group.caption;
        }
        sections["Tab " + tab.name] = tabSection;
    }
    sections["Ribbon"] = root;
    return toIni(sections);
}

RibbonArrangement readArrangement(const QByteArray& text, const RibbonArrangement& builtIn,
                                  const RibbonItems& available)
{
    return Reader(text, builtIn, available).read();
}

} // namespace quenley::ribbon
