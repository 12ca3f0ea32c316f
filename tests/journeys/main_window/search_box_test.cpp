#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/search/search_items_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// The assistant at her computer, on the firm's server: until she has an engagement open, the top Search box takes
// none of her clicks and keys, and reads so; with Calder Mills open, what she types there is searched in it, and the
// paper she picks opens. Closing the engagement greys the box again.
TEST(SearchBoxOnServer, TakesTypingOnlyWhileAnEngagementIsOpen)
{
    TestApp app{TestApp::Server};
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("NAIR");
    UiDriver& ui = app.ui;
    ui.show(app.mainWindow());
    if (AuditApp->Audits().CurrentAuditID() >= 0)
        app.trigger("acAuditCloseCurrent");
    ASSERT_LT(AuditApp->Audits().CurrentAuditID(), 0);
    auto& box = ui.find<QLineEdit>(app.mainWindow(), "dxbAuditSearch");
    const auto typeIntoTheBox = [&](const QString& text) {
        UiDriver::clickAt(box, box.rect().center() - QPoint(box.width() / 4, 0));
        box.setFocus(Qt::MouseFocusReason);
        ui.typeKeys(app.mainWindow(), text);
    };

    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(UiDriver::action(app.mainWindow(), "acAuditSearch").isEnabled());
    typeIntoTheBox("Receivables");
    EXPECT_EQ(box.text(), "") << "the box took typing before an engagement was open";
    ui.press(app.mainWindow(), "Return, Ctrl+D"); // neither searches nor asks for an engagement
    ui.screenshotInBothPalettes(app.mainWindow(), "main_window/search_box_before_an_engagement");

    OpenEngagement(app, "Calder Mills Ltd");
    ASSERT_TRUE(box.isEnabled());
    typeIntoTheBox("Receivables");
    EXPECT_EQ(box.text(), "Receivables");
    ui.screenshotInBothPalettes(app.mainWindow(), "main_window/search_box_typed");
    ui.expectDialog<TAuditDataMethodsSearchItems>([&](TAuditDataMethodsSearchItems& search) {
        EXPECT_THAT(GridDriver(search.grDocuments).rows({"ITEM_SHIF"}), testing::IsSupersetOf({"B21", "B22"}));
        ASSERT_TRUE(search.fbdsDocuments.locate("ITEM_SHIF", "B21"));
        ui.press(search, "F5");
    });
    // The paper opens as its own window.
    QString opened;
    ui.expectDialog<QWidget>([&](QWidget& paper) {
        opened = paper.windowTitle();
        paper.close();
    });
    ui.press(app.mainWindow(), "Return");
    ui.verify();
    EXPECT_THAT(opened.toStdString(), testing::StartsWith("B21 Receivables audit program"));
    EXPECT_EQ(box.text(), "");

    app.trigger("acAuditCloseCurrent");
    EXPECT_FALSE(box.isEnabled());
    typeIntoTheBox("B22");
    EXPECT_EQ(box.text(), "") << "the box took typing once the engagement was closed";
}

} // namespace
} // namespace quenley::test
