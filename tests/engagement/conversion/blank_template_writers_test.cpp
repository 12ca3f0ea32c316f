#include "engagement/conversion/blank_template_data.h"
#include "methodology/office/office_serializers.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "support/office/office_samples.h"

#include <gmock/gmock.h>

#include <QDate>

namespace quenley::test {
namespace {

using OfficeFormat::Doc;

/// A Word 97-2003 document with a field of the property "customer.NAME", which the client's name fills, and a text
/// box "Document.Note".
TextDocument OldLetter()
{
    const QString body =
        wordParagraph(
            wordRun("Dear ") +
            wordControl("customer.NAME", R"(<w:lock w:val="sdtContentLocked"/><w:text/>)", wordRun("Acme Ltd")) +
            wordRun(", ") +
            wordControl("Organisation.Tel", R"(<w:lock w:val="sdtContentLocked"/><w:text/>)", wordRun("555 0100"))) +
        wordParagraph(wordControl("Document.Note", "<w:text/>", wordRun("Stock counted")));
    TextDocument letter(wordPackage(body, wordParagraph(wordRun("Header")), "<Data/>"));
    for (const ContentControl& control : letter.contentControls()) {
        if (control.isLocked)
            letter.replaceByPropertyField(control, control.tag);
        else
            letter.replaceByTextBox(control, control.tag);
    }
    return TextDocument(letter.save(Doc), Doc);
}

TEST(BlankTemplateWriters, TheOldWordFormatTakesBlanksIntoItsPropertiesFieldsAndTextBoxesOnce)
{
    TextDocument letter = OldLetter();
    ASSERT_EQ(letter.property("customer.NAME"), "Acme Ltd");
    TAuditServiceDataTemplate blank;
    TWord2003Serializer().WriteToWord2003(blank, letter);
    TextDocument written(letter.save(), Doc);

    // A property that differs in letter case from the path is the same one; a text box takes its value in place of one.
    EXPECT_EQ(written.property("customer.NAME"), " ");
    EXPECT_EQ(written.propertyFieldText("customer.NAME"), " ");
    EXPECT_EQ(written.textBoxText("Document.Note"), " ");
    const QStringList names = written.propertyNames();
    EXPECT_EQ(names.filter("customer.name", Qt::CaseInsensitive).size(), 1);
    EXPECT_FALSE(names.contains("Document.Note"));

    // Each other value becomes a property of its kind: whole numbers, amounts and texts.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(written.property("Audit.FinancialYear"), year);
    EXPECT_EQ(written.property("Audit.PreviousFinancialYear"), year - 1);
    EXPECT_EQ(written.property("Audit.Period"), year);
    EXPECT_EQ(written.property("Audit.ContractualSum"), 0.0);
    EXPECT_EQ(written.property("Audit.ContractualSum").typeId(), QMetaType::Double);
    for (const char* blanked : {"Audit.PreviousAuditor", "Customer.Bulstat", "Employee.ExpertEmail",
                                "Organisation.Name", "Document.Conclusion", "Document.InherentRiskLevel"})
        EXPECT_EQ(written.property(blanked), " ") << blanked;
    // The office writes no empty text into the old format, and the field of one shows nothing.
    for (const char* empty :
         {"Organisation.Tel", "Organisation.email", "Organisation.Web", "Document.Header", "Document.Footer"})
        EXPECT_EQ(written.property(empty).toString(), "") << empty;
    EXPECT_EQ(written.propertyFieldText("Organisation.Tel"), "");

    TWord2003Serializer().WriteToWord2003(blank, written);
    EXPECT_EQ(TextDocument(written.save(), Doc).propertyNames(), names) << "a second write adds nothing";
}

TEST(BlankTemplateWriters, AWorkbookTakesBlanksOnlyIntoTheNamesItHas)
{
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.cell(1, 1).setValue("Acme Ltd");
    sheet.cell(2, 1).setValue(2019.0);
    sheet.cell(3, 1).setValue("Kept");
    book.defineName("Customer.Name", sheet.cell(1, 1));
    book.defineName("audit.financialyear", sheet.cell(2, 1));
    book.defineName("Ledger", sheet.cell(3, 1));
    const QStringList names = book.names();

    TAuditServiceDataTemplate blank;
    TExcelSerializer().WriteToWorkbook(blank, book);
    Workbook old(book.save(OfficeFormat::Xls));
    EXPECT_EQ(old.sheet(1).cell(1, 1).value(), " ");
    EXPECT_EQ(old.sheet(1).cell(2, 1).value(), double(QDate::currentDate().year()));
    EXPECT_EQ(old.sheet(1).cell(3, 1).value(), "Kept");
    EXPECT_EQ(book.names(), names) << "no name is made";
}

} // namespace
} // namespace quenley::test
