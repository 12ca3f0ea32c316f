#pragma once

#include "util/databases/offline/offline_data_list.h"

namespace quenley {

/// The list of the packages whose prepared return waits in a database's base offline folder (return.xml), empty where
/// there is none. One that cannot be read is made again from the package folders themselves, which hold the whole of
/// each return: every folder of a package numbered above 0 with its prepared list of engagements and its Outbox, named
/// as the list of copies taken on this computer (offline.xml) or the package's own list names it. `damaged`, where
/// given, gets why the stored list was not read, and stays empty where it was.
TXMLOfflineDataList LoadReturnList(const QString& baseOfflineFolder, QString* damaged = nullptr);

} // namespace quenley
