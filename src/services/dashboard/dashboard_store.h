#pragma once

#include <QByteArray>

#include <optional>

namespace quenley {

class Connection;

/// What the dashboard keeps of an employee: its layout, as it is written to a file, and its tiles' settings.
struct TDashboardData
{
    QByteArray Layout;
    QByteArray Config;
    friend bool operator==(const TDashboardData&, const TDashboardData&) = default;
};

/// The current employee's dashboard in the database, compressed there. Each read and write has a transaction of its
/// own; the server keeps every employee to his own row.
class TDashboardStore
{
public:
    explicit TDashboardStore(Connection& connection) : FConnection(connection) {}

    /// Nothing when the employee has stored none. A part that was never stored, or is damaged, is empty.
    std::optional<TDashboardData> Load();
    /// Replaces the employee's row. An Error for a login that is no employee.
    void Save(const TDashboardData& data);

private:
    Connection& FConnection;
};

} // namespace quenley
