#pragma once

namespace quenley {

/// The framework's and then every feature's registrations. Only the first call in a process does anything.
void InitializeApplication();

/// Logs on and shows the main window. False when the program is not to run; the user has been told why, if need be.
bool StartApplication();

/// Undoes the start, however far it got.
void StopApplication();

/// The life of the program, from the registrations to a restart if one was asked for. Returns the exit code.
int RunApplication();

} // namespace quenley
