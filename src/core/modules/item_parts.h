#pragma once

#include "core/modules/audit_app.h"
#include "platform/data/decimal.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace quenley {

class IAuditDataItem;

/// The objects that other features keep for one working paper (its adjustments, identified risks, tickmarks), each
/// made on its first request and freed with the paper. A part must not use the paper in its destructor, since the
/// paper is gone by then.
class TItemParts
{
public:
    using TFactory = std::function<std::unique_ptr<IModule>(IAuditDataItem&)>;

    /// `available`, when given, tells whether the user is offered the part, such as by a permission; Get makes it
    /// for the features' own use whatever it says.
    static void Register(std::type_index type, TFactory factory, std::function<bool()> available = {});
    /// Registered and offered to the user.
    static bool Has(std::type_index type);

    /// Raises an error when no feature has registered the type.
    IModule& Get(std::type_index type, IAuditDataItem& item);
    void Release() { FParts.clear(); }
    /// Save and Unload of the parts made so far that keep a state with the paper (IAuditDataItemPartState).
    void SaveAll();
    void UnloadAll();

private:
    std::map<std::type_index, std::unique_ptr<IModule>> FParts;
};

/// A part that keeps its changes until its paper is saved and drops what it read when the paper unloads; the paper
/// does both for every such part that has been made, after its free texts.
class IAuditDataItemPartState
{
public:
    virtual ~IAuditDataItemPartState() = default;
    virtual void Save() = 0;
    virtual void Unload() = 0;
};

/// The implementation is constructed from the paper.
template <class Interface, std::derived_from<Interface> Implementation>
void RegisterItemPart(std::function<bool()> available = {})
{
    TItemParts::Register(
        typeid(Interface), [](IAuditDataItem& owner) { return std::make_unique<Implementation>(owner); },
        std::move(available));
}

template <class Interface>
bool HasItemPart()
{
    return TItemParts::Has(typeid(Interface));
}

/// One line of an adjustment: the account and its six amounts.
struct TAuditDataAdjustmentEntry
{
    QString AccountShif;
    Decimal OpeningDebit, OpeningCredit, TurnoverDebit, TurnoverCredit, ClosingDebit, ClosingCredit;
};

enum TAdjustmentType : int { adtMisstatement, adtReclassification, adtElimination };

/// One adjustment that a working paper proposes, with its lines in their order.
struct TAuditDataAdjustment
{
    int AdjustmentType = adtMisstatement;
    bool Fixed = false; ///< Posted by the client.
    QDate DateFixed;
    QString FixedBy;
    QString Note;
    Decimal FinancialResult, TaxResult;
    bool Extrapolated = false;
    std::vector<TAuditDataAdjustmentEntry> Entries;
};

/// The adjustments and the informational error of a working paper.
class IAuditDataErrors : public IModule
{
public:
    /// Reads them when they are not read yet.
    virtual std::vector<TAuditDataAdjustment> Adjustments() = 0;
    virtual QString InfoErrorText() = 0;
    /// Kept until the errors are saved; ignored when they are read-only. An empty text is stored as none.
    virtual void SetInfoErrorText(const QString& text) = 0;
    /// The paper's errors in a window of their own.
    virtual void Edit() = 0;

    // One of the paper's adjustments, as the reports across its papers reach it.

    /// The editor, read-only.
    virtual void AdjustmentDetails(qint64 /*adjustmentID*/) {}
    /// The editor; true when the adjustment was saved.
    virtual bool EditAdjustment(qint64 /*adjustmentID*/) { return false; }
    /// Posts it at once, in a transaction of its own; the server refuses what the user may not change.
    virtual void PostAdjustment(qint64 /*adjustmentID*/) {}
};

/// The risks identified in a working paper.
class IAuditDataItemIdentifiedRisks : public IModule
{
public:
    /// The rounded average and the largest of likelihood times impact over the paper's risks.
    virtual int RiskScore() = 0;
    virtual int MaxRiskScore() = 0;
    virtual void Edit() = 0;
};

/// The tickmarks of a working paper. Document serializers that know it write it themselves.
class IAuditDataTickmarks : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The control activities identified in a working paper.
class IAuditDataItemControlActions : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The findings and recommendations that a working paper records.
class IAuditDataAscertainments : public IModule
{
public:
    virtual void Show() = 0;
};

/// The hours that the team spent on a working paper.
class IAuditDataItemTimesheet : public IModule
{
public:
    virtual void Edit() = 0;
};

} // namespace quenley
