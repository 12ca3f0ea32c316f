#pragma once

namespace quenley {

/// The class of the engagement's questionnaires, with the menus of their papers and of references to them.
void RegisterEngagementQuestionnaires();

} // namespace quenley
