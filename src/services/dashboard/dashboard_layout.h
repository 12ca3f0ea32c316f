#pragma once

#include <QByteArray>
#include <QCoreApplication>

namespace quenley {

class LayoutView;

/// The dashboard's layout as it is stored and exported: where its tiles stand, which are left out, the user's groups,
/// tabs and splitters, and the splitters' positions. The text opens with its own heading and closes with a last line,
/// so that a layout of another window, a file of another program or a cut-off file is told from a dashboard.
///
///     [Dashboard]
///     Version=1
///     State=<splitter positions and collapsed groups>
///     [Arrangement]
///     ...
///     [End]
class TDashboardLayout
{
    Q_DECLARE_TR_FUNCTIONS(TDashboardLayout)

public:
    static QByteArray Write(const LayoutView& view);
    /// Throws Error, changing nothing, for a text that is not a whole dashboard layout.
    static void Read(LayoutView& view, const QByteArray& text);

    /// The layout that the program ships, and the tiles' settings of a new user.
    static QByteArray Default();
    static QByteArray DefaultConfig();
};

} // namespace quenley
