#pragma once

#include "platform/data/data_set.h"
#include "platform/data/sql.h"
#include "services/reports/report_data.h"

#include <QCoreApplication>
#include <QDate>

#include <vector>

namespace quenley {

class Transaction;

/// Which engagements the data sets read.
struct TAuditDataScope
{
    /// One engagement (AUDIT_ID), whole or a section of it (STEP_ID, above 0) and the sections below.
    static TAuditDataScope Engagement(qint64 auditID, qint64 stepID = 0);
    /// The register's: the engagements started from FromDate, unless those before count too; completed by ToDate,
    /// unless those completed later count, or those not completed at all with them.
    static TAuditDataScope Period(const QDate& fromDate, const QDate& toDate, bool includeNotCompleted,
                                  bool includeBefore, bool includeAfter);

    /// The variant of every statement.
    int Variant = 0;
    Params Parameters;
};

/// Everything an engagement's summaries print of it: the engagement with its team, client and firm, the findings
/// with their details, the papers reviewed and completed, the papers' texts and questions, the errors and
/// adjustments, the timesheet, the tickmarks and the project plan. The engagements are the master, and everything else
/// follows the current one; a detail is read when it is first opened, for all the engagements of the scope at once.
/// Each statement keeps to what the member may read: a paper's rows only where he may read the paper, and the work of
/// an engagement only with read access at its root.
class TAuditDataSets
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSets)

public:
    explicit TAuditDataSets(Transaction& read);
    Q_DISABLE_COPY_MOVE(TAuditDataSets)

    /// Closes everything and reads with the next open from the scope's engagements.
    void SetScope(const TAuditDataScope& scope);
    /// The details in the order in which templates receive them, then the errors in lines, which only windows show.
    std::vector<DataSet*> Details();
    void Close();

    DataSet fbdsAudits;
    DataSet fbdsTeam;
    DataSet fbdsCustomer;
    DataSet fbdsOrganisation;
    DataSet fbdsAscertainments;
    DataSet fbdsAscertainmentDetails;
    DataSet fbdsCheckedDocuments;
    DataSet fbdsCompletedDocuments;
    DataSet fbdsDocuments;
    DataSet fbdsDocumentConclusions;
    DataSet fbdsDocumentControllerComments;
    DataSet fbdsDocumentNextAuditNotes;
    DataSet fbdsDocumentNotes;
    DataSet fbdsDocumentCustomerQuestions;
    DataSet fbdsDocumentPrevAuditQuestions;
    DataSet fbdsDocumentTeamQuestions;
    DataSet fbdsDocumentInfoErrors;
    DataSet fbdsDocumentTickmarks;
    DataSet fbdsTimesheet;
    DataSet mtPlan;
    DataSet mtAdjustments;
    DataSet mtAdjustmentEntries;
    DataSet fbdsErrorsAI;

private:
    /// Where each data set reads from, for the variant of another scope.
    struct TSource
    {
        DataSet* Set;
        const Sql* Select;
        int Offset;
        QString Key;
    };

    void Define();
    void Def(DataSet& set, const Sql& select, int offset, const QString& key, std::vector<Field> fields);

    TAuditDataScope FScope;
    std::vector<TSource> FSources;
};

/// How a template names each data set, and with which caption the user sees it.
struct TAuditDataSetName
{
    DataSet TAuditDataSets::*Set;
    const char* Caption;
    const char* Name;
};

/// The engagement data report's names, and those of the audit register, which calls some differently.
const std::vector<TAuditDataSetName>& AuditDataSetNames();
const std::vector<TAuditDataSetName>& AuditsListSetNames();

/// Hands the data sets to a report under those names.
void AddAuditDataSets(TReportDatasetList& list, TAuditDataSets& sets, const std::vector<TAuditDataSetName>& names);

} // namespace quenley
