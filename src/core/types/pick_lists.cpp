/*
 * Turns the caption tables into choices for fields and gives the values their icons. PickList
 * walks a table from First upward and pairs each number with its text, while the IconOf overloads
 * choose an icon by the position of the value. ImagePickList joins the two, so the icons have to
 * follow the order of the captions. TIconColumns builds grid columns that show a yes or no as an
 * icon.
 */
#include "core/types/pick_lists.h"

#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

namespace quenley {
namespace {

QIcon IconAt(int position, const QStringList& names)
{
    return icon(names.value(position));
}

} // namespace

std::vector<Choice> PickList(const TCaptionTable& table, TPickListStyle style)
{
    std::vector<Choice> choices;
    if (style == plsWithNone)
        choices.push_back({Value(), TCaptions::tr("<none>")});

    for (int value = table.First; value < table.First + table.Captions.size(); ++value) {
        // Value 3 of TRiskLikelihood becomes "3 - Possible" when numbered. A table without codes
        // leaves the prefix empty, and the text is then the caption alone, without a dash.
        const QString prefix = style == plsNumbered    ? QString::number(value)
                               : style == plsWithCodes ? table.Code(value)
                                                       : QString();
        choices.push_back({value, prefix.isEmpty() ? table.Caption(value) : prefix + " - " + table.Caption(value)});
    }
    return choices;
}

std::vector<Choice> PlanTeamRoleChoices()
{
    std::vector<Choice> choices = PickList<TPlanTeamRole>();
    // Relies on "None" being the first caption and on the plain style, which puts no row before
    // it; the other roles keep their numbers.
    choices.front().value = Value();
    return choices;
}

QIcon IconOf(TAuditType value)
{
    return IconAt(value, {"flag", "redo", "calendar-month", "review", "document"});
}

QIcon IconOf(TEngagementKind value)
{
    return IconAt(value, {"engagement", "plan", "bank", "organisation", "sign", "money", "calendar-month", "folder"});
}

QIcon IconOf(TContractState value)
{
    return IconAt(value, {"calendar", "edit", "comment", "run", "complete", "cancel", "stop"});
}

QIcon IconOf(TContractorStatus value)
{
    return IconAt(value, {"flag", "favorite", "pause", "cancel", "success", "complete", "stop", "hidden", "users"});
}

QIcon IconOf(TQuoteState value)
{
    return IconAt(value, {"edit", "clock", "approve", "mail-send", "complete", "cancel"});
}

QIcon IconOf(TOrderState value)
{
    return IconAt(value, {"calendar", "run", "cancel"});
}

QIcon IconOf(TProductType value)
{
    return IconAt(value, {"folder", "tools", "product"});
}

QIcon IconOf(TTaskStatus value)
{
    return IconAt(value, {"calendar", "flag", "step-running", "step-done", "clock", "pause", "cancel"});
}

QIcon IconOf(TTaskPriority value)
{
    // The empty name holds the place of tpNone; without it each priority would get the icon of the
    // next one.
    return IconAt(value, {"", "down", "remove", "up", "warning"});
}

QIcon IconOf(TPriceCalc value)
{
    return IconAt(value, {"remove", "calculate", "lock"});
}

QIcon IconOf(TAdjustmentKind value)
{
    return IconAt(value, {"error", "move", "remove"});
}

QIcon IconOf(TPlanningRiskLevel value)
{
    // Has to come before the lookup: the [] of std::array promises no range check, and a number
    // outside prlLow to prlHigh would read beyond the five tones.
    if (value < prlLow || value > prlHigh)
        return {};
    return icon("flag",
                std::array{Tone::Positive, Tone::Accent, Tone::Warning, Tone::Violet, Tone::Negative}[value - prlLow]);
}

QIcon IconOf(TTBSubitemChildType value)
{
    return IconAt(value, {"table", "list-numbered", "filter", "sum"});
}

QIcon IconOf(TReviewState value)
{
    return IconAt(value - rvsCompleted, {"complete", "review"});
}

QIcon IconOf(TRefItemsState value)
{
    return IconAt(value - risHasRefs, {"link", "step-running", "complete", "review"});
}

GridColumn TIconColumns::Comment(const QString& field)
{
    return GridColumn{field}.choices({{0, tr("Without comment")}, {1, tr("With comment"), icon("comment")}}).iconOnly();
}

GridColumn TIconColumns::Attachments(const QString& field)
{
    // Captures a copy of the field name, because the column's functions run later, when the
    // reference passed in may be gone.
    const auto any = [field](const Row& row) { return row[field].toInt64() != 0; };
    return GridColumn{field}
        .text([any](const Row& row) { return any(row) ? tr("With attachments") : tr("Without attachments"); })
        .style([any](const Row& row, CellStyle& style) { style.icon = any(row) ? icon("attachment") : QIcon(); })
        .iconOnly();
}

} // namespace quenley
