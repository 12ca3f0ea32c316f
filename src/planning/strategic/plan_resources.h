#pragma once

#include "platform/data/transaction.h"

#include <QDate>
#include <vector>

namespace quenley {

/// The staff's hours for audits over a period, read day by day in one statement and summed for any part of it
/// without reading again: the footers of a plan ask for every week and year, and a change of a cell asks nothing.
class TPlanResources
{
public:
    struct Figures
    {
        int Available = 0; ///< the employees' hours after leave and the shares their positions set aside
        int WorkHours = 0; ///< one full-time auditor's: the default calendar's workdays times 8
    };

    TPlanResources() = default;
    /// Days are given from `from` on; the hours in ten-thousandths.
    TPlanResources(QDate from, std::vector<qint64> available, std::vector<int> workHours);

    static TPlanResources Read(Transaction& transaction, QDate from, QDate to);

    /// Both ends count; days outside the period read have no hours. The available hours are rounded once, to the
    /// nearest hour.
    Figures Between(QDate from, QDate to) const;

private:
    QDate FFrom;
    std::vector<qint64> FAvailable; ///< running sums, one more than the days
    std::vector<qint64> FWorkHours;
};

} // namespace quenley
