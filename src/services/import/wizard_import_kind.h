#pragma once

#include "services/import/data_import.h"
#include "services/import/import_specification.h"

namespace quenley {

/// Specifications of the program's own import wizard: text, XLSX, XLS and ODS files mapped onto the target's fields.
class TWizardDataImportItem : public TBaseDataImportItem
{
    Q_DECLARE_TR_FUNCTIONS(TWizardDataImportItem)

public:
    static constexpr auto ImportType = "SMI";
    static QString ImportFilter();
    static QString ImportDefaultExt() { return ".smi"; }

    using TBaseDataImportItem::TBaseDataImportItem;

    void LoadImportFromStream(const QByteArray& AData) override;
    std::optional<QByteArray> EditImport() override;
    bool Execute() override;
    TImportResult Run(const QString& SourceFile) override;

    const TImportSpecification& Specification() const { return FSpecification; }

private:
    TImportSpecification FSpecification;
};

} // namespace quenley
