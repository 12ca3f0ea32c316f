#pragma once

#include <QString>

namespace quenley {

/// Lets templates name a working paper of the engagement by its identifier, "Audit.Documents.Checklist(123)": the
/// paper that asks finds it once and keeps it for its next request. Called by the kinds of papers, at start.
void RegisterItemScriptProc(const QString& name, const QString& reportTemplates, const QString& caption);

/// "Audit.CommonDatasets" for an engagement and "Document" for a working paper.
void RegisterEngagementScriptObjects();

} // namespace quenley
