#pragma once

#include "core/modules/engagement_elements.h"
#include "platform/data/decimal_property.h"
#include "platform/data/value.h"
#include "platform/reflect/reflect.h"

#include <QCoreApplication>

#include <memory>

namespace quenley {

class DataSet;
class TAuditDataInfo;
class TAuditDataInfoSimpleItem;
class TAuditDataInfoQuestionsItem;

/// The adjustments of a paper, as they were when its document section was made.
using TAuditDataNumErrors = std::vector<TAuditDataAdjustment>;

/// What a document template says of its own working paper: code and names, the review marks with who set them and
/// when, the free texts, the informational error, the adjustments and the risk scores. Each read asks the paper, so a
/// document filled later shows later changes; only the adjustments are taken once, when the section is made. The
/// writable texts go back into the paper when an edited document is read back. A kind with more to say derives its
/// own section and hands it to TAuditDataTemplate.
class TAuditDataTemplateDocument : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTemplateDocument)

public:
    explicit TAuditDataTemplateDocument(IAuditDataItem& item);
    ~TAuditDataTemplateDocument() override;
    Q_DISABLE_COPY_MOVE(TAuditDataTemplateDocument)

    /// Reads the other's texts and writes them through this section's setters, then copies its adjustments. The
    /// findings' second name, the procedures and the score are not copied.
    virtual void Assign(TAuditDataTemplateDocument& source);

    const TAuditDataNumErrors& eNumErrors() const { return FNumErrors; }
    void SetNumErrors(const TAuditDataNumErrors& errors) { FNumErrors = errors; }

    void describe(reflect::Properties& p) override;

    // The texts that a read-back writes.
    QString Conclusion();
    void SetConclusion(const QString& text);
    QString Ascertainments();
    void SetAscertainments(const QString& text);
    QString Note();
    void SetNote(const QString& text);
    QString CustomerQuestions();
    void SetCustomerQuestions(const QString& text);
    QString TeamQuestions();
    void SetTeamQuestions(const QString& text);
    QString NextAuditNotes();
    void SetNextAuditNotes(const QString& text);
    QString ControllerComment();
    void SetControllerComment(const QString& text);
    QString InfoError();
    void SetInfoError(const QString& text);
    QString MoreInfo();
    void SetMoreInfo(const QString& text);
    QString DocumentTypeInfo();
    void SetDocumentTypeInfo(const QString& text);
    QString References();
    void SetReferences(const QString& text);
    QString PreviousAuditQuestions();
    void SetPreviousAuditQuestions(const QString& text);
    QString Procedures();
    void SetProcedures(const QString& text);
    QString Number() const;
    void SetNumber(const QString& text);
    int DocumentScore() const;
    void SetDocumentScore(int score);

    /// The adjustments as one text, built anew on each read; empty when there are none.
    QString ValueError() const;
    int RiskScore();
    int MaxRiskScore();
    QString RiskLevel();
    QString MaxRiskLevel();

protected:
    IAuditDataItem& FItem;
    /// The paper's free texts, read on first use.
    TAuditDataInfo& Info();

private:
    QString Simple(TAuditDataInfoSimpleItem& (TAuditDataInfo::*entry)());
    void SetSimple(TAuditDataInfoSimpleItem& (TAuditDataInfo::*entry)(), const QString& text);
    QString Questions(TAuditDataInfoQuestionsItem& (TAuditDataInfo::*entry)());
    void SetQuestions(TAuditDataInfoQuestionsItem& (TAuditDataInfo::*entry)(), const QString& text);
    /// The findings, remembered as read for the later comparison.
    QString ReadConclusion(QString& last);
    void WriteConclusion(const QString& last, const QString& text);

    /// The date of a set mark, and the initials, name and position of the member who set it.
    QString MarkDate(TReviewMarkKind kind) const;
    QString MarkInitials(TReviewMarkKind kind) const;
    QString MarkName(TReviewMarkKind kind) const;
    QString MarkPosition(TReviewMarkKind kind) const;
    Value MemberColumn(TReviewMarkKind kind, const char* column) const;
    const DataSet& Team() const;
    QString RiskScoreName(int score);

    std::unique_ptr<TAuditDataInfo> FInfo;
    TAuditDataNumErrors FNumErrors;
    QString FInherentRiskLevel = " ", FControlRiskLevel = " ";
    QString FHeader, FFooter;
    QString FLastConclusion, FLastAscertainment;
};

/// Amounts as the general number format writes them: the locale's decimal point, no grouping, no trailing zeros.
QString GeneralNumberText(const Decimal& amount);

} // namespace quenley
