#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QScopeGuard>

namespace quenley::test {
namespace {

/// A tab that remembers which clients it was shown.
class TShownClientsTab : public TCRMContractorsFrameDetailsTemplate
{
public:
    static inline QStringList Shown;

protected:
    void OpenDataSets() override { Shown << (ContractorID().isNull() ? "-" : ContractorID().toString()); }
    void CloseDataSets() override {}
};

/// A list of the client's own whose rows are written in the editor's transaction, or refused.
class TNotesPart : public TCRMContractorsFrameEditPart
{
public:
    static inline bool Refuse = false;
    static inline QStringList Steps;

    void OpenDataSets(qint64 contractorID, Transaction& read, Transaction& update) override
    {
        FClient = contractorID;
        FUpdate = &update;
        (void)read;
        Steps << "open";
    }
    void PostEdits() override { Steps << "post"; }
    void ApplyUpdates() override
    {
        Steps << "apply";
        FUpdate->execute(SqlText::dynamic("update CRM_CONTRACTORS set CONTRACTOR_NOTE = 'from the part' "
                                          "where CONTRACTOR_ID = :ID"),
                         {{"ID", FClient}});
        if (Refuse)
            throw Error("The part refuses");
    }
    void CloseDataSets() override { Steps << "close"; }
    bool HasChanges() const override { return false; }
    void SetReadOnly(bool readOnly) override
    {
        if (readOnly)
            Steps << "read only";
    }

private:
    qint64 FClient = -1;
    Transaction* FUpdate = nullptr;
};

/// A tab that the user switches on under the list follows the client in focus, and its choice is kept.
TEST(ClientList, ShowsTheSwitchedOnTabsForTheClientInFocus)
{
    TestApp app;
    RegisterCRMContractorDetailsFrame<TShownClientsTab>({.Caption = "Shown clients", .Position = 5});
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha')");
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (2, 'Beta')");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    EXPECT_EQ(list.LayoutControl().findItem("tsDTShownClientsTab"), nullptr) << "a tab is off until switched on";

    app.ui.trigger(list, "acDetailTShownClientsTab");
    ASSERT_NE(list.LayoutControl().findItem("tsDTShownClientsTab"), nullptr);
    EXPECT_TRUE(TCRMContractorsDetailsList::GetDetailVisible("TShownClientsTab"));
    GridDriver(list.dgMainGrid).select("CONTRACTOR_NAME", "Beta");
    EXPECT_EQ(TShownClientsTab::Shown, QStringList({"1", "2"}));
    app.ui.screenshot(list, "client_list_tab");

    app.ui.trigger(list, "acDetailTShownClientsTab");
    EXPECT_EQ(list.LayoutControl().findItem("tsDTShownClientsTab"), nullptr);
    EXPECT_FALSE(TCRMContractorsDetailsList::GetDetailVisible("TShownClientsTab"));
}

/// A stored client's lists are written in the editor's save, after the lists' edits are posted, and a list that the
/// database refuses leaves the editor open with nothing stored.
TEST(ClientEditor, StoresTheListsOfAClientWithItOrNothing)
{
    TestApp app;
    // In place of the contact persons, which come back for the tests after this one.
    const auto contacts = qScopeGuard([parts = CRMContractorEditParts()] { CRMContractorEditParts() = parts; });
    RegisterCRMContractorEditPart<TNotesPart>(TContractorEditPart::Contacts);
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha')");
    const auto stored = [&] {
        return app.database().rows("select CONTRACTOR_CODE, CONTRACTOR_NOTE from CRM_CONTRACTORS");
    };

    TNotesPart::Refuse = true;
    {
        TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
        app.ui.show(editor);
        EXPECT_NE(editor.LayoutControl().findItem("lgEmployees"), nullptr) << "the list has its page";
        app.ui.type(editor, "CONTRACTOR_CODE", "A-1");
        app.ui.expectError("The part refuses");
        app.ui.trigger(editor, "acSave");
        EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
        EXPECT_EQ(editor.DM.fbdsContractor["CONTRACTOR_CODE"], "A-1") << "with the edits";
        EXPECT_EQ(stored(), QStringList{"<null>|<null>"});

        TNotesPart::Refuse = false;
        app.ui.trigger(editor, "acSave");
    }
    EXPECT_EQ(stored(), QStringList{"A-1|from the part"});
    EXPECT_EQ(TNotesPart::Steps, QStringList({"open", "post", "apply", "post", "apply", "close"}));
}

} // namespace
} // namespace quenley::test
