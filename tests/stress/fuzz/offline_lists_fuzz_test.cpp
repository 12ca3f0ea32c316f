#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/return_form.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"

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

} // namespace
} // namespace quenley::test
