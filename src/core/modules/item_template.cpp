/*
 * Holds a single factory for the process, through which merge data trees are made; registering
 * again replaces it, and an empty factory counts as none.
 */
#include "core/modules/item_template.h"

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
    Factory() = std::move(factory);
}

bool HasItemTemplateData()
{
    return bool(Factory());
}

std::unique_ptr<IAuditDataTemplate> CreateItemTemplateData(IAuditDataItem& item)
{
    // Calling an empty std::function would raise std::bad_function_call instead of this translated
    // message.
    if (!HasItemTemplateData())
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    return Factory()(item);
}

} // namespace quenley
