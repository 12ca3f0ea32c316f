/*
 * Raises the error of TProcessObject outside its template, which spares the header the error and
 * translation includes.
 */
#include "core/services/process_object.h"

#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

void ThrowNotStarted()
{
    throw Error(QCoreApplication::translate("TProcessObject", "The application is not running."));
}

} // namespace quenley
