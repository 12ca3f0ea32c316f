#pragma once

#include "engagement/model/cached_lists.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

class IAuditDataMethod;

/// "Search": the engagement's working papers whose texts hold the filter, the files attached to them, the questions
/// of their checklists and the procedures of their programs, each list limited to what the user may read. Standing
/// alone it only shows them; modal, it returns the working paper chosen.
class TAuditDataMethodsSearchItems : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsSearchItems)

public:
    static constexpr bool MultipleInstances = false;

    /// The working paper that the chosen row belongs to: a document, the paper that a file or a question is attached
    /// to; null for a section's file and when nothing was chosen.
    Value LastID;

    DataSet& fbdsDocuments = AddDataSet();
    DataSet& fbdsFiles = AddDataSet();
    DataSet& fbdsChecklists = AddDataSet();
    DataSet& fbdsPrograms = AddDataSet();
    DataGrid grDocuments{"grDocuments"};
    DataGrid grFiles{"grFiles"};
    DataGrid grChecklists{"grChecklists"};
    DataGrid grPrograms{"grPrograms"};
    LineEditor edFilter{Field{"edFilter", tr("Search"), FieldType::String, 255}};

    /// Runs the search of the tab in front: nothing with an empty filter.
    void Search();
    /// 0 documents, 1 files, 2 checklists, 3 programs.
    void ShowTab(int tab);

protected:
    /// Modal with criteria, standing alone without.
    TAuditDataMethodsSearchItems(IAuditDataMethod& engagement, bool modal, const QString& criteria = {});

    Layout BuildLayout() override;
    void AfterConstruction() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSet& CurrentList();
    DataGrid& CurrentGrid();
    Value ChosenPaper();
    QByteArray CurrentFileContent();
    void OpenFile();
    void SaveFile();
    CheckEditor& AddSearchIn(const QString& name, const QString& caption, bool checked);
    /// The list and grid of the questions of one kind: checklists or programs.
    Grid LinesGrid(DataGrid& grid, DataSet& list);
    /// On a row's paper, named by `idField`, and only in `column` when one is named: the paper's own menu, shown
    /// here; elsewhere `otherwise`.
    MenuItems PaperMenu(DataGrid& grid, DataSet& list, const QString& idField, const QString& column,
                        MenuItems otherwise = {});

    qint64 FAuditID;
    TAuditDataCachedItemsList FPapers;
    bool FModal;
    int FTab = 0;
    std::vector<std::unique_ptr<CheckEditor>> FSearchIn;
    std::map<QString, CheckEditor*> FSearchInByName;

    Action acSelect;
    Action acCancelSearch;
    Action acClose;
    Action acFileOpen;
    Action acFileSave;
    Action acFind;
};

} // namespace quenley
