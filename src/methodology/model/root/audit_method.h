#pragma once

#include "methodology/model/root/namespaces.h"
#include "methodology/model/root/reference_lists.h"
#include "methodology/model/root/step_access.h"
#include "methodology/model/tree/step_node.h"
#include "util/listeners/vel_listeners.h"

#include <map>
#include <unordered_map>

namespace quenley {

class TAuditParameters;
struct TXMLBRMPManifestType;

/// Shows the user what a package holds; false ends the import with nothing written. Without one nobody is asked.
using TImportConfirmation = std::function<bool(const TXMLBRMPManifestType&)>;

/// A methodology, or an engagement's copy of one: the root section with all that belongs to the whole.
/// TAuditStructMethods makes them.
class TAuditMethod : public TStepNode
{
    Q_DECLARE_TR_FUNCTIONS(TAuditMethod)

public:
    ~TAuditMethod() override;

    TMethodStore& Store() const override { return *FStore; }
    TAuditNamespaces& Namespaces() { return FNamespaces; }
    TAuditParameters& Parameters();

    /// What the current member may do with each section.
    TStepAccess& StepAccess() { return FStepAccess; }

    /// The long description, as HTML. It is read on first use and stored at once.
    const QString& MethodDescription();
    void SetMethodDescription(const QString& html);

    /// The registered reference lists, sorted by name.
    std::vector<IAuditStructMethodItem*> SystemItems() const;
    /// Null when none is registered.
    IAuditStructMethodItem* SystemItem(TReferenceList list) const;

    /// Reads all sections and items that are not in memory, with two queries.
    void LoadMethod(bool loadDetails = false);
    /// The tree, the parameters and the reference lists, as one save.
    void Save() override;
    /// Raises "No access to method" when its namespace is not one that may be edited here. Call it before its editor
    /// opens.
    void CheckAccess();

    /// An item whose section is in memory, or null.
    TBasicStepItem* GetStepItem(qint64 id) const;

    /// The ID of the item or section with that UID in that namespace, or -1. The namespace ID -1 is the method's own.
    qint64 FindItemID(qint64 uid, qint64 namespaceID) const;
    qint64 FindStepID(qint64 uid, qint64 namespaceID) const;
    qint64 FindItemIDNS(qint64 uid, const QString& namespaceText) const;
    qint64 FindStepIDNS(qint64 uid, const QString& namespaceText) const;

    /// Write packages (.brm, .brms, .brmp). A failure leaves an existing file as it was.
    void ExportMethod(const QString& fileName, bool lowestCompression = false);
    void ExportStep(const QString& fileName, TStepNode& step, bool includeRefs);
    void ExportItem(const QString& fileName, TBasicStepItem& item, bool includeRefs);

    /// Add a package's content to a section, whole or not at all. They return what is new; nothing when not confirmed.
    std::vector<TBasicStepItem*> ImportItemFromFile(const QString& fileName, TStepNode& step,
                                                    const TImportConfirmation& confirm = {});
    TStepNode* ImportStepFromFile(const QString& fileName, TStepNode& parent, const TImportConfirmation& confirm = {});

private:
    friend class TAuditStructMethods;
    friend class TBasicStepItem;

    TAuditMethod(qint64 id, qint64 auditID);

    void AddStepItem(qint64 id, TBasicStepItem& item);
    void RemoveStepItem(qint64 id) { FStepItems.erase(id); }

    std::unique_ptr<TMethodStore> FStore;
    TAuditNamespaces FNamespaces;
    TStepAccess FStepAccess{*FStore};
    std::unique_ptr<TAuditParameters> FParameters;
    std::optional<QString> FMethodDescription;
    std::map<TReferenceList, std::unique_ptr<IAuditStructMethodItem>> FSystemItems;
    std::unordered_map<qint64, TBasicStepItem*> FStepItems;
};

/// The methodologies of the database. Failures are raised and change nothing.
class TAuditStructMethods
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMethods)

public:
    /// With the root's row read; null when there is no such methodology.
    static std::unique_ptr<TAuditMethod> GetMethod(qint64 id);
    /// The engagement's own copy; null when it has none.
    static std::unique_ptr<TAuditMethod> GetEngagementMethod(qint64 auditID);
    static qint64 NewMethod(const QString& shif, const QString& name, const QString& description = {});
    static void DeleteMethod(qint64 id);

    /// Makes a new methodology from a package or, given an engagement, that engagement's copy under the package's IDs.
    /// Returns the ID of the root section, or -1 when not confirmed.
    static qint64 ImportMethodFromFile(const QString& fileName, const TImportConfirmation& confirm = {},
                                       qint64 auditID = -1);

    /// The windows that list the methodologies hear leChange here once a methodology's own code, name or description
    /// has been changed and stored outside them, as in its structure editor, and read their list again.
    static TVelListeners& Listeners();

private:
    static std::unique_ptr<TAuditMethod> Open(qint64 id, qint64 auditID);
};

} // namespace quenley
