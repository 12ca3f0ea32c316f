/*
 * The tests build pick lists from enumerations and check the choices offered, their captions,
 * their icons and the effect of the list styles. Two variadic templates repeat one check over many
 * enumeration types, so a new enumeration is covered by adding it to a type list.
 */
#include "core/types/pick_lists.h"
#include "platform/reflect/enums.h"
#include "support/ui/ui_driver.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

// Renders each choice as value=text, so a whole list can be compared at once; a null value leaves
// the part before the sign empty.
QStringList Described(const std::vector<Choice>& choices)
{
    QStringList lines;
    for (const Choice& choice : choices)
        lines << choice.value.toString() + '=' + choice.text;
    return lines;
}

template <class... Enumerations>
void ExpectACaptionForEachValue()
{
    // The argument only carries the type, because a lambda's template parameter cannot be named
    // conveniently at the call.
    const auto check = []<class E>(E) {
        QList<E> offered;
        for (const Choice& choice : PickList<E>())
            offered << choice.value.toEnum<E>();
        // Comparing whole lists catches a value that is absent, repeated or out of the
        // enumeration's order.
        EXPECT_EQ(offered, reflect::enumValues<E>()) << typeid(E).name();
    };
    (check(Enumerations{}), ...);
}

template <class... Enumerations>
void ExpectAnIconForEachValue()
{
    // The braced list needs one common element type, which works because ImagePickList gives the
    // same type for each enumeration.
    for (const auto& choices : {ImagePickList<Enumerations>()...}) {
        for (const GridChoice& choice : choices)
            EXPECT_FALSE(choice.icon.isNull()) << choice.text.toStdString();
    }
}

TEST(PickLists, EveryValueHasItsCaption)
{
    ExpectACaptionForEachValue<
        TTBSubitemChildType, TMethodReferenceList, TFinancialDataKind, TEngagementReportKind, TEngagementDataKind,
        TAttachedFileType, TLSWorkingPaperType, TItemLinkType, TAuditPlanMilestone, TImpactOnChildren, TAuditType,
        TAuditAccountingType, TEngagementKind, TReviewState, TRiskLikelihood, TRiskImpact, TRiskScore,
        TRiskCAAssertionStatus, TPlanningRiskLevel, TControlType, TControlComponent, TFindingStatus, TFindingRiskLevel,
        TDeadlineState, TAdjustmentKind, TIncomeStatementGroup, TAccountItemGroup, TTrialBalanceValue, TValueCalcType,
        TStatementFormulaFilterType, TStatementFormulaOperator, TContractState, TBillingKind, TInvoicingKind,
        TLimitKind, TPaymentType, TQuoteState, TOrderState>();
    // A value without a caption gives an empty text, not an error.
    EXPECT_EQ(CaptionOf(TFindingRiskLevel(0)), "");
}

TEST(PickLists, PicturedValuesHaveKnownIcons)
{
    // The driver must live until the end of the test, while the icons are looked up.
    const test::UiDriver failsOnAnUnknownIcon;
    ExpectAnIconForEachValue<TAuditType, TEngagementKind, TContractState, TPlanningRiskLevel, TTBSubitemChildType,
                             TReviewState, TQuoteState, TOrderState>();
    EXPECT_TRUE(IconOf(risNoRefs).isNull());
    EXPECT_FALSE(IconOf(risAllChecked).isNull());
}

TEST(PickLists, StylesChangeTheTextsButNotTheValues)
{
    EXPECT_EQ(Described(PickList<TValueFilter>()),
              QStringList({"-1=Only negative values", "0=All values", "1=Only positive values"}));
    // The number shown is the value itself: value 3 becomes "3 - Possible".
    EXPECT_EQ(Described(PickList<TRiskLikelihood>(plsNumbered))[3], "3=3 - Possible");
    EXPECT_EQ(Described(PickList<TAccountItemGroup>(plsWithCodes)).first(2),
              QStringList({"0=- - <none>", "1=LTA - Long-Term Assets"}));

    // The added choice comes first and holds a null value, which keeps it distinct from the real
    // value 0.
    const auto withNone = PickList<TAuditAccountingType>(plsWithNone);
    EXPECT_TRUE(withNone.front().value.isNull());
    EXPECT_EQ(Described(withNone), QStringList({"=<none>", "0=6-column trial balance", "1=1-column trial balance"}));
}

} // namespace
} // namespace quenley
