/*
 * Fills an existing methodology with the contents of its papers: checklists, audit programs, a
 * questionnaire, two documents, a file and a link. Sections and papers are found by code in a walk
 * over the loaded tree, and a code that is not there raises an error instead of being passed over.
 * A paper is loaded, changed and saved in that order. Papers that others refer to must exist
 * before the reference is made, and the reference lists and the lead schedule are written after
 * the papers are saved.
 */
#include "app/sample/sample_letter.h"
#include "app/sample/sample_methodology.h"
#include "app/sample/sample_reference_lists.h"
#include "app/sample/sample_workbook.h"
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "platform/system/files.h"
#include "platform/system/internal_error.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace quenley {
namespace {

// Puts a section before its children and goes down each branch in turn, so the list has the order
// of the tree read from top to bottom.
void collectSections(TStepNode& section, std::vector<TStepNode*>& sections)
{
    sections.push_back(&section);
    for (TStepNode& child : section.Children())
        collectSections(child, sections);
}

// The pointers lead into the tree itself, so the list is built afresh for each search and should
// not be kept while sections are added or removed.
std::vector<TStepNode*> allSections(TStepNode& root)
{
    std::vector<TStepNode*> sections;
    collectSections(root, sections);
    return sections;
}

// Finds the paper by code and loads it, so that changes are made to its stored contents. The cast
// is to a reference: a code that belongs to another kind of paper throws std::bad_cast rather than
// giving null.
template <class Item>
Item& loaded(TStepNode& method, const QString& code)
{
    auto& item = dynamic_cast<Item&>(itemWithCode(method, code));
    item.Load();
    return item;
}

// The points for a "Yes" come before those for a "No", so 0, 10 charges ten points for a "No".
// With both left out the question carries no points.
TAuditStructChecklistItem& addQuestion(TAuditStructChecklistItem& parent, const QString& name, int weightOnYes = 0,
                                       int weightOnNo = 0)
{
    TAuditStructChecklistItem& question = parent.Add();
    question.Name = name;
    question.ItemWeightOnY = weightOnYes;
    question.ItemWeightOnN = weightOnNo;
    return question;
}

// A caption is itself an entry of the checklist, marked as information; the questions are added
// beneath it and numbered within it.
TAuditStructChecklistItem& addCaption(TAuditStructChecklistItem& root, const QString& name)
{
    TAuditStructChecklistItem& caption = root.Add();
    caption.Name = name;
    caption.ItemInfoCaption = true;
    caption.ItemOrderType = iotNumber;
    return caption;
}

/// Points count against acceptance: a "No" to independence or a "Yes" to doubts about the directors.
void fillAcceptance(TAuditStructChecklist& checklist, TBasicStepItem& letter)
{
    // The points are weighed against the conclusions at 0, 5 and 10. A "No" to independence
    // carries 10 by itself, as much as the limit for declining, while a fee not agreed and an
    // unanswered clearance letter make 2 + 3 = 5, the limit for safeguards. A change to one weight
    // can therefore move a case from one conclusion to another.
    TAuditStructChecklistItem& root = checklist.Checklist();
    root.ItemOrderType = iotNumber;
    TAuditStructChecklistItem& independence = addCaption(root, "Independence and fees");
    addQuestion(independence, "Are the firm and every member of the team independent of the client?", 0, 10);
    addQuestion(independence, "Do the fees from the client stay below 10% of the firm's income?", 0, 5);
    addQuestion(independence, "Has the fee for the audit been agreed with the directors?", 0, 2)
        .RefElements.Add(TAuditRefStepItem::To(letter));
    TAuditStructChecklistItem& integrity = addCaption(root, "Integrity and competence");
    TAuditStructChecklistItem& doubts =
        addQuestion(integrity, "Have we reason to doubt the integrity of the directors?", 10, 0);
    // Placed under the question about doubts and tied to its "Yes", so that it matters only when
    // there are doubts. It adds no points of its own.
    addQuestion(doubts, "Has the ethics partner been consulted?").ItemActivationOn = ciaYes;
    addQuestion(integrity, "Has the previous auditor answered our professional clearance letter?", 0, 3);
    addQuestion(integrity, "Has the team the experience of the client's industry?", 0, 2);
    checklist.Conclusion().Set(0, "Accept the engagement");
    checklist.Conclusion().Set(5, "Accept only once the engagement partner has documented the safeguards");
    checklist.Conclusion().Set(10, "Decline the engagement");
}

/// The window draws the first level under the root as headings, so the questions sit under captions, as in
/// acceptance.
void fillCompletion(TAuditStructChecklist& checklist, TBasicStepItem& representation)
{
    TAuditStructChecklistItem& root = checklist.Checklist();
    root.ItemOrderType = iotNumber;
    TAuditStructChecklistItem& file = addCaption(root, "The audit file");
    addQuestion(file, "Are all working papers completed and reviewed?", 0, 5);
    addQuestion(file, "Are the unadjusted misstatements below the clearly trivial amount?", 0, 3);
    TAuditStructChecklistItem& report = addCaption(root, "Before the report is signed");
    addQuestion(report, "Have events after the balance sheet date been reviewed up to the date of the report?", 0, 5);
    addQuestion(report, "Has the letter of representation been signed by the directors?", 0, 5)
        .RefElements.Add(TAuditRefStepItem::To(representation));
}

/// The objectives, then the procedures, each with the position of the objective it serves.
void fillProgram(TAuditStructProgram& program, std::initializer_list<const char*> objectives,
                 std::initializer_list<std::pair<const char*, int>> procedures)
{
    // The ids given to the new objectives, in the order of the list. The procedures name
    // positions, which are turned into these ids, so the objectives have to be added first. In the
    // cash program the petty cash count has position 0 and so serves existence.
    std::vector<qint64> served;
    for (const char* objective : objectives)
        served.push_back(program.Objectives().New(objective));
    for (const auto& [procedure, objective] : procedures) {
        TAuditStructProgramItem& step = program.Program().Add();
        step.Name = procedure;
        // A position beyond the list throws std::out_of_range instead of linking the procedure to
        // a wrong objective.
        step.ItemObjectives = {served.at(objective)};
    }
}

void fillQuestionnaire(TAuditStructQuestionnaire& questionnaire)
{
    const TXMLBRMPQuestionsType questions = questionnaire.Questions();
    // Adds to whichever list it is given, so that it serves the top level and the questions under
    // a question alike. The question is returned by value, yet later changes to it must reach the
    // questionnaire: it stands for the entry in the list, not for a copy.
    const auto add = [](const TXMLBRMPQuestionsType& list, const char* code, const char* text, double weight) {
        TXMLBRMPQuestionType question = list.Add();
        question.Code = code;
        question.QuestionText = text;
        question.Weight = weight;
        return question;
    };
    TXMLBRMPQuestionType tone = add(questions, "1", "Do the directors set a tone of honesty and integrity?", 2);
    add(tone.Questions(), "1.1", "Is there a written code of conduct that staff sign each year?", 1);
    TXMLBRMPQuestionType authorisation = add(questions, "2", "Authorisation", 0);
    // A heading among the questions, which is why its weight is 0.
    authorisation.InfoItem = true;
    add(questions, "3", "Does a director approve every purchase over 5,000 pounds?", 1.5);
    add(questions, "4", "Are the bank reconciliations prepared monthly and reviewed by someone else?", 2);
    add(questions, "5", "Are the sales ledger and the credit limits kept by different people?", 1);
    // The weights above add up to 7.5, the question under the first one included, so the border
    // must be looked at again when they change.
    questionnaire.SetBorderValue(5);
}

} // namespace

// The root counts as a section too. If two sections shared a code, the first in tree order would
// be returned.
TStepNode& sectionWithCode(TStepNode& root, const QString& code)
{
    for (TStepNode* section : allSections(root)) {
        if (section->Shif() == code)
            return *section;
    }
    throw InternalError("No section has the code " + code);
}

// Looks through the papers of every section, the root's own among them, and returns the first
// match. The paper is not loaded here; the caller does that before changing it.
TBasicStepItem& itemWithCode(TStepNode& root, const QString& code)
{
    for (TStepNode* section : allSections(root)) {
        for (TBasicStepItem& item : section->Items()) {
            if (item.Shif() == code)
                return item;
        }
    }
    throw InternalError("No item has the code " + code);
}

// Expects a methodology that already has its sections and the papers A1 to C1 named below; only C2
// and C3 are added here. A missing code stops the work with an error.
void fillSampleMethodology(SampleDatabase& db, qint64 methodID)
{
    const auto method = TAuditStructMethods::GetMethod(methodID);
    method->LoadMethod();
    {
        // Covers the saves of the papers and ends with this block, before the reference lists and
        // the lead schedule are written.
        SaveScope save(method->Store().Work());
        method->SetMethodDescription(
            "<p>The firm's method for the statutory audit of companies reporting under FRS 102: acceptance and "
            "planning, fieldwork by area of the accounts, and completion.</p>");

        TStepNode& completion = sectionWithCode(*method, "C");
        // The folder and the draft in it are deleted at the end of this block, so the paper takes
        // the file's contents while they are there and cannot count on the path afterwards.
        const QTemporaryDir folder;
        const QString draft = folder.filePath("Letter of representation.txt");
        replaceFile(draft, "To Harlow & Finch LLP\n\nWe confirm, to the best of our knowledge and belief, that the "
                           "financial statements give a true and fair view and that we have given you all the "
                           "records and information that you asked for.\n\nSigned on behalf of the board\n");
        // Added before the checklists are filled, because the completion checklist refers to it.
        TBasicStepItem& representation = addSampleItem(completion, sitFile, "C2", "Letter of representation");
        representation.SetDescription("The draft that the directors sign on the day of the report");
        representation.TakeFile(draft);
        // As when an author loads a file of theirs: the item keeps the file's own name, not the folder it came from.
        dynamic_cast<TAuditStructFile&>(representation).SetFileName(QFileInfo(draft).fileName());
        representation.Save();
        // The cast relies on the kind asked for: a paper made as sitLink has to be a
        // TAuditStructLink, or the reference cast throws.
        auto& act = dynamic_cast<TAuditStructLink&>(addSampleItem(completion, sitLink, "C3", "Companies Act 2006"));
        act.SetURL("https://www.legislation.gov.uk/ukpga/2006/46/contents");
        act.Save();

        auto& acceptance = loaded<TAuditStructChecklist>(*method, "A1");
        // The question about the fee refers to the engagement letter, A2, whose document is put in
        // only further down; the reference needs the paper, not its text.
        fillAcceptance(acceptance, itemWithCode(*method, "A2"));
        acceptance.Save();
        auto& review = loaded<TAuditStructChecklist>(*method, "C1");
        fillCompletion(review, representation);
        review.Save();

        auto& cash = loaded<TAuditStructProgram>(*method, "B11");
        fillProgram(cash,
                    {"Existence: every balance is held at the bank at the year end.",
                     "Completeness: every account and the cash in hand are recorded.",
                     "Cut-off: receipts and payments fall in the year they belong to."},
                    {{"Obtain a bank confirmation for every account open during the year.", 0},
                     {"Agree the year-end bank reconciliations to the confirmations and the ledger.", 1},
                     {"Trace the reconciling items to the bank statements after the year end.", 2},
                     {"Count the petty cash on the last day of the year and agree it to the ledger.", 0}});
        cash.Save();
        auto& receivables = loaded<TAuditStructProgram>(*method, "B21");
        fillProgram(receivables,
                    {"Existence: the debtors owe the balances at the year end.",
                     "Valuation: the balances are stated at what will be received."},
                    {{"Send confirmation requests for the ten largest balances.", 0},
                     {"Agree the ageing analysis to the sales ledger and test its buckets.", 1},
                     {"Vouch receipts after the year end to the balances they clear.", 0},
                     {"Assess the provision for doubtful debts against the balances over 90 days.", 1}});
        receivables.Save();

        auto& environment = loaded<TAuditStructQuestionnaire>(*method, "A11");
        fillQuestionnaire(environment);
        environment.Save();

        // The form with its blanks, since a methodology serves many clients; the letter addressed
        // to one of them belongs to an engagement.
        TBasicStepItem& letter = itemWithCode(*method, "A2");
        letter.Load();
        letter.LoadPackageData(sampleEngagementLetter(false));
        letter.Save();

        // Like the letter, the ageing workbook goes in as the form, not as the one filled in for a
        // client.
        TBasicStepItem& ageing = itemWithCode(*method, "B22");
        ageing.Load();
        ageing.LoadPackageData(sampleAgeingWorkbook(false));
        ageing.Save();

        // Each paper's objective, which its window shows beside the risks and the controls identified in it.
        const std::pair<const char*, const char*> objectives[] = {
            {"A1", "Decide whether the firm may accept the audit for the year: its independence, the integrity of the "
                   "directors and the team's competence."},
            {"A2", "Agree the terms of the audit with the directors before the fieldwork starts."},
            {"A11", "Understand the tone that the directors set and the controls over purchases, cash and sales."},
            {"B11", "Obtain evidence that the cash at bank and in hand exists, is complete and is cut off at the year "
                    "end."},
            {"B12", "Agree the bank and the petty cash from the trial balance to the statements."},
            {"B21", "Obtain evidence that the trade receivables exist and are stated at what will be received."},
            {"B22", "Age the receivables at the year end to test the provision for doubtful debts."},
            {"C1", "Review the file before the report is signed: every paper done and every misstatement weighed."},
            {"C3", "Check the accounts and the report against what the Act requires of a private company's audit."}};
        // Several of these papers were filled above and are loaded again here, so the loop belongs
        // after their saves. C2 is not in the list, as it got its description when it was added.
        for (const auto& [code, objective] : objectives) {
            TBasicStepItem& paper = itemWithCode(*method, code);
            paper.Load();
            paper.SetDescription(objective);
            paper.Save();
        }
    }
    addSampleReferenceLists(db, methodID, *method);
    // The cash lead schedule is the built-in grid of the cash line: the bank and the petty cash, not the receivables
    // beside them among the current assets.
    db.execute("update or insert into IT_LEADSCHEDULE_DETAILS (ITEM_ID, LS_TYPE) values (:ITEM_ID, 0) "
               "matching (ITEM_ID)",
               {{"ITEM_ID", itemWithCode(*method, "B12").ID()}});
    // This 'A2' is the code of a line of the financial statements, the cash line, and not the
    // paper A2, the engagement letter. The statement before it matches on ITEM_ID, so it updates
    // the schedule's row if there is one and does not add a second.
    db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM_ID, :METHOD_ID, 'A2')",
               {{"ITEM_ID", itemWithCode(*method, "B12").ID()}, {"METHOD_ID", methodID}});
}

} // namespace quenley
