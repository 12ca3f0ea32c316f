#pragma once

#include "methodology/reference_editors/shape/reference_list.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// The modal editor of a reference list. Save writes the list whole: when that fails the user sees why, nothing is
/// written, and the editor stays open with the edits. Cancel leaves the list to be unloaded.
class TReferenceListEditor : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TReferenceListEditor)

protected:
    TReferenceListEditor(TAuditReferenceList& list, const TWindowInfo& info);

    /// What is above the row of buttons.
    virtual Layout Content() = 0;
    /// The row of buttons: a window with buttons of its own puts them before Save and Cancel.
    virtual Layout ButtonRow() { return SaveCancelButtons(); }

    Layout BuildLayout() override;
    void DoLoadData() override { FList.Load(); }
    void DoSaveData() override;

    TAuditReferenceList& FList;
};

/// A flat list of codes and names, with the description of the current row beside it when it has one.
class TCodeNameListEditor : public TReferenceListEditor
{
public:
    struct TColumns
    {
        QString Code;
        QString Name;
        QString Description = {};
    };

protected:
    TCodeNameListEditor(TAuditReferenceList& list, DataSet& rows, const TColumns& columns, const TWindowInfo& info);

    Layout Content() override;

    DataSet& FRows;
    TColumns FColumns;
};

} // namespace quenley
