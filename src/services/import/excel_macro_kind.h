#pragma once

#include "services/import/data_import.h"

#include <QStringList>

namespace quenley {

/// The settings of a macro import, stored as the XML document that `write` makes.
struct TExcelMacroImportSettings
{
    /// VBA put into the workbook's module "QuenleyModule"; empty adds none.
    QStringList MacroSource;
    QString MacroName;
    QString SheetName = "Sheet1";
    /// The sheet's row that the import starts at, from 1.
    int FirstRow = 1;
    /// Target field names, each followed by ";".
    QString KeyFields;
    /// Target field name "=" column letters.
    QStringList FieldMap;

    bool operator==(const TExcelMacroImportSettings&) const = default;

    QByteArray write() const;
    /// Refuses what is not such a document with an Error that says so.
    static TExcelMacroImportSettings read(const QByteArray& bytes);
    /// The key fields as whole names: "SUM;" is no key of "KONT_SUM;".
    QStringList Keys() const;
};

/// Texts in the comma-separated form of the settings: items with spaces, commas or quotes stand in quotes, and a
/// quote inside is doubled.
QString commaText(const QStringList& items);
QStringList fromCommaText(const QString& text);

/// Imports a sheet of a workbook after a macro of the specification's own has reshaped it in the office.
class TExcelMacroDataImportItem : public TBaseDataImportItem
{
    Q_DECLARE_TR_FUNCTIONS(TExcelMacroDataImportItem)

public:
    static constexpr auto ImportType = "Excel Macro Import";
    static QString ImportFilter();
    static QString ImportDefaultExt() { return ".xml"; }

    using TBaseDataImportItem::TBaseDataImportItem;

    void LoadImportFromStream(const QByteArray& AData) override;
    std::optional<QByteArray> EditImport() override;
    bool Execute() override;
    TImportResult Run(const QString& SourceFile) override;

    TExcelMacroImportSettings& Settings() { return FSettings; }

private:
    TImportResult Import(const QString& SourceFile);

    TExcelMacroImportSettings FSettings;
};

} // namespace quenley
