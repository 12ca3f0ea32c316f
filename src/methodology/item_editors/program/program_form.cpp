/*
 * Puts together the window in which a program's procedures and objectives are edited. Two object
 * trees draw on the item's one list of objectives: the first edits their texts, the second ticks
 * those that the shown procedure serves. Both hold only IDs and look the objective up at each
 * read, so a command that adds or deletes one must reload both. Changes go straight into the item
 * in memory, and sign-off limits them: the ticks of a signed-off procedure are fixed.
 */
#include "methodology/item_editors/program/program_form.h"

#include "ui/settings/vel_properties.h"
#include "util/procs/numbering.h"

namespace quenley {
namespace {

// Gives a row for each procedure with at least one of the four marks; one without marks is simply
// absent. The parameter ITEM_ID is the program item, while the ITEM_ID returned is the procedure.
// Both joins compare AUDIT_ID too, or rows of another audit with the same item ID would come in.
const Sql kMarkedProcedures{
    "select D.ITEM_ID, D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER,"
    " D.CHECKED_BY_PARTNER, I.ACTUAL_ACCESS_LEVEL as PAPER_LEVEL"
    " from VIEW_USER_AD_IT_PROGRAM_ITEMS D"
    " join TM_IT_PROGRAM_ITEMS P on P.ITEM_ID = D.ITEM_ID and P.AUDIT_ID = D.AUDIT_ID"
    " join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = P.STEPITEM_ID and I.AUDIT_ID = P.AUDIT_ID"
    " where D.AUDIT_ID = :AUDIT_ID and P.STEPITEM_ID = :ITEM_ID and (D.COMPLETED = 1"
    " or D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1)"};

} // namespace

const Sql* TAuditStructProgramsForm::LineMarksQuery() const
{
    return &kMarkedProcedures;
}

// The lambda asks the item for its root at each call instead of keeping a reference, because
// loading and unloading the item replace the root object.
TAuditStructProgramsForm::TAuditStructProgramsForm(TAuditStructProgram& item)
    : TAuditStructLinesForm(
          item, [&item]() -> TAuditStructProgramItem& { return item.Program(); },
          {.Caption = ItemEditorCaption(item, item.Name()),
           .Icon = "list-numbered",
           .HelpContext = 303030,
           .Size = {150, 40}},
          tr("Item"), AppProperties().ProgramProperties),
      Objectives({.roots =
                      [this] {
                          // The IDs are collected anew at each call, in the order of the item's
                          // list, so a reload is enough to show added and deleted objectives.
                          std::vector<qint64> ids;
                          for (const auto& objective : FItem.Objectives().Items())
                              ids.push_back(objective.ID);
                          return ids;
                      }}),
      ProcedureObjectives({.roots =
                               [this] {
                                   std::vector<qint64> ids;
                                   for (const auto& objective : FItem.Objectives().Items())
                                       ids.push_back(objective.ID);
                                   return ids;
                               }}),
      FItem(item)
{
    Objectives.field(Field{"No", tr("№")}, [this](const qint64& id) {
        // The position counts from 0 and the numbering from 1, so the third objective is passed as
        // 3. The bracket is added here.
        return IntToAlphabetDigits(ObjectiveIndex(id) + 1, u"abcdefghijklmnopqrstuvwxyz") + ')';
    });
    Objectives.field(
        Field{"Objective", tr("Objective"), FieldType::String, 1024},
        [this](const qint64& id) {
            // The row may outlast its objective until the next reload; the lookup then gives -1
            // and the cell stays empty.
            const int index = ObjectiveIndex(id);
            return index >= 0 ? FItem.Objectives().Items()[index].Text : QString();
        },
        [this](const qint64& id, const Value& value) {
            if (const int index = ObjectiveIndex(id); index >= 0)
                FItem.Objectives().SetText(index, value.toString());
            // The other tree shows the same text. Its IDs are unchanged, so a repaint does without
            // a reload.
            ProcedureObjectives.repaint();
        });
    ProcedureObjectives.field(
        Field{"Served", tr("Served"), FieldType::Boolean},
        [this](const qint64& id) {
            // The tick is worked out from the shown procedure at each read; with no procedure
            // shown every box is clear.
            return Shown() && std::ranges::find(Shown()->ItemObjectives, id) != Shown()->ItemObjectives.end();
        },
        [this](const qint64& id, const Value& value) {
            // The same condition as in the grid's canEdit, held here too so that no value set by
            // another way changes a signed-off procedure or the root.
            if (!Shown() || Shown()->IsRoot() || SignedOff(*Shown()))
                return;
            auto& served = Shown()->ItemObjectives;
            // Keeps each ID in the list at most once. ChangeTargetID replaces only the first
            // match, and SaveRow would insert the link of a repeated new ID twice.
            const bool known = std::ranges::find(served, id) != served.end();
            if (value.toBool() && !known)
                served.push_back(id);
            else if (!value.toBool() && known)
                std::erase(served, id);
            Shown()->DoChange();
        });
    ProcedureObjectives.field(Field{"Objective", tr("Objective")}, [this](const qint64& id) {
        const int index = ObjectiveIndex(id);
        return index >= 0 ? FItem.Objectives().Items()[index].Text : QString();
    });

    acRefMakeRO.setText(tr("Read only"));

    // The children show the bullet as it is typed; an empty field stands for a space until the procedure is left.
    QObject::connect(&edBullet, &QLineEdit::textEdited, this, [this](const QString& text) {
        ApplyNow([&](TAuditStructProgramItem& line) { line.ItemBullet = text.isEmpty() ? QChar(' ') : text.front(); });
        Lines.repaint();
    });
}

TAuditStructProgramsForm::~TAuditStructProgramsForm()
{
    // Both trees are emptied while the whole form still exists. The grids are declared after the
    // trees, so they are destroyed before them once this body ends.
    ProcedureObjectives.clear();
    Objectives.clear();
}

int TAuditStructProgramsForm::ObjectiveIndex(qint64 id) const
{
    // Turns an ID into the position that the methods of the objectives need. With the IDs 12, 15
    // and -2 in the list, 15 gives 1, -2 gives 2 and an unknown 99 gives -1.
    const auto& items = FItem.Objectives().Items();
    const auto found = std::ranges::find_if(items, [id](const auto& objective) { return objective.ID == id; });
    return found == items.end() ? -1 : int(found - items.begin());
}

bool TAuditStructProgramsForm::ServedBySignedOff(qint64 objective, const TAuditStructProgramItem& line) const
{
    // Both must hold for the same line: a signed-off line that serves other objectives does not
    // count, nor does an unsigned one that serves this objective.
    if (SignedOff(line) && std::ranges::find(line.ItemObjectives, objective) != line.ItemObjectives.end())
        return true;
    // The search goes down even where this line does not match, so an unsigned parent does not
    // hide a signed-off procedure below it.
    for (int index = 0; index < line.Count(); ++index)
        if (ServedBySignedOff(objective, line[index]))
            return true;
    return false;
}

Layout TAuditStructProgramsForm::BuildLayout()
{
    const MenuItems lineCommands{acEAdd, acEDelete, acEPaste};
    const MenuItems referenceCommands{acRefAdd, acRefRemove, Separator{}, acRefMakeRO, acRefMakeRW};
    const MenuItems objectiveCommands{acTAdd, acTDelete, acTPaste};
    Grid references = ReferencesGrid(
        {GridColumn{"No"}.width(40), GridColumn{"Name"}.stretch(), GridColumn{"Type"}.width(120)}, referenceCommands);
    Grid served =
        Grid{vstEObjectives, ProcedureObjectives}
            .columns({GridColumn{"Served"}.width(40), GridColumn{"Objective"}.stretch().readOnly()})
            .updateOnly()
            .unsortable()
            .wrapText()
            .remember({})
            .canEdit([this](const GridCell&) { return Shown() && !Shown()->IsRoot() && !SignedOff(*Shown()); })
            .style([this](const GridCell& cell, CellStyle& style) {
                // Must stay the opposite of canEdit above, so that the greyed rows are those that
                // cannot be ticked. It is tested first, so a served objective of a signed-off
                // procedure is greyed and not highlighted.
                if (!Shown() || Shown()->IsRoot() || SignedOff(*Shown())) {
                    style.greyed = true;
                } else if (cell.row["Served"].toBool()) {
                    style.background = QApplication::palette().highlight().color();
                    style.color = QApplication::palette().highlightedText().color();
                }
            });
    Grid objectives = Grid{vstObjectives, Objectives}
                          .columns({GridColumn{"No"}.width(50).readOnly(), GridColumn{"Objective"}.stretch()})
                          .updateOnly()
                          .unsortable()
                          .wrapText()
                          .remember({})
                          .style([](const GridCell& cell, CellStyle& style) {
                              if (cell.is("No"))
                                  style.background = QApplication::palette().toolTipBase().color();
                          })
                          .onActivate([this] { EditObjective(); })
                          .contextMenu(objectiveCommands);
    Layout procedureGeneral = Page{
        tr("General"),
        Across{Group{tr("Visualisation"), rgListVisualisation, rgNumberingType, chInfoItem, edBullet}.named(
                   "lgVisualisation"),
               Column{Group{tr("Links"), rgReference}.named("lgLinks"),
                      Group{tr("Objectives"), served}.named("lgObjectives")}
                   .stretch(1)}}.named("tsElementGeneral");
    return Column{Tabs{GeneralPage(),
                       ItemsPage(std::move(procedureGeneral), lineCommands, referenceCommands, references),
                       Page{tr("Objectives"), Across{Column{objectives}.flush().stretch(1),
                                                     ToolBar(objectiveCommands).vertical().named("tbObjectives")}
                                                  .flush()}
                           .named("tsObjectives"),
                       DependenciesPage()},
                  FormButtons(acProgramImport, acProgramExport)};
}

void TAuditStructProgramsForm::LoadOwnPages()
{
    // Only the program's own list belongs here; the ticks depend on the shown procedure and are
    // reloaded in LineShown.
    Objectives.reload();
}

void TAuditStructProgramsForm::LineShown()
{
    ProcedureObjectives.reload();
}

void TAuditStructProgramsForm::RefreshObjectives()
{
    Objectives.reload();
    ProcedureObjectives.reload();
}

void TAuditStructProgramsForm::EditObjective()
{
    const int index = ObjectiveIndex(Objectives.current());
    if (index < 0)
        return;
    // The dialog works on a copy, so cancelling leaves the item as it was. The length is the same
    // as that of the grid's Objective field.
    QString text = FItem.Objectives().Items()[index].Text;
    if (!VelServices->GetDialogs().EditText(text, {.Length = 1024}))
        return;
    FItem.Objectives().SetText(index, text);
    RefreshObjectives();
}

void TAuditStructProgramsForm::AddObjective()
{
    // The number is the count before adding plus one: with two objectives present the new one is
    // "Objective#3". It is only a starting text and need not be unique after deletions.
    FItem.Objectives().New(tr("Objective") + "#" + QString::number(FItem.Objectives().Count() + 1));
    RefreshObjectives();
}

void TAuditStructProgramsForm::DeleteObjective()
{
    const int index = ObjectiveIndex(Objectives.current());
    // The index is checked first, so that nothing is asked when there is no current objective.
    if (index < 0 || !confirm(tr("Delete record?")))
        return;
    FItem.Objectives().Delete(index);
    RefreshObjectives();
}

void TAuditStructProgramsForm::PasteObjectives()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Text that ends in a line break gives an empty last part: "a\nb\n" splits into "a", "b" and
    // "". That part is dropped, leaving two objectives, while an empty row in the middle becomes
    // an objective without text. The trimming below also takes off the carriage return of Windows
    // line ends.
    QStringList rows = text.split('\n');
    if (text.endsWith('\n'))
        rows.removeLast();
    for (const QString& row : rows)
        FItem.Objectives().New(row.trimmed());
    RefreshObjectives();
}

} // namespace quenley
