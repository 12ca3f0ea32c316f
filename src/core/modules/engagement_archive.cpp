/*
 * Holds what features register for writing engagement files: one writer for each output part, and
 * a list of statements in order of registration.
 */
#include "core/modules/engagement_archive.h"

#include "core/modules/registrations.h"

#include <map>

namespace quenley {

std::map<TItemOutputPart, TItemOutputWriter>& registries::OutputWriters()
{
    static std::map<TItemOutputPart, TItemOutputWriter> writers;
    return writers;
}

std::vector<TArchiveReading>& registries::ArchiveReadings()
{
    static std::vector<TArchiveReading> readings;
    return readings;
}

void RegisterArchiveReading(TArchiveReading reading)
{
    std::vector<TArchiveReading>& readings = registries::ArchiveReadings();
    // The newest registration of a statement wins and goes to the end: A, B, then A again leaves
    // B, A.
    std::erase_if(readings, [&](const TArchiveReading& known) { return known.Paper == reading.Paper; });
    readings.push_back(std::move(reading));
}

const std::vector<TArchiveReading>& ArchiveReadings()
{
    return registries::ArchiveReadings();
}

void RegisterItemOutputWriter(TItemOutputPart part, TItemOutputWriter writer)
{
    registries::OutputWriters()[part] = std::move(writer);
}

const TItemOutputWriter* ItemOutputWriter(TItemOutputPart part)
{
    const auto found = registries::OutputWriters().find(part);
    // Points into the map, so registering the part again changes the writer behind a pointer
    // already handed out.
    return found == registries::OutputWriters().end() ? nullptr : &found->second;
}

} // namespace quenley
