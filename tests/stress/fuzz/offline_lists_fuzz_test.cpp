#include "core/updates/offline_copy_schema.h"
#include "engagement/offline/exchange/offline_return.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/return_form.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/test_app.h"
#include "util/databases/offline/offline_data_list.h"
#include "util/procs/versions.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using namespace offline_package;

const QByteArray kEngagements =
    R"(<Items DatabaseID="firm"><Item ID="41" MethodID="900" Name="Financial statement audit"/>)"
    R"(<Item ID="42" MethodID="901" Name="Review"/><Employees>)"
    R"(<Employee ID="3" FirstName="Margaret" LastName="Harlow" Code="MH" Email="mh@example.com">)"
    R"(<Accounts><Account Account="HARLOW" Type="0"/></Accounts></Employee>)"
    R"(<Employee ID="5" FirstName="Priya" LastName="Nair"><Accounts><Account Account="nair" Type="0"/>)"
    R"(<Account Account="FIRM\pnair" Type="1"/></Accounts></Employee></Employees></Items>)";

const QByteArray kReturnList = R"(<Items><Item ID="7" Date="2025/05/14 09:30:00" Name="Stocktaking"/>)"
                               R"(<Item ID="8" Date="2025/05/15 10:00:00" Name="Second"/></Items>)";

/// The lists of an offline package as the installation and the return window read them: a damaged one is refused
/// with an error or read as far as it goes, and nothing is written outside the package's folder.
TEST(OfflineListsFuzz, TheListsOfAPackageAreReadOrRefused)
{
    Fuzzer fuzzer("offline package lists", {kEngagements, kReturnList});
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString base = Fuzzer::folder().filePath("Offline/firm/");
        for (const char* package : {"7", "8"}) {
            makeFolder(base + package + "/Outbox/41");
            replaceFile(base + package + "/" + kReturnEngagementsFile, input);
        }
        replaceFile(base + kReturnListFile, input);
        for (const TPreparedPackage& package : PreparedPackages(base))
            (void)package.Engagements.size();

        const xml::Document document = xml::Document::fromBytes(input, {.name = kEngagementsFile});
        const TXMLOfflineEngagements list = GetOfflineEngagements(document);
        for (const TXMLOfflineEngagement& item : list.All())
            (void)(item.ID() + item.MethodID() + item.Name().size());
        (void)TOfflinePackageInstaller::OfflineUserID(list, "harlow");
        for (const TXMLEmployee& employee : list.Employees().All())
            (void)(employee.FirstName().size() + employee.Email().size() + employee.Accounts().Count());
    });
    expectReadAndRefused(summary);
}

/// What an offline copy's database records of the program that made or last brought it up, which the logon reads before
/// anything else (its revision, build, and the versions of the program that brought it up and that made it), damaged in
/// every way: it is read without an error, and a copy that records a later revision is never turned back to this
/// build's objects.
TEST(OfflineCopyRevisionFuzz, TheCopysRecordOfItsProgramIsReadAndALaterRevisionIsLeftAlone)
{
    TestApp app;
    TestDatabase& copy = app.database();
    const QStringList names{"OFFLINE_SCHEMA", "OFFLINE_SCHEMA_BUILD", "OFFLINE_SCHEMA_VERSION", "DB_VERSION"};
    Fuzzer fuzzer("offline copy's revision rows", {QString("%1\n%2\n%3\n%3")
                                                       .arg(TOfflineCopySchema::kRevision)
                                                       .arg(TOfflineCopySchema::Shipped().Digest, FileVersionText())
                                                       .toUtf8()});
    fuzzer.dictionary = {"\n", "9", "-1", "4294967298", "99999999999999999999", "2.5", ".", "x"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QStringList lines = QString::fromUtf8(input).split('\n');
        for (int i = 0; i < names.size(); ++i) {
            copy.execute("delete from CORE_PARAMETERS where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = :N",
                         {{"N", names[i]}});
            if (i < lines.size())
                copy.execute("insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_VALUE) "
                             "values ('SYSTEM', :N, :V)",
                             {{"N", names[i]}, {"V", lines[i].left(150)}});
        }
        const TOfflineCopySchema::TState state = TOfflineCopySchema::State(copy.admin());
        bool number = false;
        const qint64 revision = lines[0].trimmed().toLongLong(&number);
        if (number && revision > TOfflineCopySchema::kRevision && state != TOfflineCopySchema::TState::Newer)
            ADD_FAILURE() << "A copy of a later revision would be brought up: " << input.toStdString();
        if (state == TOfflineCopySchema::TState::Newer)
            throw Error("Refused as a newer program's");
    });
    expectReadAndRefused(summary);
}

/// What a preparation of a return reads in the package's folder that an earlier merge or preparation left there, and
/// that may come back damaged from a disk or a sync: the receipts of the merges (`engagements.merged.xml`) and the
/// return's own list, whose items name the earlier returns that they carry again.
class ReturnListsFuzz : public testing::Test
{
protected:
    ReturnListsFuzz() { app.ui.allowWarning(""); }

    /// The copy's returns prepared before: two of the first engagement, one of the second, the last of both.
    void prepared()
    {
        copy.execute("delete from CORE_OFFLINE_PREPARED_RETURNS");
        for (const auto& [id, audit, log] : {std::tuple{first, 41, 5}, {second, 42, 6}, {third, 41, 7}, {third, 42, 7}})
            copy.execute("insert into CORE_OFFLINE_PREPARED_RETURNS (RETURN_ID, AUDIT_ID, LOG_ID) values (:R, :A, :L)",
                         {{"R", id}, {"A", audit}, {"L", log}});
    }

    QStringList returns() const
    {
        return copy.rows("select RETURN_ID, AUDIT_ID, LOG_ID, ACCEPTED from CORE_OFFLINE_PREPARED_RETURNS "
                         "order by 1, 2");
    }

    void prepare()
    {
        TAuditDataOfflineReturn::Prepare(
            copy.admin(), {.BaseOfflineFolder = base(), .PackageID = 7, .Name = "Laptop", .DatabaseID = "FIRM-DB"}, {});
    }

    static QString base() { return Fuzzer::folder().filePath("Offline/"); }

    TestApp app;
    TestDatabase& copy = app.database();
    const QString first = "2f0f0a63-5c4e-4f0e-9a3e-0d1b2c3d4e5f";
    const QString second = "7a8b9c0d-1e2f-4a3b-8c4d-5e6f7a8b9c0d";
    const QString third = "0c1d2e3f-4a5b-4c6d-8e7f-8091a2b3c4d5";
    const QByteArrayList dictionary = {"ReturnID=\"",          "EarlierReturns=\"", "ID=\"", "<Item ", "\"/>", ",",
                                       "-9223372036854775809", QByteArray(60, 'f'), "&#0;",  "]]>"};
};

/// A damaged receipt marks no return as taken that the merge did not take, and never keeps the copy from preparing
/// its returns: the next one then brings the changes again, which loses nothing.
TEST_F(ReturnListsFuzz, AReceiptMarksOnlyReturnsThatTheCopyPreparedAndNeverKeepsItFromPreparing)
{
    Fuzzer fuzzer("offline return receipts",
                  {QString(R"(<Items><Item ID="41" ReturnID="%1"/><Item ID="42" ReturnID="%2"/>)"
                           R"(<Item ID="41" ReturnID="%2"/></Items>)")
                       .arg(first, second)
                       .toUtf8()});
    fuzzer.dictionary = dictionary;
    const QStringList named{first + "|41", second + "|42", third + "|41", third + "|42"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        prepared();
        makeFolder(base() + "7");
        replaceFile(base() + "7/engagements.merged.xml", input);
        try {
            prepare();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "A damaged receipt keeps the copy from preparing: " << error.what();
            throw;
        }
        const QStringList taken =
            copy.rows("select RETURN_ID || '|' || AUDIT_ID from CORE_OFFLINE_PREPARED_RETURNS where ACCEPTED = 1");
        if (copy.rows("select count(*) from CORE_OFFLINE_PREPARED_RETURNS") != QStringList{"4"})
            ADD_FAILURE() << "A receipt adds or takes away returns";
        if (taken.isEmpty())
            throw Error("No receipt read");
    });
    expectReadAndRefused(summary);
}

/// A damaged list of the return before is carried into the new return, or begun anew, with a notice and nothing of it
/// recorded; it never keeps the copy from preparing.
TEST_F(ReturnListsFuzz, TheListOfTheReturnBeforeIsCarriedOrBegunAnewWithNothingRecorded)
{
    app.ui.dismissOtherDialogs();
    Fuzzer fuzzer("offline return lists",
                  {QString(R"(<Items DatabaseID="FIRM-DB" FormatVersion="3" ReturnID="%1">)"
                           R"(<Item ID="41" Name="Financial statement audit" EarlierReturns=",%2,"/>)"
                           R"(<Item ID="42" Name="Review"/></Items>)")
                       .arg(third, first)
                       .toUtf8()});
    fuzzer.dictionary = dictionary;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        prepared();
        const QStringList before = returns();
        makeFolder(base() + "7");
        replaceFile(base() + "7/engagements.return.xml", input);
        try {
            prepare();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "A damaged list keeps the copy from preparing: " << error.what();
            throw;
        }
        if (returns() == before)
            throw Error("Nothing carried");
    });
    expectReadAndRefused(summary);
}

/// A damaged list of the packages waiting on this computer is read or made again from their folders; either way the
/// copy's package is on it after a preparation, which it never keeps from running.
TEST_F(ReturnListsFuzz, TheListOfThePackagesWaitingNeverKeepsTheCopyFromPreparing)
{
    app.ui.dismissOtherDialogs();
    Fuzzer fuzzer("offline packages waiting", {kReturnList});
    fuzzer.dictionary = dictionary;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        makeFolder(base() + "8/Outbox");
        replaceFile(base() + "8/" + kReturnEngagementsFile, R"(<Items ReturnID="r8"><Item ID="41"/></Items>)");
        replaceFile(base() + kReturnListFile, input);
        try {
            prepare();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "A damaged list of the packages waiting keeps the copy from preparing: " << error.what();
            throw;
        }
        QList<int> waiting;
        for (const TXMLOfflineDataItem& item : LoadOfflineDataList(base() + kReturnListFile).Items())
            waiting << item.ID();
        const bool readable = [&] {
            try {
                for (const TXMLOfflineDataItem& item : OfflineDataListOf(xml::Document::fromBytes(input)).Items())
                    (void)item.ID();
                return true;
            } catch (const Error&) {
                return false;
            }
        }();
        if (!waiting.contains(7) || (!readable && !waiting.contains(8)))
            ADD_FAILURE() << "A package waiting is lost from the list: " << input.toStdString();
        if (!readable)
            throw Error("Made again from the folders");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
