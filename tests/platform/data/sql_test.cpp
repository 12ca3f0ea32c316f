/*
 * Checks how SQL templates expand their macros, how named parameters become positional ones, and
 * how names and literals are quoted. The cases concentrate on text that looks like a macro or
 * parameter but must stay as it is.
 */
#include "platform/data/errors.h"
#include "platform/data/sql_parser.h"

#include <gmock/gmock.h>

namespace quenley {
namespace {

const Macros kMethod{{"table", "A"}, {"owner", "STEP_ID"}};
const Macros kEngagement{{"TABLE", "AS_A"}, {"owner", "AUDIT_ID"}};
// The quoted '&table' and '%owner%' must survive while the same marks outside quotes are replaced.
// kEngagement spells TABLE in capitals, so macro names match whatever their case.
const Sql kRows{"select '&table' from &table where %owner% = :ID and N like '%owner%'", {kMethod, kEngagement}};

TEST(Sql, GivesOnlyItsDeclaredVariants)
{
    EXPECT_EQ(kRows.with(kEngagement).text(), "select '&table' from AS_A where AUDIT_ID = :ID and N like '%owner%'");
    EXPECT_EQ(kRows.variant(0), kRows.with(kMethod));
    // Both values look plausible, but table B was not declared, so the set is refused rather than
    // expanded.
    EXPECT_THROW(kRows.with({{"table", "B"}, {"owner", "STEP_ID"}}), DataError);
    EXPECT_THROW(SqlText{kRows}, DataError);
    EXPECT_THAT(Sql::all(), testing::Contains(&kRows));
    // Two sets times three gives six combinations.
    EXPECT_EQ(combine({kMethod, kEngagement}, {{{"x", "1"}}, {{"x", "2"}}, {{"x", "3"}}}).size(), 6u);
}

TEST(Sql, FindsParametersOnlyWhereTheyCanBe)
{
    // In the first case :id and :ID become two question marks but one name, ID. In the block, only
    // the parameter before AS is bound; later colons mark the block's own variables. A procedure's
    // body is left whole, even after a leading comment.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"select ':a''s :b', \":c\" /* :d */ from T where X = :id or Y = :ID -- :e",
         "select ':a''s :b', \":c\" /* :d */ from T where X = ? or Y = ? -- :e",
         {"ID"}},
        {"execute block (A int = :A) returns (B int) AS begin select :A from T into :B; end",
         "execute block (A int = ?) returns (B int) AS begin select :A from T into :B; end",
         {"A"}},
        {"/* x */ create procedure P (A int) as begin A = :A; end",
         "/* x */ create procedure P (A int) as begin A = :A; end",
         {}}};
    for (const auto& [sql, text, names] : cases) {
        EXPECT_EQ(parseSql(sql).text, text);
        EXPECT_EQ(parseSql(sql).names, names);
    }
}

TEST(Sql, QuotesNamesAndLiterals)
{
    EXPECT_EQ(sqlIdentifier("RDB$Name_1"), "RDB$Name_1");
    EXPECT_EQ(sqlIdentifier("x\"; drop"), "\"x\"\"; drop\"");
    // A trailing newline must force quotes; a pattern ending in $ could overlook it.
    EXPECT_EQ(sqlIdentifier("x\n"), "\"x\n\"");
    EXPECT_EQ(sqlLiteral("it's"), "'it''s'");
}

} // namespace
} // namespace quenley
