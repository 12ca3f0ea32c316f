/*
 * Builds the catalogue of template elements as XML, with report objects registered beforehand, and
 * checks its collections, the attributes of chosen items and their total. It then hands the
 * templates to an add-in that only records what it receives.
 */
#include "core/scripts/script_objects.h"
#include "methodology/office/template_elements.h"
#include "platform/xml/xml.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

struct TRecordingAddIn : IOfficeTemplatesAddIn
{
    void LoadDocumentTemplatesXML(const QString& name, const QString& xml) override { loaded << name << xml; }
    void LoadTickmarksXML(const QString& xml) override { loaded << xml; }

    // A document call adds two entries, name and XML, and a tickmark call adds one. A size of 2
    // with the path first therefore means one document call and no tickmarks.
    QStringList loaded;
};

TEST(TemplateElements, ListTheShippedFieldsAndTheReportDataOfRegisteredObjects)
{
    ScriptObjects().RegisterObject(
        "Audit.Report.Errors",
        {.TemplateType = "Reports.Errors", .Caption = "Errors", .Group = "Reports", .AcceptParams = true});
    ScriptObjects().RegisterObject("Audit.Report.Plain", {.Caption = "No data", .Group = "Reports"});
    // Has a template type, but its group is none of the catalogue's collections, so no
    // "Contractor" collection may appear below.
    ScriptObjects().RegisterObject("Contractor.Card", {.TemplateType = "Contractor.Card", .Group = "Contractor"});

    const xml::Document catalogue = xml::Document::fromText(GetTemplateElementsXML());
    QStringList collections;
    for (const xml::Element& collection : catalogue.root().select("TemplateCollections/TemplateCollection"))
        collections << collection.attribute("Name");
    EXPECT_EQ(collections, (QStringList{"Organisation", "Customer", "Audit", "Employee", "Document", "Statements",
                                        "Reports", "Risks"}));
    EXPECT_EQ(catalogue.root().select("//TemplateItem").size(), 145);
    // Takes the first item in document order, so the registered report must lead its collection.
    const xml::Element errors = catalogue.root().selectFirst(
        "TemplateCollections/TemplateCollection[@Name='Reports']/TemplateItems/TemplateItem");
    EXPECT_EQ(errors.attribute("Name"), "Audit.Report.Errors");
    EXPECT_EQ(errors.attribute("ItemType"), "Template");
    EXPECT_EQ(errors.attribute("AvailableIn"), "1");
    EXPECT_EQ(errors.attribute("AcceptParams"), "true");
    const xml::Element table = catalogue.root().selectFirst("//TemplateCollection[@Name='Customer']//"
                                                            "TemplateItem[@Name='Employees']");
    EXPECT_EQ(table.attribute("ItemType"), "Table");
    EXPECT_EQ(table.attribute("AvailableIn"), "2");
    // The Data element holds XML as escaped text, which has to be parsed a second time before it
    // can be searched.
    EXPECT_TRUE(xml::Document::fromText(table.child("Data").text()).root().selectFirst("//*[@name='Mobile']"));
    // A missing attribute would evaluate to an empty string, so this also demands that "false" is
    // written out.
    EXPECT_EQ(catalogue.root().evaluate("string(//TemplateCollection[@Name='Document']//"
                                        "TemplateItem[@Name='Note']/@ReadOnly)"),
              "false");

    TRecordingAddIn addIn;
    LoadAddInTemplates(&addIn, "/work/letter.doc");
    ASSERT_EQ(addIn.loaded.size(), 2);
    EXPECT_EQ(addIn.loaded[0], "/work/letter.doc");
    // Without an add-in the call must simply return.
    LoadAddInTemplates(nullptr, "/work/letter.doc");
}

} // namespace
} // namespace quenley::test
