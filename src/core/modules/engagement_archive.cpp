#include "core/modules/engagement_archive.h"

#include <map>

namespace quenley {
namespace {

std::map<TItemOutputPart, TItemOutputWriter>& Writers()
{
    static std::map<TItemOutputPart, TItemOutputWriter> writers;
    return writers;
}

} // namespace

void RegisterItemOutputWriter(TItemOutputPart part, TItemOutputWriter writer)
{
    Writers()[part] = std::move(writer);
}

const TItemOutputWriter* ItemOutputWriter(TItemOutputPart part)
{
    const auto found = Writers().find(part);
    return found == Writers().end() ? nullptr : &found->second;
}

} // namespace quenley
