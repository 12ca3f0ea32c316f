/*
 * Maps the kinds of reference list to the factories that make them and to their document names in
 * a package. RegisterReferenceList has to run before CreateReferenceList can make that kind for a
 * method.
 */
#include "methodology/model/root/reference_lists.h"

#include "platform/reflect/enums.h"

#include <map>

namespace quenley {
namespace {

std::map<TReferenceList, TReferenceListFactory>& Factories()
{
    // Created on first use, so registration also works from the initialisers of static objects in
    // other source files.
    static std::map<TReferenceList, TReferenceListFactory> factories;
    return factories;
}

} // namespace

void RegisterReferenceList(TReferenceList list, TReferenceListFactory factory)
{
    // Registering a kind again replaces its factory.
    Factories()[list] = std::move(factory);
}

std::unique_ptr<IAuditStructMethodItem> CreateReferenceList(TReferenceList list, TAuditMethod& method)
{
    const auto found = Factories().find(list);
    return found == Factories().end() ? nullptr : found->second(method);
}

std::span<const TReferenceList> AllReferenceLists()
{
    // Static because the returned span only points into this storage.
    static const QList<TReferenceList> lists = reflect::enumValues<TReferenceList>();
    return {lists.constData(), size_t(lists.size())};
}

QString ReferenceListDocument(TReferenceList list)
{
    // Indexed by the enumerator's value, so the order must follow TReferenceList. RiskAssertions
    // has the value 4 and gives ManagementAssertions.xml; a value past the end makes at() throw.
    static constexpr std::array kDocuments{"AccountChart.xml",         "ControlActionsAssessmentWeights.xml",
                                           "AccountItems.xml",         "IncomeStatementItems.xml",
                                           "ManagementAssertions.xml", "MaterialityIndicators.xml",
                                           "FinancialIndicators.xml",  "Sectors.xml",
                                           "AuditTypes.xml",           "TBReports.xml",
                                           "ProjectPlan.xml",          "Risks.xml",
                                           "ControlActions.xml"};
    return kDocuments.at(size_t(list));
}

} // namespace quenley
