/*
 * Copies one engagement's row and its team rows to two files in a folder, and reads them back into
 * another database in two passes. The export writes both files, the first import pass inserts from
 * both, and the second reads the engagement file again to fill in the step. The passes must run in
 * that order, as the update finds no row before the insert. The class takes effect through the
 * registration function, which gives way to a module already registered.
 */
#pragma once

#include "core/database/raw_sections.h"
#include "core/modules/offline_data.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"

namespace quenley::test {

/// Carries an engagement's own row and its team, so that the package can be installed where the full raw files of the
/// areas are not registered.
class EngagementRowsOnly : public IAuditDataOfflineRawFiles
{
public:
    void ExportEngagement(Transaction& read, qint64 auditID, const QString& folder) override
    {
        // The file name is appended to the folder as it stands, so the folder must end with a
        // separator.
        WriteRawSection(read,
                        SqlText::dynamic("select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, AUDIT_PERIOD, "
                                         "AUDIT_STEP_ID, AUDIT_TEAM_LEADER from AUDIT_AUDITS "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        {{"AUDIT_ID", auditID}}, folder + "Engagement");
        WriteRawSection(read,
                        SqlText::dynamic("select AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD from AUDIT_TEAMS "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        {{"AUDIT_ID", auditID}}, folder + "Engagement-team");
    }
    void ImportEngagementRows(Transaction& write, qint64, const QString& folder) override
    {
        // AUDIT_STEP_ID is in the file but left out of this insert: a row exported with step 12
        // gets its 12 only from ImportEngagementData.
        ApplyRawSection(write,
                        SqlText::dynamic("insert into AUDIT_AUDITS (AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, "
                                         "AUDIT_PERIOD, AUDIT_TEAM_LEADER) values (:AUDIT_ID, :AUDIT_SHIF, "
                                         ":AUDIT_NAME, :AUDIT_TYPE, :AUDIT_PERIOD, :AUDIT_TEAM_LEADER)"),
                        folder + "Engagement");
        ApplyRawSection(write,
                        SqlText::dynamic("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) "
                                         "values (:AUDIT_ID, :EMPLOYEE_ID, :EDIT_METHOD)"),
                        folder + "Engagement-team");
    }
    void ImportEngagementData(Transaction& write, qint64, const QString& folder) override
    {
        ApplyRawSection(write,
                        SqlText::dynamic("update AUDIT_AUDITS set AUDIT_STEP_ID = :AUDIT_STEP_ID "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        folder + "Engagement");
    }
};

/// Registers it unless the program carries the engagements' raw files itself.
inline void carryEngagementRowsAtLeast()
{
    // The check is made once, at the call, so call this after the program's own modules have had
    // their chance to register.
    if (!HasModule<IAuditDataOfflineRawFiles>())
        RegisterModule<IAuditDataOfflineRawFiles, EngagementRowsOnly>();
}

} // namespace quenley::test
