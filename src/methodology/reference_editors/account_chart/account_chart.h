#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

/// The accounts of the trial balance, each mapped to one line of the statement of financial position or of the
/// income statement. The line of the financial statements is always the line of whichever of the two it maps to.
class TAuditStructAccountChartDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructAccountChartDM)

public:
    explicit TAuditStructAccountChartDM(TMethodStore& store);

    DataSet& SFPItems = AddDataSet();
    DataSet& ISItems = AddDataSet();
    DataSet& FSItems = AddDataSet();
    DataSet& Accounts = AddDataSet();

    /// While set, changing one line of an account leaves the others as they are.
    bool InUpdate = false;

    /// Account code and financial statement line code, separated by a tab, for every account that has both.
    QStringList MappingLines() const;
    /// Maps each account named by a line to the financial statement line with that code, or to none when there is
    /// no such line. Lines without both codes, or naming no account, are skipped.
    void ApplyMappingLines(const QStringList& lines);

private:
    void DefineMappingRules();
};

class TAuditAccountChart : public TReferenceListOf<TAuditStructAccountChartDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditAccountChart)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Chart of accounts"); }

    /// Appends an account as given, with no mapping rule run. A negative ID takes the next of the generator.
    qint64 New(const QString& shif, const QString& name, const Value& sfpItemID, const Value& isItemID,
               bool sfpItemSignChange, bool isItemSignChange, const Value& fsItemID, qint64 id);

    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
