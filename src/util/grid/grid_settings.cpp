/*
 * Carries a grid's options from the grid to a describable object and back. The constructor copies
 * them out, describe binds each stored name to a member of that copy, and AssignTo puts the copy
 * into a grid. Sets of flags are turned into comma-separated names through the tables below, which
 * serve both reading and writing. What is read back therefore changes only the copy until AssignTo
 * is called.
 */
#include "util/grid/grid_settings.h"

#include "platform/grid/data_grid.h"

namespace quenley {
namespace {

template <typename Flag>
using TFlagNames = std::vector<std::pair<QString, Flag>>;

// The quoted names are what gets stored, so a changed spelling would no longer match settings
// saved earlier. The order here is the order in which the names are written.
const TFlagNames<GridEditAction> kEditActions = {{"geaCutEh", GridEditAction::Cut},
                                                 {"geaCopyEh", GridEditAction::Copy},
                                                 {"geaPasteEh", GridEditAction::Paste},
                                                 {"geaDeleteEh", GridEditAction::Delete},
                                                 {"geaSelectAllEh", GridEditAction::SelectAll}};
const TFlagNames<GridSelectionKind> kSelections = {{"gstRecordBookmarks", GridSelectionKind::Records},
                                                   {"gstRectangle", GridSelectionKind::Rectangle},
                                                   {"gstColumns", GridSelectionKind::Columns},
                                                   {"gstAll", GridSelectionKind::All}};
// These options are separate bool members and not bits of a flag set, so the table holds pointers
// to members, and AddSet reaches them through the same two callbacks.
const TFlagNames<bool IncrementalSearch::*> kLocateOptions = {
    {"ltoCaseInsensitiveEh", &IncrementalSearch::caseInsensitive},
    {"ltoAllFieldsEh", &IncrementalSearch::allFields},
    {"ltoMatchFormatEh", &IncrementalSearch::matchFormat},
    {"ltoIgnoteCurrentPosEh", &IncrementalSearch::ignoreCurrentPosition}};
// The position of a name is the number of its TextMatch value, so the order must follow that
// enumeration.
const QStringList kMatchings = {"ltmAnyPartEh", "ltmWholeEh", "ltmFromBegingEh"};

/// A set, stored as the names of its members.
template <typename Flag>
void AddSet(reflect::Properties& p, const QString& name, const TFlagNames<Flag>& names, auto has, auto put)
{
    // The table is captured by reference, here and in the writer, so it must outlive the
    // properties; the constants above do.
    const auto read = [&names, has] {
        QStringList members;
        for (const auto& [member, flag] : names) {
            if (has(flag))
                members << member;
        }
        return members.join(',');
    };
    // Goes through the whole table, so a flag whose name is absent is switched off, and names not
    // in the table are ignored. For example, "geaCopyEh,geaPasteEh" sets Copy and Paste and clears
    // Cut, Delete and SelectAll; an empty text clears them all.
    p.add(name, read, [&names, put](const QString& text) {
        for (const auto& [member, flag] : names)
            put(flag, text.split(',').contains(member, Qt::CaseInsensitive));
    });
}

template <typename Flag>
void AddFlags(reflect::Properties& p, const QString& name, const TFlagNames<Flag>& names, QFlags<Flag>& flags)
{
    AddSet(
        p, name, names, [&flags](Flag flag) { return flags.testFlag(flag); },
        [&flags](Flag flag, bool on) { flags.setFlag(flag, on); });
}

// Exposes a single bit of the shared set as a yes/no property, leaving its other bits alone.
void AddMemory(reflect::Properties& p, const QString& name, GridMemories& memories, GridMemory part)
{
    p.add(
        name, [&memories, part] { return memories.testFlag(part); },
        [&memories, part](bool on) { memories.setFlag(part, on); });
}

void DescribeSearch(IncrementalSearch& search, reflect::Properties& p)
{
    AddSet(
        p, "LocateTextOptionsEh", kLocateOptions, [&search](auto option) { return search.*option; },
        [&search](auto option, bool on) { search.*option = on; });
    p.add(
        "LocateTextMatchingEh", [&search] { return kMatchings[int(search.match)]; },
        [&search](const QString& name) {
            // An unknown name keeps the present matching; without the test, indexOf would give -1.
            // "ltmWholeEh" is at index 1 and so becomes TextMatch(1).
            if (kMatchings.contains(name))
                search.match = TextMatch(kMatchings.indexOf(name));
        });
}

} // namespace

// SearchingText is initialised from Options, so Options must stay declared before it in the class.
TGridOptions::TGridOptions(const DataGrid& grid)
    : Options(grid.options()), SearchingText(Options.remember & GridMemory::Search ? grid.searchText() : QString())
{
}

void TGridOptions::AssignTo(DataGrid& grid) const
{
    GridOptions options = Options;
    // A negative number of frozen columns, which a stored setting could contain, becomes 0. Only
    // the local copy is corrected; the member keeps its value.
    options.frozenColumns = std::max(0, options.frozenColumns);
    grid.setOptions(options);
    // When the search is not remembered, the grid's present search text is left alone and not
    // overwritten with an empty one.
    if (options.remember & GridMemory::Search)
        grid.setSearchText(SearchingText);
}

void TGridOptions::describe(reflect::Properties& p)
{
    p.add("MultiSelect", Options.multiSelect);
    p.add("CheckboxInIndicator", Options.selectionCheckBoxes);
    p.add("AutoFitColWidths", Options.autoWidth);
    p.add("ShowFilter", Options.filterRow);
    p.add("InstantapplyFilter", Options.instantFilter);
    p.add("EnterAsTab", Options.enterAsTab);
    p.add("FrozenCols", Options.frozenColumns);
    AddFlags(p, "EditActions", kEditActions, Options.editActions);
    AddFlags(p, "AllowedSelections", kSelections, Options.allowedSelections);
    // The reference wrapper makes the group edit this object's search options; a plain argument
    // would be copied into the binding and changes would be lost.
    p.addGroup("SearchOptions", std::bind_front(DescribeSearch, std::ref(Options.incrementalSearch)));
    AddMemory(p, "PersistentGroups", Options.remember, GridMemory::Groups);
    AddMemory(p, "PersistentSearch", Options.remember, GridMemory::Search);
    AddMemory(p, "PersistentSort", Options.remember, GridMemory::Sort);
    AddMemory(p, "PersistentFilter", Options.remember, GridMemory::Filter);
    p.add("PostOnNextCol", Options.postOnNextColumn);
    p.add("SetSelectionValue", Options.setSelectionValue);
    p.add("EditModeOnF2", Options.editModeOnF2);
    p.add("SearchingText", SearchingText);
    p.add("ColorOddRows", Options.oddRowColor);
    p.add("ColorEvenRows", Options.evenRowColor);
}

} // namespace quenley
