#include "platform/office/bridge/office_host.h"
#include "platform/office/conversion.h"
#include "platform/office/text_document.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/painted_window.h"
#include "platform/office/view/office_canvas.h"
#include "platform/office/workbook.h"
#include "support/office/office_samples.h"
#include "support/services/test_services.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "util/procs/compression.h"

namespace quenley::test {
namespace {

using enum OfficeFormat;

class OfficeEditors : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterEditors(); }

    /// Types into the document and waits until the office has it.
    template <class Document>
    void typeInto(TVelEditorOfficeForm& form, const QString& text, std::function<bool(Document&)> arrived)
    {
        form.Editor().setFocus();
        ui.typeKeys(form, text);
        ASSERT_TRUE(ui.waitUntil([&] { return arrived(dynamic_cast<Document&>(form.Editor().document())); }));
    }

    /// Through the office's own dialog, as the user would.
    void insertTable(QWidget& form)
    {
        ui.trigger(form, "acInsertTable");
        ASSERT_TRUE(ui.waitUntil([] { return !UiDriver::windows<PaintedWindow>().isEmpty(); }));
        PaintedWindow& dialog = *UiDriver::windows<PaintedWindow>().first();
        ASSERT_TRUE(ui.waitUntil([&] { return dialog.isVisible() && dialog.width() > 100; }));
        ui.screenshot(dialog, "office_table_dialog");
        ui.press(dialog, "Return");
        ASSERT_TRUE(ui.waitUntil([] { return UiDriver::windows<PaintedWindow>().isEmpty(); }));
    }

    TestServices services;
    UiDriver& ui = services.ui;
    IVelEditors& editors = VelServices->GetEditors();
};

TEST_F(OfficeEditors, TypedTextAndATableComeBackInTheFormatOfTheName)
{
    // Only these three extensions choose another format than DOCX.
    const std::tuple<QString, QByteArray, OfficeFormat> documents[] = {{"description.rtf", "{\\rtf", Rtf},
                                                                       {"LETTER.HTML", "<!DOCTYPE", Html},
                                                                       {"old.doc", "\xD0\xCF", Doc},
                                                                       {"letter.docx", "PK", Docx},
                                                                       {"letter.htm", "PK", Docx},
                                                                       {"", "PK", Docx}};
    for (const auto& [name, signature, format] : documents) {
        QByteArray stored = CompressStream(convertDocument("<p>Dear client</p>", Html, format));
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            typeInto<TextDocument>(form, "Одит note ", [](TextDocument& document) {
                return document.text().startsWith("Одит note Dear client");
            });
            insertTable(form);
            ui.screenshot(form, "document_editor");
            ui.trigger(form, "acSave");
        });
        ASSERT_TRUE(editors.RichView().EditZStream(stored, name)) << name.toStdString();
        const QByteArray saved = DecompressStream(stored);
        EXPECT_TRUE(saved.startsWith(signature)) << name.toStdString();
        const TextDocument reopened(saved, format);
        // The table stands where the caret was.
        EXPECT_EQ(reopened.text().remove('\n'), "Одит note Dear client") << name.toStdString();
        EXPECT_EQ(reopened.tables().size(), 1) << name.toStdString();
    }
}

} // namespace
} // namespace quenley::test
