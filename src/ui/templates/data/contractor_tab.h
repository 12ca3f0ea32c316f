#pragma once

#include "core/modules/contractor_details.h"
#include "platform/data/value.h"
#include "platform/reflect/reflect.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

class TMustacheObjectList;

/// A tab of the client list and of the client details window. Any feature can add one:
///
///     RegisterCRMContractorDetailsFrame<TIssuesTab>({.Caption = tr("Issues"), .Position = 60});
class TCRMContractorsFrameDetailsTemplate : public TVelTemplateStoredFrame
{
public:
    /// Null while the window has no client.
    const Value& ContractorID() const { return FContractorID; }

    /// Shows that client, reading its data anew.
    void ShowContractor(const Value& contractorID)
    {
        CloseDataSets();
        FContractorID = contractorID;
        OpenDataSets();
    }

    /// Adds the tab's data to what the templates of an e-mail can name.
    virtual void AddMessagingDataLists(TMustacheObjectList&) {}

protected:
    virtual void OpenDataSets() = 0;
    /// Also called while they are closed.
    virtual void CloseDataSets() = 0;

    QString StoragePath() const override { return "CRMContractors/Details/" + ClassName() + '/'; }

private:
    Value FContractorID;
};

template <std::derived_from<TCRMContractorsFrameDetailsTemplate> Frame>
void RegisterCRMContractorDetailsFrame(const TContractorTabInfo& info)
{
    CRMContractorsDetailsList().Register(
        {info, reflect::className(typeid(Frame)), [] { return std::make_unique<TInstance<Frame>>(); }});
}

} // namespace quenley
