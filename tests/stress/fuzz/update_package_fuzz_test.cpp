#include "core/updates/update_package.h"
#include "core/updates/vel_updater.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// A package of two steps whose scripts lead the product from 1.0 through 1.1 to 1.2, with a rights document; or, as
/// a damaged package might, from 1.1 back to 1.0, so that its scripts go round in a circle.
QByteArray HandMadePackage(ArchiveFormat format, bool circle = false)
{
    const QString second = circle ? R"(OldVersion="1.1" NewVersion="1.0")" : R"(OldVersion="1.1" NewVersion="1.2")";
    const QList<ArchiveFile> files{
        {"database.xml",
         R"(<?xml version="1.0"?><DatabaseUpdate><DatabaseModuleVersions><Version Name="Quenley" MinVersion="1.0" )"
         R"(MaxVersion="1.2"/></DatabaseModuleVersions><DatabaseSteps><DatabaseStep Name="Spring">)"
         R"(<DatabaseModuleVersions><Version Name="Quenley" MinVersion="1.0" MaxVersion="1.2"/>)"
         R"(</DatabaseModuleVersions><Queries>)"
         R"(<Query Module="Quenley" FileName="scripts\1.0.xml" OldVersion="1.0" NewVersion="1.1"/>)"
         R"(<Query Module="Quenley" FileName="scripts/1.1.xml" )" +
             second.toUtf8() +
             R"(/></Queries>)"
             R"(</DatabaseStep></DatabaseSteps><ACLs><acl Module="Quenley" FileName="ACLs/acl_0.xml"/></ACLs>)"
             R"(</DatabaseUpdate>)"},
        {"scripts/1.0.xml", R"(<DatabaseItem Name="1.1" Module="Quenley" OldVersion="1.0" NewVersion="1.1">)"
                            R"(<Query Index="0"><![CDATA[alter table A add B integer]]></Query>)"
                            R"(<Query Index="1"><![CDATA[update A set B = 0]]></Query></DatabaseItem>)"},
        {"scripts/1.1.xml", R"(<DatabaseItem Name="1.2" Module="Quenley" OldVersion="1.1" NewVersion="1.2">)"
                            R"(<Query Index="0"><![CDATA[create index A_B on A (B)]]></Query></DatabaseItem>)"},
        {"ACLs/acl_0.xml",
         R"(<ACLs><acl><Item Shif="Audits" ACLn="True" ACLr="True" ACLw="False" ForContractors="False" )"
         R"(AvailebleIn="3"/></acl><ACLRel><Item RelName="AUDIT_AUDITS" RelType="T" )"
         R"(ACLShif="Audits" DefaultACL="R" ACLRW="True"/></ACLRel></ACLs>)"},
    };
    return packArchive(files, format);
}

/// A database update package as an administrator hands it to the program, the shipped one or another: its index, the
/// scripts of every step's chain and its rights documents are read as an update reads them, or the package is refused
/// with an error. Nothing runs here against a database: what reaches one is only what these readers return.
TEST(UpdatePackageFuzz, PackagesAreReadOrRefused)
{
    Fuzzer fuzzer("update packages", {readFile(TVelUpdater::ShippedPackage()), HandMadePackage(ArchiveFormat::SevenZip),
                                      HandMadePackage(ArchiveFormat::Zip), HandMadePackage(ArchiveFormat::Zip, true)});
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        return mutator.chance(70)
                   ? mutator.mutateArchive(seed, seed.startsWith("7z") ? ArchiveFormat::SevenZip : ArchiveFormat::Zip)
                   : mutator.mutateBytes(seed);
    };
    fuzzer.dictionary = {"DatabaseUpdate", "DatabaseStep", "Module", "MinVersion", "OldVersion",
                         "NewVersion",     "FileName",     "Query",  "acl",        "ACLRel",
                         "AvailebleIn",    "..",           "\\"};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("vupdate_database.7z");
        replaceFile(path, input);
        const std::optional<TUpdatePackage> package = TUpdatePackage::Load(path);
        if (!package)
            throw Error("No index");
        const TDatabaseUpdates& index = package->Index();
        int read = 0;
        for (const TDatabaseUpdateStep& step : index.DatabaseSteps)
            for (const auto& [module, range] : step.DatabaseModuleVersions.asKeyValueRange()) {
                const QList<TDatabaseQueryItem> chain = step.Chain(module, range.MinVersion);
                if (chain.size() > step.Queries.size())
                    ADD_FAILURE() << "A chain of " << chain.size() << " scripts from " << step.Queries.size();
                for (const TDatabaseQueryItem& query : chain) {
                    const TDatabaseUpdateItem script = TDatabaseUpdateItem::FromXML(package->Document(query.FileName));
                    read += int(script.Statements.size());
                }
            }
        for (const QString& rights : index.ACLs)
            read += int(TDatabaseACL::FromXML(package->Document(rights)).AccessLevels.size());
        package->CanUpdate(package->ProductModule(), "1.0");
        if (read == 0)
            throw Error("Nothing to update");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
