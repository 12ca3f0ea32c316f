#pragma once

#include "engagement/checklists/checklist_questions.h"
#include "engagement/checklists/tree_item.h"

#include <memory>

namespace quenley {

class TAuditDataItemChecklistDM;
class TReportTemplate;

/// A checklist of an engagement: the engagement's copy of the methodology's questions under one root, answered Yes,
/// No or N/A by the team, scored by the weights of the answers into a conclusion. The questions, their references and
/// the conclusions are read in three statements; a question's note when it is first asked for.
class TAuditDataItemChecklist : public TAuditDataTreeItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemChecklist)

public:
    explicit TAuditDataItemChecklist(const TAuditDataItemPlace& place);
    ~TAuditDataItemChecklist() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemChecklist"); }
    QString XSLFilename() const override { return QStringLiteral("checklist.xsl"); }

    /// Null until loaded, and when no root row came (the member is not on the team, or the copy is damaged).
    TAuditDataItemChecklistItems* RootItem() const { return static_cast<TAuditDataItemChecklistItems*>(RootElement()); }
    const TAuditDataItemChecklistConclusions& Conclusions() const { return FConclusions; }
    /// The weights of the answers given; 0 without questions.
    int Score() const;
    /// The text of the last threshold that the score reaches, with the threshold.
    QString Conclusion() const;

    /// Lets the user choose among the report's templates; the data are read anew for each print.
    void Print();
    /// A template set over data read now, which live until the next call or the unload.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    /// The score, the conclusions and the question tree, without what the answers switch off or what is inactive.
    void WriteXMLProperties(const xml::Element& node) override;
    /// One question's "Item" element with the shown part of its sub-tree.
    void WriteQuestionXML(TAuditDataItemChecklistItems& question, const xml::Element& node);

protected:
    /// The working-paper window, read-only when the paper is or the engagement is completed.
    void DoEdit() override;
    void DoView() override;
    /// The report as a PDF beside the paper's page.
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    /// The attachments of the shown questions and the papers their switched-on references name.
    void SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void DoLoad() override;
    void DoUnload() override;
    std::unique_ptr<TAuditDataTreeRefItem> NewReference(TAuditDataTreeElement& owner, const Query& row) override;
    Params AddReferenceParams() const override;

private:
    void SaveQuestionArchive(TAuditDataItemChecklistItems& question, IAuditDataArchiveSettings& settings);

    TAuditDataItemChecklistConclusions FConclusions;
    std::unique_ptr<TAuditDataItemChecklistDM> FReportDM;
};

/// The checklist's class for the engagement's papers of its kind.
void RegisterChecklistItem();

} // namespace quenley
