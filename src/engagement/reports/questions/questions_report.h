#pragma once

#include "engagement/reports/page/report_page_form.h"
#include "engagement/reports/report_holders.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>

namespace quenley {

/// One of the three lists of open issues that every working paper keeps, each with its "discussed" mark.
struct TQuestionsKind
{
    TAuditReport Report;
    int Number;          ///< In the names of its PDF in the engagement file: "R_Q<n>.pdf".
    const char* Caption; ///< Of the window, the printout's title, the engagement file's row and the script objects.
    const char* Icon;
    const char* ScriptName;

    QString TranslatedCaption() const;
};

extern const TQuestionsKind kTeamQuestions, kCustomerQuestions, kPrevAuditQuestions;

/// The papers whose issues of one kind are written, with the issues and their mark, of the engagement or of a section
/// and the sections below it, in the order of their code and name. It reads with a read-only transaction of its own;
/// each marking is a short write of its own.
class TAuditReportQuestionsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportQuestionsDM)

public:
    TAuditReportQuestionsDM(const TQuestionsKind& kind, IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditReportQuestionsDM();

    void Reopen();
    /// Stores the mark of the paper's issues; the server refuses a member who may not change the paper, and then
    /// nothing is stored.
    void DiscussQuestion(qint64 itemID, bool discussed);
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    DataSet ibqData;

private:
    const TQuestionsKind& FKind;
    IAuditDataMethod& FMethod;
    qint64 FStepID;
};

/// The questions report of one kind.
class TAuditReportQuestions : public TAuditReportBase, public IVelReportTemplateOwner
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportQuestions)

public:
    TAuditReportQuestions(const TQuestionsKind& kind, IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditReportQuestions() override;

    const TQuestionsKind& Kind() const { return FKind; }
    /// Made on first use.
    TAuditReportQuestionsDM& DM();
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return DM().GetReportTemplate(); }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

protected:
    void DoLoad() override;
    void DoUnload() override { FDM.reset(); }
    IReportForm* CreateReportForm() override;

private:
    const TQuestionsKind& FKind;
    std::unique_ptr<TAuditReportQuestionsDM> FDM;
};

/// The report as a page: each paper numbered with its mark at the right and its issues below. The check box of a row
/// marks its issues discussed or not, after asking, where the member may change the paper; the row shows the new mark
/// only once the server has stored it.
/// "Undiscussed" hides the papers whose issues are discussed, "All issues" shows them again.
class TAuditReportQuestionsForm : public TAuditReportPageForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportQuestionsForm)

public:
    explicit TAuditReportQuestionsForm(TAuditReportQuestions& report);

    /// The stored mark of row n (from 1), as the window last read or wrote it.
    bool Discussed(int n) const { return FDiscussed.at(n - 1); }
    /// Whether the member may mark row n's issues now.
    bool MayMark(int n) const { return FMayMark.at(n - 1); }
    /// Asks, and stores the other mark of row n.
    void ToggleDiscussed(int n);

    Action acAllIssues, acUndiscussed;

protected:
    MenuItems ToolCommands() override;
    void BeforePrint() override;
    void RowMade(QTreeWidgetItem& item, const TReportPageRow& row) override;

private:
    void ShowMark(int n);
    void ApplyFilter();

    TAuditReportQuestions& FReport;
    std::vector<bool> FDiscussed;
    std::vector<bool> FMayMark;
    bool FUndiscussedOnly = false;
    bool FShowing = false; ///< While the window sets a check box itself.
};

/// Registers the three reports, their script objects and their help.
void RegisterQuestionsReports();

} // namespace quenley
