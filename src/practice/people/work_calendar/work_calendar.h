#pragma once

namespace quenley {

void RegisterWorkCalendar();

} // namespace quenley
