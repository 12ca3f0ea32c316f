/*
 * Lays out the modal editors of reference lists and passes their save on to the list. The code and
 * name editor fills that frame with a grid and, where the list has one, a description field bound
 * to the same rows.
 */
#include "methodology/reference_editors/shape/reference_list_editor.h"

namespace quenley {

TReferenceListEditor::TReferenceListEditor(TAuditReferenceList& list, const TWindowInfo& info)
    : TTemplatePDBSDIForm(info), FList(list)
{
    AskWhenClose = false;
}

Layout TReferenceListEditor::BuildLayout()
{
    return Column{Content(), ButtonRow()};
}

void TReferenceListEditor::DoSaveData()
{
    // Posted first, because Save() returns at once when the data sets report no changes.
    FList.BaseDM().DatasetList.Post();
    FList.Save();
}

TCodeNameListEditor::TCodeNameListEditor(TAuditReferenceList& list, DataSet& rows, const TColumns& columns,
                                         const TWindowInfo& info)
    : TReferenceListEditor(list, info), FRows(rows), FColumns(columns)
{
}

Layout TCodeNameListEditor::Content()
{
    Grid grid = Grid{"dgRows", FRows}
                    .columns({FColumns.Code, GridColumn{FColumns.Name}.stretch()})
                    .multiSelect()
                    .searchPanel()
                    .navigator();
    // An empty column name means that the list has no description, so the grid takes the whole
    // window.
    if (FColumns.Description.isEmpty())
        return grid;
    // The list keeps the room of its navigator with the record counter; the description wraps in the rest.
    return Splitter{grid.stretch(3),
                    Column{Input(FRows, FColumns.Description).memo()}.caption(tr("Description")).stretch(2)};
}

} // namespace quenley
