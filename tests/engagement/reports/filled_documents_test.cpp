/*
 * Builds a small Word document in memory, fills its embedded merge data from a working paper and
 * checks both directions of the exchange. In one test the data go from the paper through the
 * serializer into the package, and are checked both as raw XML and as text of the converted PDF.
 * In the other the embedded XML is edited as a user's answers would change it, then deserialized
 * into an object made from the same paper, and the database is queried for the result. The
 * template, the serializer and the part tools all have to use the same namespace and the root name
 * "Template".
 */
#include "engagement/common/audit_data_info.h"
#include "engagement_reports_fixture.h"
#include "platform/archive/archive.h"
#include "platform/data/value_format.h"
#include "platform/office/conversion.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "util/office/open_xml_tools.h"
#include "util/xml/serializer.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

const QString kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Stands both in each control's binding and in customXml/itemProps1.xml. The two must be equal, as
// this is how a binding names the XML part it reads.
const QString kStoreId = "{5B0C7A1E-0000-4000-8000-00000000A1A1}";

/// A paragraph of text with one content control after it, bound to a merge field: "Document/CreatorName".
QString boundParagraph(const QString& label, const QString& path)
{
    // Each step takes the first element of its name: "Customer/Name" becomes
    // /q:Template[1]/q:Customer[1]/q:Name[1]. The prefix q is declared in the binding's
    // prefixMappings.
    QString xpath = "/q:Template[1]";
    for (const QString& step : path.split('/'))
        xpath += "/q:" + step + "[1]";
    // The path serves as the tag and, in brackets, as the placeholder text, so a control whose
    // binding does not resolve would show "[Customer/Name]" instead of the value. The preserved
    // space after the label separates it from the value, as in "Client: Hollin Ltd".
    return QString(R"(<w:p><w:r><w:t xml:space="preserve">%1 </w:t></w:r><w:sdt><w:sdtPr><w:tag w:val="%2"/>)"
                   R"(<w:dataBinding w:prefixMappings="xmlns:q='%3'" w:xpath="%4" w:storeItemID="%5"/><w:text/>)"
                   R"(</w:sdtPr><w:sdtContent><w:r><w:t>[%2]</w:t></w:r></w:sdtContent></w:sdt></w:p>)")
        .arg(label, path, TemplatesNamespace, xpath, kStoreId);
}

/// A working paper's template as a firm would write it: a few sentences whose gaps are bound to the merge data, and
/// merge data that still say nothing.
QByteArray workingPaperTemplate()
{
    const QString body =
        boundParagraph("Client:", "Customer/Name") + boundParagraph("Engagement:", "Audit/AuditName") +
        boundParagraph("Year:", "Audit/FinancialYear") + boundParagraph("Firm:", "Organisation/Name") +
        boundParagraph("Partner:", "Employee/PartnerName") + boundParagraph("Prepared by:", "Document/CreatorName") +
        boundParagraph("Prepared on:", "Document/DateCreate") +
        boundParagraph("Reviewed by:", "Document/ControllerName") + boundParagraph("Findings:", "Document/Conclusion");
    // The merge data part, customXml/item1.xml, has no override and falls under the plain XML
    // default.
    const QString types =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" )"
        R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(<Override PartName="/customXml/itemProps1.xml" )"
        R"(ContentType="application/vnd.openxmlformats-officedocument.customXmlProperties+xml"/></Types>)";
    // Gives a whole .rels part with a single relationship. The target is relative to the folder of
    // the part that owns it, hence "../customXml/item1.xml" from word/ but plain "itemProps1.xml"
    // from customXml/.
    const auto relationship = [](const QString& type, const QString& target) {
        return QString(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                       R"(relationships/%1" Target="%2"/></Relationships>)")
            .arg(type, target);
    };
    // The parts form a chain: the package leads to the document, the document to the merge data,
    // and the merge data to the properties that carry the store's ID.
    const QList<std::pair<QString, QString>> parts{
        {"[Content_Types].xml", types},
        {"_rels/.rels", relationship("officeDocument", "word/document.xml")},
        {"word/_rels/document.xml.rels", relationship("customXml", "../customXml/item1.xml")},
        {"word/document.xml", QString(R"(<w:document xmlns:w="%1"><w:body>%2</w:body></w:document>)").arg(kWord, body)},
        {"customXml/item1.xml", QString(R"(<Template xmlns="%1"/>)").arg(TemplatesNamespace)},
        {"customXml/_rels/item1.xml.rels", relationship("customXmlProps", "itemProps1.xml")},
        {"customXml/itemProps1.xml",
         QString(R"(<ds:datastoreItem xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/customXml" )"
                 R"(ds:itemID="%1"/>)")
             .arg(kStoreId)},
    };
    QList<ArchiveFile> files;
    for (const auto& [name, content] : parts)
        files.append({name, content.toUtf8()});
    return packArchive(files, ArchiveFormat::Zip);
}

/// What xmllint finds at a path of the merge data, read out of the package by unzip.
QString mergeDataAt(const QString& docx, const QString& path)
{
    QString xpath;
    // Matching on local-name() avoids declaring the namespace to xmllint, where a plain
    // /Template/Document would find nothing in a default namespace.
    for (const QString& step : ("Template/" + path).split('/'))
        xpath += QString("/*[local-name()='%1']").arg(step);
    QProcess unzip;
    unzip.start("unzip", {"-p", docx, "customXml/item1.xml"});
    unzip.waitForFinished();
    QProcess lint;
    lint.start("xmllint", {"--xpath", "string(" + xpath + ")", "-"});
    lint.write(unzip.readAllStandardOutput());
    // The "-" argument makes xmllint read standard input, so it needs the end of input before it
    // can parse and finish.
    lint.closeWriteChannel();
    lint.waitForFinished();
    // Drops just the line break that xmllint prints after the string. Trimming would also lose a
    // trailing space that belongs to the value, as in "Priya Nair ".
    return QString::fromUtf8(lint.readAllStandardOutput()).chopped(1);
}

TEST_F(EngagementReports, AFilledWorkingPaperShowsTheEngagementClientTeamAndSignOff)
{
    mark("A1", "COMPLETED", staff.assistant, QDateTime(QDate(2026, 2, 3), QTime(9, 30)));
    // The findings are written before the review, which leaves the paper read-only; it is then read again.
    TAuditDataInfo(paper("A1")).Conclusion().SetValue("No exceptions");
    mark("A1", "CHECKED", staff.manager, QDateTime(QDate(2026, 2, 10), QTime(11, 0)));
    papers.erase("A1");

    QTemporaryDir folder;
    const QString docx = folder.filePath("A1.docx");
    replaceFile(docx, workingPaperTemplate());
    {
        const std::unique_ptr<reflect::Object> data = CreateItemTemplateData(paper("A1"));
        TWordXMLPartTools::WriteXmlPart(docx, TRyXMLSerializer(TemplatesNamespace).SerializeToString(*data, "Template"),
                                        TemplatesNamespace);
    }
    EXPECT_EQ(mergeDataAt(docx, "Document/CreatorName"), "Priya Nair ");
    // No control in the template is bound to this field or the next, so they can be checked in the
    // XML but not in the PDF.
    EXPECT_EQ(mergeDataAt(docx, "Employee/ManagerEmail"), "daniel@harlowfinch.example");
    EXPECT_EQ(mergeDataAt(docx, "Audit/ContractParameters/LimitType"), "No limit");

    const QString text = pdfText(convertDocument(readFile(docx), OfficeFormat::Docx, OfficeFormat::Pdf));
    // Formatted by the program's own function, so the expected text follows its date format.
    const QString date = formatValue(Value(QDate(2026, 2, 3)));
    for (const QString& line :
         {QString("Client: Hollin Ltd"), QString("Engagement: Statutory audit 2025"), QString("Year: 2025"),
          QString("Firm: Harlow & Finch"), QString("Partner: Margaret Harlow"), QString("Prepared by: Priya Nair"),
          "Prepared on: " + date, QString("Reviewed by: Daniel Okafor"), QString("Findings: No exceptions")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
}

TEST_F(EngagementReports, WhatTheUserTypedIntoTheDocumentGoesBackIntoThePaper)
{
    QTemporaryDir folder;
    const QString docx = folder.filePath("A2.docx");
    replaceFile(docx, workingPaperTemplate());
    TWordXMLPartTools::WriteXmlPart(
        docx, TRyXMLSerializer(TemplatesNamespace).SerializeToString(*CreateItemTemplateData(paper("A2")), "Template"),
        TemplatesNamespace);

    // The user answers in the document; the office keeps the answers in the merge data.
    QString edited = TWordXMLPartTools::ReadXmlPart(docx, TemplatesNamespace);
    // An unset field is serialized as one space. The patterns must match that exactly, because
    // replace() leaves the text as it is when it finds nothing.
    edited.replace("<Conclusion> </Conclusion>", "<Conclusion>Letter signed by both parties</Conclusion>")
        .replace("<CreatorName> </CreatorName>", "<CreatorName>Someone else</CreatorName>");
    TWordXMLPartTools::WriteXmlPart(docx, edited, TemplatesNamespace);

    const std::unique_ptr<reflect::Object> read = CreateItemTemplateData(paper("A2"));
    // Reading into an object made from the paper is what stores the conclusion: the query below
    // finds it without a separate save. The creator's name in the same XML is not taken over.
    TRyXMLSerializer(TemplatesNamespace)
        .DeSerializeFromString(*read, TWordXMLPartTools::ReadXmlPart(docx, TemplatesNamespace), "Template");
    EXPECT_EQ(
        db.scalar("select DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where ITEM_ID = :I", {{"I", paperID("A2")}}),
        "Letter signed by both parties");
    EXPECT_EQ(valueAt(*read, "Document.CreatorName"), " ") << "who signed is not the document's to say";
}

} // namespace
} // namespace quenley::test
