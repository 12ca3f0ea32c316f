/*
 * Exports a sample methodology four ways, mutates the resulting archives and feeds them to the
 * package reader and to the import. The fixture supplies the application, the methodology and the
 * seeds. The first test only reads: readPackage() goes from the manifest to the sections,
 * documents and data that it names. The second imports into the database and checks that a failed
 * import leaves three tables with the row counts they had. In both, an exception leaves the
 * callback as the refusal of that input.
 */
#include "methodology/model/packages/package_format.h"
#include "methodology/model/packages/package_reader.h"
#include "methodology/model/root/reference_lists.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"

#include <QDialog>

namespace quenley::test {
namespace {

/// Takes values only to have them read.
template <class... Values>
void use(const Values&...)
{
}

/// Reads every value of a section and of all below it, as the import does.
void walk(const TXMLBRMPStepType& step, TPackageReader& package)
{
    use(step.No(), step.Code(), step.Name(), step.Description(), step.Visible(), step.Active(), step.LastID());
    use(step.Path(), step.Namespace(), step.UID(), step.Revision());
    // The activator is optional, so its existence is asked before its value is taken and its rules
    // are listed.
    if (step.Activator.Exists()) {
        const TXMLBRMPActivator activator = step.Activator();
        use(activator.ItemActiveInType(), activator.ItemActiveInProject(), activator.ActivatedOnRisk());
        for (const TXMLBRMPTypeRule& rule : activator.SectorTypes().All())
            use(rule.ItemID(), rule.Visible(), rule.Active());
        for (const TXMLBRMPStatementRule& rule : activator.StatementItems().IncomeStatementItems().All())
            use(rule.ItemID(), rule.Assertions(), rule.IsMaterial());
    }
    // A document's LastID names two entries, one read as a document and one as raw bytes, so a
    // damaged ID is followed into both lookups.
    for (const TXMLBRMPDocumentType& document : step.Documents().All()) {
        use(document.Name(), document.UID(), document.Revision(), document.Namespace(), document.Path());
        document.DocType();
        package.Document(package_format::DocumentEntry(document.LastID()));
        package.Bytes(package_format::DataEntry(document.LastID()));
    }
    for (const TXMLBRMPStepType& child : step.Steps().All())
        walk(child, package);
}

// Reads one package as far as its manifest leads; the first value or entry that cannot be read
// throws out to the caller.
void readPackage(const QString& path)
{
    TPackageReader package(path);
    const TXMLBRMPManifestType& manifest = package.Manifest();
    use(manifest.Version(), manifest.Info().FileType(), manifest.Info().LastID(), manifest.Info().DateCreated());
    use(manifest.Info().Revision(), manifest.Info().Namespace());
    // Damage may leave a manifest with both a method and a step, or with neither. The method then
    // wins, or just the manifest's own documents are read.
    if (manifest.Method.Exists()) {
        walk(package.Method(), package);
        package.Method().MethodDescription();
        for (const TReferenceList list : AllReferenceLists())
            package.Document(ReferenceListDocument(list));
    } else if (manifest.Step.Exists()) {
        walk(package.Step(), package);
    }
    for (const TXMLBRMPDocumentType& document : manifest.Documents().All())
        package.Document(package_format::DocumentEntry(document.LastID()));
}

class PackageFuzz : public testing::Test
{
protected:
    PackageFuzz()
    {
        // Whatever an import has to say to the user is answered, and damaged input may well make Qt complain.
        app.ui.dismissOtherDialogs();
        app.ui.allowWarning("");
    }

    /// The sample methodology as a whole, one section with what it refers to, and two single items.
    QByteArrayList seeds()
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        method->LoadMethod(true);
        const QString path = seedFolder.filePath("package");
        QByteArrayList packages;
        // The four exports share one path, so each file is read back before the next export writes
        // there.
        const auto exported = [&](const std::function<void()>& write) {
            write();
            packages << readFile(path);
        };
        exported([&] { method->ExportMethod(path); });
        exported([&] { method->ExportStep(path, sectionWithCode(*method, "B"), true); });
        exported([&] { method->ExportItem(path, itemWithCode(*method, "A1"), true); });
        exported([&] { method->ExportItem(path, itemWithCode(*method, "B12"), false); });
        return packages;
    }

    // Members are initialised in the order they are declared: the application has to stand before
    // addSampleMethodology() runs for methodID.
    TestApp app;
    qint64 methodID = addSampleMethodology();
    QTemporaryDir seedFolder;
};

TEST_F(PackageFuzz, DamagedPackagesAreRefusedOrReadWhole)
{
    Fuzzer fuzzer("packages", seeds());
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        return mutator.mutateArchive(seed, mutator.chance(80) ? ArchiveFormat::SevenZip : ArchiveFormat::Zip);
    };
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("input.brm");
        replaceFile(path, input);
        readPackage(path);
    });
    expectReadAndRefused(summary);
}

TEST_F(PackageFuzz, DamagedPackagesImportWholeOrNotAtAll)
{
    // An import writes to the database, so fewer of them run.
    Fuzzer fuzzer("package imports", seeds());
    fuzzer.count = fuzzer.count / 10;
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        return mutator.mutateArchive(seed, ArchiveFormat::SevenZip);
    };
    // Sections and items are imported into this one methodology and stay there when they succeed,
    // which is why the row counts are taken anew for each input.
    const qint64 target = TAuditStructMethods::NewMethod("T", "Target");
    // Returns the ID of a methodology that the import created, or -1 when a section or an item
    // went into the target and there is nothing to delete. A package whose manifest cannot be read
    // throws here, before an import starts.
    const auto import = [&](const QString& path) {
        const TPackageReader package(path);
        if (package.Manifest().Method.Exists())
            return TAuditStructMethods::ImportMethodFromFile(path);
        const auto method = TAuditStructMethods::GetMethod(target);
        if (package.Manifest().Step.Exists())
            method->ImportStepFromFile(path, *method);
        else
            method->ImportItemFromFile(path, *method);
        return qint64(-1);
    };
    // With "union all", equal counts stay separate rows: 12, 12 and 5 give three, where a plain
    // "union" would merge the first two.
    const auto rowCounts = [this] {
        return app.database().rows("select count(*) from AUDIT_STEPS union all select count(*) from AUDIT_STEP_ITEMS"
                                   " union all select count(*) from AUDIT_ACTIVATOR_OBJECTS");
    };
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("input.brm");
        replaceFile(path, input);
        const QStringList before = rowCounts();
        qint64 imported = -1;
        try {
            imported = import(path);
        } catch (const std::exception&) {
            // EXPECT_EQ does not end the callback, so the exception is still thrown on and the
            // input still counts as refused.
            EXPECT_EQ(rowCounts(), before) << "A failed import leaves rows behind";
            throw;
        }
        // A methodology that came in whole is deleted again, so that imports do not pile up over
        // the run.
        if (imported >= 0)
            TAuditStructMethods::DeleteMethod(imported);
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
