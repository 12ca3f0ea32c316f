#pragma once

#include "app/sample/sample_rows.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"

// These work through the model, so the program's services must be running. An item whose kind has no registered class
// gets its row and no details.

namespace quenley {

/// "FA Financial statement audit":
///
///     A Acceptance and planning        A1 Client acceptance (checklist), A2 Engagement letter (document)
///       A.1 Understanding the entity   A11 Control environment (questionnaire)
///     B Fieldwork
///       B.1 Cash and bank              B11 Cash audit program (program), B12 Cash lead schedule (lead schedule)
///       B.2 Receivables                B21 Receivables audit program (program), B22 Ageing analysis (spreadsheet)
///     C Completion                     C1 Completion review (checklist)
///
/// Returns the ID of its root section.
qint64 addSampleMethodology();

/// Fills the sample methodology for the sample firm: questions of the checklists and the questionnaire, the programs'
/// procedures, a blank ageing workbook, a file and a link of their own in "C Completion", and a few rows of each
/// reference list. The tests' engagements start from the bare outline above and fill it themselves.
void fillSampleMethodology(SampleDatabase& db, qint64 methodID);

/// The section or the item with that code, anywhere below `root`. Both throw when there is none.
TStepNode& sectionWithCode(TStepNode& root, const QString& code);
TBasicStepItem& itemWithCode(TStepNode& root, const QString& code);

TBasicStepItem& addSampleItem(TStepNode& section, const QString& kind, const QString& code, const QString& name);

/// An engagement on its copy of the methodology. Its leader, AUDIT_TEAM_LEADER in `columns` or else the
/// administrator, is its only member. `columns` go into its row. Returns its ID.
qint64 addSampleEngagement(SampleDatabase& db, qint64 methodID, Record columns = {});

/// Adds `employee` to the engagement's team.
void addTeamMember(SampleDatabase& db, qint64 engagementID, qint64 employee, bool editsMethod = false);

} // namespace quenley
