/*
 * Reads a package back as items of a section, as a section or as a whole methodology. Each import
 * opens the package and asks for confirmation before anything is written, then does its work
 * through Run, as one save. The work takes two passes: the tree is built first, which gives the
 * new items their rows and enters them in Context.NewRefs, and ReadItems then loads their
 * contents, so a document can refer to any item of the package. A whole methodology also reads its
 * reference lists, some before the tree and some after the items.
 */
#include "core/modules/engagement_manager.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/model/packages/package_format.h"
#include "methodology/model/packages/package_progress.h"
#include "methodology/model/packages/package_reader.h"
#include "methodology/model/root/audit_method.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

using enum TReferenceList;

// Each list comes after what it refers to. The tree's rules refer to the first ones, and the others refer to the tree.
constexpr TReferenceList kListsBeforeTree[]{AccountItems,        IncomeStatementItems,
                                            AccountChart,        ControlActionsAssessmentWeights,
                                            RiskAssertions,      MaterialityIndicators,
                                            FinancialIndicators, Sectors,
                                            AuditTypes,          TBReports};
constexpr TReferenceList kListsAfterTree[]{ProjectPlan, Risks, ControlActions};

// Holds the opened package and the context that its readers share for the length of one import.
class TPackageImport
{
    Q_DECLARE_TR_FUNCTIONS(TPackageImport)

public:
    explicit TPackageImport(const QString& fileName) : Package(fileName) {}

    // Without a callback the import counts as confirmed.
    bool Confirmed(const TImportConfirmation& confirm) const { return !confirm || confirm(Package.Manifest()); }

    /// Runs the work as one save, and then tells the user what was left out.
    void Run(TAuditMethod& method, const std::function<void()>& work)
    {
        {
            // The inner block ends the save and the wait cursor before the warning appears. An
            // exception from the work skips the warning altogether.
            const WaitCursor wait;
            // A reference to an item outside the package resolves only to one that is in memory.
            method.LoadMethod();
            SaveScope save(method.Store().Work());
            work();
        }
        Context.Problems.removeDuplicates();
        if (!Context.Problems.isEmpty())
            showWarning(tr("The import is finished, but not everything could be taken over.") + "\n\n" +
                        Context.Problems.join('\n'));
    }

    void ReadItems()
    {
        TPackageProgress progress(tr("Importing..."), int(Context.NewRefs.size()));
        for (const auto& [oldID, item] : Context.NewRefs) {
            // Both entries are optional: an item without a document or data is still saved with
            // what its manifest entry gave it.
            if (const auto document = Package.Document(package_format::DocumentEntry(oldID)))
                item->LoadFromXMLDocument(*document, Context);
            if (const auto data = Package.Bytes(package_format::DataEntry(oldID)))
                item->LoadPackageData(*data);
            // Saved before it is unloaded, so that one item's content at a time is in memory and
            // nothing read is lost.
            item->Save();
            item->Unload();
            progress.Step();
        }
    }

    void ReadLists(TAuditMethod& method, std::span<const TReferenceList> lists)
    {
        for (const TReferenceList list : lists) {
            IAuditStructMethodItem* item = method.SystemItem(list);
            const QString entry = ReferenceListDocument(list);
            // A list that this methodology does not have, or that the package does not hold, is
            // passed over and stays as it is.
            if (const auto document = item ? Package.Document(entry) : std::nullopt) {
                // The refusal names the package's file, which the list's own message cannot.
                try {
                    item->LoadFromXMLDocument(*document, Context);
                    item->Save();
                } catch (const Abort&) {
                    // An Abort goes on unchanged, without being wrapped in a message about the
                    // list.
                    throw;
                } catch (const Error& error) {
                    throw Error(tr("The package's list \"%1\" cannot be imported: %2").arg(entry, error.message()));
                }
            }
        }
    }

    TPackageReader Package;
    TImportContext Context;
};

} // namespace

std::vector<TBasicStepItem*> TAuditMethod::ImportItemFromFile(const QString& fileName, TStepNode& step,
                                                              const TImportConfirmation& confirm)
{
    TPackageImport import(fileName);
    std::vector<TBasicStepItem*> items;
    if (!import.Confirmed(confirm))
        return items;
    import.Run(*this, [&] {
        // All entries are added before the first document is read, since items of the package may
        // refer to each other in either direction.
        for (const TXMLBRMPDocumentType& entry : import.Package.Manifest().Documents().All())
            items.push_back(&step.Items().AddFromXMLEntry(entry, import.Context));
    import.ReadItems();
});
return items;
} // namespace quenley

TStepNode* TAuditMethod::ImportStepFromFile(const QString& fileName, TStepNode& parent,
                                            const TImportConfirmation& confirm)
{
    TPackageImport import(fileName);
    // Read before the question is asked, so a package of another kind is refused without troubling
    // the user.
    const TXMLBRMPStepType node = import.Package.Step();
    TStepNode* step = nullptr;
    if (!import.Confirmed(confirm))
        return step;
    import.Run(*this, [&] {
        step = &parent.AddFromXMLNode(node, import.Context);
    import.ReadItems();
});
return step;
}

// Returns the ID of the methodology's root section, or -1 when the user declines. An auditID of 0
// or more installs an engagement's copy under the package's own IDs; a negative one creates a new
// methodology.
qint64 TAuditStructMethods::ImportMethodFromFile(const QString& fileName, const TImportConfirmation& confirm,
                                                 qint64 auditID)
{
    TPackageImport import(fileName);
    const TXMLBRMPMethodType node = import.Package.Method();
    if (!import.Confirmed(confirm))
        return -1;
    import.Context.MethodLoading = true;
    import.Context.KeepsIDs = auditID >= 0;
    // The ID -1 makes the constructor draw a new root key, while an engagement's copy takes the
    // root ID from the package.
    TAuditMethod method(import.Context.KeepsIDs ? node.LastID() : -1, auditID);
    import.Run(method, [&] {
        // The row must exist first: the description is stored by an update that raises an error
        // when it finds no row.
        method.SetRow(method.RowOf(node));
    method.SetMethodDescription(node.MethodDescription());
    import.ReadLists(method, kListsBeforeTree);
    // The tree comes after the lists that its rules refer to and before the items, because it
    // fills the NewRefs that ReadItems walks through.
    method.LoadContentFromXMLNode(node, import.Context);
    import.ReadItems();
    import.ReadLists(method, kListsAfterTree);
});
// The methodology may have brought a namespace of its own, which the manager has to know for it to open.
if (HasModule<IAuditDataMethods>())
    AuditApp->Audits().Refresh();
return method.ID();
}

} // namespace quenley
