#pragma once

#include "platform/grid/cell_style.h"
#include "platform/grid/grid_handlers.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

#include <QCoreApplication>

namespace quenley {

/// The file dialogs and cell styles of the audit features. A style has the colour that the settings hold when it is
/// asked for, so a changed colour shows at the next repaint.
class TDMResources
{
    Q_DECLARE_TR_FUNCTIONS(TDMResources)

public:
    /// Both are empty when the user cancels.
    static QString xmlOpenDialog() { return askOpenFile(XmlFile(tr("Load from file"), {})); }
    static QString xmlSaveDialog(const QString& proposed = {})
    {
        return askSaveFile(XmlFile(tr("Save to file"), proposed));
    }

    static CellStyle cxsNormalRow() { return {}; }
    static CellStyle cxsInactiveRow() { return {.greyed = true}; }
    static CellStyle cxsInactiveColor() { return {TCommonColors::DarkWindow()}; }
    static CellStyle cxsEnterValueColor() { return {Colors().CommonColors.EnterValue}; }
    static CellStyle cxsInfoColor() { return {Colors().CommonColors.Info}; }
    static CellStyle cxsWarningColor() { return {Colors().CommonColors.Warning}; }
    static CellStyle cxsErrorColor() { return {Colors().CommonColors.Error}; }
    static CellStyle cxsRiskIdentifiedRow() { return {Colors().RiskColors.IdentifiedRow}; }
    /// How a list of lines to tick draws them: a line whose `flag` is set in the identified-risk style, the others
    /// plain, so that what was ticked stands out also where the tick is scrolled out of sight.
    static std::function<void(const GridCell&, CellStyle&)> TickedRowStyle(const QString& flag);
    static CellStyle cxsEngagementColorDraft() { return {Colors().AuditColors.AuditDraft}; }
    static CellStyle cxsEngagementColorProject() { return {Colors().AuditColors.AuditProject}; }
    static CellStyle cxsEngagementColorCompleted() { return {Colors().AuditColors.AuditCompleted}; }
    /// Plain for an undefined score.
    static CellStyle cxsRiskScore(TRiskScore score);

private:
    static const TColorsProperties& Colors() { return AppProperties().ColorsProperties; }
    static FileRequest XmlFile(const QString& title, const QString& proposed);
};

} // namespace quenley
