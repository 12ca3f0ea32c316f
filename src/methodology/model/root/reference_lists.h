#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace quenley {

class TAuditMethod;
struct TImportContext;

namespace xml {
class Document;
}

/// A reference list of a methodology. It reads nothing until it is used.
class IAuditStructMethodItem
{
public:
    virtual ~IAuditStructMethodItem() = default;

    /// The caption of its row in the structure editor.
    virtual QString GetName() const = 0;
    /// Shows its editor; true when the user saved.
    virtual bool Edit() = 0;
    virtual void Load() = 0;
    /// Writes what was changed, in the transaction of the method's store; nothing when it was never loaded.
    virtual void Save() = 0;

    virtual void SaveToXMLDocument(const xml::Document& document) = 0;
    /// Appends the document's rows and fills the list's own ID map. Save follows at once.
    virtual void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) = 0;
};

/// In the order in which they are written into a package.
enum class TReferenceList {
    AccountChart,
    ControlActionsAssessmentWeights,
    AccountItems,
    IncomeStatementItems,
    RiskAssertions,
    MaterialityIndicators,
    FinancialIndicators,
    Sectors,
    AuditTypes,
    TBReports,
    ProjectPlan,
    Risks,
    ControlActions,
};

using TReferenceListFactory = std::function<std::unique_ptr<IAuditStructMethodItem>(TAuditMethod&)>;

/// Every method made from now on owns such a list, saves it, carries it in its package and shows it in its editor.
void RegisterReferenceList(TReferenceList list, TReferenceListFactory factory);

/// The same, for a class that is constructed from the method.
template <std::derived_from<IAuditStructMethodItem> List>
void RegisterReferenceList(TReferenceList list)
{
    RegisterReferenceList(list, [](TAuditMethod& method) { return std::make_unique<List>(method); });
}

/// Null when no class is registered.
std::unique_ptr<IAuditStructMethodItem> CreateReferenceList(TReferenceList list, TAuditMethod& method);
std::span<const TReferenceList> AllReferenceLists();
/// The list's entry in a package.
QString ReferenceListDocument(TReferenceList list);

} // namespace quenley
