#pragma once

namespace quenley::script {

class Engine;

/// The constants and the functions on numbers, texts, dates and arrays that every script has.
void addStandardLibrary(Engine& engine);

} // namespace quenley::script
