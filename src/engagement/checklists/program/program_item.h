#pragma once

#include "engagement/checklists/program/program_steps.h"
#include "engagement/checklists/tree_item.h"

#include <map>
#include <memory>
#include <vector>

namespace quenley {

class TReportTemplate;

/// An audit program of an engagement: the engagement's copy of the methodology's procedures under one root, the
/// objectives of the program and which of them each procedure serves. The team keeps a note, files and marks on each
/// procedure; the structure is the methodology's. Procedures, their references and their objectives are read in three
/// statements, a procedure's note when it is first asked for.
class TAuditDataItemProgram : public TAuditDataTreeItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemProgram)

public:
    /// An objective of the program.
    struct TTarget
    {
        qint64 ID = -1;
        QString Text;
    };

    explicit TAuditDataItemProgram(const TAuditDataItemPlace& place);
    ~TAuditDataItemProgram() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemProgram"); }
    QString XSLFilename() const override { return QStringLiteral("program.xsl"); }

    /// Null until loaded, and when no root row came (the member is not on the team, or the copy is damaged).
    TAuditDataItemProgramItems* RootItem() const { return static_cast<TAuditDataItemProgramItems*>(RootElement()); }
    /// The program's objectives in objective-number order.
    const std::vector<TTarget>& Targets() const { return FTargets; }
    /// The text of an objective; empty for one the program does not have.
    QString TargetText(qint64 id) const;
    /// What the objectives tab shows for a procedure: every objective of the program for the root, the procedure's own
    /// for any other, one line "- text" each.
    QStringList TargetLines(const TAuditDataItemProgramItems& procedure) const;
    /// The procedure with that ID, or null.
    TAuditDataItemProgramItems* FindProcedure(qint64 id) const;

    /// Lets the user choose among the report's templates; the data are read anew for each print.
    void Print();
    /// A template set over data read now; the caller owns it.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    /// The objectives and the procedure tree, without what is not effective.
    void WriteXMLProperties(const xml::Element& node) override;

protected:
    /// The report as a PDF beside the paper's page.
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    /// The attachments of the effective procedures and the papers their effective references name.
    void SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void DoLoad() override;
    void DoUnload() override;
    /// The window, read-only for a paper the user may not change or a completed engagement.
    void DoView() override;
    void DoEdit() override;

private:
    void WriteProcedureXML(TAuditDataItemProgramItems& procedure, const xml::Element& parent);
    void SaveProcedureToArchive(TAuditDataItemProgramItems& procedure, IAuditDataArchiveSettings& settings);

    std::vector<TTarget> FTargets;
};

void RegisterProgramItem();

} // namespace quenley
