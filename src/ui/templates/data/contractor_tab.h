#pragma once

#include "core/modules/contractor_details.h"
#include "platform/data/value.h"
#include "platform/reflect/reflect.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

class TMustacheObjectList;
class Transaction;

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

/// A list of the client's own in the client editor: its contacts, potential services, markets or premises. Its
/// changes are cached, and written with the client in one save:
///
///     RegisterCRMContractorEditPart<TContactsPart>(TContractorEditPart::Contacts);
class TCRMContractorsFrameEditPart : public TTemplateFrame
{
public:
    /// Reads the rows of that client in `read`; they are written in `update`.
    virtual void OpenDataSets(qint64 contractorID, Transaction& read, Transaction& update) = 0;
    /// Posts a row that is being edited. The editor calls it on every part before any applies.
    virtual void PostEdits() = 0;
    /// Writes the cached changes. An error leaves them cached, and the editor's save rolls all of it back.
    virtual void ApplyUpdates() = 0;
    /// A change or a new row waits to be written.
    virtual bool HasChanges() const = 0;
    /// Drops what is not written, and closes. Also called while they are closed.
    virtual void CloseDataSets() = 0;
    /// For a user who may only read the clients: the rows are shown and take no change.
    virtual void SetReadOnly(bool readOnly) = 0;
};

template <std::derived_from<TCRMContractorsFrameEditPart> Frame>
void RegisterCRMContractorEditPart(TContractorEditPart part)
{
    CRMContractorEditParts()[part] = [] { return std::make_unique<TInstance<Frame>>(); };
}

template <std::derived_from<TCRMContractorsFrameDetailsTemplate> Frame>
void RegisterCRMContractorDetailsFrame(const TContractorTabInfo& info)
{
    CRMContractorsDetailsList().Register(
        {info, reflect::className(typeid(Frame)), [] { return std::make_unique<TInstance<Frame>>(); }});
}

} // namespace quenley
