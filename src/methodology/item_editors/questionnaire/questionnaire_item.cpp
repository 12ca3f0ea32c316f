/*
 * Keeps a questionnaire's border value and its tree of questions, an XML document, in step with
 * one database row, and exchanges the tree with worksheets, packages and other questionnaires.
 * LoadDetails reads the border value and whether a tree is stored; the tree itself is fetched when
 * it is first needed. FReadQuestions, FReadBorderValue and FStoredText remember what was read, and
 * SaveDetails compares with them to write only what changed and to refuse to overwrite a
 * colleague's tree. TakeQuestions replaces the tree whole, while the XLS import adds to the one at
 * hand.
 */
#include "methodology/item_editors/questionnaire/questionnaire_item.h"

#include "core/errors/server_exceptions.h"
#include "methodology/item_editors/exchange/line_sheet.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "methodology/item_editors/questionnaire/questionnaire_form.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/errors.h"
#include "platform/widgets/busy.h"
#include "util/procs/invariant_values.h"

#include <set>

namespace quenley {
namespace {

// Asks only whether there is a tree, so that opening an item does not fetch the whole text;
// kLoadData does that on demand.
const Sql kLoad{"select QUESTIONNAIRE_DATA is not null as HAS_DATA, BORDER_VALUE from %tm%IT_QUESTIONNAIRE_DETAILS"
                " where ITEM_ID = :ITEM_ID %and_audit%",
                BothModes()};
const Sql kLoadData{"select QUESTIONNAIRE_DATA from %tm%IT_QUESTIONNAIRE_DETAILS where ITEM_ID = :ITEM_ID %and_audit%",
                    BothModes()};
// The row of a questionnaire that had none when it was read.
const Sql kSaveWithData{"insert into %tm%IT_QUESTIONNAIRE_DETAILS (%audit_column% ITEM_ID, QUESTIONNAIRE_DATA,"
                        " BORDER_VALUE) values (%audit_value% :ITEM_ID, :QUESTIONNAIRE_DATA, :BORDER_VALUE)",
                        BothModes()};

// A row that was read: each column only where the editor changed it, and the questions, where it knows what it read
// (C_READ), only over those.
const Sql kUpdateChanged{"update %tm%IT_QUESTIONNAIRE_DETAILS"
                         " set QUESTIONNAIRE_DATA = iif(:C_DATA = 1, :QUESTIONNAIRE_DATA, QUESTIONNAIRE_DATA),"
                         " BORDER_VALUE = iif(:C_BORDER = 1, :BORDER_VALUE, BORDER_VALUE)"
                         " where ITEM_ID = :ITEM_ID %and_audit%"
                         " and (:C_READ = 0 or QUESTIONNAIRE_DATA is not distinct from :READ_DATA)",
                         BothModes()};

// Replaces the tree whatever the row holds, without the comparison in kUpdateChanged, and leaves
// the border value alone.
const Sql kSaveData{"update %tm%IT_QUESTIONNAIRE_DETAILS set QUESTIONNAIRE_DATA = :QUESTIONNAIRE_DATA"
                    " where ITEM_ID = :ITEM_ID %and_audit%",
                    BothModes()};

// The order of the columns must agree with TQuestionColumn and with the list that WriteQuestions
// builds, since cells are matched by position. The sheet is built once, on first use.
const TLineSheet& QuestionSheet()
{
    static const TLineSheet sheet("Questionnaire", {{"Level", "Level of item (Parent Level + 1)"},
                                                    {"Code"},
                                                    {"Question"},
                                                    {"Default score"},
                                                    {"Weight"},
                                                    {"InfoItem", "Information Item\r\ntrue,false"},
                                                    {"Hint"},
                                                    {"ID"}});
    return sheet;
}

enum TQuestionColumn { qcLevel, qcCode, qcQuestion, qcDefaultScore, qcWeight, qcInfoItem, qcHint, qcID };

// Writes each question before its sub-questions, one level deeper each time: a question with one
// sub-question gives rows of level 1 and 2. The import relies on this order to find the parent of
// a row among the rows above it.
void WriteQuestions(const xml::Element& list, int level, CellValues& rows)
{
    if (!list)
        return;
    for (const xml::Element& element : list.children("Question")) {
        const TXMLBRMPQuestionType question(element);
        rows.append(QVariantList{level, question.Code(), question.QuestionText(), question.DefaultScore(),
                                 question.Weight(), BoolToText(question.InfoItem()), question.Hint(), question.ID()});
        WriteQuestions(QuestionList(element), level + 1, rows);
    }
}

// Gathers the IDs of the whole branch, not only of the direct children.
void CollectIDs(const xml::Element& list, std::set<QString>& ids)
{
    if (!list)
        return;
    for (const xml::Element& element : list.children("Question")) {
        ids.insert(element.attribute("ID"));
        CollectIDs(QuestionList(element), ids);
    }
}

/// One row of the sheet, read and checked before anything changes.
struct TQuestionRow
{
    int Level;
    QString Code;
    QString Text;
    int DefaultScore;
    double Weight;
    bool InfoItem;
    QString Hint;
    QString ID;
};

// A row may be shorter than the heading; a missing cell then counts as an empty one.
QVariant CellOf(const QVariantList& row, int column)
{
    return column < row.size() ? row[column] : QVariant();
}

// Reads everything before the caller touches the tree, so an error leaves the questions as they
// were.
std::vector<TQuestionRow> ReadRows(const CellValues& rows)
{
    std::vector<TQuestionRow> read;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QVariantList& row = rows[index];
        // The first row without a whole level of at least 1 ends the table, and whatever stands
        // below it is ignored.
        const std::optional<qint64> level = SheetWholeNumber(CellOf(row, qcLevel));
        if (!level || *level < 1)
            break;
        // A number that is missing counts as 0; one that is not a number spoils the file.
        const auto number = [&](int column) -> double {
            const QVariant cell = CellOf(row, column);
            if (SheetText(cell).trimmed().isEmpty())
                return 0;
            if (const std::optional<double> value = SheetNumber(cell))
                return *value;
            throw Error(QCoreApplication::translate("TAuditStructQuestionnaire",
                                                    "Row %1: \"%2\" is not a number. Nothing was imported.")
                            .arg(index + 2)
                            .arg(SheetText(cell)));
        };
        // The default score loses its fraction, so 2.7 becomes 2, while the weight keeps it. The
        // ID is trimmed because it is compared with other IDs.
        read.push_back({.Level = int(*level),
                        .Code = SheetText(CellOf(row, qcCode)),
                        .Text = SheetText(CellOf(row, qcQuestion)),
                        .DefaultScore = int(number(qcDefaultScore)),
                        .Weight = number(qcWeight),
                        .InfoItem = SheetBoolean(CellOf(row, qcInfoItem)),
                        .Hint = SheetText(CellOf(row, qcHint)),
                        .ID = SheetText(CellOf(row, qcID)).trimmed()});
    }
    return read;
}

} // namespace

// A question gets its sub-questions in an inner "Questions" list, created on first need; any other
// element is taken to be a list itself.
TXMLBRMPQuestionType AddQuestion(const xml::Element& parent)
{
    const xml::Element list = parent.name() == "Question" ? parent.ensureChild("Questions") : parent;
    const TXMLBRMPQuestionType question(list.appendChild("Question"));
    question.Initialize();
    return question;
}

// Unlike AddQuestion this creates nothing, so the result is null for a question without
// sub-questions, and callers have to test it.
xml::Element QuestionList(const xml::Element& node)
{
    return node.name() == "Question" ? node.child("Questions") : node;
}

TAuditStructQuestionnaire::TAuditStructQuestionnaire(const TStepItemPlace& place)
    : TBasicStepItem(place, sitQuestionnaire)
{
}

// Loads the tree on the first call and returns the same one afterwards, so edits made through the
// result stay in the item.
TXMLBRMPQuestionsType TAuditStructQuestionnaire::Questions()
{
    if (!FQuestions) {
        Value text;
        FQuestions = FHasData ? StoredQuestions(&text) : std::nullopt;
        // The raw column value is kept for the comparison in kUpdateChanged, which must match the
        // stored text exactly.
        if (FRowRead && FHasData)
            FStoredText = text;
        FReadQuestions.reset();
        // The tree is serialised again instead of keeping the stored text, because SaveDetails
        // compares it with the same kind of output. A difference in formatting alone is then not
        // taken for a change.
        if (FQuestions)
            FReadQuestions = GetQuestions(*FQuestions).Element().toXml();
        else
            FQuestions = xml::Document();
    }
    return GetQuestions(*FQuestions);
}

std::optional<xml::Document> TAuditStructQuestionnaire::StoredQuestions(Value* text) const
{
    if (!Persist())
        return std::nullopt;
    // The raw value is handed out before the test for emptiness, so the caller also learns that
    // the column was null or blank.
    const Value data = Store().Scalar(kLoadData, {{"ITEM_ID", ID()}});
    if (text)
        *text = data;
    if (data.isNull() || data.toString().trimmed().isEmpty())
        return std::nullopt;
    return xml::Document::fromText(data.toString(), {.name = ShifName()});
}

// Copies the questions into a new document, so the source stays independent. A null element gives
// an empty list.
void TAuditStructQuestionnaire::TakeQuestions(const xml::Element& questions)
{
    xml::Document document;
    const xml::Element root = document.ensureRoot("Questions");
    if (questions) {
        for (const xml::Element& question : questions.children("Question"))
            root.appendCopy(question);
    }
    // Questions that replace the stored ones whole, from a file, a package or another questionnaire, are stored over
    // the tree that stood there as they came, as the editor's are: a colleague's tree stored since is not taken away
    // unseen. Where the tree was never read, it is read as they replace it.
    if (FRowRead && !FStoredText)
        FStoredText = FHasData ? Store().Scalar(kLoadData, {{"ITEM_ID", ID()}}) : Value();
    FQuestions = document;
    // With nothing remembered as read, SaveDetails treats the new tree as changed, whatever it
    // contains.
    FReadQuestions.reset();
    DoChange();
}

// Sets the state against which the next SaveDetails looks for changes. LoadDetails passes no
// questions, as the tree is not read yet; SaveDetails passes the text it has just dealt with.
void TAuditStructQuestionnaire::RememberStored(std::optional<QString> questions)
{
    FRowRead = true;
    FReadBorderValue = FBorderValue;
    FReadQuestions = std::move(questions);
}

void TAuditStructQuestionnaire::LoadDetails()
{
    const WaitCursor wait;
    FQuestions.reset();
    // Stays false when no row is found, which makes SaveDetails insert one instead of updating.
    FRowRead = false;
    FReadQuestions.reset();
    FStoredText.reset();
    if (const std::optional<Record> row = Store().Row(kLoad, {{"ITEM_ID", ID()}})) {
        FHasData = (*row)["HAS_DATA"].toBool();
        FBorderValue = (*row)["BORDER_VALUE"].toInt();
        RememberStored(std::nullopt);
        // A null column is known without fetching it. Remembering it as the value read means that
        // a first tree stored by a colleague in the meantime is noticed too.
        if (!FHasData)
            FStoredText = Value();
    }
}

void TAuditStructQuestionnaire::UnloadDetails()
{
    // The next call of Questions reads the stored tree again.
    FQuestions.reset();
}

void TAuditStructQuestionnaire::SaveDetails()
{
    // A tree that was never loaded cannot have been edited. The return comes before the border
    // value is looked at, so that is written only together with a loaded tree.
    if (!FQuestions)
        return;
    const WaitCursor wait;
    const QString questions = Questions().Element().toXml();
    if (FRowRead) {
        // A stored row is written only where this editor changed it since it read it; the rest is the row's own,
        // which a colleague may have saved meanwhile. A row that is gone is refused rather than written anew.
        const bool questionsChanged = FReadQuestions != questions;
        const bool borderChanged = FReadBorderValue != FBorderValue;
        if (questionsChanged || borderChanged) {
            // The stored text is compared only when the questions are to be written and their
            // earlier text is known. If only the border value changed, C_DATA and C_READ are 0 and
            // C_BORDER is 1: the row is found by its ID and its questions keep whatever they hold.
            const bool overRead = questionsChanged && FStoredText;
            const Params values{{"ITEM_ID", ID()},
                                {"C_DATA", questionsChanged ? 1 : 0},
                                {"QUESTIONNAIRE_DATA", questions},
                                {"C_BORDER", borderChanged ? 1 : 0},
                                {"BORDER_VALUE", FBorderValue},
                                {"C_READ", overRead ? 1 : 0},
                                {"READ_DATA", overRead ? *FStoredText : Value()}};
            if (Store().Execute(kUpdateChanged, values) == 0) {
                // Either the row is gone, or a colleague stored other questions since this editor read them, which
                // the user is told rather than losing them.
                const std::optional<Record> stored = Store().Row(kLoadData, {{"ITEM_ID", ID()}});
                // No row was updated although one exists, and its text differs from what was read,
                // so the questions were changed elsewhere. The other case goes on to ExecuteOnRow.
                if (stored && overRead && (*stored)["QUESTIONNAIRE_DATA"] != *FStoredText)
                    throw ValidationError(FIBExceptionsList().GetException("ChangedByAnotherUser"), {});
                Store().ExecuteOnRow(kUpdateChanged, values);
            }
        }
    } else {
        // A colleague who gave the questionnaire its first row since it was read, or is giving it at this moment,
        // keeps it: the user is told, as over a tree stored meanwhile.
        try {
            Store().Execute(kSaveWithData,
                            {{"ITEM_ID", ID()}, {"QUESTIONNAIRE_DATA", questions}, {"BORDER_VALUE", FBorderValue}});
        } catch (const DatabaseError& error) {
            // Only a duplicate key means that somebody else created the row; other database errors
            // pass through unchanged.
            if (error.kind() != DatabaseError::Kind::UniqueViolation)
                throw;
            throw ValidationError(FIBExceptionsList().GetException("ChangedByAnotherUser"), {});
        }
    }
    // These copies must be taken before the fields below change, as the rollback handler restores
    // them.
    const bool hadData = FHasData;
    const bool rowRead = FRowRead;
    const int readBorderValue = FReadBorderValue;
    const std::optional<QString> readQuestions = FReadQuestions;
    const std::optional<Value> storedText = FStoredText;
    // Both this test and the next look at the old FRowRead and FReadQuestions, so they must come
    // before RememberStored. When only the border value was written, the stored text and FHasData
    // stay as they were.
    if (!FRowRead || FReadQuestions != questions)
        FStoredText = Value(questions);
    FHasData = FHasData || !FRowRead || FReadQuestions != questions;
    RememberStored(questions);
    // After a rollback the row is as it was before, so the remembered state has to go back as
    // well; otherwise the next save would find no change and skip the write. The edited tree and
    // border value are kept.
    Store().Work().onRollback(this, [this, hadData, rowRead, readBorderValue, readQuestions, storedText] {
        FHasData = hadData;
        FRowRead = rowRead;
        FReadBorderValue = readBorderValue;
        FReadQuestions = readQuestions;
        FStoredText = storedText;
    });
}

// Reads the tree afresh and drops the one in memory with its edits. Unlike Questions, it leaves
// FQuestions empty when nothing is stored.
void TAuditStructQuestionnaire::LoadData()
{
    const WaitCursor wait;
    FQuestions.reset();
    Value text;
    FQuestions = StoredQuestions(&text);
    FReadQuestions.reset();
    if (FRowRead)
        FStoredText = text;
    if (FQuestions)
        FReadQuestions = GetQuestions(*FQuestions).Element().toXml();
}

void TAuditStructQuestionnaire::PrepareData(bool loadOnUnchanged)
{
    // A tree already in memory is kept, so its edits are not lost to a reload.
    if (!FQuestions && loadOnUnchanged)
        LoadData();
}

void TAuditStructQuestionnaire::SaveData()
{
    // Without a loaded tree there is nothing to write, and an item that is not stored has no row
    // to update.
    if (!FQuestions || !Persist())
        return;
    const WaitCursor wait;
    SaveScope save(Store().Work());
    Store().Execute(kSaveData, {{"ITEM_ID", ID()}, {"QUESTIONNAIRE_DATA", Questions().Element().toXml()}});
}

void TAuditStructQuestionnaire::CopyDetails(TBasicStepItem& source, bool /*clone*/)
{
    // The cast is unchecked, so the source must be a questionnaire.
    auto& questionnaire = static_cast<TAuditStructQuestionnaire&>(source);
    // A tree that is only in memory counts too, so a source that has not been saved is copied with
    // its current questions.
    if (questionnaire.HasData() || questionnaire.DataLoaded()) {
        TakeQuestions(questionnaire.Questions().Element());
    } else {
        FQuestions.reset();
        FHasData = false;
    }
}

void TAuditStructQuestionnaire::WriteDetails(const xml::Document& document)
{
    // What is stored travels, not what an open editor holds.
    const std::optional<xml::Document> stored = StoredQuestions();
    if (!stored)
        return;
    const TXMLBRMPQuestionnaireDocumentType node = GetQuestionnaireDocument(document);
    const xml::Element target = node.Questions().Element();
    // Whatever the document already holds is replaced. When nothing is stored, the return above
    // leaves it untouched.
    target.clear();
    for (const xml::Element& question : stored->root().children("Question"))
        target.appendCopy(question);
}

void TAuditStructQuestionnaire::ReadDetails(const xml::Document& document, TImportContext& /*import*/)
{
    // A package without a root or without a "Questions" element gives a null element, and
    // TakeQuestions turns that into an empty questionnaire.
    const xml::Element questions = document.root() ? document.root().child("Questions") : xml::Element();
    TakeQuestions(questions);
}

bool TAuditStructQuestionnaire::Edit()
{
    return EditItemInForm<TAuditStructQuestionnaireForm>(*this);
}

void TAuditStructQuestionnaire::SaveToXLS(const QString& fileName)
{
    CellValues rows;
    // Takes the tree in memory with its unsaved edits, unlike WriteDetails. Top-level questions
    // get level 1, the lowest that ReadRows accepts.
    WriteQuestions(Questions().Element(), 1, rows);
    QuestionSheet().Export(fileName, rows, OfficeFormat::Xls);
}

void TAuditStructQuestionnaire::LoadFromXLS(const QString& fileName)
{
    const std::vector<TQuestionRow> rows = ReadRows(QuestionSheet().Import(fileName));
    const xml::Element top = Questions().Element();
    // An answer points to its question by ID, so no two questions may share one.
    std::set<QString> ids;
    CollectIDs(top, ids);
    TLevelNesting<xml::Element> nesting({top}, std::nullopt, 1);
    for (const TQuestionRow& row : rows) {
        // The parent follows from the levels of the rows before: levels 1, 2, 2, 1 put the first
        // question at the top, the next two under it and the fourth at the top again.
        const xml::Element parent = *nesting.ParentOf(row.Level);
        const TXMLBRMPQuestionType question = AddQuestion(parent);
        question.Code = row.Code;
        question.QuestionText = row.Text;
        question.DefaultScore = row.DefaultScore;
        question.Weight = row.Weight;
        question.InfoItem = row.InfoItem;
        question.Hint = row.Hint;
        // An ID that is blank or already taken is not assigned, and the question keeps the one it
        // has from AddQuestion. If two rows carry the same new ID, the first gets it and the
        // second does not.
        if (!row.ID.isEmpty() && !ids.contains(row.ID))
            question.ID = row.ID;
        ids.insert(question.ID());
        // Each question is reported once it exists, so that deeper rows after it can be placed
        // under it.
        nesting.Added(question.Element(), row.Level);
    }
    DoChange();
}

} // namespace quenley
