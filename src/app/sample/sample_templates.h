#pragma once

#include "app/sample/sample_rows.h"

namespace quenley {

/// The name of the firm's message template for its clients, which any of the staff chooses for a mail run.
inline constexpr const char* kSampleClientsMessageTemplate = "Year-end visit";

/// The firm's own templates, which its staff choose and the administrator keeps: the extended documents report, of
/// which the program ships none, so that a member prints or mails the engagement's papers with their checklists'
/// answers; and a message to the clients for a mail run from the client list, its placeholders filled from each.
void addSampleTemplates(SampleDatabase& db);

} // namespace quenley
