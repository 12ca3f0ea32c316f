/*
 * Implements the client module behind ICRMContractors and registers it together with its settings
 * and the actions offered on clients. It opens the client windows itself, and deletes and moves
 * clients in write transactions that commit once, after the last client. Details, premises, the
 * address book and the merging itself are handed on to ICRMContractorDetails. The menu actions
 * that need that module, and the step after a client is created, ask for it with HasModule first.
 * The preferences are one section of VelProperties, which the settings page shows and
 * NewContractorInGroup reads.
 */
#include "practice/crm/clients/clients.h"

#include "core/database/vel_dm.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/contractors.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/data/errors.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/client_types_form.h"
#include "practice/crm/clients/clients_edit_form.h"
#include "practice/crm/clients/clients_form.h"
#include "ui/options/properties_frame.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kDeleteContractor{"delete from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kMoveContractor{"update VIEW_CRM_CONTRACTORS set GROUP_ID = :GROUP_ID where CONTRACTOR_ID = :CONTRACTOR_ID "
                          "returning CONTRACTOR_ID"};
const Sql kContractorName{"select CONTRACTOR_NAME from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kContractorPhone{"select CONTRACTOR_TEL from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};

constexpr auto kPropertiesName = "CRMContractorProperties";

// Serves the code outside any translated class, under the context TCRMContractors. The settings
// page below has its own tr from its macro, so its texts belong to a different context.
QString tr(const char* text)
{
    return QCoreApplication::translate("TCRMContractors", text);
}

ICRMContractorDetails& Details()
{
    return AuditApp->Get<ICRMContractorDetails>();
}

/// Empty when it cannot be read, as when the connection is what failed.
QString NameOf(Transaction& transaction, qint64 contractorID)
{
    // DeleteContractors calls this while it handles a database error, so an exception from this
    // query must not take the place of the one to be reported. A client that is not found gives an
    // empty name too.
    try {
        const std::optional<Record> client = transaction.row(kContractorName, {{"CONTRACTOR_ID", contractorID}});
        return client ? (*client)["CONTRACTOR_NAME"].toString() : QString();
    } catch (const std::exception&) {
        return {};
    }
}

class TCRMContractors : public ICRMContractors
{
public:
    void Show() override { TFormUtils::ShowForm<TCRMContractorsFormList>(); }

    void ShowModal() override { TInstance<TCRMContractorsFormList>(true).ShowModal(); }

    bool Edit() override { return TInstance<TCRMContractorsFormEdit>().ShowModal() == mrOk; }

    Value ChooseContractor(const Value& current, Transaction& transaction) override
    {
        // The caller's transaction is passed through the form to its base class, whereas Edit
        // opens the same form without one. A null `current` leaves the grid on the row where it
        // opened.
        TInstance<TCRMContractorsFormEdit> form(&transaction);
        form.GoToRecord(current);
        return form.ChooseRecord("CONTRACTOR_ID");
    }

    Value NewContractorInGroup(const QString& name, const Value& groupID) override
    {
        // -1 means two things here: as the first argument a new client, as the last one no group,
        // which is what a null `groupID` becomes.
        TInstance<TCRMContractorsFormContractor> editor(-1, name, groupID.isNull() ? -1 : groupID.toInt64());
        if (editor.ShowModal() != mrOk)
            return {};
        // A new client's key is known only after the save, so it is asked for once the editor has
        // closed with mrOk. A cancelled editor has already returned null above.
        const Value id = editor.ContractorID();
        // The details open before the key is returned to the caller. If the preference is off or
        // the module is absent, the key is returned all the same.
        if (CRMContractorProperties().OpenDetailsAfterCreate && !id.isNull() && HasModule<ICRMContractorDetails>())
            ShowContractorDetails(id.toInt64());
        return id;
    }

    bool EditContractor(qint64 contractorID) override
    {
        // The name and the group are starting values for a new client, so a stored one gets
        // blanks.
        return TInstance<TCRMContractorsFormContractor>(contractorID, QString(), -1).ShowModal() == mrOk;
    }

    void DeleteContractors(const QList<qint64>& contractorIDs) override
    {
        // One that a colleague deleted meanwhile, or that is no longer the user's to see, deletes none of them: the
        // list would take it off as deleted by this user.
        Transaction write(VelDM->cnVel);
        // All deletions share the one commit after the loop. If the second of three clients fails,
        // the exception leaves before that commit, and the first deletion is not committed either.
        for (const qint64 id : contractorIDs) {
            try {
                write.executeOnRow(kDeleteContractor, {{"CONTRACTOR_ID", id}});
            } catch (const DatabaseError& error) {
                // Of the clients chosen, the message then names the one that the firm's records keep.
                throw error.ofRecord(NameOf(write, id));
            }
        }
        write.commit();
    }

    // A null `groupID` is bound as it is and sets GROUP_ID to null. As with deleting, the commit
    // comes after the last client, so an exception on the way commits none of the moves.
    void MoveContractorsToGroup(const Value& groupID, const QList<qint64>& contractorIDs) override
    {
        if (contractorIDs.isEmpty())
            return;
        Transaction write(VelDM->cnVel);
        for (const qint64 id : contractorIDs)
            write.execute(kMoveContractor, {{"GROUP_ID", groupID}, {"CONTRACTOR_ID", id}});
        write.commit();
    }

    bool MergeContractors(const QList<qint64>& contractorIDs) override
    {
        // Both rights are checked here as well as in CanMerge, because a caller can reach this
        // method without the menu action. A missing right gives false without a message.
        const IVelACLUser& user = VelServices->GetUser();
        if (user.GetACL("NomenclaturesMerge") != aclWrite || user.GetACL("Contractors") != aclWrite)
            return false;
        return Details().ShowMergeContractors(contractorIDs);
    }

    void ShowContractorDetails(qint64 contractorID) override { Details().ShowContractorDetails(contractorID); }
    void ShowContractorOffices(qint64 contractorID) override { Details().ShowContractorOffices(contractorID); }
    QList<qint64> SelectContractorOffices(qint64 contractorID) override
    {
        return Details().SelectContractorOffices(contractorID);
    }
    bool NewContractorOffice(qint64 contractorID) override { return Details().NewContractorOffice(contractorID); }
    bool EditContractorOffice(qint64 contractorID, qint64 officeID) override
    {
        return Details().EditContractorOffice(contractorID, officeID);
    }
    QString SelectPhoneFromAddressBook() override { return Details().SelectPhoneFromAddressBook(); }

    void EditActivityTypes() override { TFormUtils::ShowForm<TCRMContractorsActivityTypesForm>(); }
    void EditMarketTypes() override { TFormUtils::ShowForm<TCRMContractorsMarketTypesForm>(); }
    void EditSectorsOfEconomy() override { TFormUtils::ShowForm<TCRMContractorsSectorsOfEconomyForm>(); }
    void EditOwnershipTypes() override { TFormUtils::ShowForm<TCRMContractorsOwnershipTypeForm>(); }
    void EditOfficeTypes() override { TFormUtils::ShowForm<TCRMContractorsOfficeTypesForm>(); }

    void SetContractorStateImageComboBoxProps(GridColumn& column) override
    {
        // Other grids come here for their status column, as TCRMContractorsFormEdit::MainGrid
        // does, so that they all offer the values of TContractorStatus in the same way.
        column.choices(ImagePickList<TContractorStatus>());
    }
};

void CallNumber(qint64 contractorID)
{
    const Value phone = VelDM->fdtVel.scalar(kContractorPhone, {{"CONTRACTOR_ID", contractorID}});
    // The number is read from the database at the moment of the call. A client whose number is
    // null is passed over without a message.
    if (!phone.isNull())
        VelServices->GetUser().CallNumber(phone.toString());
}

// Beyond the two rights that MergeContractors checks, this wants the details module, which does
// the merging.
bool CanMerge()
{
    const IVelACLUser& user = VelServices->GetUser();
    return HasModule<ICRMContractorDetails>() && user.GetACL("NomenclaturesMerge") == aclWrite &&
           user.GetACL("Contractors") == aclWrite;
}

// Fills two registries: CRMContractorActions takes handlers for a single client,
// CRMContractorsActions those for a list of them, which merging needs. The handlers fetch the
// module through AuditApp when they run, so nothing is looked up at registration.
void RegisterContractorActions()
{
    CRMContractorActions().Add(tr("Edit"), [](qint64 id) { AuditApp->CRMContractors().EditContractor(id); }).Icon =
        "edit";
    auto& details = CRMContractorActions().Add(tr("Details"),
                                               [](qint64 id) { AuditApp->CRMContractors().ShowContractorDetails(id); });
    details.Icon = "details";
    // The function itself is assigned, not its result, so the answer is worked out when the action
    // asks for it. The same goes for CanMerge below, whose answer depends on the user's rights.
    details.Visible = HasModule<ICRMContractorDetails>;
    CRMContractorActions().Add(tr("Call number"), CallNumber).Icon = "phone";
    auto& merge = CRMContractorsActions().Add(
        tr("Merge clients"), [](const QList<qint64>& ids) { AuditApp->CRMContractors().MergeContractors(ids); });
    merge.Icon = "merge";
    merge.Visible = CanMerge;
}

/// The page of the client windows in the settings.
class TCRMContractorsPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsPropertiesFrameSettings)

protected:
    Layout BuildLayout() override
    {
        // Taken by reference, so that the checks are given the fields of the section itself and
        // not those of a copy.
        TCRMContractorsProperties& settings = CRMContractorProperties();
        return Column{Check("cbDblClickToDetails", tr("Mouse double click opens details"), settings.DblClickToDetails),
                      Check("cbOpenDetailsAfterCreate", tr("Open details after adding new client"),
                            settings.OpenDetailsAfterCreate),
                      Stretch{}};
    }
};

} // namespace

// The names given here identify the fields in the settings. A new preference has to be added here
// and also in Assign, which copies field by field.
void TCRMContractorsProperties::describe(reflect::Properties& p)
{
    p.add("DblClickToDetails", DblClickToDetails);
    p.add("OpenDetailsAfterCreate", OpenDetailsAfterCreate);
}

TCRMContractorsProperties& CRMContractorProperties()
{
    return VelProperties->Section<TCRMContractorsProperties>();
}

void RegisterClients()
{
    RegisterModule<ICRMContractors, TCRMContractors>();
    // Ties the section's type to its name; CRMContractorProperties later finds the section by that
    // type alone.
    TVelProperties::RegisterSection<TCRMContractorsProperties>(kPropertiesName);
    // QT_TRANSLATE_NOOP only marks the texts for translation and passes them on untranslated.
    // Their context must be the one named in the macro, the class of the page.
    RegisterPropFrame<TCRMContractorsPropertiesFrameSettings>(
        "TCRMContractorsPropertiesFrameSettings",
        QT_TRANSLATE_NOOP("TCRMContractorsPropertiesFrameSettings", "Clients"),
        QT_TRANSLATE_NOOP("TCRMContractorsPropertiesFrameSettings", "General"));
    RegisterContractorActions();
}

} // namespace quenley
