#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/dashboard/dashboard_item.h"
#include "ui/templates/base/template_control.h"

#include <QCoreApplication>

class QLabel;

namespace quenley {

/// A tile that keeps no settings of its own and whose frame reads its data again on "Refresh". The frame is made
/// with `Arguments`, and has a `Refresh()`.
template <class TileFrame, auto... Arguments>
class TVelDashboardTile : public TVelDashboardCustomItem
{
public:
    bool IsUpdateable() const override { return true; }
    void Refresh() override
    {
        if (HasFrame())
            static_cast<TileFrame&>(Frame()).Refresh();
    }
    void Load(const xml::Element&) override {}
    void Save(const xml::Element&) override {}

protected:
    QWidget* CreateFrame() override
    {
        if constexpr (std::is_base_of_v<TTemplateControl, TileFrame>)
            return new TInstance<TileFrame>(Arguments...);
        else
            return new TileFrame(Arguments...);
    }
};

/// What a tile shows in place of its data to a user whom the server would refuse it.
QLabel* DashboardRefusal(const QString& text);

/// The reading that a tile does: a read-only transaction of its own, started anew for each reload and committed
/// with the frame, and a reload that keeps the grid still and returns to the row that was current.
class TVelDashboardReader
{
protected:
    TVelDashboardReader();
    ~TVelDashboardReader();

    /// Reads `dataSet` again with `params`, back on the row whose `key` was `focus`, or else was current, when it
    /// is still there; else on the first one.
    void Reload(DataSet& dataSet, const QString& key, const Params& params = {}, const Value& focus = {});

    Transaction ReadTransaction;
};

} // namespace quenley
