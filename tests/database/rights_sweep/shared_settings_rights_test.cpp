// The settings that all users share are the firm's customisation: the server lets only an administrator change them,
// whatever statement a login sends, and leaves the windows' column captions to every employee.

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "platform/archive/gzip.h"
#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

const QString kWrite = "select LAST_UPDATE from CORE_UPDATE_COMMON_PROPERTIES('Quenley', :NAME, :DATA)";
const QString kCaptions = "TContractorsFormGridCaptions";

/// Documents that an administrator keeps for everybody: the map's and the products' settings, a form's layout and a
/// toolbar's arrangement.
const QStringList kRestricted{"TCoreMap-Settings", "TCRMProducts-Settings", "TContractorsForm:LayoutControl_2",
                              "TContractorsForm-BM"};

/// On the server, each restricted document and a window's captions stored by the database's owner, and logins that
/// hold no permission (NEWCOMER), administration at read (VIEWER) and at write level (ADMIN), and one of no employee
/// (NOBODY).
class SharedSettingsRights : public testing::Test
{
protected:
    SharedSettingsRights()
    {
        services.server().addLogin("NOBODY");
        services.addUser("NEWCOMER");
        services.addUser("VIEWER", {{"Administration", aclRead}});
        services.addUser("ADMIN", {{"Administration", aclWrite}});
        for (const QString& name : kRestricted + QStringList{kCaptions})
            db.scalar(kWrite, {{"NAME", name}, {"DATA", gzip("stored " + name.toUtf8())}});
    }

    std::string runAs(const QString& login, const QString& sql, const Params& params = {})
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }
    /// Each stored document with its contents and stamps.
    QStringList stored()
    {
        return db.rows("select PROPERTIES_CLASSNAME, PROPERTIES_DATA, CREATEDON, MODIFIEDON, MODIFIEDBY "
                       "from CORE_COMMON_PROPERTIES order by 1");
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
};

// Writing, clearing and planting a restricted document is refused below administration at write level, through the
// procedure and through the table, also under a name that the server takes for a stored one (trailing blanks) or that
// ends like captions but names a layout; nothing stored changes.
TEST_F(SharedSettingsRights, OnlyAnAdministratorChangesTheFirmsDocuments)
{
    QStringList names = kRestricted;
    names << "TCoreMap-Settings  "
          << "TContractorsForm:LayoutControlGridCaptions"
          << "TNewKindOfDocument"
          << "";
    const QStringList before = stored();
    for (const char* login : {"NEWCOMER", "VIEWER"}) {
        for (const QString& name : names) {
            SCOPED_TRACE(login + (" " + name.toStdString()));
            for (const Value& data : {Value(gzip("forged")), Value()})
                EXPECT_THAT(runAs(login, kWrite, {{"NAME", name}, {"DATA", data}}), HasSubstr("ERRNOPERMISSIONS"));
        }
        SCOPED_TRACE(login);
        for (const char* sql :
             {"update CORE_COMMON_PROPERTIES set PROPERTIES_DATA = null", "delete from CORE_COMMON_PROPERTIES",
              "insert into CORE_COMMON_PROPERTIES (PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME) "
              "values ('Quenley', 'TPlanted-BM')"})
            EXPECT_THAT(runAs(login, sql), HasSubstr("no permission")) << sql;
    }
    EXPECT_THAT(runAs("NOBODY", kWrite, {{"NAME", kCaptions}, {"DATA", gzip("forged")}}), HasSubstr("no permission"));
    EXPECT_EQ(stored(), before);
}

// An administrator stores, clears and adds every kind, also straight into the table as the clearing of all shared
// settings does.
TEST_F(SharedSettingsRights, AnAdministratorChangesAndClearsThem)
{
    for (const QString& name : kRestricted + QStringList{"TOrdersForm:LayoutControlOrdersForm"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(runAs("ADMIN", kWrite, {{"NAME", name}, {"DATA", gzip("new")}}), "no error");
        EXPECT_EQ(gunzip(db.scalar("select PROPERTIES_DATA from CORE_COMMON_PROPERTIES where PROPERTIES_CLASSNAME = :N",
                                   {{"N", name}})
                             .toBytes()),
                  "new");
        EXPECT_EQ(runAs("ADMIN", kWrite, {{"NAME", name}, {"DATA", Value()}}), "no error");
    }
    EXPECT_EQ(db.scalar("select count(*) from CORE_COMMON_PROPERTIES where PROPERTIES_DATA is not null"), 1);
    EXPECT_EQ(runAs("ADMIN", "delete from CORE_COMMON_PROPERTIES where PROPERTIES_APPLICATION = 'Quenley'"),
              "no error");
    EXPECT_EQ(db.scalar("select count(*) from CORE_COMMON_PROPERTIES"), 0);
}

// A window's column captions stay every employee's to store, change and clear, stamped in his name.
TEST_F(SharedSettingsRights, EveryEmployeeKeepsTheWindowsColumnCaptions)
{
    for (const QString& name : {kCaptions, QString("TNewFormGridCaptions")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(runAs("NEWCOMER", kWrite, {{"NAME", name}, {"DATA", gzip("renamed")}}), "no error");
        EXPECT_EQ(
            db.rows("select PROPERTIES_DATA is not null, coalesce(MODIFIEDBY, CREATEDBY) from CORE_COMMON_PROPERTIES "
                    "where PROPERTIES_CLASSNAME = :N",
                    {{"N", name}}),
            QStringList{"1|NEWCOMER"});
        EXPECT_EQ(runAs("NEWCOMER", kWrite, {{"NAME", name}, {"DATA", Value()}}), "no error");
    }
}

// The program tells an employee who is not an administrator why his change was not stored, keeps his cache as the
// server has it, and goes on storing his captions.
TEST_F(SharedSettingsRights, TheProgramSaysWhyTheServerRefusedAChange)
{
    services.restart("VIEWER");
    EXPECT_THAT(errorOf([] { VelDM->SaveAppStorage("TCRMProducts-Settings", "forged"); }),
                HasSubstr("write access to \"Administration\""));
    EXPECT_EQ(VelDM->LoadAppSettings("TCRMProducts-Settings"), "stored TCRMProducts-Settings");
    VelDM->SaveAppStorage(kCaptions, "renamed");
    EXPECT_EQ(VelDM->LoadAppSettings(kCaptions), "renamed");
}

} // namespace
} // namespace quenley::test
