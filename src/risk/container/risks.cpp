/*
 * Answers for the risks of one engagement: how a score ranks, which statement lines and assertions
 * a risk can be linked to, whether the member may change risks, and what goes to the archive.
 * TAuditDataRisks is the entry; it asks the engagement for the register, the matrix and the
 * control actions at each call, but creates the two lists and the score matrix at first request
 * and keeps them. A list reads its rows when first used and holds them until Unload.
 */
#include "risk/container/risks.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "platform/data/transaction.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

namespace {

// Has no engagement in its condition: the same levels apply to all engagements.
const Sql kScoreLevels{"select RISK_SCORE, RISK_LEVEL from AUDIT_RISK_SCORE_TABLE"};
// TAuditDataRiskList::Load reads the columns by position, so this and the next statement must keep
// the order key, code, name.
const Sql kAssertions{"select ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from TM_AUDIT_RISK_ASSERTIONS "
                      "where AUDIT_ID = :AUDIT_ID order by ASSERTION_CODE"};
const Sql kStatementLines{"select ITEM_ID, ITEM_SHIF, ITEM_NAME from TM_AUDIT_ACCOUNT_ITEMS "
                          "where AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
// The member's level at the engagement's root, as the server's checks of the whole engagement's risks read it.
const Sql kRootLevel{"select ACCESS_LEVEL from VIEW_USER_TB_ACCESS where AUDIT_ID = :AUDIT_ID"};

} // namespace

TAuditDataRiskScoreMatrix::TAuditDataRiskScoreMatrix(Transaction& read)
{
    // A row outside 0 to 25 is no product of two ratings and ranks nothing.
    for (const Query& row : read.query(kScoreLevels)) {
        // The level is checked before the cast, so no value outside the enumeration gets into the
        // array. A row with score 20 fills slot 20; if a score came twice, the row read last would
        // stand.
        const int score = row["RISK_SCORE"].toInt();
        const int level = row["RISK_LEVEL"].toInt();
        if (score >= 0 && score < int(FRiskScoreArray.size()) && level >= rsUndefined && level <= rsVeryHigh)
            FRiskScoreArray[score] = TRiskScore(level);
    }
}

TRiskScore TAuditDataRiskScoreMatrix::GetRiskLevel(int score) const
{
    // The size is cast to int so that a negative score compares as negative; unsigned, -1 would
    // pass for a huge score and rank very high. As it is, 30 gives rsVeryHigh and -1 gives
    // rsUndefined.
    if (score >= int(FRiskScoreArray.size()))
        return rsVeryHigh;
    return score < 0 ? rsUndefined : FRiskScoreArray[score];
}

QString TAuditDataRiskScoreMatrix::GetRiskScoreName(int score) const
{
    return TCaptions::Of(rsUndefined).Caption(GetRiskLevel(score));
}

// Goes through GetRiskLevel as the name does, so that the two agree for any score.
QColor TAuditDataRiskScoreMatrix::GetRiskScoreColor(int score) const
{
    return AppProperties().ColorsProperties.RiskScoreColors.GetRiskScoreColor(GetRiskLevel(score));
}

TAuditDataRiskList::TAuditDataRiskList(IAuditDataMethod& engagement, const Sql& select)
    : FMethod(engagement), FSelect(select)
{
}

void TAuditDataRiskList::Load()
{
    // Read whole before it replaces what was there, so that a failed read leaves the list unloaded.
    std::vector<TAuditDataRiskListEntry> items;
    std::unordered_map<qint64, int> byID;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Query& row : read.query(FSelect, {{"AUDIT_ID", FMethod.AuditID()}})) {
        // The index is taken before the row is added, so the first row gets 0. Should a key come
        // twice, emplace keeps the first index, while both rows stay in the list.
        byID.emplace(row[0].toInt64(), int(items.size()));
        items.push_back({row[0].toInt64(), row[1].toString(), row[2].toString()});
    }
    read.commit();
    FItems = std::move(items);
    FByID = std::move(byID);
    FLoaded = true;
}

// Ends the life of every entry that GetItem or GetItemByID handed out; the next access reads the
// list anew.
void TAuditDataRiskList::Unload()
{
    FItems.clear();
    FByID.clear();
    FLoaded = false;
}

void TAuditDataRiskList::CheckLoaded()
{
    // Asks the flag and not whether there are items, so an engagement without rows is not read
    // again at each call.
    if (!FLoaded)
        Load();
}

int TAuditDataRiskList::Count()
{
    CheckLoaded();
    return int(FItems.size());
}

const TAuditDataRiskListEntry& TAuditDataRiskList::GetItem(int index)
{
    CheckLoaded();
    // An index outside the list, a negative one included, throws std::out_of_range.
    return FItems.at(index);
}

const TAuditDataRiskListEntry* TAuditDataRiskList::GetItemByID(qint64 id)
{
    CheckLoaded();
    const auto found = FByID.find(id);
    // Null for an unknown key. The pointer leads into the list and holds only until the next Load
    // or Unload.
    return found == FByID.end() ? nullptr : &FItems[found->second];
}

TAuditDataRisks::TAuditDataRisks(IAuditDataMethod& engagement) : FMethod(engagement) {}

TAuditDataRisks::~TAuditDataRisks() = default;

IAuditDataRiskRegister& TAuditDataRisks::GetRiskRegister()
{
    return FMethod.Part<IAuditDataRiskRegister>();
}

IAuditDataControlActions& TAuditDataRisks::GetControlActions()
{
    return FMethod.Part<IAuditDataControlActions>();
}

IAuditDataRiskMatrix& TAuditDataRisks::GetRiskMatrix()
{
    return FMethod.Part<IAuditDataRiskMatrix>();
}

IAuditDataControlActionsAssessment& TAuditDataRisks::GetControlActionsAssessment()
{
    return FMethod.Part<IAuditDataControlActionsAssessment>();
}

IAuditDataRiskList& TAuditDataRisks::GetRiskItems()
{
    // Creating the list reads nothing yet; its first use does.
    if (!FRiskItems)
        FRiskItems = std::make_unique<TAuditDataRiskList>(FMethod, kStatementLines);
    return *FRiskItems;
}

IAuditDataRiskList& TAuditDataRisks::GetRiskAssertions()
{
    if (!FRiskAssertions)
        FRiskAssertions = std::make_unique<TAuditDataRiskList>(FMethod, kAssertions);
    return *FRiskAssertions;
}

const IAuditDataRiskScoreMatrix& TAuditDataRisks::GetRiskScoreMatrix()
{
    // Read once and kept as long as this object, so later changes to the table are not seen. If
    // the read throws, the pointer stays empty and the next call tries again.
    if (!FRiskScoreMatrix) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        FRiskScoreMatrix = std::make_unique<TAuditDataRiskScoreMatrix>(read);
        read.commit();
    }
    return *FRiskScoreMatrix;
}

bool TAuditDataRisks::MayChange()
{
    // The checks that need no query come first. With access control switched off the login's right
    // is passed over, but the level at the root still counts.
    if (FMethod.Completed())
        return false;
    // The server keeps the register, and a paper's risks, only for who works on engagements at write.
    if (VelServices->GetACL().GetEnabled() && VelServices->GetUser().GetACL("Audits") != aclWrite)
        return false;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const Value level = read.scalar(kRootLevel, {{"AUDIT_ID", FMethod.AuditID()}});
    read.commit();
    // No row at the root means no access, so null refuses. The level is read from the database at
    // each call, so code that needs the answer often should keep it.
    return !level.isNull() && level.toInt() >= aalFull;
}

void TAuditDataRisks::CheckMayChange()
{
    // Comes before MayChange, which also refuses a completed engagement but would have it reported
    // as a lack of permissions.
    FMethod.CheckEditCompleted();
    // The server's own words for the refusal it would give once the work was typed.
    if (!MayChange())
        throw Error(FIBExceptionsList().GetException("NoPermissions"));
}

void TAuditDataRisks::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // A part is asked for only where its kind is registered. The lists and the score matrix are
    // not passed to the archive here.
    if (HasEngagementPart<IAuditDataRiskRegister>())
        GetRiskRegister().SaveToAuditArchive(settings);
    if (HasEngagementPart<IAuditDataRiskMatrix>())
        GetRiskMatrix().SaveToAuditArchive(settings);
    if (HasEngagementPart<IAuditDataControlActions>())
        GetControlActions().SaveToAuditArchive(settings);
    if (HasEngagementPart<IAuditDataControlActionsAssessment>())
        GetControlActionsAssessment().SaveToAuditArchive(settings);
}

void RegisterRisks()
{
    RegisterEngagementPart<IAuditDataRisks, TAuditDataRisks>();
    // The name is the key under which the message is looked up, so it has to stay exactly as the
    // server raises it.
    FIBExceptionsList().RegisterException(
        "RiskRatingOutOfRange",
        QCoreApplication::translate(
            "TAuditDataRisks", "The likelihood and the impact of a risk are rated from 1 to 5, or 0 while they are not "
                               "rated yet."));
    FIBExceptionsList().RegisterException(
        "RiskLinkTargetMissing",
        QCoreApplication::translate("TAuditDataRisks", "What the risk was linked to is no longer in the engagement."));
}

} // namespace quenley
