#pragma once

#include <QString>

#include <vector>

namespace quenley {

class DataSet;

/// A data set as a report's templates know it.
struct TReportData
{
    DataSet& Data;
    QString Name;
    QString ID = {}; ///< The name when empty.
};

/// Printing through report templates, for the windows that lie below the report service.
class IVelReports
{
public:
    virtual ~IVelReports() = default;

    /// Lets the user choose among the templates of a type, such as "Nomenclatures.Currencies", and preview, print,
    /// export or edit them.
    virtual void ShowReports(const QString& type, const std::vector<TReportData>& dataSets) = 0;
};

} // namespace quenley
