/*
 * Tests the window that lists import specifications, the wizard that edits and runs them, and the
 * rights that decide who may store them. Text files written into a temporary folder are imported
 * into the fixture's target table, so row counts and sums show what a run did. What a test does
 * inside a dialog is handed over as a callback before the call that opens it, and runs while that
 * call waits. Tests with several users restart TestServices for another login, which leaves the
 * target and its rows as they are.
 */
#include "platform/data/data_set.h"
#include "platform/system/files.h"
#include "services/import/data_import.h"
#include "services/import/data_import_form.h"
#include "services/import/excel_macro_form.h"
#include "services/import/import_wizard.h"
#include "services/import/wizard_import_kind.h"
#include "support/grid/grid_driver.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"
#include "ui/editors/vel_editors.h"
#include "ui/viewers/vel_viewer.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

namespace quenley {
namespace {

using test::GridDriver;
using test::TestServices;
using ListWindow = TVelDataImportForm;

const QString kClosingCsv = "Code, name and closing balance (CSV, UTF-8)";

class ImportListWindow : public testing::Test
{
protected:
    ImportListWindow()
    {
        RegisterEditors();
        RegisterViewers();
        RegisterDataImport();
        // The test files hold their columns in the order of these fields: code, name, closing
        // debit, closing credit.
        target.createTable({Field{"ACCOUNT_SHIF", "Account", FieldType::String, 20},
                            Field{"ACCOUNT_NAME", "Name", FieldType::String, 150},
                            Field{"KS_DT", "Closing Dr", FieldType::Decimal, 2},
                            Field{"KS_KT", "Closing Cr", FieldType::Decimal, 2}});
    }

    // Opens the list window on the trial balance imports and runs work in it. TestServices must
    // exist already, because AuditApp supplies the import. The window is closed afterwards,
    // without which ShowImports would not return.
    void show(test::UiDriver& ui, const std::function<void(ListWindow&, GridDriver&)>& work)
    {
        const auto import = AuditApp->Get<IDataImportTypes>().GetDataImport("Data", "TrialBalance", target);
        ui.expectDialog<ListWindow>([&](ListWindow& form) {
            GridDriver list(form);
            work(form, list);
            ui.trigger(form, "acClose");
        });
        import->ShowImports();
    }

    // The file lives as long as the fixture, whose temporary folder is deleted with it.
    QString csv(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    static QWidget* window(const QString& title)
    {
        // Hidden windows are in this list too, so visibility counts; the title may hold more than
        // the text looked for.
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each->isVisible() && each->windowTitle().contains(title))
                return each;
        }
        return nullptr;
    }

    DataSet target;
    QTemporaryDir folder;
};

// The presets name what they read at length, the journal's up to 88 characters: the window shows each name whole.
TEST_F(ImportListWindow, ShowsThePresetsNamesWhole)
{
    TestServices services(TestServices::Server);
    test::UiDriver& ui = services.ui;
    const auto import = AuditApp->Get<IDataImportTypes>().GetDataImport("Data", "OperationsLog", target);
    ui.expectDialog<ListWindow>([&](ListWindow& form) {
        GridDriver list(form);
        const int rows = static_cast<int>(list.rows({"SPECIFICATION_NAME"}).size());
        // Without a lower bound an empty list would pass the loop with nothing checked.
        EXPECT_GE(rows, 7);
        for (int row = 0; row < rows; ++row)
            EXPECT_TRUE(list.showsWhole(row, "SPECIFICATION_NAME"))
                << qPrintable(list.rows({"SPECIFICATION_NAME"}).at(row));
        ui.trigger(form, "acClose");
    });
    import->ShowImports();
}

TEST_F(ImportListWindow, AUserCopiesAPresetEditsItInTheWizardAndImportsWithIt)
{
    TestServices services(TestServices::Server);
    services.addUser("ANNA", {{"ReportTemplates", aclWrite}, {"SMISpecifications", aclWrite}});
    services.addUser("BORIS", {{"ReportTemplates", aclRead}});
    services.restart("ANNA");
    test::UiDriver& ui = services.ui;
    // The amount 1 200,50 needs the comma and the space that the wizard is given below as decimal
    // and thousands signs.
    const QString good = csv("good.csv", "Code;Name;Dr;Cr\n601;Materials;1 200,50;0\n401;Suppliers;0;7\n");

    show(ui, [&](ListWindow& form, GridDriver& list) {
        ui.screenshot(form, "import_specifications");
        EXPECT_EQ(list.rows({"SPECIFICATION_NAME"}).size(), 4);
        EXPECT_EQ(list.current("SPECIFICATION_TYPE"), "Import wizard");
        ui.trigger(form, "acEditMode");
        list.select("SPECIFICATION_NAME", kClosingCsv);
        // A preset can be neither edited nor removed; the way to change one is to copy it.
        EXPECT_FALSE(ui.isEnabled(form, "acEditImport"));
        EXPECT_THROW(list->dataSet()->remove(), Abort);
        ui.trigger(form, "acCopy");
        EXPECT_EQ(list.current("SPECIFICATION_NAME"), "Copy of " + kClosingCsv);
        ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
            ui.type(wizard, "edFile", good);
            // Three calls of next lead from the source page over the rows and the fields to the
            // formats, where the two signs are set.
            wizard.findChild<QComboBox*>("cbDelimiter")->setEditText(";");
            ui.screenshot(wizard, "import_wizard_source");
            wizard.next();
            ui.screenshot(wizard, "import_wizard_rows");
            wizard.next();
            ui.screenshot(wizard, "import_wizard_fields");
            wizard.next();
            ui.type(wizard, "edDecimal", ",");
            ui.type(wizard, "edThousands", " ");
            ui.screenshot(wizard, "import_wizard_formats");
            wizard.button(QWizard::FinishButton)->click();
        });
        // The question comes after the wizard's finish, within acEditImport, so the answer has to
        // be ready beforehand.
        ui.expectMessage("Save changes?", "Yes");
        ui.trigger(form, "acEditImport");
        ui.screenshot(form, "import_specifications_editing");
        ui.trigger(form, "acSave");
    });
    // The list showed four presets, yet the table holds one row: the copy. Presets are not stored
    // there.
    EXPECT_EQ(services.database().scalar("select count(*) from SMI_SPECIFICATIONS").toInt(), 1);

    services.restart("BORIS");
    show(ui, [&](ListWindow& form, GridDriver& list) {
        EXPECT_FALSE(ui.action(form, "acEditMode").isVisible());
        list.select("SPECIFICATION_NAME", "Copy of " + kClosingCsv);
        ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
            // Boris runs the stored settings without changing them; the file is the part left to
            // him.
            EXPECT_FALSE(wizard.findChild<QComboBox*>("cbDelimiter")->isEnabled());
            ui.expectFile(good);
            ui.click(wizard, "btBrowse");
            ui.screenshot(wizard, "import_wizard_locked");
            wizard.button(QWizard::FinishButton)->click();
        });
        ui.press(*list, "Return");
        EXPECT_EQ(target.rowCount(), 2);
        // The sum of 1200.50 and 0 shows that Anna's signs reached Boris by way of the database.
        EXPECT_EQ(target.sum("KS_DT"), Decimal::parse(u"1200.50"));

        // Row 602 is good and 603 has text for an amount. The target keeps its two rows, so the
        // good row of a failed file is not kept either.
        const QString bad = csv("bad.csv", "Code;Name;Dr;Cr\n602;Services;1;0\n603;Rent;abc;0\n");
        ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
            ui.type(wizard, "edFile", bad);
            wizard.button(QWizard::FinishButton)->click();
            EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open after row errors";
            QWidget* log = window("Import errors");
            ASSERT_NE(log, nullptr);
            ui.screenshot(*log, "import_errors");
            log->close();
            // The wizard has to be rejected here, as it did not close on Finish.
            wizard.reject();
        });
        ui.trigger(form, "acImport");
        EXPECT_EQ(target.rowCount(), 2);
    });

    // Whatever a window offers, the server keeps the specifications from one who may only read them.
    TDataImport readOnly("Data", "TrialBalance", target);
    // The window is passed by here: the deletion is accepted in the list and refused in Save, so
    // the stored row remains.
    readOnly.Delete(*readOnly.FindItem("Copy of " + kClosingCsv));
    EXPECT_THROW(readOnly.Save(), Error);
    EXPECT_EQ(services.database().scalar("select count(*) from SMI_SPECIFICATIONS").toInt(), 1);
}

// The specifications are edited by one who designs the templates, and stored by the server only for one who may write
// them: the window offers Settings only to a user who holds both, so that nobody edits a list that Save then refuses.
TEST_F(ImportListWindow, SettingsAreOfferedOnlyToAUserWhomTheServerLetsStoreTheSpecifications)
{
    TestServices services(TestServices::Server);
    const struct
    {
        QString login;
        TACLType templates, specifications;
        // True just where both rights are to write; Dora's case shows that the right to store is
        // not enough.
        bool offered;
    } cases[] = {
        {"ANNA", aclWrite, aclWrite, true}, {"CLARA", aclWrite, aclRead, false}, {"DORA", aclRead, aclWrite, false}};
    for (const auto& each : cases)
        services.addUser(each.login, {{"ReportTemplates", each.templates}, {"SMISpecifications", each.specifications}});
    test::UiDriver& ui = services.ui;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.login.toStdString());
        services.restart(each.login);
        show(ui, [&](ListWindow& form, GridDriver&) {
            EXPECT_EQ(ui.action(form, "acEditMode").isVisible(), each.offered);
        });
        TDataImport import("Data", "TrialBalance", target);
        TDataImportItem& item = import.Add(std::make_unique<TDataImportItem>(import));
        // One name for each login, so that a specification stored in an earlier round does not
        // share its name.
        item.SetName("By " + each.login);
        item.SetImportType(TWizardDataImportItem::ImportType);
        // Save goes by the second right alone: Dora may store, though the window offers her no
        // Settings.
        if (each.specifications == aclWrite)
            EXPECT_NO_THROW(import.Save());
        else
            EXPECT_THROW(import.Save(), Error);
    }
}

TEST_F(ImportListWindow, TheWizardKeepsAFormulaInPlaceOfAColumnWholeThroughItsPages)
{
    TestServices services;
    const QString file = csv("tb.csv", "Code;Name;Dr;Cr\n601/7;Materials;1;0\n");
    TImportSpecification spec;
    spec.SourceFileName = file;
    spec.FirstRow = 2;
    spec.FieldNamesRow = 1;
    // A mapping that starts with = is a formula, here the code up to the slash: 601 from 601/7.
    // The other is a column letter with its heading.
    spec.Mappings = {{"ACCOUNT_SHIF", "=Copy(A, 1, Pos('/', A) - 1)"}, {"ACCOUNT_NAME", "B - Name"}};
    TImportWizard wizard(spec, target, TAllowedImportOperation::aioAppend, TImportWizard::Edit);
    wizard.show();
    // Nothing is changed on the way, so a difference at the end comes from the pages themselves.
    for (int page = 0; page < 3; ++page)
        wizard.next();
    QStringList mapped;
    for (const TImportMapping& each : wizard.Specification().Mappings)
        mapped << each.Field + '=' + each.Column;
    // The first = joins field and column, the second begins the formula. The heading is dropped: B
    // - Name comes back as B.
    EXPECT_EQ(mapped, (QStringList{"ACCOUNT_SHIF==Copy(A, 1, Pos('/', A) - 1)", "ACCOUNT_NAME=B"}));
}

// The rows page gave the last column all its width and cut the others' texts short ("Trade ...").
TEST_F(ImportListWindow, TheRowsPageShowsEachColumnsTextsWhole)
{
    TestServices services;
    TImportSpecification spec;
    spec.SourceFileName = csv("figures.csv", "Code;Name;Amount\nA2;Cash at bank and in hand;21\n");
    spec.FirstRow = 2;
    spec.FieldNamesRow = 1;
    TImportWizard wizard(spec, target, TAllowedImportOperation::aioAppend, TImportWizard::Edit);
    wizard.resize(760, 540);
    wizard.show();
    wizard.next();
    test::UiDriver::settle();
    const auto* rows = wizard.findChild<QTableWidget*>("tbPreview");
    ASSERT_NE(rows, nullptr);
    // Counted from 0, this is the second line of the file, as the preview shows the heading line
    // too, and its second column.
    const QTableWidgetItem* name = rows->item(1, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Cash at bank and in hand");
    EXPECT_GE(rows->columnWidth(1), rows->fontMetrics().horizontalAdvance(name->text()));
}

// A ledger file's record has some thirty fields, and a user's own layout may have more: their widths show whole in the
// wizard's box and come back as given.
TEST_F(ImportListWindow, TheSourcePageShowsAFixedWidthRecordsFieldWidthsWhole)
{
    TestServices services;
    TImportSpecification spec;
    spec.SourceFileName = csv("ledger.txt", "x\n");
    spec.Fixed = true;
    spec.FixedWidths = {15, 6, 4, 15, 2, 20, 10, 15, 50, 30};
    // Ten widths and thirty more make forty fields.
    for (int field = 0; field < 30; ++field)
        spec.FixedWidths << 15;
    TImportWizard wizard(spec, target, TAllowedImportOperation::aioAppend, TImportWizard::Edit);
    wizard.resize(760, 540);
    wizard.show();
    test::UiDriver::settle();
    const QWidget* box = wizard.findChild<QWidget*>("edWidths");
    ASSERT_NE(box, nullptr);
    // The box may be a one-line or a multi-line edit. In the first the text must fit the inner
    // width; in the second a scroll bar whose maximum is 0 has nothing to scroll to.
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width())
            << "the widths run past their one-line box";
    } else {
        const auto* text = qobject_cast<const QPlainTextEdit*>(box);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "the widths do not show whole";
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
    }
    // Read back from the wizard without Finish, the list must equal the one given.
    EXPECT_EQ(wizard.Specification().FixedWidths, spec.FixedWidths);
}

TEST_F(ImportListWindow, AnOwnerWithoutTheErrorLogIsToldTheFirstRefusedRowInAMessage)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    TDataImport import("Data", "TrialBalance", target);
    import.ShowProgress = false;
    import.ShowErrorLog = false;
    const QString bad = csv("bad.csv", "Code,Name,Dr,Cr\n602,Services,1,0\n603,Rent,abc,0\n");
    ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
        ui.type(wizard, "edFile", bad);
        // The heading is row 1 and 602 is row 2, so the refused 603 is row 3 of the file.
        ui.expectMessage("Rows refused: 1.\nrow: 3");
        wizard.button(QWizard::FinishButton)->click();
        EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open after row errors";
        EXPECT_EQ(window("Import errors"), nullptr);
        wizard.reject();
    });
    // Execute answers false, for the wizard was rejected; the good row 602 has not reached the
    // target.
    EXPECT_FALSE(import.FindItem(kClosingCsv)->Execute());
    EXPECT_EQ(target.rowCount(), 0);
}

// An edit that is not kept leaves the stored specification as it was, however far the wizard went.
TEST_F(ImportListWindow, AnEditAnsweredNoLeavesTheSpecificationUnchanged)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    TDataImport import("Data", "TrialBalanceDraft", target);
    TDataImportItem& item = import.Add(std::make_unique<TDataImportItem>(import));
    item.SetName("Mine");
    item.SetImportType(TWizardDataImportItem::ImportType);
    // The content is borrowed from a preset of another import, so the item starts with settings
    // that the wizard can open.
    const QByteArray before = TDataImport("Data", "TrialBalance", target).FindItem(kClosingCsv)->ImportData();
    item.SetImportData(before);
    import.Save();
    // Save clears the mark, so a change seen later would come from the edit.
    ASSERT_FALSE(item.Changed());
    const QString file = csv("tb.csv", "Code;Name;Dr;Cr\n601;Materials;1;0\n");
    ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
        ui.type(wizard, "edFile", file);
        // The preset reads commas, so the semicolon is a real change that the answer No must
        // discard.
        wizard.findChild<QComboBox*>("cbDelimiter")->setEditText(";");
        wizard.next();
        wizard.next();
        wizard.next();
        wizard.button(QWizard::FinishButton)->click();
    });
    ui.expectMessage("Save changes?", "No");
    EXPECT_FALSE(item.Edit());
    EXPECT_FALSE(item.Changed());
    EXPECT_EQ(item.ImportData(), before);
}

TEST_F(ImportListWindow, DeletedAndAddedSpecificationsComeBackOnCancel)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    show(ui, [&](ListWindow& form, GridDriver& list) {
        ui.trigger(form, "acEditMode");
        list.append({{"SPECIFICATION_NAME", "Monthly"}, {"SPECIFICATION_TYPE", "Excel macro import"}});
        // A new specification has no settings to write to a file until the macro form has saved
        // some.
        EXPECT_FALSE(ui.isEnabled(form, "acSaveToFile"));
        ui.expectDialog<TExcelMacroImportForm>([&](TExcelMacroImportForm& settings) {
            ui.type(settings, "edSheetName", "Journal");
            ui.screenshot(settings, "import_macro_settings");
            ui.click(settings, "btSave");
        });
        ui.trigger(form, "acEditImport");
        EXPECT_TRUE(ui.isEnabled(form, "acSaveToFile"));
        ui.trigger(form, "acSave");
        EXPECT_EQ(list.rows().size(), 5);

        ui.trigger(form, "acEditMode");
        list.select("SPECIFICATION_NAME", "Monthly");
        list->dataSet()->remove();
        // Cancel brings the removed row back; the second removal ends in acSave and is final.
        ui.trigger(form, "acCancel");
        EXPECT_EQ(list.rows().size(), 5);
        ui.trigger(form, "acEditMode");
        list.select("SPECIFICATION_NAME", "Monthly");
        list->dataSet()->remove();
        ui.trigger(form, "acSave");
        EXPECT_EQ(list.rows().size(), 4);
    });
    EXPECT_EQ(services.database().scalar("select count(*) from SMI_SPECIFICATIONS").toInt(), 0);
}

// The settings window keeps its macro's name and source out of sight; they go with the window, where each opening left
// two windows of their own behind until the program ended.
TEST_F(ImportListWindow, TheMacroSettingsWindowLeavesNoWidgetBehind)
{
    TExcelMacroImportSettings settings;
    settings.MacroName = "Reshape";
    settings.MacroSource = {"Sub Reshape()", "End Sub"};
    {
        // The inner block ends the form's life before the widgets are looked through.
        TExcelMacroImportForm form(settings, target);
        EXPECT_EQ(form.Settings().MacroName, "Reshape");
        EXPECT_EQ(form.Settings().MacroSource, settings.MacroSource);
    }
    QStringList left;
    // allWidgets also lists widgets without a parent, which is where a window left behind would be
    // found.
    for (const QWidget* each : QApplication::allWidgets()) {
        if (each->objectName().startsWith("edMacro"))
            left << each->objectName();
    }
    EXPECT_EQ(left, QStringList{});
}

TEST_F(ImportListWindow, TheWizardImportsIntoAnyTableWithoutAStoredSpecification)
{
    TestServices services;
    test::UiDriver& ui = services.ui;
    const QString file = csv("tb.csv", "601,Materials,1.50,0\n602,Services,0,2\n");
    ui.expectDialog<TImportWizard>([&](TImportWizard& wizard) {
        ui.type(wizard, "edFile", file);
        wizard.findChild<QComboBox*>("cbDelimiter")->setEditText(",");
        wizard.next();
        wizard.next();
        const auto columns = wizard.findChildren<QComboBox*>();
        int mapped = 0;
        // The viewport's name is Qt's own and picks the mapping boxes out from those of other
        // pages. The first gets entry 1, the second entry 2, so columns and fields pair up in
        // order.
        for (QComboBox* column : columns) {
            if (column->parent() && column->parent()->objectName() == "qt_scrollarea_viewport")
                column->setCurrentIndex(++mapped);
        }
        wizard.next();
        wizard.button(QWizard::FinishButton)->click();
    });
    EXPECT_TRUE(AuditApp->Get<IDataImportTypes>().ShowImportWizard(target));
    // The file has no heading line, so both its lines become rows; the credits 0 and 2 add up to
    // 2.
    EXPECT_EQ(target.rowCount(), 2);
    EXPECT_EQ(target.sum("KS_KT"), Decimal::parse(u"2"));
}

} // namespace
} // namespace quenley
