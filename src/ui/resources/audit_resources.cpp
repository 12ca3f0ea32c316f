/*
 * Chooses the row styles that depend on a value and builds the request shared by the XML open and
 * save dialogs.
 */
#include "ui/resources/audit_resources.h"

namespace quenley {

CellStyle TDMResources::cxsRiskScore(TRiskScore score)
{
    return score == rsUndefined ? cxsNormalRow() : CellStyle{Colors().RiskScoreColors.GetRiskScoreColor(score)};
}

std::function<void(const GridCell&, CellStyle&)> TDMResources::TickedRowStyle(const QString& flag)
{
    // The flag's name is copied, since the function outlives this call. A ticked row's style is
    // replaced whole, not merged.
    return [flag](const GridCell& cell, CellStyle& style) {
        if (cell.row[flag].toBool())
            style = cxsRiskIdentifiedRow();
    };
}

FileRequest TDMResources::XmlFile(const QString& title, const QString& proposed)
{
    return {.title = title,
            .filter = tr("XML files (*.xml)|*.xml|All files (*.*)|*.*"),
            .fileName = proposed,
            .extension = "xml"};
}

} // namespace quenley
