/*
 * Copies the nine process-wide registries into one value and puts such a value back, each registry
 * whole.
 */
#include "core/modules/registrations.h"

namespace quenley {

TRegistrations Registrations()
{
    // Values go to the members of TRegistrations by position, so this order must follow theirs.
    // The registries arrive as references and are copied, so they keep their contents.
    return {registries::Modules(),       registries::EngagementParts(), registries::PaperParts(),
            registries::PaperPages(),    registries::FileKinds(),       registries::Attachments(),
            registries::OutputWriters(), registries::ArchiveReadings(), registries::RawFileFamilies()};
}

// Each assignment replaces a registry's contents, so what was registered after the copy was taken
// is gone.
void RestoreRegistrations(TRegistrations registrations)
{
    registries::Modules() = std::move(registrations.Modules);
    registries::EngagementParts() = std::move(registrations.EngagementParts);
    registries::PaperParts() = std::move(registrations.PaperParts);
    registries::PaperPages() = std::move(registrations.PaperPages);
    // References to file classes taken before this assignment must not be used after it.
    registries::FileKinds() = std::move(registrations.FileKinds);
    registries::Attachments() = std::move(registrations.Attachments);
    registries::OutputWriters() = std::move(registrations.OutputWriters);
    registries::ArchiveReadings() = std::move(registrations.ArchiveReadings);
    registries::RawFileFamilies() = std::move(registrations.RawFileFamilies);
}

} // namespace quenley
