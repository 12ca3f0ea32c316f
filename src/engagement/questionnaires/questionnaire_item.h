#pragma once

#include "core/modules/messaging.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/questionnaires/answer_workbook.h"
#include "engagement/questionnaires/questionnaire_score.h"
#include "methodology/xml/questionnaire_answers.h"

#include <memory>
#include <optional>

namespace quenley {

/// A questionnaire of an engagement: the methodology's questions, which stay as they are, and the team's answers,
/// each with an appraisal and a comment, whose weighted total is the paper's score. The two documents are read only
/// while a window needs them. The questions go to a respondent as a workbook, which also goes with the paper's
/// e-mail, and the answers come back from it.
class TAuditDataItemQuestionnaire : public TAuditDataItem, public IVelMessageAttachmentAware
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemQuestionnaire)

public:
    explicit TAuditDataItemQuestionnaire(const TAuditDataItemPlace& place);
    ~TAuditDataItemQuestionnaire() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemQuestionnaire"); }
    QString XSLFilename() const override { return QStringLiteral("questionnaire.xsl"); }

    bool HasQuestions() const { return FHasQuestions; }
    bool HasAnswers() const { return FHasAnswers; }
    int TotalScore() const { return FTotalScore; }
    void SetTotalScore(int score) { FTotalScore = score; }
    int BorderValue() const { return FBorderValue; }

    /// The "Questions" element while the questions are loaded, else null.
    xml::Element Questions() const { return FQuestions ? FQuestions->root() : xml::Element(); }
    bool AnswersLoaded() const { return FAnswers.has_value(); }
    /// Only while they are loaded.
    TXMLQuestionnaireAnswers Answers() const { return FAnswers->Answers(); }
    /// Why the stored answers could not be read; empty when they could.
    QString AnswersProblem() const { return FAnswers ? FAnswers->Problem() : QString(); }
    /// Call it on every change to the answers, so that they are stored.
    void AnswersEdited();

    /// Reads the stored questions; an item without any has none loaded after. Text that is no XML is an error.
    void LoadQuestions();
    void UnloadQuestions() { FQuestions.reset(); }
    /// Reads the stored answers, dropping those in memory; an item without questions has none loaded after.
    void LoadAnswers();
    void UnloadAnswers() { FAnswers.reset(); }

    /// The answer editor, modally; with OK the answers and the total are stored. Whether it closed with OK.
    bool EditAnswers();

    /// The answer workbook for a respondent. A questionnaire without questions is an error.
    QByteArray ExportToXLSStream();
    /// Checks that there are questions before the file is touched.
    void ExportToXLSFile(const QString& fileName);
    /// Fills the loaded answers' texts from an answer workbook. A file that is no workbook, or one without the sheet,
    /// is an error and changes nothing. Nothing is stored.
    void ImportFromXLSStream(const QByteArray& content);
    void ImportFromXLSFile(const QString& fileName);
    /// Fills the loaded answers' texts from rows read before.
    void TakeWorkbookAnswers(const TAnswerWorkbookRows& rows);

    QString GetDefaultFileName() const override { return QString::number(FID) + ".xls"; }
    /// Exports the answer workbook; without a name the user chooses one.
    void SaveToFile(const QString& fileName) override;
    /// A questionnaire is not read from a file.
    void LoadFromFile(const QString& /*fileName*/) override {}
    /// Adds the stored total as "Score".
    void WriteXMLProperties(const xml::Element& node) override;

    // IVelMessageAttachmentAware: the answer workbook.
    QByteArray SaveToAttachmentStream() override { return ExportToXLSStream(); }
    QString GetAttachmentName() override;
    QString GetAttachmentType() override { return QStringLiteral("application/octet-stream"); }

protected:
    void DoLoad() override;
    void DoSave() override;
    void DoUnload() override;
    void DoView() override;
    void DoEdit() override;

private:
    void ShowForm(bool readOnly);
    /// Takes into the loaded answers what a colleague stored since they were read, in the answers that this user did
    /// not change, and computes the total again over them. Whether anything was taken.
    bool TakeColleaguesAnswers();

    bool FHasQuestions = false;
    bool FHasAnswers = false;
    int FTotalScore = 0;
    int FBorderValue = 0;
    std::optional<xml::Document> FQuestions;
    std::optional<TStoredQuestionnaireAnswers> FAnswers;
    /// The stored answers as they were loaded; none for a row without them.
    std::optional<QString> FAnswersRead;
    /// What a rolled-back save undoes on the item goes with it.
    std::unique_ptr<QObject> FLifetime = std::make_unique<QObject>();
};

} // namespace quenley
