#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The versions of the risk catalogue. The list itself is not edited: versions are made and changed in their editor,
/// copied with all their areas and factors, and deleted at once, which the database refuses for one in use.
class TRARisksFormList : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TRARisksFormList)

public:
    TRARisksFormList();

    Action acNew, acEdit, acCopy, acDelete;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    bool HasVersion() const;
    void RefreshTo(const Value& version);
    void CopyVersion();
    void DeleteVersion();
};

/// One version of the catalogue with its risk areas and each area's factors, saved together or not at all.
class TRARisksFormEdit : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TRARisksFormEdit)

public:
    /// A null version starts a new one.
    explicit TRARisksFormEdit(const Value& versionID);

    DataSet& ibdsMain = AddDataSet();
    DataSet& fbdsRisks = AddDataSet();
    DataSet& fbdsFactors = AddDataSet();
    Action acPrint;

protected:
    Layout BuildLayout() override;
    void AfterOpenDatasets() override;
};

} // namespace quenley
