#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

/// The tree of groups under one root by which an engagement loads and consolidates its trial balances.
class TAuditStructTBReportsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructTBReportsDM)

public:
    explicit TAuditStructTBReportsDM(TMethodStore& store);

    DataSet& Groups = AddDataSet();

    /// The group without a parent, which the list gets when it has none.
    RowId Root();
    RowId Add(RowId parent, const QString& name, int childType, qint64 id = -1);
    /// With all that hangs below it.
    void Remove(RowId group);

protected:
    /// Numbers the children of each group from 0 in the order they are shown.
    void BeforeApply() override;

private:
    void Write(const Change& change);
};

class TAuditTBReports : public TReferenceListOf<TAuditStructTBReportsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTBReports)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Trial balance groups"); }
    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
