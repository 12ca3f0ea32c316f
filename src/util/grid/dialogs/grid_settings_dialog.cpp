/*
 * Edits a grid's options and offered columns on copies, and touches the grid only on saving.
 * Settings() yields a list of entries, each with a field, a reader and a writer; ReadSettings()
 * turns it into the single row of FGridOptions, and Save() runs it the other way. ReadColumns()
 * fills TempColumns with one row per column, which the Columns page, MoveColumn() and
 * ResetColumn() change and ApplyColumns() carries back. The layout finds its fields by the names
 * given there, so a field renamed in one place must be renamed in the other.
 */
#include "util/grid/dialogs/grid_settings_dialog.h"

#include "platform/grid/grid.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "util/grid/grid_center.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace quenley {

// Both data sets are filled before BuildLayout(), because the layout is bound to them.
// FollowUseDefault() needs FLayout and so comes last; calling it once puts the tabs in the state
// the stored options ask for, without waiting for a change.
TryDBGridEhCenterPropertiesDialog::TryDBGridEhCenterPropertiesDialog(DataGrid& grid, bool defaultProps)
    : QDialog(dialogParent()), FGrid(grid), DefaultProps(defaultProps), FColumns(grid.columns().offered())
{
    setWindowTitle(tr("Grid settings"));
    setWindowIcon(icon("grid"));
    setHelpContext(*this, 130);
    ReadSettings();
    ReadColumns();
    FLayout = new LayoutView(BuildLayout(), this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins({});
    frame->addWidget(FLayout);
    resize(660, 470);

    FGridOptions.onChange("UseDefault", [this] { FollowUseDefault(); });
    FollowUseDefault();
}

// A new setting takes one entry here and its name in the layout; the loops that read and write
// stay as they are.
std::vector<TryDBGridEhCenterPropertiesDialog::TSetting> TryDBGridEhCenterPropertiesDialog::Settings()
{
    using O = GridOptions;
    std::vector<TSetting> settings;
    // `reach` is a member pointer or a function returning a reference to the bool; std::invoke
    // takes both. The reader gets its options by value because the function from search() wants a
    // non-const GridOptions and could not be called on a const one.
    const auto check = [&](const char* name, const QString& label, auto reach) {
        settings.push_back({Field{name, label, FieldType::Boolean},
                            [reach](O options) { return Value(std::invoke(reach, options)); },
                            [reach](O& options, const Value& on) { std::invoke(reach, options) = on.toBool(); }});
    };
    // Setting one bit leaves the others alone, so several check boxes can share one set of flags,
    // as PersistentFilter and PersistentSort do with `remember`.
    const auto flag = [&](const char* name, const QString& label, auto flags, auto bit) {
        settings.push_back({Field{name, label, FieldType::Boolean},
                            [=](const O& options) { return Value((options.*flags).testFlag(bit)); },
                            [=](O& options, const Value& on) { (options.*flags).setFlag(bit, on.toBool()); }});
    };
    const auto search = [&](const char* name, const QString& label, bool IncrementalSearch::*option) {
        check(name, label, [option](O& options) -> bool& { return options.incrementalSearch.*option; });
    };
    const auto color = [&](const char* name, const QString& label, QColor O::*option) {
        settings.push_back({Field{name, label, FieldType::Integer},
                            [=](const O& options) { return colorToValue(options.*option); },
                            [=](O& options, const Value& value) { options.*option = colorFromValue(value); }});
    };

    check("EnterAsTab", tr("Enter as Tab"), &O::enterAsTab);
    check("PostOnNextCol", tr("Post on next column"), &O::postOnNextColumn);
    check("EditModeOnF2", tr("Edit mode on F2"), &O::editModeOnF2);
    check("AutoFitColWidths", tr("Auto width"), &O::autoWidth);
    check("SetSelectionValue", tr("Set value to selection"), &O::setSelectionValue);
    check("ShowFilter", tr("Visible filter row"), &O::filterRow);
    check("InstantapplyFilter", tr("Instant apply"), &O::instantFilter);
    flag("PersistentFilter", tr("Persistent filters"), &O::remember, GridMemory::Filter);
    flag("PersistentGroups", tr("Persistent data groups"), &O::remember, GridMemory::Groups);
    flag("PersistentSort", tr("Persistent sort order"), &O::remember, GridMemory::Sort);
    flag("PersistentSearch", tr("Persistent search filter"), &O::remember, GridMemory::Search);
    color("ColorOddRows", tr("Odd rows"), &O::oddRowColor);
    color("ColorEvenRows", tr("Even rows"), &O::evenRowColor);
    check("CheckboxInIndicator", tr("Use checkboxes to select"), &O::selectionCheckBoxes);
    check("MultiSelect", tr("Multiple select"), &O::multiSelect);
    flag("SelectRecords", tr("Records"), &O::allowedSelections, GridSelectionKind::Records);
    flag("SelectRectangle", tr("Rectangle"), &O::allowedSelections, GridSelectionKind::Rectangle);
    flag("SelectColumns", tr("Columns"), &O::allowedSelections, GridSelectionKind::Columns);
    flag("SelectAllRecords", tr("All records"), &O::allowedSelections, GridSelectionKind::All);
    flag("Copy", tr("Copy (Ctrl + C)"), &O::editActions, GridEditAction::Copy);
    flag("Cut", tr("Cut (Ctrl + X)"), &O::editActions, GridEditAction::Cut);
    flag("Paste", tr("Paste (Ctrl + V)"), &O::editActions, GridEditAction::Paste);
    flag("Delete", tr("Delete selected (Ctrl + Delete)"), &O::editActions, GridEditAction::Delete);
    flag("SelectAll", tr("Select all (Ctrl + A)"), &O::editActions, GridEditAction::SelectAll);
    search("CaseInsensitive", tr("Case insensitive"), &IncrementalSearch::caseInsensitive);
    search("AllFields", tr("Search all fields"), &IncrementalSearch::allFields);
    search("IgnoreCurrentPos", tr("Ignore current position"), &IncrementalSearch::ignoreCurrentPosition);
    search("MatchFormat", tr("Search format"), &IncrementalSearch::matchFormat);
    // The field holds the number of a TextMatch value, and the choices carry no numbers of their
    // own, so their order has to follow that enum.
    settings.push_back(
        {Field{"SearchIn", tr("Search in"), FieldType::Integer}.choicesFrom(
             {tr("Any part"), tr("Whole field"), tr("Beginning of field")}),
         [](const O& options) { return Value(options.incrementalSearch.match); },
         [](O& options, const Value& value) { options.incrementalSearch.match = value.toEnum<TextMatch>(); }});
    check("UseDefault", tr("Use default settings"), &O::useDefaults);
    return settings;
}

void TryDBGridEhCenterPropertiesDialog::ReadSettings()
{
    std::vector<Field> fields;
    Record values;
    for (const TSetting& setting : Settings()) {
        fields.push_back(setting.Definition);
        values.set(setting.Definition.name(), setting.Read(FGrid.options()));
    }
    FGridOptions.createTable(fields);
    FGridOptions.append(values);
}

// Column is the row's fixed place in FColumns, Index its place in the order being arranged. They
// start equal and only Index changes: when the second of three columns moves up, its row has
// Column 1 and Index 0, and ColumnOf() still finds the right column.
void TryDBGridEhCenterPropertiesDialog::ReadColumns()
{
    using enum FieldType;
    TempColumns.createTable(
        {Field{"Column", Integer}, Field{"Index", Integer}, Field{"Title", tr("Caption"), String},
         Field{"Visible", tr("Visible column"), Boolean}, Field{"ReadOnly", tr("Read-only column"), Boolean},
         Field{"HideDuplicates", tr("Hidden duplicates"), Boolean}, Field{"EndEllipsis", tr("End ellipsis"), Boolean},
         Field{"Color", tr("Colour"), Integer}, Field{"EditMask", tr("Edit mask"), String},
         Field{"DisplayFormat", tr("Visualisation format"), String}});
    TempColumns.setSort("Index");
    for (int index = 0; index < std::ssize(FColumns); ++index) {
        const GridColumn& column = *FColumns[index];
        const GridColumn::Spec& spec = column.spec();
        TempColumns.append({{"Column", index},
                            {"Index", index},
                            {"Title", column.title()},
                            {"Visible", !spec.hidden},
                            {"ReadOnly", column.isReadOnly()},
                            {"HideDuplicates", spec.hideDuplicates},
                            {"EndEllipsis", spec.elide},
                            {"Color", colorToValue(spec.custom.color)},
                            {"EditMask", spec.custom.editMask},
                            {"DisplayFormat", spec.custom.format}});
    }
    TempColumns.first();
}

GridColumn& TryDBGridEhCenterPropertiesDialog::ColumnOf(const Row& row) const
{
    return *FColumns[row["Column"].toInt()];
}

// The order of the pages matters, as FollowUseDefault() addresses them by number. UseDefault sits
// beside the buttons, outside the tabs, and so stays within reach while tabs are disabled.
Layout TryDBGridEhCenterPropertiesDialog::BuildLayout()
{
    const auto color = [](const char* field) { return Input{field}.as(EditorKind::Color); };
    return Column{
        Tabs{
            Page{tr("General"),
                 Group{tr("Behaviour"), Across{Column{"EnterAsTab", "PostOnNextCol", "EditModeOnF2"}.stretch(1),
                                               Column{"AutoFitColWidths", "SetSelectionValue"}.stretch(1)}},
                 Across{Group{tr("Data filters"), "ShowFilter", "InstantapplyFilter", "PersistentFilter"}.stretch(1),
                        Group{tr("Persistent settings"), "PersistentGroups", "PersistentSort"}.stretch(1)},
                 Group{tr("Row colors"), Across{color("ColorOddRows"), color("ColorEvenRows")}}},
            Page{tr("Selection"), "CheckboxInIndicator", "MultiSelect",
                 Group{tr("Selection types"), "SelectRecords", "SelectRectangle", "SelectColumns", "SelectAllRecords"}},
            Page{tr("Edit"), Group{tr("Edit modes"), "Copy", "Cut", "Paste", "Delete", "SelectAll"}},
            Page{tr("Search"),
                 Group{tr("Search options"), "CaseInsensitive", "AllFields", "IgnoreCurrentPos", "MatchFormat"},
                 Group{tr("Search in"), Input{"SearchIn"}.as(EditorKind::Radio).noCaption()}, "PersistentSearch"},
            ColumnsPage()}
            .named("tabs"),
        Buttons{Input{"UseDefault"}.hidden(DefaultProps), Stretch{}, Button{acSave}.primary(), acCancel}}
        .of(FGridOptions);
}

Layout TryDBGridEhCenterPropertiesDialog::ColumnsPage()
{
    const auto hasColumn = [this] { return !TempColumns.isEmpty(); };
    // The test for a row comes first, as ColumnOf() needs one. A lock that comes from the column's
    // own spec cannot be lifted here.
    const auto mayLock = [this, hasColumn] {
        return hasColumn() && FGrid.allows(GridOperation::Update) && !ColumnOf(TempColumns.current()).spec().readOnly;
    };
    // Only the list shows this text; the Title input edits the stored caption. "Price|Net" is
    // listed as "Price / Net".
    const auto caption = [](const Row& row) { return row["Title"].toString().replace('|', " / "); };
    return Page{tr("Columns"),
                Across{Group{tr("Columns"), Grid{"grColumns", TempColumns}.list().updateOnly().columns(
                                                {GridColumn{"Title"}.text(caption).readOnly().checkedBy("Visible")})}
                           .actions({acMoveUp, acMoveDown})
                           .stretch(2),
                       Group{tr("Column settings"), "Title", "Visible", Input{"ReadOnly"}.enabledWhen(mayLock),
                             "HideDuplicates", "EndEllipsis",
                             Input{"Color", {.kind = EditorKind::Color, .placeholder = tr("Colour not selected")}},
                             "EditMask", "DisplayFormat"}
                           .actions({acReset})
                           .enabledWhen(hasColumn)
                           .stretch(3)}}
        .of(TempColumns)
        .hidden(DefaultProps);
}

// With UseDefault ticked, tabs 0 to 3 are disabled and tab 4, the columns, comes to the front.
// Unticking it enables them again and returns to tab 0.
void TryDBGridEhCenterPropertiesDialog::FollowUseDefault()
{
    constexpr int kColumnsTab = 4;
    auto& tabs = FLayout->widget<QTabWidget>("tabs");
    // While the defaults themselves are edited, UseDefault must not count: the Columns page is
    // hidden then, and no enabled tab would be left to show.
    const bool own = DefaultProps || !FGridOptions["UseDefault"].toBool();
    for (int tab = 0; tab < kColumnsTab; ++tab)
        tabs.setTabEnabled(tab, own);
    tabs.setCurrentIndex(own ? 0 : kColumnsTab);
}

// Swaps the Index of the current row with that of its neighbour. This relies on Index being equal
// to the position in the sorted set, which holds because it starts as 0, 1, 2 and swaps leave no
// gaps. The neighbour must exist; the enabled conditions of the two actions see to that.
void TryDBGridEhCenterPropertiesDialog::MoveColumn(int step)
{
    TempColumns.post();
    // Id and position are taken before the first update, because the set is sorted by Index and an
    // update can shift its rows. For a row moving up from 2, the row at 1 gets Index 2 and then
    // the moved row gets 1.
    const RowId moved = TempColumns.currentId();
    const int position = TempColumns.position();
    TempColumns.update(TempColumns.rowIdAt(position + step), {{"Index", position}});
    TempColumns.update(moved, {{"Index", position + step}});
}

// Changes only the row being edited; the grid follows on saving. A column without a field has no
// label to return to, so it gets the title the grid has now and becomes visible. HideDuplicates
// and EndEllipsis keep their values.
void TryDBGridEhCenterPropertiesDialog::ResetColumn()
{
    const GridColumn& column = ColumnOf(TempColumns.current());
    const Field* field = column.field();
    TempColumns.setValues({{"Title", field ? field->label() : column.title()},
                           {"Visible", !field || !field->isHidden()},
                           {"ReadOnly", column.spec().readOnly},
                           {"Color", {}},
                           {"EditMask", {}},
                           {"DisplayFormat", {}}});
}

void TryDBGridEhCenterPropertiesDialog::Save()
{
    FGridOptions.post();
    TempColumns.post();
    // Starting from the grid's present options preserves whatever has no entry in Settings().
    GridOptions options = FGrid.options();
    for (const TSetting& setting : Settings())
        setting.Write(options, FGridOptions[setting.Definition.name()]);
    // Must be worked out before setOptions(), which replaces the old choice. A grid that used the
    // defaults already is not loaded again.
    const bool returnsToDefaults = options.useDefaults && !FGrid.options().useDefaults;
    ApplyColumns();
    FGrid.setOptions(options);
    // Comes after setOptions(), so that the options edited here do not overwrite the defaults it
    // loads.
    if (returnsToDefaults)
        GridCenter().LoadGridDefaults(FGrid);
    accept();
}

void TryDBGridEhCenterPropertiesDialog::ApplyColumns()
{
    for (const Row& row : TempColumns.rows()) {
        GridColumn& column = ColumnOf(row);
        if (row["Title"].toString() != column.title())
            column.title(row["Title"].toString());
        // For a column its spec already locks, `readOnly` comes out false even when the row says
        // true, so that lock is not stored a second time as the user's own.
        column.hidden(!row["Visible"].toBool())
            .hideDuplicates(row["HideDuplicates"].toBool())
            .elide(row["EndEllipsis"].toBool())
            .customise({.readOnly = row["ReadOnly"].toBool() && !column.spec().readOnly,
                        .format = row["DisplayFormat"].toString(),
                        .editMask = row["EditMask"].toString(),
                        .color = colorFromValue(row["Color"])});
        FGrid.columns().move(column, row["Index"].toInt());
    }
}

} // namespace quenley
