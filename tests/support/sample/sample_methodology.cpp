/*
 * Helps tests to write down a methodology tree as one line of text and to set up engagements on
 * it. The outline recurses through the sections, while the other two write to the test database,
 * partly as the administrator and partly as the engagement's leader.
 */
#include "support/sample/sample_methodology.h"

namespace quenley::test {

QString outlineOf(TStepNode& section)
{
    QStringList children;
    for (TStepNode& child : section.Children())
        children << child.Shif() + '(' + outlineOf(child) + ')';
    QStringList items;
    for (const TBasicStepItem& item : section.Items())
        items << item.Shif();
    // A section without items ends without a colon, and one with the single item C1 and no
    // children gives ":C1".
    return children.join(' ') + (items.isEmpty() ? "" : ":") + items.join(' ');
}

qint64 addBareEngagement(TestDatabase& db, qint64 methodID, Record columns)
{
    SampleDatabase sample(db.admin());
    return addSampleEngagement(sample, methodID, std::move(columns));
}

void addEditingMember(TestDatabase& db, qint64 engagement, const QString& leaderLogin, qint64 member)
{
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
               {{"A", engagement}, {"E", member}});
    // The grant runs on a connection of the leader's own, so the procedure sees him, not the
    // administrator, as the user who gives it.
    Connection leader(db.options(leaderLogin));
    Transaction setting(leader);
    setting.execute(
        SqlText::dynamic("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 0)"),
        {{"S", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}})},
         {"A", engagement},
         {"E", member}});
    setting.commit();
}

} // namespace quenley::test
