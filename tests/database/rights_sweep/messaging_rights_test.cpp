/*
 * Two employees add mail accounts through ADD_MESSAGE_ACCOUNTS: a key named by the caller is
 * refused, and a null key is filled from the generator, with the account stored under its caller.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

using MessagingRightsOnServer = RightsSweepOnServer;

TEST_F(MessagingRightsOnServer, TheServerDrawsTheKeysOfMailAccountsSoThatNoEmployeeTakesOneDueToAnother)
{
    // NAIR names the key that the generator hands out next; were it taken, HARLOW's account would fail.
    const Params next{{"NEXT", db.scalar("select NEXT_KEY('GEN_MESSAGE_ACCOUNTS_ID', 0) + 1 from RDB$DATABASE")}};
    // Subtracting NEXT turns the returned key into an offset, so the expected values hold wherever
    // the generator stands; %1 takes null or the :NEXT parameter itself.
    const QString add = "select NEW_ACCOUNT_ID - cast(:NEXT as bigint) from ADD_MESSAGE_ACCOUNTS(%1, '%2', 'e-mail', "
                        "'user', 'secret', 'smtp.example.org', 'a@example.org', 'A', 0, 1, 1, 0, 587)";
    // The refused call must not use up a key either, or HARLOW's account below would show offset 1
    // instead of 0.
    EXPECT_THAT(runAs("NAIR", add.arg(":NEXT", "Taken"), next), HasSubstr("ERRINCORRECTOPERATION"));
    for (const char* login : {"HARLOW", "NAIR"})
        EXPECT_EQ(runAs(login, add.arg("null", login), next), "no error") << login;
    EXPECT_EQ(db.rows("select M.ACCOUNT_NAME, M.ACCOUNT_ID - cast(:NEXT as bigint), A.EMPLOYEE_ACCOUNT "
                      "from MESSAGE_ACCOUNTS M join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = M.EMPLOYEE_ID "
                      "where M.ACCOUNT_ID >= cast(:NEXT as bigint) order by M.ACCOUNT_ID",
                      next),
              QStringList({"HARLOW|0|HARLOW", "NAIR|1|NAIR"}))
        << "the keys are the generator's next ones, in turn, each account its owner's";
    // The key comes back to the caller.
    EXPECT_EQ(rowsAs("NAIR", add.arg("null", "Back"), next), QStringList{"2"});
}

} // namespace
} // namespace quenley::test
