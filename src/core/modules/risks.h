#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/types/audit_types.h"
#include "platform/data/value.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quenley {

class DataSet;
class Transaction;

/// A score is the product of a likelihood and an impact of 0 to 5 (0 is not yet rated); none when either is missing.
inline std::optional<int> RiskScore(std::optional<int> likelihood, std::optional<int> impact)
{
    if (!likelihood || !impact)
        return std::nullopt;
    return *likelihood * *impact;
}

/// A risk whose significance nobody set is significant when its inherent score is high or very high.
inline bool IsSignificantByDefault(TRiskScore level)
{
    return level > rsMedium;
}

/// How the engagement ranks a risk score: the levels of AUDIT_RISK_SCORE_TABLE, read once when the engagement's risks
/// are first asked for.
class IAuditDataRiskScoreMatrix
{
public:
    virtual ~IAuditDataRiskScoreMatrix() = default;

    /// Above 25 a score is very high; one that the table has no row for is undefined.
    virtual TRiskScore GetRiskLevel(int score) const = 0;
    /// "Undefined", "Low", "Medium", "High" or "Very high".
    virtual QString GetRiskScoreName(int score) const = 0;
    /// The colour of the level in the user's settings as they are now; the plain background for an undefined score.
    virtual QColor GetRiskScoreColor(int score) const = 0;
};

/// One assertion or one line of the statement of financial position of the engagement; `Code` is a line's number
/// (its ITEM_SHIF).
struct TAuditDataRiskListEntry
{
    qint64 ID = 0;
    QString Code;
    QString Name;
};

/// The engagement's assertions, or its lines of the statement of financial position, in code order: read on first use
/// and kept until Unload.
class IAuditDataRiskList
{
public:
    virtual ~IAuditDataRiskList() = default;

    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual bool Loaded() const = 0;
    /// Loads when it is not loaded.
    virtual void CheckLoaded() = 0;
    virtual int Count() = 0;
    /// By position in code order; raises an error outside 0 to Count() - 1.
    virtual const TAuditDataRiskListEntry& GetItem(int index) = 0;
    /// Null when the engagement has none of that ID.
    virtual const TAuditDataRiskListEntry* GetItemByID(qint64 id) = 0;
};

/// What the risk editor holds once it has read a risk: the risk, and each assertion and line of both statements with
/// whether the risk bears on it (ITEM_ID and ITEM_SELECTED of a line, ASSERTION_ID and ASSERTION_SELECTED).
struct TAuditDataRiskEditRows
{
    DataSet& Risk;
    DataSet& Assertions;
    DataSet& SFPItems;
    DataSet& ISItems;
};
using TAuditDataRiskEditLoad = std::function<void(TAuditDataRiskEditRows&)>;

/// The engagement's risk register, registered with every engagement by the feature that keeps it.
class IAuditDataRiskRegister : public IModule
{
public:
    /// The register's window; one that is open comes to the front.
    virtual void Edit() = 0;
    /// Writes the register's report into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// Forgets what was read; the next use reads again.
    virtual void Unload() = 0;
    /// Every risk of the engagement with all its columns, and its assertions, statement lines, substantive
    /// procedures and the papers it was identified in, as the raw-file sections `base` and `base` followed by
    /// "-asserts", "-isitems", "-sfpitems", "-sprocs" and "-wp", for an engagement transfer and for taking the
    /// engagement offline, in the transaction given, which the caller ends. Importing keeps the keys, skips what the
    /// user may no longer change and links whose risk or target the engagement lacks; a missing file means nothing to
    /// do.
    virtual void ExportToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportFromRawFile(Transaction& write, const QString& base) = 0;
    /// The return of an offline copy, with the same names followed by "-i", "-u" and "-d": on the copy, the risks and
    /// links made there, the risks changed there and those deleted there; on the server, applied in the return's
    /// transaction, all new rows of every part first, then the changed, then the deleted ones. A risk made offline gets
    /// a new key, recorded as a key pair that the control activities' links follow, so the register's new rows go
    /// before theirs.
    virtual void ExportOfflineDataToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) = 0;

    /// The risk editor on a new risk, modally: its ID once saved, else null. `onLoad` sees the editor's rows once they
    /// are read, so that the caller may fill in the new risk. Refused on a completed engagement.
    virtual Value NewRiskFrom(const TAuditDataRiskEditLoad& onLoad) = 0;
    /// True when the user saved. Refused on a completed engagement.
    virtual bool EditRisk(qint64 riskID) = 0;
    /// The editor, read-only, with the papers the risk activates.
    virtual void RiskDetails(qint64 riskID) = 0;
};

/// The client's control activities that the engagement team identified, with what they bear on: risks of the
/// register, assertions and the lines of both statements.
class IAuditDataControlActions : public IModule
{
public:
    /// The list window; one that is open comes to the front.
    virtual void Edit() = 0;
    /// Closes the list window.
    virtual void Unload() = 0;
    /// The editor for a new activity, modally: its ID once saved, else null. Refused on a completed engagement.
    virtual Value NewCA() = 0;
    /// The same for an activity identified in that working paper.
    virtual Value NewCAInItem(qint64 itemID) = 0;
    /// True when the user saved.
    virtual bool EditCA(qint64 actionID) = 0;
    /// The editor, read-only.
    virtual void CADetails(qint64 actionID) = 0;
    /// Deletes the activities with everything that hangs on them, all or none.
    virtual void DeleteCAs(const std::vector<qint64>& actionIDs) = 0;
    /// Writes their report into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// Every activity of the engagement with all its columns, and its assertions, statement lines, control tests,
    /// the papers it was identified in, its assessment and its risks, as the raw-file sections `base` and `base`
    /// followed by "-asserts", "-isitems", "-sfpitems", "-ctests", "-wp", "-assess" and "-risks", for an engagement
    /// transfer and for taking the engagement offline, in the transaction given, which the caller ends. Importing
    /// keeps the keys and skips what the user may no longer change and links whose activity or target the engagement
    /// lacks, so the register's risks go first; a missing file means nothing to do.
    virtual void ExportToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportFromRawFile(Transaction& write, const QString& base) = 0;
    /// The return of an offline copy, with the same names followed by "-i", "-u" and "-d" (the assessment has no
    /// "-d"), as the register's: an activity made offline gets a new key that its links follow, and a link to a risk
    /// made offline follows the key pair that the register's new rows recorded earlier in the same transaction.
    virtual void ExportOfflineDataToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) = 0;
};

/// The assessment of the engagement's control activities.
class IAuditDataControlActionsAssessment : public IModule
{
public:
    virtual void Edit() = 0;
    virtual void Unload() = 0;
    /// Writes its report into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
};

/// The risks of the engagement on the score matrix, with their coverage.
class IAuditDataRiskMatrix : public IModule
{
public:
    virtual void Edit() = 0;
    virtual void Unload() = 0;
    /// Writes the matrix's report into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
};

/// The engagement's risk assessment, through which the rest of the program reaches it: the register, the control
/// activities and their assessment and the risk matrix (each the part that its feature registers), the assertions and
/// statement lines that risks are linked to, and how scores are ranked.
class IAuditDataRisks : public IModule
{
public:
    virtual IAuditDataRiskRegister& GetRiskRegister() = 0;
    virtual IAuditDataControlActions& GetControlActions() = 0;
    virtual IAuditDataRiskList& GetRiskItems() = 0;
    virtual IAuditDataRiskMatrix& GetRiskMatrix() = 0;
    virtual const IAuditDataRiskScoreMatrix& GetRiskScoreMatrix() = 0;
    virtual IAuditDataRiskList& GetRiskAssertions() = 0;
    virtual IAuditDataControlActionsAssessment& GetControlActionsAssessment() = 0;
    /// Writes the reports of the register, the risk matrix, the control activities and their assessment into the
    /// engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// The register, the control activities with their assessment and the analyses of the statements are the whole
    /// engagement's: the current employee changes them while it is open and with full access at its root, as the
    /// server asks. Read from the database at each call, so a window asks once as it opens.
    virtual bool MayChange() = 0;
    /// Raises "The audit is completed" on a completed engagement, else "You don't have permission." where MayChange
    /// is false: before a window opens on work that the server would refuse.
    virtual void CheckMayChange() = 0;

    /// The level name of a score, as GetRiskScoreMatrix ranks it.
    QString GetRiskScoreName(int score) { return GetRiskScoreMatrix().GetRiskScoreName(score); }
};

} // namespace quenley
