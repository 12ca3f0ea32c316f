/*
 * Provides what windows that plan hours in a grid have in common: the plan grid itself, its name
 * column with footer captions, footer cells, a colour legend and the command that sets one value
 * on the selected cells. The constructor settles ReadOnly from the user's rights, and the grid and
 * the command follow it. Typed values run from SetValue through SetSelectionValue to
 * WriteSelection, which answers with the refusals to show.
 */
#include "planning/strategic/plan_grid_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

#include <QFontMetrics>
#include <QLabel>

namespace quenley {

QString JoinedName(const Value& code, const Value& name)
{
    return (code.toString() + ' ' + name.toString()).trimmed();
}

TPlanGridForm::TPlanGridForm(const TWindowInfo& info, qint64 planID)
    : TTemplatePDBSDIForm(info),
      acSetValue(this, "acSetValue", tr("Set value"), "edit", [this] { SetValue(); }),
      FPlanID(planID)
{
    // Any right other than aclWrite makes the window read-only. PlanGrid passes on the value
    // ReadOnly has when it is called, while the action asks for it anew.
    ReadOnly = VelServices->GetUser().GetACL("Planning") != aclWrite;
    acSetValue.enabledWhen([this] { return !ReadOnly; });
}

const TPlanningColors& TPlanGridForm::Colors()
{
    return AppProperties().ColorsProperties.PlanningColors;
}

std::vector<Choice> TPlanGridForm::RiskLevels()
{
    return PickList<TPlanningRiskLevel>();
}

GridColumn TPlanGridForm::RiskLevelColumn()
{
    return GridColumn{"ACCEPTED_RISKLEVEL"}.choices(ImagePickList<TPlanningRiskLevel>());
}

QString TPlanGridForm::PlanCaption(const Value& code, const Value& name)
{
    return tr("Plan") + " - " + JoinedName(code, name);
}

Grid TPlanGridForm::PlanGrid(std::function<void(const GridCell&, CellStyle&)> style,
                             std::function<bool(const GridCell&)> canEdit)
{
    Grid grid{grPlan, mtPlan};
    grid.updateOnly()
        .readOnly(ReadOnly)
        .frozen(2)
        .multiSelect()
        .filterRow()
        .navigator({}, NavigatorButton::Moves | NavigatorButton::Search)
        .option(&GridOptions::postOnNextColumn, true)
        .option(&GridOptions::emptyText, tr("Select customer and period, then click Edit"))
        .style(std::move(style))
        .canEdit(std::move(canEdit))
        .stretch(1);
    return grid;
}

Layout TPlanGridForm::Legend(const std::vector<std::pair<QString, QColor>>& types, int columns)
{
    std::vector<Column> parts(std::max(columns, 1));
    // Rounds up, so the last index stays within `parts`: 5 types in 2 columns give 3 per column,
    // the first 3 and then 2. Having at least one column keeps the divisor above 0.
    const auto perColumn = (types.size() + parts.size() - 1) / parts.size();
    int index = 0;
    for (const auto& [caption, color] : types) {
        auto* square = new QLabel(caption);
        square->setObjectName(QStringLiteral("lbLegend%1").arg(index));
        square->setAutoFillBackground(true);
        // In the colours of the plan's cells, which follow the palette.
        const auto paint = [square, color] {
            QPalette palette;
            palette.setColor(QPalette::Window, themedBackground(color));
            square->setPalette(palette);
        };
        paint();
        // The square is the connection's context, so the repainting ends when the label is
        // destroyed.
        QObject::connect(&Theme::instance(), &Theme::changed, square, paint);
        square->setContentsMargins(6, 2, 6, 2);
        parts[index / perColumn].add(Item{square});
        ++index;
    }
    for (Column& part : parts)
        part.add(Stretch{});
    if (parts.size() == 1)
        return Group{tr("Hour types"), parts.front()};
    // The columns share the width, so that the squares stand alike.
    Across legend;
    for (Column& part : parts)
        legend.add(part.stretch(1));
    return Group{tr("Hour types"), legend};
}

GridColumn TPlanGridForm::NameColumn(const QStringList& footerCaptions, const std::function<bool(int row)>& bold) const
{
    // Captions are measured in bold, since `bold` may pick the widest of them; 220 is the least
    // width.
    QFont font = grPlan.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The cell's padding on both sides and its line.
    int width = 220;
    for (const QString& caption : footerCaptions)
        width = std::max(width, metrics.horizontalAdvance(caption) + 16);
    GridColumn name = GridColumn{"NAME"}.title(tr("Audited entities|Name")).width(width);
    // Text and style keep their own copies of the caption, the row and `bold`, because the footer
    // may ask for them after this method has returned.
    for (int row = 0; row < footerCaptions.size(); ++row)
        name.footer({.text = [text = footerCaptions[row]](const Value&) { return text; },
                     .style = [row, bold](CellStyle& style) { style.bold = bold(row); }},
                    row);
    return name;
}

GridTotal TPlanGridForm::FooterOf(std::function<const TFooterCell&()> cell)
{
    // `cell` is called anew for the text and for the style, so the footer follows figures that
    // change later. What it returns is a reference, which must stay valid while it is read.
    return GridTotal{.text = [cell](const Value&) { return cell().Text; },
                     .style =
                         [cell](CellStyle& style) {
                             const TFooterCell& shown = cell();
                             style.bold = shown.Bold;
                             if (shown.Lower)
                                 style.color = Colors().HoursLower;
                         }};
}

void TPlanGridForm::SetValue()
{
    if (const std::optional<QString> text = askText(tr("Set value"), tr("Value")))
        SetSelectionValue(*text);
}

void TPlanGridForm::SetSelectionValue(const QString& typed)
{
    // A negative number is refused before anything is written, and WriteSelection gets the number
    // as plain digits rather than as it was typed.
    if (TPlanUnits::ReadTyped(typed) < 0)
        return showWarning(tr("Planned hours cannot be negative."));
    const QStringList refusals = WriteSelection(QString::number(TPlanUnits::ReadTyped(typed)));
    if (!refusals.isEmpty())
        showWarning(refusals.join('\n'));
}

} // namespace quenley
