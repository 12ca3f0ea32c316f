#pragma once

#include "core/modules/risks.h"

#include <array>
#include <memory>
#include <vector>

namespace quenley {

class Sql;
class Transaction;

/// The level of every score 0 to 25, read from AUDIT_RISK_SCORE_TABLE when made; painting a grid asks it per cell.
class TAuditDataRiskScoreMatrix : public IAuditDataRiskScoreMatrix
{
public:
    explicit TAuditDataRiskScoreMatrix(Transaction& read);

    TRiskScore GetRiskLevel(int score) const override;
    QString GetRiskScoreName(int score) const override;
    QColor GetRiskScoreColor(int score) const override;

private:
    std::array<TRiskScore, 26> FRiskScoreArray{};
};

/// A list of the engagement's methodology copy, read by one statement with the engagement as AUDIT_ID.
class TAuditDataRiskList : public IAuditDataRiskList
{
public:
    TAuditDataRiskList(IAuditDataMethod& engagement, const Sql& select);

    void Load() override;
    void Unload() override;
    bool Loaded() const override { return FLoaded; }
    void CheckLoaded() override;
    int Count() override;
    const TAuditDataRiskListEntry& GetItem(int index) override;
    const TAuditDataRiskListEntry* GetItemByID(qint64 id) override;

private:
    IAuditDataMethod& FMethod;
    const Sql& FSelect;
    bool FLoaded = false;
    std::vector<TAuditDataRiskListEntry> FItems;
    std::unordered_map<qint64, int> FByID;
};

/// The risk assessment of one open engagement. Its members are made on first request; the register, the control
/// activities, their assessment and the matrix are the parts that their features register.
class TAuditDataRisks : public IAuditDataRisks
{
public:
    explicit TAuditDataRisks(IAuditDataMethod& engagement);
    ~TAuditDataRisks() override;

    IAuditDataRiskRegister& GetRiskRegister() override;
    IAuditDataControlActions& GetControlActions() override;
    IAuditDataRiskList& GetRiskItems() override;
    IAuditDataRiskMatrix& GetRiskMatrix() override;
    const IAuditDataRiskScoreMatrix& GetRiskScoreMatrix() override;
    IAuditDataRiskList& GetRiskAssertions() override;
    IAuditDataControlActionsAssessment& GetControlActionsAssessment() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    bool MayChange() override;
    void CheckMayChange() override;

private:
    IAuditDataMethod& FMethod;
    std::unique_ptr<TAuditDataRiskList> FRiskItems, FRiskAssertions;
    std::unique_ptr<TAuditDataRiskScoreMatrix> FRiskScoreMatrix;
};

/// Registers the risk assessment with every engagement.
void RegisterRisks();

} // namespace quenley
