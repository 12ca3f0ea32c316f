/*
 * Holds the one factory of merge data for the process; each creation request calls it anew with
 * the paper given.
 */
#include "core/modules/template_data.h"

#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {
namespace {

TItemTemplateDataFactory& Factory()
{
    static TItemTemplateDataFactory factory;
    return factory;
}

} // namespace

void RegisterItemTemplateData(TItemTemplateDataFactory factory)
{
    // The latest registration wins, and an empty factory leaves none registered.
    Factory() = std::move(factory);
}

bool HasItemTemplateData()
{
    return bool(Factory());
}

std::unique_ptr<reflect::Object> CreateItemTemplateData(IAuditDataItem& item)
{
    // Calling an empty std::function would throw std::bad_function_call instead of this translated
    // message.
    if (!Factory())
        throw Error(
            QCoreApplication::translate("TAuditDataTemplate", "The merge data of working papers are not available."));
    return Factory()(item);
}

} // namespace quenley
