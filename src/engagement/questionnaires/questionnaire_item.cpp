/*
 * Keeps a questionnaire paper: the flags, scores and access of its row, and two XML documents, the
 * questions and the answers. DoLoad reads only the row, and the documents are fetched when a
 * window or an export needs them. The windows and the workbook import change the one answers
 * document in memory, and AnswersEdited marks it. DoSave first merges in what colleagues stored
 * since it was read, then writes the document whole together with the score.
 */
#include "engagement/questionnaires/questionnaire_item.h"

#include "core/database/vel_dm.h"
#include "engagement/questionnaires/answer_workbook.h"
#include "engagement/questionnaires/questionnaire_edit.h"
#include "engagement/questionnaires/questionnaire_form.h"
#include "engagement/questionnaires/questionnaire_score.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// Asks only whether the two documents exist, so that loading a paper does not fetch their content.
const Sql kDetails{"select QUESTIONNAIRE_ANSWERS is not null as HAS_ANSWERS, QUESTIONNAIRE_DATA is not null as "
                   "HAS_QUESTIONS, QUESTIONNAIRE_SCORE, ACTUAL_ACCESS_LEVEL, CAN_SAVE, BORDER_VALUE "
                   "from VIEW_USER_QUESTIONNAIRE_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kQuestions{"select QUESTIONNAIRE_DATA from VIEW_USER_QUESTIONNAIRE_DETAILS "
                     "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kAnswers{"select QUESTIONNAIRE_ANSWERS from VIEW_USER_QUESTIONNAIRE_DETAILS "
                   "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// With "matching", the paper's row is updated if there is one and inserted if not.
const Sql kStoreAnswers{
    "update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, "
    "QUESTIONNAIRE_SCORE) values (:ITEM_ID, :AUDIT_ID, :QUESTIONNAIRE_ANSWERS, "
    ":QUESTIONNAIRE_SCORE) matching (ITEM_ID, AUDIT_ID)"};
// Leaves the answers column out, so answers already stored are untouched when only the score is
// written.
const Sql kStoreScore{"update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_SCORE) "
                      "values (:ITEM_ID, :AUDIT_ID, :QUESTIONNAIRE_SCORE) matching (ITEM_ID, AUDIT_ID)"};

} // namespace

TAuditDataItemQuestionnaire::TAuditDataItemQuestionnaire(const TAuditDataItemPlace& place)
    : TAuditDataItem(place, sitQuestionnaire)
{
}

TAuditDataItemQuestionnaire::~TAuditDataItemQuestionnaire()
{
    // Unloading belongs here because a virtual call from the base's destructor would no longer
    // reach this class's DoUnload. An exception must not leave a destructor, as that would end the
    // program.
    try {
        Unload();
    } catch (const std::exception&) {
        // The transaction goes with the paper.
    }
}

QString TAuditDataItemQuestionnaire::GetAttachmentName()
{
    return ItemTypeName() + ".xls";
}

void TAuditDataItemQuestionnaire::AnswersEdited()
{
    // Without a loaded answers document there is nothing to mark, but the paper still counts as
    // changed.
    if (FAnswers)
        FAnswers->MarkEdited();
    DoChange();
}

void TAuditDataItemQuestionnaire::DoLoad()
{
    // Documents of an earlier load are dropped, so they cannot be taken for those of the row read
    // now.
    FQuestions.reset();
    FAnswers.reset();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query row = read.query(kDetails, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (!row.next()) {
        // A paper whose methodology gave it no questions keeps the access of its row.
        FHasQuestions = FHasAnswers = false;
        FTotalScore = FBorderValue = 0;
        return;
    }
    FHasQuestions = row["HAS_QUESTIONS"].toBool();
    FHasAnswers = row["HAS_ANSWERS"].toBool();
    FTotalScore = row["QUESTIONNAIRE_SCORE"].toInt();
    FBorderValue = row["BORDER_VALUE"].toInt();
    ReadAccess(row);
}

void TAuditDataItemQuestionnaire::LoadQuestions()
{
    FQuestions.reset();
    if (!FHasQuestions)
        return;
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const Value data = read.scalar(kQuestions, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (data.isNull())
        return;
    xml::Document document = xml::Document::fromBytes(data.toString().toUtf8(), {.name = ShifName()});
    // Run before the document is kept: should it throw, FQuestions stays empty instead of holding
    // a document that did not pass.
    GetQuestions(document);
    FQuestions = std::move(document);
}

void TAuditDataItemQuestionnaire::LoadAnswers()
{
    FAnswers.reset();
    if (!FHasQuestions)
        return;
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const Value data = read.scalar(kAnswers, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    // The text is remembered exactly as read, since TakeColleaguesAnswers later compares the
    // stored text with it to see whether anyone else has saved. A null column still gets an
    // answers document, so that the first answer has somewhere to go.
    FAnswersRead = data.isNull() ? std::nullopt : std::optional(data.toString());
    FAnswers.emplace(FAnswersRead);
}

namespace {

bool SameAnswer(const TXMLQuestionnaireAnswer& a, const TXMLQuestionnaireAnswer& b)
{
    // Compares content only; the caller has already paired the two by ID.
    return a.AnswerText() == b.AnswerText() && a.Score() == b.Score() && a.Comment() == b.Comment();
}

} // namespace

// The answers are one document, written whole. An editor may stand open for an hour while a colleague answers other
// questions and stores them: those stay, and only what this user changed since reading goes over them.
bool TAuditDataItemQuestionnaire::TakeColleaguesAnswers()
{
    // Read through Work(), as the write in DoSave is, and compared with the text this paper
    // started from. If nothing is stored or the text is unchanged, there is nothing to merge.
    const Value now = Work().scalar(kAnswers, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (now.isNull() || (FAnswersRead && *FAnswersRead == now.toString()))
        return false;
    const TStoredQuestionnaireAnswers theirs(now.toString());
    if (theirs.IsDamaged())
        return false;
    const TStoredQuestionnaireAnswers read(FAnswersRead);
    const TQuestionnaireAnswerList theirList(theirs.Answers());
    const TQuestionnaireAnswerList readList(read.Answers());
    TQuestionnaireAnswerList mine(Answers());
    bool taken = false;
    // Goes through the colleague's answers only, so an answer that their document lacks stays as
    // it is here.
    for (const TXMLQuestionnaireAnswer& their : theirs.Answers().All()) {
        const QString id = their.ID();
        // Where their document holds an ID twice, only the answer that the list finds for it is
        // taken; the others are passed over.
        if (id.isEmpty() || theirList.Find(id)->Element() != their.Element())
            continue;
        const std::optional<TXMLQuestionnaireAnswer> own = mine.Find(id);
        const std::optional<TXMLQuestionnaireAnswer> before = readList.Find(id);
        // An answer counts as changed here if it differs from the one read, or if none was read.
        // Say the score read was 2 and theirs is now 5: if ours is still 2, theirs is taken; if
        // ours became 4, the 4 stays. An answer missing here is taken from them.
        const bool changedHere = own && (before ? !SameAnswer(*own, *before) : true);
        if (changedHere || (own && SameAnswer(*own, their)))
            continue;
        TXMLQuestionnaireAnswer answer = mine.GetOrCreate(Answers(), id);
        answer.AnswerText = their.AnswerText();
        answer.Score = their.Score();
        answer.Comment = their.Comment();
        taken = true;
    }
    if (!taken)
        return false;
    // A paper may be saved with only its answers loaded, but the total needs the weights from the
    // questions.
    if (!FQuestions)
        LoadQuestions();
    // The total set before the save covered only this user's answers, so it is summed again over
    // the merged ones.
    FTotalScore = RoundedScore(QuestionnaireTotal(Questions(), TQuestionnaireAnswerList(Answers())));
    return true;
}

void TAuditDataItemQuestionnaire::DoSave()
{
    // Must come before the parameters are built, because a merge changes FTotalScore.
    if (FAnswers && TakeColleaguesAnswers())
        FAnswers->MarkEdited();
    Params params{{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}, {"QUESTIONNAIRE_SCORE", FTotalScore}};
    if (FAnswers) {
        const QString text = FAnswers->TextToStore();
        Work().execute(kStoreAnswers, params.set("QUESTIONNAIRE_ANSWERS", text));
        FHasAnswers = true;
        // From now on the stored text is the one the next save compares with, so our own write is
        // not mistaken for a colleague's. If the transaction is rolled back, the earlier text
        // returns, as the database then still holds that state.
        Work().onRollback(FLifetime.get(), [this, was = std::exchange(FAnswersRead, text)] { FAnswersRead = was; });
    } else {
        Work().execute(kStoreScore, params);
    }
}

void TAuditDataItemQuestionnaire::DoUnload()
{
    FQuestions.reset();
    FAnswers.reset();
}

void TAuditDataItemQuestionnaire::ShowForm(bool readOnly)
{
    // Set up before the loads, so the documents are released when the window closes and also when
    // loading or showing it throws.
    const auto release = qScopeGuard([this] {
        UnloadQuestions();
        UnloadAnswers();
    });
    LoadQuestions();
    LoadAnswers();
    TInstance<TAuditDataItemsQuestionnaireForm>(*this, readOnly).ShowModal();
}

void TAuditDataItemQuestionnaire::DoView()
{
    ShowForm(true);
}

// A completed engagement takes no answers: its questionnaire opens to be read, as its checklists and programs do,
// rather than offer an editor whose every save is refused.
void TAuditDataItemQuestionnaire::DoEdit()
{
    ShowForm(ReadOnly() || FMethod.Completed());
}

bool TAuditDataItemQuestionnaire::EditAnswers()
{
    // The editor works directly on this paper's answers document, so leaving it without OK does
    // not by itself undo what was typed.
    if (TInstance<TAuditDataItemsQuestionnaireEdit>(*this).ShowModal() == mrOk)
        return true;
    // What was entered and not stored must not reach a later save of the paper.
    if (FAnswers)
        LoadAnswers();
    return false;
}

QByteArray TAuditDataItemQuestionnaire::ExportToXLSStream()
{
    CheckLoaded();
    if (!FQuestions)
        LoadQuestions();
    // Tested again after the load, which leaves FQuestions empty when the paper has no question
    // document.
    if (!FQuestions || QuestionChildren(Questions()).empty())
        throw Error(tr("The questionnaire \"%1\" has no questions. Nothing was exported.").arg(ShifName()));
    const WaitCursor wait;
    return WriteAnswerWorkbook({.Title = ShifName(), .Description = Description(), .Questions = Questions()});
}

void TAuditDataItemQuestionnaire::ExportToXLSFile(const QString& fileName)
{
    // Written whole before the file is replaced, so that a questionnaire without questions leaves it as it was.
    replaceFile(fileName, ExportToXLSStream());
}

void TAuditDataItemQuestionnaire::ImportFromXLSStream(const QByteArray& content)
{
    // The workbook is read completely before the answers are touched, so one that cannot be read
    // changes nothing.
    TakeWorkbookAnswers(ReadAnswerWorkbook(content));
}

void TAuditDataItemQuestionnaire::ImportFromXLSFile(const QString& fileName)
{
    TakeWorkbookAnswers(ReadAnswerWorkbookFile(fileName));
}

void TAuditDataItemQuestionnaire::TakeWorkbookAnswers(const TAnswerWorkbookRows& rows)
{
    // Both documents must have been loaded beforehand; otherwise the call does nothing.
    if (!FAnswers || !FQuestions)
        return;
    // Throws before the first answer is altered. The import methods above rely on this check, as
    // they make none of their own.
    CheckWorkbookAnswersQuestions(rows, Questions());
    ApplyWorkbookAnswers(rows, Questions(), Answers());
    AnswersEdited();
}

void TAuditDataItemQuestionnaire::SaveToFile(const QString& fileName)
{
    CheckLoaded();
    QString target = fileName;
    // An empty name means that the user is asked for one, and cancelling that dialog ends the call
    // with nothing written.
    if (target.isEmpty()) {
        target = askSaveFile({.title = tr("Save to file"),
                              .filter = tr("Excel 97-2003 Workbook (*.xls)|*.xls"),
                              .fileName = safeFileName(GetAttachmentName()),
                              .extension = "xls"});
        if (target.isEmpty())
            return;
    }
    ExportToXLSFile(target);
}

void TAuditDataItemQuestionnaire::WriteXMLProperties(const xml::Element& node)
{
    // The score written below comes from the paper's row, so the paper has to be loaded first.
    CheckLoaded();
    TAuditDataItem::WriteXMLProperties(node);
    node.setAttribute("Score", QString::number(FTotalScore));
}

} // namespace quenley
