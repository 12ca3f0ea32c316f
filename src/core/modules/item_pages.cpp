/*
 * Keeps one list of page classes for the whole process: registering changes it, and readers get a
 * sorted copy.
 */
#include "core/modules/item_pages.h"

#include "core/modules/registrations.h"

#include <algorithm>

namespace quenley {

std::vector<TAuditDataItemPageClass>& registries::PaperPages()
{
    static std::vector<TAuditDataItemPageClass> pages;
    return pages;
}

namespace {

auto& Registered()
{
    return registries::PaperPages();
}

} // namespace

void TAuditDataItemPages::Register(TAuditDataItemPageClass page)
{
    std::erase_if(Registered(), [&](const TAuditDataItemPageClass& other) { return other.Name == page.Name; });
    Registered().push_back(std::move(page));
}

std::vector<TAuditDataItemPageClass> TAuditDataItemPages::Pages()
{
    std::vector<TAuditDataItemPageClass> pages = Registered();
    // Equal orders keep their place in the list, where a replaced page goes last: A and B at 10,
    // then A again, gives B, A.
    std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.Order < b.Order; });
    return pages;
}

} // namespace quenley
