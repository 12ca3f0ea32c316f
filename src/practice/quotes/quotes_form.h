#pragma once

#include "ui/templates/grid/grid_form.h"

#include <functional>

namespace quenley {

/// A list of quotes or of orders of the clients that exist, the orders newest first and the quotes oldest first, as
/// their grid sorts them by number, then date: New, Edit and Delete go through the documents' module, and the list is
/// read again on the document they leave. Documents are the clients' business: a user who may only read the clients
/// opens them to read, and adds and deletes none.
class TFDocsListForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsListForm)

public:
    Action acNew, acEdit, acDelete;

protected:
    /// What the list does through its module, by the key of a document.
    struct TDocuments
    {
        QString Key;
        std::function<Value()> New;
        std::function<bool(qint64)> Edit;
        std::function<void(qint64)> Delete;
    };

    TFDocsListForm(const TListInfo& info, TDocuments documents);

    /// The read-only grid with these commands in its menu after New, Edit and Delete.
    Grid ListGrid(std::vector<MenuItem> commands = {});
    RibbonGroup DocumentsGroup(const QString& name, const QString& caption);

private:
    /// Reloads the list and focuses that document, or else the row at `position` among those on display (the last
    /// when the list became shorter).
    void Reload(const Value& focus, int position = -1);

    TDocuments FDocuments;
};

/// The quotes with their totals after discount.
class TFDocsQuotesForm : public TFDocsListForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsQuotesForm)

public:
    TFDocsQuotesForm();

    Action acNewOrder;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
};

/// The orders with their client, engagement and assignee.
class TFDocsOrdersForm : public TFDocsListForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsOrdersForm)

public:
    TFDocsOrdersForm();

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
};

} // namespace quenley
