#pragma once

#include <QString>

namespace quenley {

/// Raises an error, naming the first fault, for a subject or body template whose braces or sections do not pair up:
/// such a template would go out with its tags in the text.
void CheckMessageTemplate(const QString& text);

} // namespace quenley
