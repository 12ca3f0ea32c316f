#pragma once

#include "engagement/reports/report_holders.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

/// The join that limits a query of papers, aliased P and of VIEW_REPORT_PAPERS or a view with its STEP_ID and AUDIT_ID,
/// to a section (the parameter STEP_ID) and the sections below it. Empty for the whole engagement.
const char* SectionLimit(qint64 stepID);
/// Both forms, for the variants of a statement: the whole engagement first.
inline const char* const kSectionLimits[] = {
    "",
    "join TM_AUDIT_STEP_LINKS SL on SL.ID_FROM = P.STEP_ID and SL.AUDIT_ID = P.AUDIT_ID and SL.ID_TO = :STEP_ID",
};

/// A report's list of papers, of the engagement or of a section and the sections below it, read with a read-only
/// transaction of its own. The query takes AUDIT_ID and, for a section, STEP_ID.
class TAuditReportPapersDM
{
public:
    TAuditReportPapersDM(IAuditDataMethod& engagement, qint64 stepID);
    virtual ~TAuditReportPapersDM();
    Q_DISABLE_COPY_MOVE(TAuditReportPapersDM)

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 StepID() const { return FStepID; }

    /// Reads the papers again.
    void Reopen();
    virtual std::unique_ptr<TReportTemplate> GetReportTemplate() = 0;

    Transaction ReadTransaction;
    DataSet ibqData;

protected:
    /// What the query takes beyond AUDIT_ID and STEP_ID.
    virtual Params MoreParams() const { return {}; }

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
};

/// A report that keeps its data in a module made on first use, read again on Load and freed on Unload, and prints
/// through the templates the module gives.
template <class TDM>
class TAuditReportWithDM : public TAuditReportBase, public IVelReportTemplateOwner
{
public:
    using TAuditReportBase::TAuditReportBase;
    ~TAuditReportWithDM() override { Unload(); }

    /// Made on first use.
    TDM& DM()
    {
        if (!FDM)
            FDM = MakeDM();
        return *FDM;
    }
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return DM().GetReportTemplate(); }

protected:
    virtual std::unique_ptr<TDM> MakeDM() = 0;
    void DoLoad() override
    {
        if (FDM)
            FDM->Reopen();
        else
            DM();
    }
    void DoUnload() override { FDM.reset(); }

    std::unique_ptr<TDM> FDM;
};

} // namespace quenley
