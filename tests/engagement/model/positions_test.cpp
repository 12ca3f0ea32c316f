#include "engagement_fixture.h"

#include "engagement/model/audit_data_step.h"

// Two users who add a section or a paper at the same moment may give both the same position: nothing keeps it
// unique. The two then stand in the order of their code, then name, then key for every reader, so that a window,
// another window and a report never show them the other way round.

namespace quenley::test {
namespace {

class TiedPositions : public EngagementFixture
{
protected:
    TiedPositions() { auditID = addBareEngagement(db, methodID); }

    /// The keys among `tied`, in the order that a reader gives its rows.
    static std::vector<qint64> inOrder(const std::vector<qint64>& rows, const std::vector<qint64>& tied)
    {
        std::vector<qint64> found;
        for (const qint64 row : rows)
            if (std::ranges::find(tied, row) != tied.end())
                found.push_back(row);
        return found;
    }

    std::vector<qint64> column(const QString& sql, const Params& params)
    {
        std::vector<qint64> keys;
        for (const QString& row : db.rows(sql, params))
            keys.push_back(row.toLongLong());
        return keys;
    }
};

// Six sections and six papers at one number each, added out of the order of their codes: the model and the grid,
// which read by number alone, showed them in another order than the documents report, which reads sections by
// number, code and name.
TEST_F(TiedPositions, TwoSectionsOrPapersAtOnePositionStandInOneOrderForEveryReader)
{
    const qint64 fieldwork = sectionID("B");
    for (const char* code : {"B.7d", "B.7a", "B.7f", "B.7c", "B.7e", "B.7b"})
        db.execute("execute procedure ADD_AS_STEP(:A, null, :C, 'Stock count', 7, :B, 1, 1, null, null, null, null)",
                   {{"A", auditID}, {"C", code}, {"B", fieldwork}});
    const qint64 planning = sectionID("A");
    for (const char* code : {"A7d", "A7a", "A7f", "A7c", "A7e", "A7b"})
        db.execute("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                   "ITEM_NAME) values (:A, gen_id(GEN_AUDIT_STEP_ITEMS_ID, 1), :S, 7, 'sitLink', :C, 'Stock count')",
                   {{"A", auditID}, {"C", code}, {"S", planning}});
    std::vector<qint64> sections, papers;
    for (const char* letter : {"a", "b", "c", "d", "e", "f"}) {
        sections.push_back(sectionID(QString("B.7") + letter));
        papers.push_back(itemID(QString("A7") + letter));
    }

    EXPECT_EQ(
        inOrder(column("select STEP_ID from REPORT_GET_STEPS_TREE(:A, :B, null)", {{"A", auditID}, {"B", fieldwork}}),
                sections),
        sections)
        << "the documents report's sections";
    // The engagement's model, as its tree and its papers' windows show them.
    TAuditDataStep& fieldworkStep = section("B");
    std::vector<qint64> children;
    for (int i = 0; i < fieldworkStep.Count(); ++i)
        children.push_back(fieldworkStep.Child(i).ID());
    EXPECT_EQ(inOrder(children, sections), sections) << "the model's sections";
    TAuditDataStep& planningStep = section("A");
    std::vector<qint64> items;
    for (int i = 0; i < planningStep.ItemCount(); ++i)
        items.push_back(planningStep.Item(i).ID());
    EXPECT_EQ(inOrder(items, papers), papers) << "the model's papers";
    // The grid of sections and papers.
    const QString grid = "select ITEM_ID from GET_USER_AUDIT_GRID_ITEMS(null, :A, 0, 0, 0) where IS_ITEM = :P";
    EXPECT_EQ(inOrder(column(grid, {{"A", auditID}, {"P", 0}}), sections), sections) << "the grid's sections";
    EXPECT_EQ(inOrder(column(grid, {{"A", auditID}, {"P", 1}}), papers), papers) << "the grid's papers";
}

} // namespace
} // namespace quenley::test
