/*
 * Shows one client in a ribbon window, with fixed pages for its data and further tabs that the
 * user switches on and off. The constructor makes one toggle for each registered tab that the user
 * may see. UpdateDetails() then brings the frames in line with the toggles, once after the window
 * is created and again at each click. DetailFrames is the shared record of the frames on show:
 * loading refreshes them, e-mailing collects their data, and the page around them hides when none
 * is left.
 */
#include "practice/crm/client_details/details_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "core/modules/map.h"
#include "core/modules/messaging.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"
#include "util/templates/mustache_objects.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

// The procedure is called through a select because it returns the ID of the message it queued.
// AddToQueue() supplies CONTRACTOR_ID and TEMPLATE_CLASS; the other parameters have to be filled
// from the composed e-mail.
const Sql kQueueMessage{
    "select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE(:EMAIL_SUBJECT, :EMAIL_TO, null, null, :EMAIL_BODY, "
    ":EMAIL_ERROR, :CONTRACTOR_ID, :TEMPLATE_CLASS, :ACCOUNT_ID, :EMAIL_IS_HTML, :EMAIL_SCHEDULED, "
    ":EMAIL_SCHEDULED_FOR)"};

// Used both when the e-mail is composed and when it is queued, so that the stored message names
// the same class as the templates offered.
constexpr auto kTemplateClass = "CRM_CONTRACTORS";
// Links BuildLayout(), which places an empty tab control under this name, with UpdateDetails(),
// which adds pages to it by name.
constexpr auto kDetailsTabs = "pcDetails";

// Adding and removing a page must agree on its name, so both take it from here: class "TFoo" gives
// "tsDTFoo".
QString PageName(const QString& className)
{
    return "tsD" + className;
}

// Longitude goes first, then latitude. The prefix chooses the address, as in "REG_ADDRESS_" for
// REG_ADDRESS_GPS_LON.
TGPSCoordinates PointOf(const DataSet& contractor, const QString& prefix)
{
    return {contractor[prefix + "GPS_LON"].toDouble(), contractor[prefix + "GPS_LAT"].toDouble()};
}

} // namespace

// FDM is declared before FContractorID and so is built first, which is why it takes the parameter
// and not the member. The actions only capture the window; the map actions read the coordinates
// when they are run, so they follow a refresh.
TCRMContractorsFormDetails::TCRMContractorsFormDetails(qint64 contractorID)
    : TVelTemplatePDBFormRibbon({.Caption = tr("Client details"), .Icon = "client", .HelpContext = 400320}),
      FDM(contractorID),
      acActions(this, "acActions", tr("Actions"), "menu", [this] { ShowActions(); }),
      acEdit(this, "acEdit", tr("Edit"), "edit", {.run = [this] { Edit(); }, .visible = HasModule<ICRMContractors>}),
      acSendEmail(this, "acSendEmail", tr("Send e-mail"), "mail-send",
                  {.run = [this] { SendEmail(); }, .visible = HasModule<IVelMessaging>}),
      acDetails(this, "acDetails", tr("Details"), "tabs", ActionOptions{}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); }),
      acLayout(this, "acLayout", tr("Layout"), "customize",
               {.run = [this] { TVelDialogCustomisation::ShowFor(*this); }, .visible = CanCustomize}),
      acShowRegMap(this, "acShowRegMap", tr("Show map"), "map",
                   {.run = [this] { AuditApp->Get<ICoreMap>().ShowMap(PointOf(FDM.fbdsContractor, "REG_ADDRESS_")); },
                    .visible = HasModule<ICoreMap>}),
      acShowMap(this, "acShowMap", tr("Show map"), "map",
                {.run = [this] { AuditApp->Get<ICoreMap>().ShowMap(PointOf(FDM.fbdsContractor, "ADDRESS_")); },
                 .visible = HasModule<ICoreMap>}),
      FContractorID(contractorID)
{
    ReadOnly = true;
    UseDataModule(FDM);
    // Changes of contact persons and premises are stored as they are made.
    FDM.Employees.SetCachedUpdates(false);
    FDM.Offices.SetCachedUpdates(false);

    for (const auto& tab : CRMContractorsDetailsList().Items()) {
        if (!tab.ShowInDetailsForm || !tab.HasPermissions())
            continue;
        const QString className = tab.ClassName;
        // The object name carries the class name, which UpdateDetails() cuts out again. The toggle
        // starts in the state that was stored for this tab. Each action has its own allocation, so
        // the reference stays valid when the vector grows.
        Action& toggle = *DetailActions.emplace_back(std::make_unique<Action>(
            this, "acDetail" + className, tab.Caption, QString(),
            ActionOptions{.toggle = true, .on = TCRMContractorsDetailsList::GetDetailVisible(className)}));
        // The choice is stored before the tabs are updated. The class name is captured by value
        // because the local variable ends with this pass of the loop.
        toggle.onRun([this, &toggle, className] {
            TCRMContractorsDetailsList::SetVisible(className, toggle.isChecked());
            UpdateDetails();
        });
    }
}

// Lays out one address for both address pages; the prefix selects the columns and also keeps the
// names of the layout groups distinct, such as "lgADDRESS_GPS" and "lgREG_ADDRESS_GPS".
Layout TCRMContractorsFormDetails::AddressPage(const QString& title, const QString& prefix, Action& showMap,
                                               Layout above)
{
    const auto part = [&](const char* name) { return Input{prefix + name}; };
    DataSet& contractor = FDM.fbdsContractor;
    // The layout keeps this condition after the method has returned, so the column name is copied
    // into it, while the data set it refers to lives as long as FDM.
    const auto detailed = [&contractor, flag = prefix + "DETAILED"] { return contractor[flag].toBool(); };
    // The single address line and the block of street, number and floor use opposite conditions,
    // so exactly one of them shows, depending on the country of the address.
    return Page{
        title,
        above,
        Across{Column{part("COUNTRY_NAME"), part("MUNICIPALITY"), part("AREA")},
               Column{part("REGION_NAME"), part("CITY_NAME"), part("POSTAL_CODE")}},
        part("LINE").visibleWhen([detailed] { return !detailed(); }),
        Column{Across{part("HOUSING_ESTATE"), part("STREET"), part("STREET_NUMBER").width(8)},
               Across{part("BLOCK"), part("ENTRANCE"), part("FLOOR"), part("APPARTMENT")}}
            .named("lg" + prefix + "DETAILED")
            .visibleWhen(detailed),
        Group{tr("GPS Coordinates"), Across{part("GPS_LON"), part("GPS_LAT"), showMap}}.named("lg" + prefix + "GPS"),
        Stretch{}};
}

// Plain column names are bound to the client's row by the closing of(); the lists and the tags
// bring grids with data sets of their own.
Layout TCRMContractorsFormDetails::BuildLayout()
{
    Tabs pages{
        AddressPage(tr("Registration data"), "REG_ADDRESS_", acShowRegMap,
                    Across{"CONTRACTOR_REPRESENTATIVE", "CONTRACTOR_CHIEFACCOUNTANT"}),
        AddressPage(tr("Contact information"), "ADDRESS_", acShowMap, Column{"CONTRACTOR_ADDRESS_SAME_AS_REG"}),
        Page{tr("Analytic information"),
             Across{Column{"SECTOR_NAME", "ACTIVITY_TYPE_NAME"}, Column{"OWNERSHIP_NAME", "FINANCIAL_INFORMATION"}},
             Across{Group{tr("Potential services"), FDM.Products.ViewLayout()},
                    Group{tr("Markets"), FDM.Markets.ViewLayout()}}},
        Page{tr("More information"),
             Across{Column{"CONTRACTOR_SHORTNAME", "OFFICE_NAME", "DEPARTMENT_NAME", "ACCOUNT_MANAGER_NAME", "GROUP_ID",
                           "CONTRACTOR_EXT_CODE", "CONTRACTOR_EXT_CODE2",
                           Across{"CONTRACTOR_IS_PARTNER", "CONTRACTOR_IS_SUPPLIER"}, Stretch{}},
                    Column{Input{"CONTRACTOR_NOTE"}.memo().captionAbove(),
                           Group{tr("Tags"), Grid{"grTags", FDM.fbqContractorTags}.list().readOnly()}}}},
        Page{tr("Employees"), FDM.Employees.ViewLayout()}.named("tsEmployees"),
        Page{tr("Premises"), FDM.Offices.FrameLayout()}.named("tsPremises"),
        Page{tr("Details"), Tabs{}.named(kDetailsTabs)}.named("tsDetails").visibleWhen([this] {
            // Tests the pointers and not just the entries, since a QPointer becomes null when its
            // frame is destroyed.
            return std::ranges::any_of(DetailFrames, [](const auto& shown) { return bool(shown.second); });
        })};
    return Column{Across{"CONTRACTOR_CODE", Input{"CONTRACTOR_NAME"}.stretch(3),
                         Input{"CONTRACTOR_STATUS", ImageCombo<TContractorStatus>()}},
                  Across{"CONTRACTOR_UIC", "CONTRACTOR_VATID", "CONTRACTOR_TEL", "CONTRACTOR_FAX"},
                  Across{"CONTRACTOR_EMAIL", "CONTRACTOR_WEB"}, pages.named("pcPages")}
        .of(FDM.fbdsContractor);
}

void TCRMContractorsFormDetails::BuildRibbon(Ribbon& ribbon)
{
    QList<QAction*> details;
    for (const auto& toggle : DetailActions)
        details << toggle.get();
    ribbon.addContext({"rcClients", tr("Clients")});
    ribbon.addTab({"rtDetails",
                   tr("Details"),
                   {{"brDetails",
                     tr("Details"),
                     {ribbon::large(acActions), ribbon::large(acEdit), ribbon::large(acSendEmail),
                      ribbon::large(RibbonItem(acDetails).withSubMenu(details)), acLayout, acRefresh}}},
                   "rcClients"});
}

// The pages go into a tab control of the finished layout, so the base class has to run first.
void TCRMContractorsFormDetails::DoCreate()
{
    TVelTemplatePDBFormRibbon::DoCreate();
    UpdateDetails();
}

void TCRMContractorsFormDetails::UpdateDetails()
{
    // A nested call, for instance from a toggle that changes while pages are added or removed,
    // would alter DetailFrames while the loop below holds an iterator into it. The rollback resets
    // the flag on every way out, exceptions included.
    if (FInUpdate)
        return;
    const QScopedValueRollback inUpdate(FInUpdate, true);
    for (const auto& toggle : DetailActions) {
        // "acDetailTFoo" without its first 8 characters gives "TFoo", the key in DetailFrames and
        // in the register of tabs.
        const QString className = toggle->objectName().mid(QString("acDetail").size());
        auto shown = DetailFrames.find(className);
        if (!toggle->isChecked()) {
            if (shown != DetailFrames.end()) {
                // A frame that is already destroyed leaves no page to remove, but its entry still
                // has to go, or the tab could not be created again.
                if (shown->second)
                    LayoutControl().remove(PageName(className));
                DetailFrames.erase(shown);
            }
            continue;
        }
        if (shown != DetailFrames.end())
            continue;
        const auto& tabs = CRMContractorsDetailsList().Items();
        const auto tab = std::ranges::find(tabs, className, &TCRMContractorsDetailsList::TDetailItem::ClassName);
        // The permission is checked again here because the toggle was made when the window was
        // constructed.
        if (tab == tabs.end() || !tab->HasPermissions())
            continue;
        // The unique_ptr gives up the frame here. DetailFrames does not own it and only watches
        // it.
        TCRMContractorsFrameDetailsTemplate& frame = *tab->Create().release();
        LayoutControl().add(kDetailsTabs, Page{tab->Caption, Item{frame}}.named(PageName(className)));
        DetailFrames[className] = &frame;
        // Fills the new tab at once, so switching it on needs no reload of the whole window.
        frame.ShowContractor(FContractorID);
    }
}

void TCRMContractorsFormDetails::LoadData()
{
    // The base class loads first because the title is read from the client's row.
    TVelTemplatePDBFormRibbon::LoadData();
    setWindowTitle(FDM.fbdsContractor["CONTRACTOR_NAME"].toString());
    for (const auto& [className, frame] : DetailFrames) {
        if (frame)
            frame->ShowContractor(FContractorID);
    }
}

void TCRMContractorsFormDetails::ShowActions()
{
    popUpMenu(this, FActionsMenu.ItemsFor(FContractorID, [this] { RefreshData(); }));
}

void TCRMContractorsFormDetails::Edit()
{
    // Reloads only when the editor returns true; otherwise the window keeps the data it has.
    if (AuditApp->CRMContractors().EditContractor(FContractorID))
        RefreshData();
}

void TCRMContractorsFormDetails::SendEmail()
{
    TMustacheObjectList objects;
    objects.AddObject(tr("Clients"), "Contractors", FDM.fbdsContractor);
    // Only tabs on show add their lists, so what a template can draw on depends on the toggles.
    for (const auto& tab : CRMContractorsDetailsList().Items()) {
        if (const auto shown = DetailFrames.find(tab.ClassName); shown != DetailFrames.end() && shown->second)
            shown->second->AddMessagingDataLists(objects);
    }
    // The row list holds just this client. Messaging hands each composed e-mail back through the
    // callback, which queues it with the client's ID.
    AuditApp->Get<IVelMessaging>().SendEmailsToRows(
        kTemplateClass, objects,
        {.ObjectName = "Contractors",
         .EmailField = "CONTRACTOR_EMAIL",
         .DisplayFields = {"CONTRACTOR_CODE", "CONTRACTOR_NAME", "REG_ADDRESS_CITY_NAME"},
         .Rows = {FDM.fbdsContractor.currentId()},
         .AddToQueue = [this](const TComposedEmail& email) { return AddToQueue(email); }});
}

qint64 TCRMContractorsFormDetails::AddToQueue(const TComposedEmail& email)
{
    return QueueComposedEmail(VelDM->cnVel, kQueueMessage,
                              {{"CONTRACTOR_ID", FContractorID}, {"TEMPLATE_CLASS", kTemplateClass}}, email);
}

void ShowContractorDetails(qint64 contractorID)
{
    TFormUtils::CreateForm<TCRMContractorsFormDetails>(contractorID).ShowIt();
}

} // namespace quenley
