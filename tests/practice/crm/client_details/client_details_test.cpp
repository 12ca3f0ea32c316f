#include "core/modules/contractors.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/premises/premise_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/services/quiet_messaging.h"
#include "util/templates/mustache_objects.h"

#include <QScopeGuard>

namespace quenley::test {
namespace {

qint64 AddClient(TestDatabase& db, const QString& name)
{
    return insertRow(db, "VIEW_CRM_CONTRACTORS",
                     {{"CONTRACTOR_NAME", name},
                      {"CONTRACTOR_CODE", "C-1"},
                      {"CONTRACTOR_EMAIL", "office@acme.test"},
                      {"CONTRACTOR_STATUS", 4},
                      {"REG_ADDRESS_CITY_NAME", "Plovdiv"},
                      {"REG_ADDRESS_LINE", "1 Main Street"}},
                     "CONTRACTOR_ID")
        .toInt64();
}

/// A tab of another module that the details window offers; it tells for which client it was shown.
class TEventsTab : public TCRMContractorsFrameDetailsTemplate
{
public:
    inline static QList<Value> Shown;

    void AddMessagingDataLists(TMustacheObjectList& objects) override
    {
        objects.AddObject(QString("Events"), "Events", FEvents);
    }

protected:
    void OpenDataSets() override
    {
        Shown << ContractorID();
        FEvents.createTable({Field{"EVENT", FieldType::String, 20}});
    }
    void CloseDataSets() override {}
    Layout BuildLayout() override { return Column{Label{"Meetings"}}; }

private:
    DataSet FEvents;
};

class TCallsTab : public TEventsTab
{
};

/// The two tabs, for as long as the returned guard lives; the process's later tests find the list as they would alone.
/// Each comes just before the program's tab of its subject, whether the program has registered its own yet or not.
[[nodiscard]] auto RegisterTabs()
{
    // The clients shown are those of the test that registers the tabs, not of one before it.
    TEventsTab::Shown.clear();
    RegisterCRMContractorDetailsFrame<TEventsTab>({.Caption = "Events", .Position = 69, .Permission = "PMEvents"});
    RegisterCRMContractorDetailsFrame<TCallsTab>({.Caption = "Phone calls", .Position = 79});
    return qScopeGuard([] {
        for (const std::type_info* tab : {&typeid(TEventsTab), &typeid(TCallsTab)})
            CRMContractorsDetailsList().UnRegister(reflect::className(*tab));
    });
}

/// The names of the tabs that the window offers, its own map's among them.
QStringList OfferedTabs(const TCRMContractorsFormDetails& form)
{
    QStringList names;
    for (const auto& toggle : form.DetailActions)
        names << toggle->objectName();
    return names;
}

TCRMContractorsFormDetails& OpenDetails(qint64 client)
{
    AuditApp->Get<ICRMContractorDetails>().ShowContractorDetails(client);
    TCRMContractorsFormDetails* form = TFormUtils::FindForm<TCRMContractorsFormDetails>();
    if (!form)
        throw Error("no details window");
    return *form;
}

TEST(ClientDetails, ShowTheClientWithItsContactsPremisesAndTheTabsSwitchedOn)
{
    const auto tabs = RegisterTabs();
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme Trading");
    app.database().execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (1, 'Key account')");
    app.database().execute("insert into CRM_CONTRACTOR_TAGS (CONTRACTOR_ID, TAG_ID) values (:C, 1)", {{"C", client}});
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Depot"}},
              "OFFICE_ID");

    auto& form = OpenDetails(client);
    EXPECT_EQ(form.windowTitle(), "Acme Trading");
    EXPECT_EQ(app.ui.text(form, "CONTRACTOR_STATUS"), "Active");
    EXPECT_EQ(app.ui.text(form, "REG_ADDRESS_CITY_NAME"), "Plovdiv");
    EXPECT_EQ(GridDriver(form, "grTags").rows(), QStringList{"Key account"});
    EXPECT_EQ(GridDriver(form.FDM.Offices.View).rows({"OFFICE_NAME"}), QStringList{"Depot"});
    EXPECT_FALSE(form.LayoutControl().item("tsDetails").isShown()) << "no tab is on at first";
    EXPECT_EQ(OfferedTabs(form),
              QStringList(
                  {"acDetailTCRMContractorsFrameDetailsMessages", "acDetailTAuditCRMContractorsFrameDetailsEngagements",
                   "acDetailTAuditCRMContractorsFrameDetailsUserTasks",
                   "acDetailTAuditCRMContractorsFrameDetailsTaskActivities",
                   "acDetailTAuditCRMContractorsFrameDetailsAllTasks", "acDetailTAuditCRMContractorsFrameDetailsIssues",
                   "acDetailTEventsTab", "acDetailTAuditCRMContractorsFrameDetailsEvents", "acDetailTCallsTab",
                   "acDetailTCRMContractorsFrameDetailsPhonecalls", "acDetailTCRMContractorsFrameDetailsMap",
                   "acDetailTAuditCRMContractorsFrameDetailsAttachments",
                   "acDetailTAuditCRMContractorsFrameDetailsTimesheets"}))
        << "only the tabs that the window offers";

    // A contact person typed here is stored at once.
    GridDriver contacts(form.FDM.Employees.View);
    contacts.append({{"EMPLOYEE_NAME", "Jane Roe"}, {"EMPLOYEE_PHONE", "555 101"}});
    EXPECT_EQ(app.database().rows("select EMPLOYEE_NAME from CRM_CONTRACTOR_EMPLOYEES where CONTRACTOR_ID = :C",
                                  {{"C", client}}),
              QStringList{"Jane Roe"});

    app.ui.trigger(form, "acDetailTCallsTab");
    app.ui.trigger(form, "acDetailTEventsTab");
    EXPECT_TRUE(TCRMContractorsDetailsList::GetDetailVisible("TEventsTab")) << "stored at once";
    ASSERT_EQ(form.DetailFrames.size(), 2u);
    EXPECT_EQ(TEventsTab::Shown, QList<Value>({client, client}));
    app.ui.click(form, "Details");
    EXPECT_TRUE(form.LayoutControl().item("tsDTEventsTab").isShown());
    app.ui.screenshot(app.mainWindow(), "client_details");
    for (const QString page : {"Registration data", "Analytic information", "More information", "Premises"}) {
        app.ui.click(form, page);
        app.ui.screenshot(form, "client_details_" + page.section(' ', 0, 0).toLower());
    }

    app.ui.trigger(form, "acDetailTCallsTab");
    EXPECT_FALSE(form.LayoutControl().findItem("tsDTCallsTab"));
    EXPECT_EQ(form.DetailFrames.count("TCallsTab"), 0u);
    app.ui.trigger(form, "acDetailTEventsTab");
    EXPECT_FALSE(form.LayoutControl().item("tsDetails").isShown()) << "the last one off";

    // The commands that the modules offer on a client run for this one.
    QList<qint64> acted;
    CRMContractorActions().Add("Count the client", [&acted](qint64 id) { acted << id; });
    app.ui.trigger(form, "acActions");
    app.ui.chooseFromMenu("Count the client");
    EXPECT_EQ(acted, QList<qint64>{client});
    CRMContractorActions().Delete("Count the client");
    form.Close();

    // The next window starts with the tabs that are on.
    TCRMContractorsFormDetails& next = OpenDetails(client);
    app.ui.trigger(next, "acDetailTCallsTab");
    next.Close();
    EXPECT_EQ(OpenDetails(client).DetailFrames.count("TCallsTab"), 1u);
}

// Tabs are offered by the rights on the server, whatever the stored setting names.
TEST(ClientDetails, ATabOfACodeWithoutRightsIsNeitherOfferedNorMade)
{
    const auto tabs = RegisterTabs();
    TestApp app(TestApp::Server);
    const qint64 client = AddClient(app.database(), "Acme Trading");
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.restart("ANNA");
    TCRMContractorsDetailsList::SetVisible("TEventsTab", true);
    TCRMContractorsDetailsList::SetVisible("TCallsTab", true);
    auto& form = OpenDetails(client);
    EXPECT_EQ(OfferedTabs(form),
              QStringList({"acDetailTCRMContractorsFrameDetailsMessages",
                           "acDetailTAuditCRMContractorsFrameDetailsEngagements",
                           "acDetailTAuditCRMContractorsFrameDetailsUserTasks", "acDetailTCallsTab",
                           "acDetailTCRMContractorsFrameDetailsPhonecalls", "acDetailTCRMContractorsFrameDetailsMap",
                           "acDetailTAuditCRMContractorsFrameDetailsAttachments",
                           "acDetailTAuditCRMContractorsFrameDetailsTimesheets"}));
    EXPECT_EQ(form.DetailFrames.count("TEventsTab"), 0u);
    EXPECT_EQ(form.DetailFrames.count("TCallsTab"), 1u);
    EXPECT_EQ(app.ui.text(form, "CONTRACTOR_NAME"), "Acme Trading");
}

/// On the server, one who may only read clients is offered no change of a client's contact persons or premises,
/// which the server refuses him: their list takes no typing, New and Delete are greyed, and a premise opens to be
/// read only. One who may write them is offered all of it.
TEST(ClientDetails, AReaderIsOfferedNoChangeOfTheContactsAndPremisesThatTheServerRefusesHim)
{
    TestApp app(TestApp::Server);
    const qint64 client = AddClient(app.database(), "Acme Trading");
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Depot"}},
              "OFFICE_ID");
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.addUser("BEN", {{"Contractors", aclWrite}});
    const auto offered = [&](const QString& login) {
        app.restart(login);
        auto& form = OpenDetails(client);
        QStringList shown;
        for (const GridOperation operation : {GridOperation::Insert, GridOperation::Update, GridOperation::Delete})
            shown << QString::number(form.FDM.Employees.View.allows(operation));
        for (const char* command : {"acOfficeNew", "acOfficeEdit", "acOfficeDelete"})
            shown << QString::number(app.ui.action(form, command).isEnabled());
        app.ui.click(form, "Premises");
        GridDriver(form.FDM.Offices.View).select("OFFICE_NAME", "Depot");
        app.ui.expectDialog<TCRMContractorsFormAddressOffice>([&](TCRMContractorsFormAddressOffice& premise) {
            const bool saves = app.ui.action(premise, "acSave").isVisible();
            shown << QString::number(saves);
            app.ui.trigger(premise, saves ? "acCancel" : "acClose");
        });
        app.ui.trigger(form, "acOfficeEdit");
        form.Close();
        return shown.join(' ');
    };
    EXPECT_EQ(offered("ANNA"), "0 0 0 0 1 0 0");
    EXPECT_EQ(offered("BEN"), "1 1 1 1 1 1 1");
}

/// Composes one message with an attachment for each recipient, as the compose window does.
class TComposingMessaging : public QuietMessaging
{
public:
    inline static QStringList Objects;
    inline static QString Error;
    /// The attachment's file is gone by the time the message is stored.
    inline static bool BrokenAttachment = false;

    void SendEmailsToRows(const QString& templateClass, TMustacheObjectList& objects,
                          const TEmailRecipients& recipients) override
    {
        Objects.clear();
        for (int index = 0; index < objects.Count(); ++index)
            Objects << objects[index].Name();
        Objects << templateClass << recipients.EmailField << QString::number(recipients.Rows.size());
        try {
            recipients.AddToQueue({.Recipient = "office@acme.test",
                                   .Subject = "Engagement letter",
                                   .Body = "<p>Dear client</p>",
                                   .Attachments = {{"letter.txt", "text/plain", []() -> QByteArray {
                                                        if (BrokenAttachment)
                                                            throw std::runtime_error("The file is gone.");
                                                        return "Dear";
                                                    }}}});
        } catch (const std::exception& error) {
            Error = error.what();
        }
    }
};

// A message whose attachment cannot be stored is not queued either.
TEST(ClientDetails, AMessageIsQueuedWithItsAttachmentsOrNotAtAll)
{
    const auto tabs = RegisterTabs();
    TestApp app(TestApp::Server);
    // The program registers its own messaging as it starts; this one stands in for it from the next start.
    RegisterModule<IVelMessaging, TComposingMessaging>();
    const qint64 client = AddClient(app.database(), "Acme Trading");
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.addUser("BEN", {{"Contractors", aclWrite}, {"Messaging", aclWrite}});
    const QString queued = "select Q.EMAIL_TO || '|' || Q.TEMPLATE_CLASS || '|' || M.CONTRACTOR_ID || '|' || "
                           "(select count(*) from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = Q.EMAIL_ID) "
                           "from MESSAGE_EMAIL_QUEUE Q join CRM_CONTRACTORS_MESSAGES M on M.EMAIL_ID = Q.EMAIL_ID";

    app.restart("ANNA");
    TComposingMessaging::BrokenAttachment = true;
    app.ui.trigger(OpenDetails(client), "acSendEmail");
    EXPECT_EQ(TComposingMessaging::Objects.mid(TComposingMessaging::Objects.indexOf("Contractors")),
              QStringList({"Contractors", "CRM_CONTRACTORS", "CONTRACTOR_EMAIL", "1"}))
        << "with no tab on, only the client";
    EXPECT_FALSE(TComposingMessaging::Error.isEmpty()) << "the attachment is refused";
    EXPECT_EQ(app.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 0);
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTORS_MESSAGES"), 0);

    app.restart("BEN");
    TComposingMessaging::BrokenAttachment = false;
    TComposingMessaging::Error.clear();
    auto& form = OpenDetails(client);
    app.ui.trigger(form, "acDetailTCallsTab");
    app.ui.trigger(form, "acSendEmail");
    EXPECT_TRUE(TComposingMessaging::Objects.contains("Events")) << "the tab's data";
    EXPECT_EQ(TComposingMessaging::Error, "");
    EXPECT_EQ(app.database().rows(queued), QStringList{QString("office@acme.test|CRM_CONTRACTORS|%1|1").arg(client)});
}

} // namespace
} // namespace quenley::test
