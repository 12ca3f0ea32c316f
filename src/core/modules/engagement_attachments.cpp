/*
 * Holds one creating function for the whole program and passes requests for attachment lists on to
 * it. A later registration replaces the earlier one.
 */
#include "core/modules/engagement_attachments.h"

#include "core/modules/registrations.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

TAuditDataAttachmentsFactory::TCreate& registries::Attachments()
{
    static TAuditDataAttachmentsFactory::TCreate create;
    return create;
}

namespace {

auto& Creator()
{
    return registries::Attachments();
}

} // namespace

void TAuditDataAttachmentsFactory::Register(TCreate create)
{
    Creator() = std::move(create);
}

bool TAuditDataAttachmentsFactory::Registered()
{
    // An empty std::function converts to false, so registering an empty one counts as none.
    return bool(Creator());
}

std::unique_ptr<IAuditDataAttachments> TAuditDataAttachmentsFactory::Create(IAuditDataFileHolder& owner,
                                                                            qint64 folderID, int count)
{
    // Calling an empty std::function would throw std::bad_function_call; this check raises a
    // translated message instead.
    if (!Creator())
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    return Creator()(owner, folderID, count);
}

} // namespace quenley
