/*
 * Adapts the shared tree window to an audit program: the constructor passes captions and settings
 * to the base, and the overrides add a state column and an objectives tab. The tab's text is asked
 * from the paper through TargetLines, so the form keeps no copy of it. Show is the way in and
 * blocks until the window closes.
 */
#include "engagement/checklists/program/program_form.h"

#include "core/types/pick_lists.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

TAuditDataItemsProgramsForm::TAuditDataItemsProgramsForm(TAuditDataItemProgram& item, bool readOnly)
    : TAuditDataTreeItemForm(
          item, readOnly, {.Caption = tr("Program"), .Icon = "list-numbered", .HelpContext = 201122, .Size = {150, 40}},
          tr("Step"), AppProperties().ProgramProperties, tr("Steps")),
      FProgram(item)
{
    // The text is empty for each node because the column shows just an icon, which StyleCell
    // picks.
    Elements.field(Field{"State", tr("Status")}, [](const TNode&) { return QString(); });
    acPPropMode.setToolTip(tr("The settings of the papers that the steps refer to"));
    meETragets.setObjectName("meETragets");
    meETragets.setReadOnly(true);
    meETragets.setProperty(kLockedProperty, true);
    meETragets.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TAuditDataItemsProgramsForm::Show(TAuditDataItemProgram& item, bool readOnly)
{
    TInstance<TAuditDataItemsProgramsForm>(item, readOnly).ShowModal();
}

std::vector<GridColumn> TAuditDataItemsProgramsForm::KindColumns()
{
    return {GridColumn{"State"}.width(22).iconOnly().titleIcon(icon("link"))};
}

void TAuditDataItemsProgramsForm::StyleCell(TAuditDataTreeElement& element, const GridCell& cell, CellStyle& style)
{
    // With no references the cell stays blank.
    if (cell.is("State") && element.RefItems().ItemsState() != risNoRefs)
        style.icon = IconOf(element.RefItems().ItemsState());
}

std::vector<std::pair<QString, QWidget*>> TAuditDataItemsProgramsForm::KindElementTabs()
{
    return {{tr("Objectives"), &meETragets}};
}

void TAuditDataItemsProgramsForm::ShowKindElement(TAuditDataTreeElement* element)
{
    // The cast holds because BuildProgramTree makes each element a TAuditDataItemProgramItems.
    meETragets.setPlainText(
        element ? FProgram.TargetLines(static_cast<TAuditDataItemProgramItems&>(*element)).join('\n') : QString());
}

} // namespace quenley
