/*
 * Extends the general lines form into the checklist editor, with weights, activation and default
 * answers for the lines, an activation column for references and a page of conclusions. The line
 * controls pass a new value on through ApplyNow as soon as it changes; ShowOwn fills and locks
 * them, and TakeOwn copies them back into a line. Conclusions take another path: they are edited
 * in a table of their own and compared with the checklist only in TakeOwnPages.
 */
#include "methodology/item_editors/checklist/checklist_form.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

// Returns the questions of one checklist that bear at least one of the four marks, with the
// member's access level to the paper. The parameter :ITEM_ID is the paper's identifier
// (STEPITEM_ID), whereas the ITEM_ID returned is the question's. The joins are inner, so a paper
// absent from the user's view gives no rows.
const Sql kMarkedQuestions{
    "select D.ITEM_ID, D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER,"
    " D.CHECKED_BY_PARTNER, I.ACTUAL_ACCESS_LEVEL as PAPER_LEVEL"
    " from VIEW_USER_AD_IT_CHECKLIST_ITEMS D"
    " join TM_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID"
    " join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = Q.STEPITEM_ID and I.AUDIT_ID = Q.AUDIT_ID"
    " where D.AUDIT_ID = :AUDIT_ID and Q.STEPITEM_ID = :ITEM_ID and (D.COMPLETED = 1"
    " or D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1)"};

// ciaBoth leaves the switch and shares "Always" with any value outside the enumerators.
QString ActiveOnText(TChecklistItemActivation activeOn)
{
    switch (activeOn) {
    case ciaYes:
        return QCoreApplication::translate("TAuditStructChecklistForm", "Yes");
    case ciaNo:
        return QCoreApplication::translate("TAuditStructChecklistForm", "No");
    case ciaBoth:
        break;
    }
    return QCoreApplication::translate("TAuditStructChecklistForm", "Always");
}

} // namespace

TAuditStructChecklistForm::TAuditStructChecklistForm(TAuditStructChecklist& item)
    : TAuditStructLinesForm(
          item, [&item]() -> TAuditStructChecklistItem& { return item.Checklist(); },
          {.Caption = ItemEditorCaption(item, item.Name()),
           .Icon = "checklist",
           .HelpContext = 303020,
           .Size = {150, 40}},
          tr("Items"), AppProperties().ChecklistProperties),
      FItem(item)
{
    // The text is worked out from the reference itself, so SetReferencesActiveOn has only to
    // repaint the grid. It is empty where no reference stands behind the row.
    References.field(Field{"ActiveOn", tr("Active on")}, [this](const int& index) {
        const TAuditRefStepItem* reference = ShownReference(index);
        return reference ? ActiveOnText(reference->ActiveOn) : QString();
    });

    // The caption follows the code too, as the root line shows it.
    fraGeneral->edShif.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });

    // Both fields are required; the value also serves as the key under which TakeOwnPages stores
    // the name.
    Conclusions.createTable({Field{"ConclusionName", tr("Name"), FieldType::String, 1024}.required(),
                             Field{"ConclusionValue", tr("Value"), FieldType::Integer}.required()});

    rgParentValue.changed.add([this] {
        ApplyNow(
            [this](auto& line) { line.ItemActivationOn = TChecklistItemActivation(rgParentValue.value().toInt()); });
        Lines.repaint();
    });
    // The repaint is needed because StyleLine draws its corner mark from the default answer.
    rgDefaultValue.changed.add([this] {
        ApplyNow([this](auto& line) { line.ItemDefaultValue = TItemTriState(rgDefaultValue.value().toInt()); });
        Lines.repaint();
    });
    // The root carries no weight of its own, so it is passed over here and for the "No" weight
    // below, as in TakeOwn.
    seWeightYes.changed.add([this] {
        ApplyNow([this](auto& line) {
            if (!line.IsRoot())
                line.ItemWeightOnY = int(seWeightYes.value().toInt64());
        });
    });
    seWeightNo.changed.add([this] {
        ApplyNow([this](auto& line) {
            if (!line.IsRoot())
                line.ItemWeightOnN = int(seWeightNo.value().toInt64());
        });
    });
}

Layout TAuditStructChecklistForm::BuildLayout()
{
    const MenuItems lineCommands{acEAdd, acEDelete, acEPaste, Separator{},
                                 SubMenu{tr("Default value"), "", {acEDefaultNone, acEDefaultNo, acEDefaultYes}}};
    const MenuItems referenceCommands{
        acRefAdd,    acRefRemove,
        Separator{}, SubMenu{tr("Active on"), "", {acRefActiveOnBoth, acRefActiveOnYes, acRefActiveOnNo}},
        acRefMakeRO, acRefMakeRW};
    // "ActiveOn" is the calculated field that the constructor adds to References, and the names
    // must match. Several rows can be selected, since the activation commands work on all of
    // SelectedReferences().
    Grid references = ReferencesGrid({GridColumn{"No"}.width(40), GridColumn{"Name"}.stretch(),
                                      GridColumn{"Type"}.width(120), GridColumn{"ActiveOn"}.width(80)},
                                     referenceCommands)
                          .multiSelect();
    // The columns refer by name to the fields that the constructor creates in Conclusions.
    Grid conclusions = Grid{grConclusions, Conclusions}
                           .columns({GridColumn{"ConclusionName"}.stretch(), GridColumn{"ConclusionValue"}.width(80)})
                           .multiSelect()
                           .navigator();
    Layout elementGeneral =
        Page{tr("General"),
             Across{Group{tr("Visualisation"), rgListVisualisation, rgNumberingType, chInfoItem, edBullet}.named(
                        "lgVisualisation"),
                    Column{Group{tr("Weight"), seWeightYes, seWeightNo}.named("lgWeight"),
                           Group{tr("Activation"), rgParentValue}.named("lgActivation")},
                    Column{Group{tr("Values"), rgDefaultValue}.named("lgValues"),
                           Group{tr("Links"), rgReference}.named("lgLinks")}}}
            .named("tsElementGeneral");
    return Column{Tabs{GeneralPage(), ItemsPage(std::move(elementGeneral), lineCommands, referenceCommands, references),
                       Page{tr("Conclusions"), conclusions}.named("tsConclusions"), DependenciesPage()},
                  FormButtons(acChecklistImport, acChecklistExport)};
}

// The statement is a constant of this file, so the pointer stays valid while the program runs.
const Sql* TAuditStructChecklistForm::LineMarksQuery() const
{
    return &kMarkedQuestions;
}

// All four controls are locked when `below` is false or the line is signed off. Activation is also
// locked when KeepsPlace holds: such a line, not signed off, can still change its weights and
// default answer but not when it is active.
void TAuditStructChecklistForm::ShowOwn(TAuditStructChecklistItem& line, bool below)
{
    seWeightYes.setValue(line.ItemWeightOnY);
    seWeightNo.setValue(line.ItemWeightOnN);
    rgParentValue.setValue(int(line.ItemActivationOn));
    rgDefaultValue.setValue(int(line.ItemDefaultValue));
    const bool locked = !below || SignedOff(line);
    seWeightYes.setLocked(locked);
    seWeightNo.setLocked(locked);
    rgParentValue.setLocked(locked || KeepsPlace(line));
    rgDefaultValue.setLocked(locked);
}

// The reverse of ShowOwn, except that the root takes only the activation and keeps its stored
// weights and default answer.
void TAuditStructChecklistForm::TakeOwn(TAuditStructChecklistItem& line)
{
    line.ItemActivationOn = TChecklistItemActivation(rgParentValue.value().toInt());
    if (!line.IsRoot()) {
        line.ItemWeightOnY = int(seWeightYes.value().toInt64());
        line.ItemWeightOnN = int(seWeightNo.value().toInt64());
        line.ItemDefaultValue = TItemTriState(rgDefaultValue.value().toInt());
    }
}

void TAuditStructChecklistForm::StyleLine(const TAuditStructChecklistItem& line, const GridCell& cell,
                                          CellStyle& style) const
{
    // The default answer shows as a small triangle in the lower right corner of the question's text.
    if (!cell.is("Name") || line.ItemDefaultValue == itsNone)
        return;
    // itsNone has already returned above, so whatever is not itsNo gets the green mark.
    style.cornerMark = line.ItemDefaultValue == itsNo ? QColor(Qt::red) : QColor(Qt::darkGreen);
    style.cornerMarkAt = Qt::BottomRightCorner;
}

QString TAuditStructChecklistForm::NameDialogCaption(const TAuditStructChecklistItem& line) const
{
    return tr("UID: ") + QString::number(line.UID);
}

// The entries are keyed by points, which become the value column; the text becomes the name.
void TAuditStructChecklistForm::LoadOwnPages()
{
    for (const auto& [points, text] : FItem.Conclusion().Entries())
        Conclusions.append({{"ConclusionName", text}, {"ConclusionValue", points}});
}

// Completes a row still being edited, so that it counts when TakeOwnPages goes through the rows;
// this therefore has to come first.
void TAuditStructChecklistForm::PostOwnPages()
{
    if (Conclusions.isEditing())
        Conclusions.post();
}

// The indexes refer to the references of the line now shown, so the selection must belong to that
// line.
void TAuditStructChecklistForm::SetReferencesActiveOn(TChecklistItemActivation activeOn)
{
    for (const int index : SelectedReferences())
        Shown()->RefElements.SetActiveOn(index, activeOn);
    References.repaint();
}

// Applies only what differs. With 10 "Low" and 20 "High" stored, and 10 "Low" and 30 "High" in the
// table, 20 is removed, 30 is set and 10 is left alone. Changing a conclusion's points thus means
// a removal and an addition.
void TAuditStructChecklistForm::TakeOwnPages()
{
    TAuditStructChecklistConclusions& conclusions = FItem.Conclusion();
    // Keyed by points, so each value keeps one name: if two rows both have 10, the later row's
    // name stands.
    std::map<int, QString> shown;
    for (const Row& row : Conclusions.rows())
        shown[row["ConclusionValue"].toInt()] = row["ConclusionName"].toString();
    // Collected first and removed afterwards, because removing entries while looping over them
    // would break the loop.
    std::vector<int> gone;
    for (const auto& [points, text] : conclusions.Entries()) {
        if (!shown.contains(points))
            gone.push_back(points);
    }
    for (const int points : gone)
        conclusions.Remove(points);
    for (const auto& [points, text] : shown) {
        // An entry with the same points and text is skipped, so taking over an unedited page does
        // not report a change.
        if (conclusions.Entries().contains(points) && conclusions.Entries().at(points) == text)
            continue;
        conclusions.Set(points, text);
        FItem.DoChange();
    }
    // Removals are reported once, however many there were, while each entry set above reports its
    // own change.
    if (!gone.empty())
        FItem.DoChange();
}

} // namespace quenley
