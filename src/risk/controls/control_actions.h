#pragma once

#include "core/modules/risks.h"

#include <QCoreApplication>
#include <QPointer>

class QWidget;

namespace quenley {

/// The control activities of an open engagement; its list window goes with it.
class TAuditDataControlActions : public IAuditDataControlActions
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActions)

public:
    explicit TAuditDataControlActions(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditDataControlActions() override;

    IAuditDataMethod& Method() const { return FMethod; }

    void Edit() override;
    void Unload() override;
    Value NewCA() override;
    Value NewCAInItem(qint64 itemID) override;
    bool EditCA(qint64 actionID) override;
    void CADetails(qint64 actionID) override;
    void DeleteCAs(const std::vector<qint64>& actionIDs) override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    /// The report chooser over the list and its details.
    void Print(qint64 stepID = 0);

private:
    IAuditDataMethod& FMethod;
    QPointer<QWidget> FEditForm;
};

/// Registers the control activities with every engagement, their copy option and their server message.
void RegisterControlActions();

} // namespace quenley
