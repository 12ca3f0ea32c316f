/*
 * Gives dashboard tiles a label for refused data and a reader that reloads a data set inside its
 * own transaction. Reload commits the previous transaction and starts the next, and the destructor
 * commits the last one if it is still active.
 */
#include "services/dashboard/dashboard_tile.h"

#include "core/database/vel_dm.h"
#include "platform/widgets/busy.h"

#include <QLabel>

namespace quenley {

QLabel* DashboardRefusal(const QString& text)
{
    auto* refusal = new QLabel(text);
    refusal->setObjectName("lbNoPermission");
    refusal->setAlignment(Qt::AlignCenter);
    refusal->setForegroundRole(QPalette::PlaceholderText);
    return refusal;
}

TVelDashboardReader::TVelDashboardReader() : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly) {}

TVelDashboardReader::~TVelDashboardReader()
{
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TVelDashboardReader::Reload(DataSet& dataSet, const QString& key, const Params& params, const Value& focus)
{
    const WaitCursor wait;
    // Taken before the close below, after which there is no current row to read the key from.
    const Value current = !focus.isNull() ? focus : dataSet.isOpen() && !dataSet.isEmpty() ? dataSet[key] : Value();
    const DataSet::Batch quiet(dataSet);
    dataSet.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    ReadTransaction.start();
    dataSet.open(params);
    if (current.isNull() || !dataSet.locate(key, current))
        dataSet.first();
}

} // namespace quenley
