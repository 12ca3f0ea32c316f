/*
 * Stores two import specifications, one for the statement of financial position and one for the
 * income statement, which differ only in their type and description. Each pass of the loop builds
 * the settings in memory, looks up the type's id by its name and inserts the settings, compressed,
 * as one row.
 */
#include "app/sample/sample_imports.h"

#include "platform/archive/gzip.h"
#include "services/import/import_specification.h"

namespace quenley {

void addSampleImports(SampleDatabase& db)
{
    for (const auto& [type, statement] : {std::pair{"Data.StatementFPReport", "statement of financial position"},
                                          {"Data.IncomeStatementReport", "income statement"}}) {
        TImportSpecification figures;
        figures.Description = QString("Last year's published %1, in thousands").arg(QLatin1String(statement));
        figures.FieldDelimiter = ",";
        figures.FirstRow = 2;
        figures.FieldNamesRow = 1;
        // A line that the file does not name keeps its figure, and one that the statement lacks is left out.
        figures.Mode = TImportMode::Update;
        figures.KeyFields = {"ITEM_SHIF"};
        // Column B, the name, is left unmapped: A finds the line by its code and C supplies the
        // amount, so a name worded differently in the file does no harm.
        figures.Mappings = {{"ITEM_SHIF", "A"}, {"PREVIOUS_VALUE", "C"}};
        const Value typeID = db.scalar("select TYPE_ID from SMI_GET_TYPE_ID(:TYPE_NAME)", {{"TYPE_NAME", type}});
        insertRow(db, "SMI_SPECIFICATIONS",
                  {{"TYPE_ID", typeID},
                   {"SPECIFICATION_NAME", "Last year's figures: code, name and amount (CSV, UTF-8)"},
                   {"SPECIFICATION_TYPE", "SMI"},
                   {"SPECIFICATION_FILE", gzip(figures.write())}},
                  "SPECIFICATION_ID");
    }
}

} // namespace quenley
