#pragma once

#include "app/sample/sample_methodology.h"
#include "support/database/test_database.h"

namespace quenley::test {

using quenley::addSampleItem;
using quenley::addSampleMethodology;
using quenley::itemWithCode;
using quenley::sectionWithCode;

/// The item with that code as its own kind, with its details read.
template <class Kind>
Kind& loadedItem(TStepNode& root, const QString& code)
{
    auto& item = dynamic_cast<Kind&>(itemWithCode(root, code));
    item.Load();
    return item;
}

/// The codes of the subtree on one line, items after a colon: "A(A.1(:A11):A1 A2) C(:C1)".
QString outlineOf(TStepNode& section);

/// An engagement that has nothing but its copy of the methodology and a leader, by default the administrator, who is
/// its only member. `columns` go into its row. Returns its ID.
qint64 addBareEngagement(TestDatabase& db, qint64 methodID, Record columns = {});

/// Puts `member` on the engagement's team, free to edit its copy of the methodology, and has its leader, who logs in as
/// `leaderLogin`, give him full access to the whole of it.
void addEditingMember(TestDatabase& db, qint64 engagement, const QString& leaderLogin, qint64 member);

} // namespace quenley::test
