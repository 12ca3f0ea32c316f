/*
 * Looks up template kinds by their stored name in one registry that the whole program shares. An
 * unknown name is no error: it gives a null object, or itself as the caption.
 */
#include "services/reports/template_kinds.h"

namespace quenley {

std::unique_ptr<TBaseReportTemplateItem> TReportTemplateTypes::NewTemplete(const QString& AReportType,
                                                                           TReportTemplateItem& AItem) const
{
    const auto Found = FTemplates.find(AReportType);
    return Found == FTemplates.end() ? nullptr : Found->second.Make(AItem);
}

QStringList TReportTemplateTypes::GetTemplateTypesList() const
{
    QStringList Names;
    // The map is ordered by key, so the names come out sorted, whatever the order of registration.
    for (const auto& [Name, Kind] : FTemplates)
        Names << Name;
    return Names;
}

QString TReportTemplateTypes::Caption(const QString& AReportType) const
{
    const auto Found = FTemplates.find(AReportType);
    return Found == FTemplates.end() ? AReportType : Found->second.Caption;
}

TReportTemplateTypes& ReportTemplateTypes()
{
    static TReportTemplateTypes Types;
    return Types;
}

} // namespace quenley
