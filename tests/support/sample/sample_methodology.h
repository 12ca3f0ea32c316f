#pragma once

#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "support/database/test_database.h"

// These work through the model, so the program's services must be running. An item whose kind has no registered class
// gets its row and no details.

namespace quenley::test {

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

TBasicStepItem& addSampleItem(TStepNode& section, const QString& kind, const QString& code, const QString& name);

/// The section or the item with that code, anywhere below `root`. Both throw when there is none.
TStepNode& sectionWithCode(TStepNode& root, const QString& code);
TBasicStepItem& itemWithCode(TStepNode& root, const QString& code);

/// The codes of the subtree on one line, items after a colon: "A(A.1(:A11):A1 A2) C(:C1)".
QString outlineOf(TStepNode& section);

/// An engagement that has nothing but its copy of the methodology and a leader, by default the administrator, who is
/// its only member. `columns` go into its row. Returns its ID.
qint64 addBareEngagement(TestDatabase& db, qint64 methodID, Record columns = {});

} // namespace quenley::test
