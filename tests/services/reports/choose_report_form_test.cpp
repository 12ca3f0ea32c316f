/*
 * Drives the dialog for choosing a report template as a user would, by triggered actions, clicks
 * and menus, and checks what comes out: exported files, painted icons, rows and recorded mails.
 * Each test takes a report from invoiceList and hands its steps to choose, which runs them inside
 * the open dialog and then closes it. Expected windows, files and messages are announced before
 * the action that brings them up. What must outlast the dialog is checked on the report
 * afterwards, and in one test after a restart under another login.
 */
#include "platform/grid/view/grid_geometry.h"
#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "services/reports/banded_template.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_fixture.h"
#include "support/database/test_database.h"
#include "support/grid/grid_driver.h"
#include "support/report/designer_driver.h"
#include "support/services/quiet_messaging.h"
#include "util/templates/mustache_objects.h"

#include <QPainter>

namespace quenley {
namespace {

using Chooser = TVelReportTemplatesChooseReportForm;
using test::GridDriver;
using test::TestServices;
using testing::ElementsAre;

class ReportChooser : public test::ReportFixture
{
protected:
    // Runs work inside the dialog that ShowReports opens. The handler is announced first, since
    // ShowReports is what brings the dialog up, and acClose comes after work so that no test has
    // to close the form itself. The handler holds work by reference, so it is good only while this
    // call lasts.
    static void choose(test::UiDriver& ui, TReportTemplate& report,
                       const std::function<void(Chooser&, GridDriver&)>& work)
    {
        ui.expectDialog<Chooser>([&](Chooser& form) {
            GridDriver list(form);
            work(form, list);
            ui.trigger(form, "acClose");
        });
        report.ShowReports();
    }
};

TEST_F(ReportChooser, ACopyChangedInTheDesignerIsTheDefaultAfterARestart)
{
    // ANNA may write templates and BORIS may only read them. The first half changes a template as
    // ANNA, the second looks at the result as BORIS, so what he sees has come through the save and
    // not from ANNA's session.
    TestServices services(TestServices::Server);
    services.addUser("ANNA", {{"ReportTemplates", aclWrite}});
    services.addUser("BORIS", {{"ReportTemplates", aclRead}});
    services.restart("ANNA");
    test::UiDriver& ui = services.ui;

    const auto selected = invoiceList();
    // Rows count from 0, so 1 and 3 are INV-2 and INV-4. The exported text below has these two
    // directly between the heading and the footer, which shows that the unselected rows stayed
    // out.
    selected->DatasetList.at("Sales invoices").SelectRows({ledger.invoices.rowAt(1), ledger.invoices.rowAt(3)});
    choose(ui, *selected, [&](Chooser& form, GridDriver& list) {
        EXPECT_EQ(list.current("REPORT_NAME"), "Invoice list");
        // The kind's stored name is a key; the list shows its caption.
        EXPECT_EQ(list.current("TEMPLATE_TYPE"), "Report");
        ui.screenshot(form, "report_chooser");
        // The preview's handler is announced here but runs at the double click below; the export
        // file is likewise announced before acExport:csv asks for it.
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            ui.screenshot(preview, "report_preview_built_in");
            ui.expectFile(folder.filePath("selected.csv"));
            ui.trigger(preview, "acExport:csv");
            ui.trigger(preview, "acClose");
        });
        list.doubleClick(list->currentRow());
        EXPECT_TRUE(
            readFile(folder.filePath("selected.csv")).contains("Amount\r\nINV-2;200.50\r\nINV-4;401.00\r\nPrinted"));

        // Even in edit mode a built-in template can't be edited, so the designer is reached by way
        // of a copy, which becomes the current row.
        ui.trigger(form, "acEditMode");
        EXPECT_FALSE(ui.isEnabled(form, "acEditTemplate"));
        ui.trigger(form, "acCopy");
        // Both the designer and the question it asks on closing are answered in the course of
        // acEditTemplate, so both answers have to be ready before that action is triggered.
        ui.expectDialog<report::DesignerWindow>([&](report::DesignerWindow& window) {
            test::DesignerDriver designer(window);
            designer.drag("[NUMBER]", {100, 0});
            designer.click("[AMOUNT]");
            // The total goes to the field selected just before, so the click on [AMOUNT] has to
            // come first.
            ui.trigger(window, "acTotal:SUM");
            ui.screenshot(window, "report_designer_built_in");
            ui.trigger(window, "acClose");
        });
        ui.expectMessage("Save changes?", "Yes");
        ui.trigger(form, "acEditTemplate");
        list.rightClick(list->currentRow());
        ui.chooseFromMenu("Default for save");
        ui.screenshot(form, "report_chooser_editing");
        ui.trigger(form, "acSave");
    });

    services.restart("BORIS");
    const auto all = invoiceList();
    // Saving without the dialog takes the template marked as the default for save, here ANNA's
    // copy. Its added total follows the last row in the text: amounts of 100.25 times the
    // invoice's number give 601.50 for INV-6 and 21 x 100.25 = 2,105.25 for INV-1 to INV-6.
    ASSERT_TRUE(all->SaveDefaultReport(folder.filePath("default.pdf")));
    const QString text = test::pdfText(readFile(folder.filePath("default.pdf"))).simplified();
    EXPECT_TRUE(text.contains("601.50 INV-6 2,105.25")) << text.toStdString();

    choose(ui, *all, [&](Chooser& form, GridDriver& list) {
        EXPECT_FALSE(ui.action(form, "acEditMode").isVisible());
        EXPECT_THAT(list.rows({"REPORT_NAME"}), testing::Contains("Copy of Invoice list"));
    });
    // Delete itself goes through for a reader, on the loaded list; it is Save that throws. The
    // hidden acEditMode is therefore not the only barrier.
    all->Delete(*all->FindItem("Copy of Invoice list"));
    EXPECT_THROW(all->Save(), Error) << "the database refuses a reader too";
}

// The list opens on the default for print, wherever its name sorts, so that Enter previews the report one prints.
TEST_F(ReportChooser, OpensOnTheDefaultForPrint)
{
    TestServices services(TestServices::Server);
    test::UiDriver& ui = services.ui;
    for (const char* byDefault : {"report9002", "report9001"}) {
        SCOPED_TRACE(byDefault);
        const auto report = invoiceList();
        report->Load();
        // After the built-in ones, as the stored ones come; first by name.
        report->Add(std::make_unique<TReportTemplateItem>(*report, 7, "A list of our own",
                                                          TFrReportTemplate::TemplateType, false));
        // The default is one of the built-in templates, never the added one that sorts first, so a
        // list that simply opened on its top row would fail in both rounds.
        report->SetDefaultForPrint(byDefault);
        choose(ui, *report, [&](Chooser&, GridDriver& list) {
            // Lets pending events run before the current row is read.
            test::UiDriver::settle();
            EXPECT_THAT(list.rows({"REPORT_NAME"}),
                        ElementsAre("A list of our own", "Invoice list", "Invoice list (embed)", "Invoice list 2"));
            EXPECT_EQ(list.current("REPORT_NAME"), report->FindItem("")->Name());
        });
    }
}

// A built-in template's row shows itself a shade off the others in every palette, the dark one too.
TEST_F(ReportChooser, SetsTheBuiltInTemplatesApartInEveryPalette)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    // The palette belongs to the one Theme instance that later tests share, so the guard puts it
    // back however this test ends.
    const auto restore = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    for (const QString& palette : Theme::paletteNames()) {
        SCOPED_TRACE(palette.toStdString());
        Theme::instance().setPaletteName(palette);
        const auto report = invoiceList();
        choose(ui, *report, [&](Chooser& form, GridDriver& list) {
            const QColor ground = form.palette().color(QPalette::Base);
            const QColor shade = list.style(list.rowOf("REPORT_NAME", "Invoice list"), "REPORT_NAME").background;
            // The difference is taken without its sign, because the shade may be darker than a
            // light ground or lighter than a dark one. On QColor's scale of 0 to 255, a ground of
            // 255 needs a shade of 247 or less.
            EXPECT_GE(std::abs(shade.lightness() - ground.lightness()), 8)
                << shade.name().toStdString() << " on " << ground.name().toStdString();
        });
    }
}

// A template's mark tells what it is the default for: print, save, or both.
TEST_F(ReportChooser, MarksTheDefaultForPrintForSaveAndForBoth)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    // QIcon has no comparison of its own, so marks are compared as the pictures they give at one
    // size.
    const auto imageOf = [](const QIcon& mark) { return mark.pixmap(32).toImage(); };
    const auto paintedAt = [](const QIcon& mark, int extent) {
        QImage image(extent, extent, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, those that the icon leaves
        // untouched would differ at random between two pictures.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        mark.paint(&painter, image.rect());
        return image;
    };
    const auto report = invoiceList();
    report->Load();
    // Defaults are set by key but the list's rows are found by name, so this leads from one to the
    // other. An unknown key gives an empty name.
    const auto nameOf = [&](const QString& key) {
        for (int i = 0; i < report->Count(); ++i)
            if (report->GetItem(i).Key() == key)
                return report->GetItem(i).Name();
        return QString();
    };
    struct Case
    {
        const char* forPrint;
        const char* forSave;
    };
    // The first case has two different templates, each with a single mark; the second gives both
    // defaults to report9002, which must then show a combined mark.
    for (const Case& c : {Case{"report9001", "report9002"}, Case{"report9002", "report9002"}}) {
        SCOPED_TRACE(std::string(c.forPrint) + " " + c.forSave);
        report->SetDefaultForPrint(c.forPrint);
        report->SetDefaultForSave(c.forSave);
        choose(ui, *report, [&](Chooser&, GridDriver& list) {
            const QImage print = imageOf(list.style(list.rowOf("REPORT_NAME", nameOf(c.forPrint)), "REPORT_NAME").icon);
            const QImage save = imageOf(list.style(list.rowOf("REPORT_NAME", nameOf(c.forSave)), "REPORT_NAME").icon);
            if (QString(c.forPrint) != c.forSave) {
                EXPECT_TRUE(print == imageOf(icon("print")));
                EXPECT_TRUE(save == imageOf(icon("save")));
                // Leaves only the dialog's handler; choose still closes the form and the loop goes
                // on to the next case.
                return;
            }
            EXPECT_FALSE(print == imageOf(icon("print"))) << "the default for both shows the printer's mark only";
            EXPECT_FALSE(print == imageOf(icon("save")));
            EXPECT_FALSE(print == imageOf(icon("report")));
            // At the size the list shows it, painted or taken as a picture, the printer is the Print command's own
            // drawing for that size, as sharp as the single marks; only the corner holds the disk.
            const QIcon both = list.style(list.rowOf("REPORT_NAME", nameOf(c.forPrint)), "REPORT_NAME").icon;
            // Each size is checked by both ways of drawing, since an icon may paint well and yet
            // give a scaled picture, or the other way round.
            for (const int extent : {grid_metrics::kIcon, 14, 22}) {
                const QImage printer = paintedAt(icon("print"), extent);
                for (const QImage& shown : {paintedAt(both, extent), both.pixmap(extent).toImage()}) {
                    // Has to stop here on a mismatch, because the loops below read both pictures
                    // up to the same extent.
                    ASSERT_EQ(shown.size(), printer.size());
                    int unlike = 0;
                    // Compares all but the lower right corner, where the disk lies. At 14 pixels
                    // the limit is 14 / 2 - 2 = 5, so the 9 x 9 block from (5, 5) is left out; at
                    // 22 it is 9, leaving out 13 x 13.
                    for (int y = 0; y < extent; ++y)
                        for (int x = 0; x < extent; ++x)
                            if ((x < extent / 2 - 2 || y < extent / 2 - 2) && shown.pixel(x, y) != printer.pixel(x, y))
                                ++unlike;
                    EXPECT_EQ(unlike, 0) << "pixels of the printer unlike the Print command's at " << extent;
                }
            }
        });
    }
}

TEST_F(ReportChooser, EditModeAddsLoadsAndDeletesUntilItIsCancelled)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    const auto report = invoiceList();
    choose(ui, *report, [&](Chooser& form, GridDriver& list) {
        ui.trigger(form, "acEditMode");
        // The name is given without an extension, yet the file is read back below as list.fr3:
        // saving adds it.
        ui.expectFile(folder.filePath("list"));
        ui.trigger(form, "acSaveToFile");
        // A new row has no template yet, so there is nothing to preview. Closing the designer with
        // "No" leaves it so; only loading the file gives it content.
        list.append({{"REPORT_NAME", QString(145, 'A')}});
        EXPECT_FALSE(ui.isEnabled(form, "acPreview"));
        ui.expectDialog<report::DesignerWindow>([&](report::DesignerWindow& window) { ui.trigger(window, "acClose"); });
        ui.expectMessage("Save changes?", "No");
        ui.trigger(form, "acEditTemplate");
        EXPECT_FALSE(ui.isEnabled(form, "acPreview"));
        ui.expectFile(folder.filePath("list.fr3"));
        ui.trigger(form, "acLoadFromFile");
        ui.trigger(form, "acCopy");
        // The copy's name is cut to 150 characters: "Copy of " takes 8, which leaves 142 of the
        // 145 letters.
        EXPECT_EQ(list.current("REPORT_NAME"), "Copy of " + QString(142, 'A'));
        ui.trigger(form, "acSave");

        ui.trigger(form, "acEditMode");
        list.select("REPORT_NAME", "Invoice list 2");
        list.doubleClick(list->currentRow()); // no preview while editing
        ui.trigger(form, "acTemplateDefaultForPrint");
        // The built-in row refuses removal with Abort, while the stored row below can be removed.
        EXPECT_THROW(list->dataSet()->remove(), Abort);
        list.select("REPORT_NAME", QString(145, 'A'));
        ui.trigger(form, "acTemplateDefaultForSave");
        list->dataSet()->remove();
        ui.trigger(form, "acCancel");
        // Cancel brings the removed row back: three built-in templates, the added one and its copy
        // make 5. The default for save, set on the removed row, returns to report9001 as well.
        EXPECT_EQ(list.rows().size(), 5);
    });
    EXPECT_EQ(report->DefaultForSave(), "report9001");
    // Index 4 is the last of the five, past the built-in ones, so this prints a stored template
    // and shows that the content loaded from the file was kept.
    EXPECT_TRUE(textOf(report->GetItem(4)).contains("INV-6"));
}

// Notes each mail as one line of text instead of sending it.
struct RecordingMessaging : test::QuietMessaging
{
    void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                    const std::vector<TOnDemandAttachment>& attachments,
                    std::function<qint64(const TComposedEmail&)>) override
    {
        // The attachment is produced only when Read is called, so calling it here is what makes
        // the report's PDF. The first four bytes, "%PDF", are enough to tell the format.
        const TOnDemandAttachment& pdf = attachments.at(0);
        sent << QStringList{templateClass, recipient, *objects.GetItemByName("Invoices")->GetPropertyValue("NUMBER"),
                            pdf.Name, pdf.Read().left(4)}
                    .join('|');
    }

    // Static because RegisterModule is given only the type: the test holds no instance to ask.
    static inline QStringList sent;
};

TEST_F(ReportChooser, MailsTheReportAsPdfOnceMessagingIsThere)
{
    // Registered before the services start and the dialog opens, so that acSendEmail finds a
    // messaging module to hand the mail to.
    RegisterModule<IVelMessaging, RecordingMessaging>();
    TestServices services;
    const auto report = invoiceList();
    report->DefaultRecipientEmail = "client@example.org";
    choose(services.ui, *report, [&](Chooser& form, GridDriver&) { services.ui.trigger(form, "acSendEmail"); });
    EXPECT_THAT(RecordingMessaging::sent,
                ElementsAre("Test.Invoice-List|client@example.org|INV-1|Invoice list.pdf|%PDF"));
}

} // namespace
} // namespace quenley
