#include "core/modules/engagement_archive.h"

#include <map>

namespace quenley {
namespace {

std::map<TItemOutputPart, TItemOutputWriter>& Writers()
{
    static std::map<TItemOutputPart, TItemOutputWriter> writers;
    return writers;
}

std::vector<TArchiveReading>& Readings()
{
    static std::vector<TArchiveReading> readings;
    return readings;
}

} // namespace

void RegisterArchiveReading(TArchiveReading reading)
{
    std::vector<TArchiveReading>& readings = Readings();
    std::erase_if(readings, [&](const TArchiveReading& known) { return known.Paper == reading.Paper; });
    readings.push_back(std::move(reading));
}

const std::vector<TArchiveReading>& ArchiveReadings()
{
    return Readings();
}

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
