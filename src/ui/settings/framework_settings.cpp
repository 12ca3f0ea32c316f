/*
 * Names the fields of four preference objects for storage and carries two of them to the widgets:
 * the fonts go out through setEditorFonts when ApplyFormats is called, the row for new records
 * through a shared flag as soon as its setter runs.
 */
#include "ui/settings/framework_settings.h"

#include "platform/widgets/editors/editor.h"
#include "util/grid/grid_persistence.h"

namespace quenley {

void TDisplayFormats::describe(reflect::Properties& p)
{
    p.add("UseCustomDefaultEditFont", UseCustomDefaultEditFont);
    p.add("DefaultEditFont", DefaultEditFont);
    p.add("UseCustomEditMemoFont", UseCustomEditMemoFont);
    p.add("EditMemoFont", EditMemoFont);
    p.add("UseCustomViewMemoFont", UseCustomViewMemoFont);
    p.add("ViewMemoFont", ViewMemoFont);
}

void TViewerSettings::describe(reflect::Properties& p)
{
    p.add("UseInternalViewers", UseInternalViewers);
    p.add("UseFloatingToolbars", UseFloatingToolbars);
    p.add("LeaveExternalExcelEditor", LeaveExternalExcelEditor);
    p.add("OpenInExternalExcelEditor", OpenInExternalExcelEditor);
}

void TPropPrint::describe(reflect::Properties& p)
{
    p.add("DefaultPrintType", DefaultPrintType);
}

void TDisplayFormats::ApplyFormats() const
{
    // A font whose switch is off goes out as nullopt, while the chosen font itself stays in its
    // field for the next time.
    const auto chosen = [](bool use, const QFont& font) { return use ? std::optional(font) : std::nullopt; };
    setEditorFonts({.line = chosen(UseCustomDefaultEditFont, DefaultEditFont),
                    .memo = chosen(UseCustomEditMemoFont, EditMemoFont),
                    .lockedMemo = chosen(UseCustomViewMemoFont, ViewMemoFont)});
}

void TGridProperties::SetNewItemRow(bool visible)
{
    GridNewItemRowVisible = FNewItemRow = visible;
}

void TGridProperties::describe(reflect::Properties& p)
{
    // Goes through the setter, since a value written straight into FNewItemRow would not reach
    // GridNewItemRowVisible.
    p.add("NewItemRow", this, &TGridProperties::NewItemRow, &TGridProperties::SetNewItemRow);
}

} // namespace quenley
