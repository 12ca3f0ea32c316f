#pragma once

#include "platform/grid/grid.h"
#include "ui/templates/data/db_form.h"
#include "ui/templates/grid/data_set_actions.h"

namespace quenley {

/// How a list window presents itself: a TWindowInfo and what is particular to lists.
struct TListInfo
{
    QString Caption = {};
    QString Icon = {};
    int HelpContext = 1;
    QSize Size = {};
    bool SDIForm = false;
    QString Context = {};    ///< The caption of the ribbon context above its tab; "Data" when empty.
    QString Permission = {}; ///< Below level write on this code the window is read-only.
    QString Report = {};     ///< The type that Print offers, "Category.Name"; the list is its data set "Name".
    QString Tab = {};        ///< The caption of its ribbon tab; the window's caption when empty.
    /// The tint of the tab of its context.
    QColor ContextColor = QColor(Qt::darkGreen);
};

/// A window about one main data set, with a ribbon tab of commands. Shown modally it can serve to choose a record.
class TTemplateDBMainWindow : public TTemplateDBWindow
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateDBMainWindow)

public:
    /// Shows the window modally, and gives that field of the record that was current when it closed; null when it was
    /// cancelled with the command, or has no such field.
    Value ChooseRecord(const QString& AFieldName);

    /// Define it in the constructor. It is the first of DatasetList.
    DataSet& ibdsMain = AddDataSet();

protected:
    TTemplateDBMainWindow(TWindowKind kind, const TListInfo& info, Transaction* AIBTransaction);

    /// Every change is committed as it is posted, so the window offers Close in place of Save and Cancel.
    void CommitAtOnce();

    /// The groups of the tab "rtData", before Save and Cancel. Overrides add to the inherited ones.
    virtual std::vector<RibbonGroup> RibbonGroups() = 0;
    void BuildRibbon(Ribbon& ribbon) override;

    /// These save and discard, and keep the window open. They are enabled while something is pending.
    Action acApply;
    Action acDiscard;

private:
    QString FContext;
    QColor FContextColor;
    QString FTab;
    QString FChosenField; ///< Empty unless a record is being chosen.
    Value FChosen;
};

/// The one implementation of the templates for a list that is browsed and edited in one grid.
class TTemplateDBGridWindow : public TTemplateDBMainWindow
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateDBGridWindow)

public:
    /// Two windows that edit one list would lock each other's rows.
    static constexpr bool MultipleInstances = false;

    void OpenDatasets() override;

    DataGrid dgMainGrid{"dgMainGrid"};

protected:
    TTemplateDBGridWindow(TWindowKind kind, const TListInfo& info, Transaction* AIBTransaction);

    /// The grid as it fills the window, with a column for each field that is not hidden. Overrides add to the inherited
    /// one: `return TTemplateDBGridForm::MainGrid().multiSelect();`
    /// A key that the user types, having no generator, is entered with its record and then stays: the views of such
    /// lists keep it.
    virtual Grid MainGrid();
    /// Another list of the window, such as the details beside a master, with the filter row and the navigator that
    /// the window's grid has.
    static Grid ListGrid(DataGrid& grid, DataSet& rows) { return Grid{grid, rows}.filterRow().navigator(); }
    Layout BuildLayout() override { return Column{MainGrid()}.flush(); }
    std::vector<RibbonGroup> RibbonGroups() override;
    void BuildRibbon(Ribbon& ribbon) override;

    /// The list that Preview, Editor and Export give out, the window's grid unless another is named: a register whose
    /// grid is the tree of its groups gives out the records beside it.
    void ListedGrid(DataGrid& grid, DataSet& records)
    {
        FListed = &grid;
        FListedRecords = &records;
    }
    DataGrid& ListedGrid() const { return *FListed; }
    DataSet& ListedRecords() const { return *FListedRecords; }

    TDataSetActions DataSetActions;
    Action acPrintTemplate;
    Action acPrintPreview;
    Action acPrintInEditor;
    Action acExport;

private:
    DataGrid* FListed = &dgMainGrid;
    DataSet* FListedRecords = &ibdsMain;

    bool IsStoredTypedKey(const GridCell& cell) const;
    void PrintTemplate(const QString& report);
    /// Else as text, in the editor.
    void PrintGrid(bool Preview);
};

class TTemplateDBGridForm : public TTemplateDBGridWindow
{
protected:
    explicit TTemplateDBGridForm(const TListInfo& info, Transaction* AIBTransaction = nullptr)
        : TTemplateDBGridWindow(wkRibbonForm, info, AIBTransaction)
    {
    }
};

/// The same with a row at the end in which to type a new record, and the shorter list of export formats.
class TTemplateDBDxGridForm : public TTemplateDBGridForm
{
protected:
    explicit TTemplateDBDxGridForm(const TListInfo& info, Transaction* AIBTransaction = nullptr);

    Grid MainGrid() override { return TTemplateDBGridForm::MainGrid().newItemRow(); }
};

class TTemplateDBSDIGridForm : public TTemplateDBGridWindow
{
protected:
    explicit TTemplateDBSDIGridForm(const TListInfo& info, Transaction* AIBTransaction = nullptr)
        : TTemplateDBGridWindow(wkSDIRibbonForm, info, AIBTransaction)
    {
    }
};

/// Stands alone and has no grid: BuildLayout places editors of the main data set.
class TTemplateDBSDIButForm : public TTemplateDBMainWindow
{
protected:
    explicit TTemplateDBSDIButForm(const TListInfo& info, Transaction* AIBTransaction = nullptr)
        : TTemplateDBMainWindow(wkSDIRibbonForm, info, AIBTransaction)
    {
    }

    std::vector<RibbonGroup> RibbonGroups() override { return {}; }
    void BuildRibbon(Ribbon& ribbon) override;

    TDataSetActions DataSetActions{*this, ibdsMain};
};

/// A grid template that only reads in the window's transaction: its changes are cached, and written in a transaction
/// that lasts no longer than the save.
template <class GridForm>
class TWithUpdateTransaction : public GridForm
{
protected:
    explicit TWithUpdateTransaction(const TListInfo& info, Transaction* AIBTransaction = nullptr)
        : GridForm(info, AIBTransaction), UpdateTransaction(this->IBTransaction.connection())
    {
        this->WriteThrough(UpdateTransaction);
    }

    void InitDatasets() override { this->ibdsMain.setCached(true); }

    Transaction UpdateTransaction;
};

using TTemplateDBGridFormUT = TWithUpdateTransaction<TTemplateDBGridForm>;
using TTemplateDBDxGridFormUT = TWithUpdateTransaction<TTemplateDBDxGridForm>;
/// Every data set is a table in memory.
using TTemplateDBGridFormEh = TTemplateDBGridForm;

} // namespace quenley
