#pragma once

#include "platform/data/value.h"

#include <QList>

// The premise windows, for the client register's operations of the same names.

namespace quenley {

/// The key of the premise stored; null when the user cancels.
Value NewContractorOffice(qint64 contractorID);
bool EditContractorOffice(qint64 contractorID, qint64 officeID);
void ShowContractorOffices(qint64 contractorID);
/// The premises that the user ticks; none when the window is closed otherwise.
QList<qint64> SelectContractorOffices(qint64 contractorID);

} // namespace quenley
