/*
 * Shows a questionnaire's questions as an editable tree beside its general page and dependencies.
 * The tree rows are the XML elements of the item's own document, so each edit, move or removal
 * changes that document at once, and the handlers for adding, removing and moving then call
 * DoChange and rebuild the affected rows. Nothing is sent to the database until SaveExecute copies
 * the pages into the item and saves it. The top row stands for the item itself and is guarded by
 * IsQuestion wherever only a question will do.
 */
#include "methodology/item_editors/questionnaire/questionnaire_form.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "methodology/item_editors/exchange/line_sheet.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"

#include <QLocale>

namespace quenley {

// Questions is declared before FItem and is therefore constructed first, so its roots callback
// must not run until FItem is bound. The rows are built later, by the reload in DoCreate.
TAuditStructQuestionnaireForm::TAuditStructQuestionnaireForm(TAuditStructQuestionnaire& item)
    : TTemplateSDIForm({.Caption = ItemEditorCaption(item, item.Name()),
                        .Icon = "question",
                        .HelpContext = 303060,
                        .Size = {150, 40}}),
      Questions({.roots = [this] { return std::vector<xml::Element>{Top()}; },
                 .children =
                     [](const xml::Element& node) {
                         // The "Questions" list elements inside a question never become rows: the
                         // children of a question are taken straight from its list. A question
                         // without such a list is a leaf.
                         const xml::Element list = QuestionList(node);
                         if (!list)
                             return std::vector<xml::Element>{};
                         const QList<xml::Element> children = list.children("Question");
                         return std::vector<xml::Element>(children.begin(), children.end());
                     }}),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      FItem(item),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraItemDependencies");

    // The wrapper works on the element itself, so assigning to one of its properties changes the
    // item's document, even through a temporary.
    const auto question = [](const xml::Element& node) { return TXMLBRMPQuestionType(node); };
    // The top row shows the item's ShifName, and its setter ignores a value, since there is no
    // question to write it to.
    Questions.field(
        Field{"Text", tr("Text")},
        [this, question](const xml::Element& node) {
            return IsQuestion(node) ? question(node).QuestionText() : FItem.ShifName();
        },
        [this, question](const xml::Element& node, const Value& value) {
            if (IsQuestion(node))
                question(node).QuestionText = value.toString();
        });
    Questions.field(
        Field{"Code", tr("Code"), FieldType::String, 20},
        [this, question](const xml::Element& node) { return IsQuestion(node) ? question(node).Code() : QString(); },
        [this, question](const xml::Element& node, const Value& value) {
            if (IsQuestion(node))
                question(node).Code = value.toString();
        });
    // Without a setter the field cannot be typed into; EditCell flips the flag when the cell is
    // activated.
    Questions.field(Field{"Informational", tr("Informational")}, [this, question](const xml::Element& node) {
        return IsQuestion(node) ? QString(question(node).InfoItem() ? "Y" : "N") : QString();
    });
    Questions.field(
        Field{"Weight", tr("Weight")},
        [this, question](const xml::Element& node) {
            return IsQuestion(node) ? QLocale().toString(question(node).Weight()) : QString();
        },
        [this, question](const xml::Element& node, const Value& value) {
            if (!IsQuestion(node))
                return;
            bool ok = false;
            // Weights are read and shown in the user's locale: where the decimal sign is a comma,
            // "0,5" gives 0.5. Text that does not parse throws before the assignment, so the old
            // weight stays.
            const double weight = QLocale().toDouble(value.toString().trimmed(), &ok);
            if (!ok)
                throw Error(tr("\"%1\" is not a number.").arg(value.toString()));
            question(node).Weight = weight;
        });
    Questions.field(
        Field{"ID", tr("ID")},
        [this, question](const xml::Element& node) { return IsQuestion(node) ? question(node).ID() : QString(); },
        [this, question](const xml::Element& node, const Value& value) {
            if (IsQuestion(node))
                question(node).ID = value.toString().trimmed();
        });

    // The window title follows the name in the edit box, not the one stored in the item.
    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
    dxiBorderValue.setValue(FItem.BorderValue());
}

// Members are destroyed in reverse order of declaration, so vst goes before Questions. Emptying
// the tree here lets its rows go while the grid and the item's document still exist.
TAuditStructQuestionnaireForm::~TAuditStructQuestionnaireForm()
{
    Questions.clear();
}

Layout TAuditStructQuestionnaireForm::BuildLayout()
{
    // One list feeds both the toolbar and the context menu, so a command added here appears in
    // both.
    const MenuItems questionCommands{acNodeAdd, acNodeRemove};
    // The column names must match the fields given to Questions in the constructor, and EditCell
    // chooses its action by the same names.
    Grid questions =
        Grid{vst, Questions}
            .columns({GridColumn{"Text"}.stretch(), GridColumn{"Code"}.width(70),
                      GridColumn{"Informational"}.width(90).readOnly(), GridColumn{"Weight"}.width(60),
                      GridColumn{"ID"}.width(290)})
            .unsortable()
            .updateOnly()
            .expanded()
            .wrapText()
            .remember({})
            .canEdit([this](const GridCell& cell) { return IsQuestion(Questions.node(cell.row)); })
            .style([this](const GridCell& cell, CellStyle& style) {
                // Bold marks the top row and the informational questions. The top row is tested
                // first, because it is no question and must not be wrapped as one.
                const xml::Element node = Questions.node(cell.row);
                style.bold = !IsQuestion(node) || TXMLBRMPQuestionType(node).InfoItem();
            })
            .draggable([this](const Row& row) { return IsQuestion(Questions.node(row)); })
            .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                    [this](const GridDrop& drop) {
                        // The drop is checked again when it happens, and the row that moves is the
                        // single one that CanDrop insists on.
                        if (CanDrop(drop))
                            MoveQuestion(Questions.node(drop.rows.front()), Questions.node(drop.target), drop.position);
                    })
            .onActivate([this] { EditCell(vst.dataSet()->current()); })
            .contextMenu(questionCommands);
    return Column{
        Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
             Page{tr("Questions"), Across{ToolBar(questionCommands).named("tbQuestions"), dxiBorderValue, Stretch{}},
                  questions}
                 .named("tsQuestions"),
             Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
        Buttons{acImport, acExport, Stretch{}, Button{acSave}.primary(), acCancel}};
}

// The reload asks Top for the root, which makes the item load its questions. The item's
// SaveDetails depends on that, as it writes nothing while no tree is loaded.
void TAuditStructQuestionnaireForm::DoCreate()
{
    Questions.reload();
    Questions.select(Top());
}

void TAuditStructQuestionnaireForm::AddNode()
{
    // The current row may be the top node or a question; AddQuestion finds or creates the right
    // list for either.
    const xml::Element parent = Questions.current();
    if (!parent)
        return;
    const TXMLBRMPQuestionType question = AddQuestion(parent);
    question.Weight = 1.0;
    // The number is the count of direct siblings including the new question: in a list that held
    // two, the text ends in 3. It is only a starting text, not a key.
    question.QuestionText = tr("Question") + ' ' + QString::number(QuestionList(parent).children("Question").size());
    FItem.DoChange();
    // Reloading the parent's branch creates the new row, and only then can the parent be expanded
    // to show it.
    Questions.reload(parent);
    vst.setExpanded(Questions.find(parent), true);
}

void TAuditStructQuestionnaireForm::RemoveNode()
{
    const xml::Element node = Questions.current();
    // The test also covers an empty selection and the top node, which cannot be removed.
    if (!IsQuestion(node) || !confirm(tr("Delete selected item?")))
        return;
    // The parent is taken before the removal, while the node still has one. For a sub-question it
    // is the inner "Questions" list, which has no row, so the step up leads to the owning
    // question. For a top-level question it is Top itself, which does have a row.
    xml::Element parent = node.parent();
    if (parent.name() == "Questions" && parent != Top())
        parent = parent.parent();
    node.remove();
    FItem.DoChange();
    Questions.reload(parent);
    Questions.select(parent);
}

void TAuditStructQuestionnaireForm::EditCell(const Row& row)
{
    const xml::Element node = Questions.node(row);
    // The top row and an activation without a current column have nothing to edit.
    if (!IsQuestion(node) || !vst.currentColumn())
        return;
    const TXMLBRMPQuestionType question(node);
    const QString column = vst.currentColumn()->name();
    if (column == "Informational") {
        question.InfoItem = !question.InfoItem();
    } else if (column == "Weight") {
        const std::optional<QString> typed = askText(tr("Weight"), tr("Weight"), QLocale().toString(question.Weight()));
        bool ok = false;
        const double weight = typed ? QLocale().toDouble(typed->trimmed(), &ok) : 0;
        if (ok)
            question.Weight = weight;
    } else {
        // Any column other than Code and ID edits the question text. The limit of 20 for a code
        // repeats the length of the Code field in the constructor, so the two should change
        // together.
        QString text = column == "Code" ? question.Code() : column == "ID" ? question.ID() : question.QuestionText();
        if (!VelServices->GetDialogs().EditText(text, {.Length = column == "Code" ? 20 : 0}))
            return;
        if (column == "Code")
            question.Code = text;
        else if (column == "ID")
            question.ID = text.trimmed();
        else
            question.QuestionText = text;
    }
    FItem.DoChange();
    Questions.repaint();
}

// Accepts one row of this same grid, dragged with Shift and no other modifier, onto an existing
// row. The walk up from the target begins at the target itself, so dropping a question on itself
// is refused as well.
bool TAuditStructQuestionnaireForm::CanDrop(const GridDrop& drop) const
{
    if (drop.from != &vst || drop.modifiers != Qt::ShiftModifier || drop.rows.size() != 1 || !drop.target)
        return false;
    const xml::Element moving = Questions.node(drop.rows.front());
    const xml::Element target = Questions.node(drop.target);
    if (!IsQuestion(moving) || !target)
        return false;
    // Not into its own branch.
    for (xml::Element node = target; node; node = node.parent()) {
        if (node == moving)
            return false;
    }
    // The top node takes questions only onto itself, as top-level questions.
    return IsQuestion(target) || drop.position == DropPosition::On;
}

// Repeats the checks on branch and position because it is public and can be called without
// CanDrop. The refusals come before the first change, so false means that the document is
// untouched.
bool TAuditStructQuestionnaireForm::MoveQuestion(const xml::Element& question, const xml::Element& target,
                                                 DropPosition position)
{
    for (xml::Element node = target; node; node = node.parent()) {
        if (node == question)
            return false;
    }
    if (!IsQuestion(question) || (!IsQuestion(target) && position != DropPosition::On))
        return false;
    if (position == DropPosition::On) {
        // Onto a question, its list is created if it has none yet. The top node is already a list
        // and takes the question directly.
        question.moveInto(IsQuestion(target) ? target.ensureChild("Questions") : target);
    } else if (position == DropPosition::Above) {
        question.moveBefore(target);
    } else {
        // There is no insertion after an element, so "below" means before the next sibling. With
        // siblings A, B, C, a drop below A has index 0 and goes before B; below C the index is 2,
        // no sibling follows, and the question is appended to the list.
        const QList<xml::Element> siblings = target.parent().children("Question");
        const qsizetype index = siblings.indexOf(target);
        if (index + 1 < siblings.size())
            question.moveBefore(siblings[index + 1]);
        else
            question.moveInto(target.parent());
    }
    FItem.DoChange();
    // Built anew: the grid keeps the order of the rows that it knows.
    Questions.clear();
    Questions.reload();
    // The element is the same one after the move, so it still identifies its new row.
    Questions.select(question);
    return true;
}

void TAuditStructQuestionnaireForm::Import()
{
    const QString file = askOpenFile({.title = tr("Import"), .filter = WorkbookFilter()});
    if (file.isEmpty())
        return;
    // The rows of the file are added to the questions already in the tree. The whole tree is
    // reloaded, since rows may have appeared at any level.
    FItem.LoadFromXLS(file);
    Questions.reload();
    Questions.select(Top());
}

// Writes the tree as it stands in the editor, including changes not saved yet.
void TAuditStructQuestionnaireForm::Export()
{
    const QString file = askSaveFile({.title = tr("Export"),
                                      .filter = WorkbookFilter(),
                                      .fileName = WorkbookFileName(FItem.ShifName()),
                                      .extension = "xls"});
    if (!file.isEmpty())
        FItem.SaveToXLS(file);
}

// The steps run in order and Close comes last, so an exception from any of them leaves the window
// open.
void TAuditStructQuestionnaireForm::SaveExecute()
{
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    // An item that is not stored yet, or has a negative ID, is saved before the dependencies, so
    // that they are written after their item.
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    FItem.SetBorderValue(int(dxiBorderValue.value().toInt64()));
    // Stored here as well, so that a refusal leaves the window open with the questions.
    FItem.Save();
    Close(mrOk);
}

} // namespace quenley
