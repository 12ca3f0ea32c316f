#pragma once

#include "core/modules/engagement.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_frame.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <utility>

class QPoint;

namespace quenley {

class TAuditDataStep;

/// An engagement's sections and working papers as one tree, read by a descendant's statement. A section's row carries
/// its ID negated in ITEM_ID and every PARENT_ID is negated alike, so that a section and a paper of one ID stay apart.
/// The papers and sections that menus and double clicks act on are made once per loading and kept until it ends.
/// The module only reads: its rows are changed by the objects' own operations and then read again.
class TAuditDataGridTemplateDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGridTemplateDM)

public:
    TAuditDataGridTemplateDM();
    virtual ~TAuditDataGridTemplateDM();
    Q_DISABLE_COPY_MOVE(TAuditDataGridTemplateDM)

    IAuditDataMethod* Method() const { return FMethod; }
    /// Binding another engagement reads its rows.
    void SetMethod(IAuditDataMethod* method);

    void LoadData();
    void UnloadData();
    /// Reads the rows again and returns to the row that was current, when it is still there.
    void RefreshData();
    /// Reads the current row again; an error leaves it as it was.
    void RefreshRow();

    /// The paper or the section of a row, made on first use and kept until the rows are unloaded.
    IAuditDataItem* CachedItem(qint64 itemID);
    TAuditDataStep* CachedStep(qint64 stepID);

    /// On a paper's row: its comment, attachments, general settings or default action, by the column. Nothing for a
    /// paper that the user may not read.
    void GridDblClick(DataGrid& grid);
    /// The menu of the current row's paper or section.
    void GridPopupMenu(DataGrid& grid, const QPoint& at);

    /// Read-only, for the rows.
    Transaction ReadTransaction;
    DataSet mtItems;

    static bool IsItemRow(const Row& row);
    /// The row's element ID as the database has it.
    static qint64 ElementID(const Row& row);
    static TAuditAccessLevel RowAccess(const Row& row);
    /// What the member may do with the row's section or paper, its review marks taken into account.
    static TAuditAccessLevel RowPermissions(const Row& row);

protected:
    /// The columns that every such grid reads, and those of the descendant.
    void Define(const Sql& select, const Sql& refresh, std::vector<Field> more = {});
    /// The select's parameters; the descendant adds its own.
    virtual Params SelectParams() const;
    /// Just before the rows are read, for a descendant that picks its statement's variant.
    virtual void BeforeOpen() {}

private:
    IAuditDataMethod* FMethod = nullptr;
    std::unique_ptr<std::map<qint64, std::unique_ptr<IAuditDataItem>>> FDataItems;
    std::unique_ptr<std::map<qint64, std::unique_ptr<TAuditDataStep>>> FDataSteps;
};

/// The whole engagement, or one section's subtree, from GET_USER_AUDIT_GRID_ITEMS, with three filters that the
/// engagement's pickers switch off.
class TAuditDataGridItemsDM : public TAuditDataGridTemplateDM
{
public:
    TAuditDataGridItemsDM();

    /// The section whose subtree is listed; null lists the whole engagement.
    Value StepID() const { return FStepID; }
    void SetStepID(const Value& stepID);
    bool OnlyVisible = true;
    bool OnlyActive = true;
    /// Leaves out what the activation rules switch off, unless the engagement has them off.
    bool OnlyActivated = true;

protected:
    Params SelectParams() const override;
    void BeforeOpen() override;

private:
    Value FStepID;
};

/// The grid of a TAuditDataGridTemplateDM: the rows with their kinds, marks and review state, the menus and the
/// double click.
class TAuditDataGridTemplateFrame : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGridTemplateFrame)

public:
    /// On a module of the caller's, which must outlive the frame.
    explicit TAuditDataGridTemplateFrame(TAuditDataGridTemplateDM& dm);
    /// On a module of its own.
    explicit TAuditDataGridTemplateFrame(std::unique_ptr<TAuditDataGridTemplateDM> dm);
    ~TAuditDataGridTemplateFrame() override;

    TAuditDataGridTemplateDM& DM() const { return *FDM; }
    /// In place of the module's double click, for a window that picks rows.
    std::function<void()> OnActivate;
    DataGrid& Grid() { return dgItems; }
    void RefreshGrid() { FDM->RefreshData(); }

protected:
    Layout BuildLayout() override;
    void DoCreate() override;
    /// The columns in their order; the items frame has its own.
    virtual std::vector<QString> ColumnOrder() const;
    /// Whole rows, several of which may be marked.
    virtual bool MarksRows() const { return false; }

    DataGrid dgItems{"dgItems"};

private:
    std::unique_ptr<TAuditDataGridTemplateDM> FOwnDM;
    TAuditDataGridTemplateDM* FDM;
};

/// The engagement's sections and papers with several rows to mark, for choosing among them.
class TAuditDataGridItemsFrame : public TAuditDataGridTemplateFrame
{
public:
    explicit TAuditDataGridItemsFrame(TAuditDataGridItemsDM& dm);
    explicit TAuditDataGridItemsFrame(std::unique_ptr<TAuditDataGridItemsDM> dm);

    /// (is a paper, ID) of each marked row in marking order, a section's ID positive; without marked rows the
    /// current row; empty without either.
    std::vector<std::pair<bool, qint64>> GetSelectedItems();
    /// The marked sections, or the current row when nothing is marked and it is a section.
    std::vector<qint64> GetSelectedSections();
    std::vector<qint64> GetSelectedStepItems();

    /// Marks shown as check boxes, or only the current row.
    void SetMultiSelect(bool on);

protected:
    std::vector<QString> ColumnOrder() const override;
    bool MarksRows() const override { return true; }
};

} // namespace quenley
