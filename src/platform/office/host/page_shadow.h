#pragma once

namespace quenley::office {

/// Whether the office draws a shadow beside a page. The kit takes it as a view is set up, but the office reads it
/// again from its colour scheme whenever its colours change, as the field shadings do, so the scheme holds it too.
void showPageShadow(bool shown);

} // namespace quenley::office
