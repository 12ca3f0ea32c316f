#pragma once

#include "ui/templates/data/db_form.h"
#include "ui/templates/grid/grid_form.h"

#include <QHash>
#include <QSet>

namespace quenley {

/// The price lists, each with its dated versions. Every change is stored as soon as it is posted.
class TCRMProductsPricelistsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsPricelistsForm)

public:
    TCRMProductsPricelistsForm();

    DataSet& fbqCurrencies = AddDataSet();
    DataSet& fbqVersions = AddDataSet();

    Action acEditPrices;
    Action acCopyVersion;
    Action acAutoEdit;

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    void CopyVersion();
};

/// The prices of one version, product by product and option by option. Save stores them all.
class TCRMProductsPricesForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsPricesForm)

public:
    explicit TCRMProductsPricesForm(qint64 versionID);

    DataSet& fbqGroups = AddDataSet();
    DataSet& fbqUnits = AddDataSet();
    DataSet& fbqPrices = AddDataSet();
    DataSet& fbqOptions = AddDataSet();

    DataGrid grPrices{"grPrices"};
    /// The layout's customisation, for the lists of products, groups and options.
    Action acLayout;

protected:
    Layout BuildLayout() override;
    void AfterOpenDatasets() override;

private:
    qint64 FVersionID;
    /// Per product, the columns that the window filled with their defaults as a row without a price was edited.
    QHash<qint64, QSet<QString>> FDefaulted;
};

} // namespace quenley
