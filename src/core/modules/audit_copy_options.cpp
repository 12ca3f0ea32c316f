/*
 * Keeps one process-wide list of copy options in registration order, where an option's index is
 * its place in the list. Both lookups share one bounds check, and captions are translated at each
 * read.
 */
#include "core/modules/audit_copy_options.h"

#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

namespace {

struct TCopyOption
{
    QString key;
    // Only the pointers are stored, so both texts must outlive the list, as string literals do.
    const char* context;
    const char* caption;
};

std::vector<TCopyOption>& Options()
{
    static std::vector<TCopyOption> options;
    return options;
}

const TCopyOption& OptionAt(int index)
{
    // With two options registered, 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= TAuditCopyOptions::Count())
        throw InternalError(
            QCoreApplication::translate("TAuditCopyOptions", "List index out of bounds (%1)").arg(index));
    return Options()[static_cast<size_t>(index)];
}

} // namespace

void TAuditCopyOptions::RegisterOption(const QString& key, const char* context, const char* caption)
{
    Options().push_back({key, context, caption});
}

int TAuditCopyOptions::Count()
{
    return static_cast<int>(Options().size());
}

QString TAuditCopyOptions::GetItem(int index)
{
    return OptionAt(index).key;
}

QString TAuditCopyOptions::GetValue(int index)
{
    const TCopyOption& option = OptionAt(index);
    return QCoreApplication::translate(option.context, option.caption);
}

void TAuditCopyOptions::Clear()
{
    Options().clear();
}

} // namespace quenley
