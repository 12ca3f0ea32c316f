#pragma once

#include "ui/templates/grid/grid_form.h"
#include "ui/templates/grid/grouped_records.h"

namespace quenley {

/// The catalogue: the tree of groups, the products of the focused group, and each product's options and
/// characteristics. Every change is stored as soon as it is posted.
class TCRMProductsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsForm)

public:
    TCRMProductsForm();

    DataSet& fbqUnits = AddDataSet();
    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqCharacteristicList = AddDataSet();
    DataSet& fbqProducts = AddDataSet();
    DataSet& fbqOptions = AddDataSet();
    DataSet& fbqCharacteristics = AddDataSet();
    DataSet& fbqOptionCharacteristics = AddDataSet();

    DataGrid grProducts{"grProducts"};
    Action acCopy;
    /// Whether typing in a grid starts editing its record; off, F2 or the navigator must.
    Action acAutoEdit;

    /// Whether `group` may be put below `target`.
    bool CanMoveGroup(const Row& group, const Row& target) const { return FGrouped.CanMoveGroup(group, target); }

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void AfterOpenDatasets() override;

private:
    void Copy();

    TGroupedRecords FGrouped;
};

/// The units that products are measured in.
class TCRMProductsUnitsForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsUnitsForm)

public:
    TCRMProductsUnitsForm();
};

/// The groups of characteristics and their items.
class TCRMProductsCharacteristicsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsCharacteristicsForm)

public:
    TCRMProductsCharacteristicsForm();

    DataSet& fbqItems = AddDataSet();
    Action acAutoEdit;

protected:
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
};

/// All products, to tick some of them.
class TCRMProductsSelectForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsSelectForm)

public:
    QList<qint64> FSelectedProducts;
    DataGrid grProducts{"grProducts"};

protected:
    TCRMProductsSelectForm();

    Layout BuildLayout() override;

private:
    Transaction FRead;
    DataSet FProducts;
    Action acSelect;
    Action acCancel;
};

} // namespace quenley
