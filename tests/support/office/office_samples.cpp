/*
 * Assembles small Word, Excel and OpenDocument packages in memory from hand-written markup, and
 * looks into saved files by part, by XPath or by the text of a PDF. The private helpers build the
 * markup from the inside out, and the package builders list parts as names and texts for pack() to
 * zip. Parts of a package have to agree on the relation IDs, which relationships() numbers by
 * position, and on the store ID that ties bound controls to their custom XML. Texts go into the
 * markup unescaped, so callers pass them ready for XML.
 */
#include "support/office/office_samples.h"

#include "platform/archive/archive.h"
#include "platform/office/bridge/office_host.h"

#include <QProcess>

#include <csignal>

namespace quenley::test {

namespace {

const QString kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QString kSheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace behind the prefix "r", and as the start of the relation types
// that relationships() completes.
const QString kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QString kOfficeType = "application/vnd.openxmlformats-officedocument.";
// Stands both in the bindings of the controls and in customXml/itemProps1.xml, and has to be the
// same in both for a binding to name its part.
const QString kStoreId = "{0A1B2C3D-0000-4000-8000-000000000001}";

using Pairs = QList<std::pair<QString, QString>>;

// IDs follow the position in the list, from rId1, and the markup of other parts refers to them by
// that number. With the header listed before the custom XML, the header is rId1, so an entry put
// in front of it would redirect the reference in the document. A type with a slash is taken as a
// full URI; a bare one such as "header" is put after kRelations.
QString relationships(const Pairs& typesAndTargets)
{
    QString text = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    int number = 0;
    for (const auto& [type, target] : typesAndTargets) {
        text += QString(R"(<Relationship Id="rId%1" Type="%2" Target="%3"/>)")
                    .arg(++number)
                    .arg(type.contains('/') ? type : kRelations + '/' + type, target);
    }
    return text + "</Relationships>";
}

// A default covers parts by the ending of their name, an override covers one part and wins over
// it. Names come without the leading slash that an override needs, so "word/document.xml" becomes
// "/word/document.xml". An XML part that is not listed, such as xl/xmlMaps.xml, counts as plain
// XML.
QString contentTypes(const Pairs& partsAndTypes)
{
    QString text = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
        <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
        <Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>
        <Default Extension="xml" ContentType="application/xml"/>)";
    for (const auto& [part, type] : partsAndTypes)
        text += QString(R"(<Override PartName="/%1" ContentType="%2"/>)").arg(part, type);
    return text + "</Types>";
}

// Parts are handed over in the order of the list, which matters to odtSectionsPackage(). Contents
// pass through QString and come out as UTF-8, so a byte array put in the list has to hold UTF-8
// text to arrive unchanged.
QByteArray pack(const Pairs& parts, int level = ArchiveWriter::kNormal)
{
    QList<ArchiveFile> files;
    for (const auto& [name, content] : parts)
        files.append({name, content.toUtf8()});
    return packArchive(files, ArchiveFormat::Zip, level);
}

// The attribute keeps blanks at the ends of the text, which Word would drop otherwise: "Dear "
// would run into the name after it.
QString run(const QString& text)
{
    return QString(R"(<w:r><w:t xml:space="preserve">%1</w:t></w:r>)").arg(text);
}

// Takes markup, not text: words have to go through run() first, because a paragraph shows text
// only inside runs.
QString paragraph(const QString& content)
{
    return "<w:p>" + content + "</w:p>";
}

// A field is a row of runs: begin, the code, separate, the result last shown, end. The result
// stays "old" until something updates the field, which tells an updated field from one left alone.
QString field(const QString& code)
{
    const QString mark = R"(<w:r><w:fldChar w:fldCharType="%1"/></w:r>)";
    return mark.arg("begin") +
           QString(R"(<w:r><w:instrText xml:space="preserve"> %1 \* MERGEFORMAT </w:instrText></w:r>)").arg(code) +
           mark.arg("separate") + run("old") + mark.arg("end");
}

// The tag "Client" gets the title "Client title", so a lookup by one cannot pass for a lookup by
// the other. The content has to suit the place of the control: runs inside a paragraph, whole
// paragraphs in the body. One arg() call fills in all three values, so a percent sign and a digit
// within the content are not taken for a placeholder.
QString control(const QString& tag, const QString& properties, const QString& content)
{
    return QString(R"(<w:sdt><w:sdtPr><w:alias w:val="%1 title"/><w:tag w:val="%1"/>%2</w:sdtPr>)"
                   "<w:sdtContent>%3</w:sdtContent></w:sdt>")
        .arg(tag, properties, content);
}

// For "Client" the path is /s:Letter[1]/s:Client[1]. The prefix is needed although the custom XML
// itself uses a default namespace, because an XPath name without one matches only nodes in no
// namespace. The element after the binding makes the control plain text.
QString boundTo(const QString& node)
{
    return QString(R"(<w:dataBinding w:prefixMappings="xmlns:s='%1' " w:xpath="/s:Letter[1]/s:%2[1]" )"
                   R"(w:storeItemID="%3"/><w:text/>)")
        .arg(kSampleNamespace, node, kStoreId);
}

// The bound controls show "stale" or a prompt where the custom XML holds "Acme", "Pending" or
// nothing, so a result tells whether its text came from the binding or from the old document. The
// section properties have to come last in the body; their rId1 is the header, the first relation
// in sampleLetter().
QString letterBody()
{
    return control("Conclusion", boundTo("Conclusion"), paragraph(run("stale"))) +
           paragraph(run("Dear ") + control("Client", boundTo("Client"), run("stale")) + run(", we report.")) +
           paragraph(control("Note", "<w:showingPlcHdr/>" + boundTo("Note"), run("Click here"))) +
           control("Report", R"(<w:lock w:val="sdtContentLocked"/>)", paragraph(run("One")) + paragraph(run("Two"))) +
           QString("<w:tbl><w:tblGrid><w:gridCol w:w=\"5000\"/></w:tblGrid><w:tr><w:tc>%1</w:tc></w:tr>"
                   "<w:tr><w:tc>%2</w:tc></w:tr></w:tbl>")
               .arg(paragraph(field("DOCVARIABLE \"Audit.RTF(x)\"")), paragraph(run("Old report"))) +
           paragraph(run("Signed ") + field("DOCPROPERTY  Partner ")) +
           R"(<w:sectPr><w:headerReference w:type="default" r:id="rId1"/></w:sectPr>)";
}

// An inline string keeps its text in the cell, so the workbook needs no part for shared strings.
QString inlineText(const QString& address, const QString& text)
{
    return QString(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)").arg(address, text);
}

// The cells have to fit the parts that point at them: B1 is the single mapped cell, and A4 and B4
// repeat the column names in table1.xml. B2 carries its stored result, 7 * 2 = 14, for readers
// that do not calculate. The table is rId1, the first relation of the sheet.
QString ledgerSheet()
{
    return QString(R"(<worksheet xmlns="%1" xmlns:r="%2"><sheetData><row r="1">%3</row>
        <row r="2"><c r="B2"><f>B5*2</f><v>14</v></c></row><row r="4">%4</row>
        <row r="5">%5<c r="B5"><v>7</v></c></row><row r="7">%6</row></sheetData>
        <tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>)")
        .arg(kSheet, kRelations, inlineText("A1", "Client") + inlineText("B1", "Nobody"),
             inlineText("A4", "code") + inlineText("B4", "Amount"), inlineText("A5", "x"), inlineText("A7", "Below"));
}

} // namespace

QString wordRun(const QString& text)
{
    return run(text);
}

QString wordParagraph(const QString& content)
{
    return paragraph(content);
}

QString wordField(const QString& code)
{
    return field(code);
}

QString wordControl(const QString& tag, const QString& properties, const QString& content)
{
    return control(tag, properties, content);
}

// The mappings land in an attribute with double quotes, so they quote their namespaces with single
// ones, as boundTo() does.
QString wordBinding(const QString& prefixMappings, const QString& xpath)
{
    return QString(R"(<w:dataBinding w:prefixMappings="%1" w:xpath="%2" w:storeItemID="%3"/><w:text/>)")
        .arg(prefixMappings, xpath, kStoreId);
}

// The header has to stay the first relation of the document, since the section properties added
// after the body ask for rId1. The body therefore brings none of its own at its end. Targets count
// from the folder of the part that refers to them, so the custom XML, which lies outside word/, is
// reached by "../".
QByteArray wordPackage(const QString& body, const QString& header, const QString& customXml)
{
    const QString namespaces = QString(R"(xmlns:w="%1" xmlns:r="%2")").arg(kWord, kRelations);
    return pack({
        {"[Content_Types].xml", contentTypes({{"word/document.xml", kOfficeType + "wordprocessingml.document.main+xml"},
                                              {"word/header1.xml", kOfficeType + "wordprocessingml.header+xml"},
                                              {"customXml/itemProps1.xml", kOfficeType + "customXmlProperties+xml"}})},
        {"_rels/.rels", relationships({{"officeDocument", "word/document.xml"}})},
        {"word/_rels/document.xml.rels",
         relationships({{"header", "header1.xml"}, {"customXml", "../customXml/item1.xml"}})},
        {"word/document.xml",
         QString("<w:document %1><w:body>%2%3</w:body></w:document>")
             .arg(namespaces, body, R"(<w:sectPr><w:headerReference w:type="default" r:id="rId1"/></w:sectPr>)")},
        {"word/header1.xml", QString("<w:hdr %1>%2</w:hdr>").arg(namespaces, header)},
        {"customXml/item1.xml", customXml},
        {"customXml/_rels/item1.xml.rels", relationships({{"customXmlProps", "itemProps1.xml"}})},
        {"customXml/itemProps1.xml",
         QString(R"(<ds:datastoreItem xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/customXml" )"
                 R"(ds:itemID="%1"/>)")
             .arg(kStoreId)},
    });
}

// A header or footer that is not given shows its name, while a missing "body" or "body2" adds
// nothing.
QByteArray wordSectionsPackage(const QMap<QString, QString>& stories)
{
    const QString namespaces = QString(R"(xmlns:w="%1" xmlns:r="%2")").arg(kWord, kRelations);
    // Section one has a header and a footer of each kind, section two a primary header of its own.
    const QStringList parts{"header", "firstHeader", "evenHeader", "footer", "firstFooter", "evenFooter", "header2"};
    Pairs types{{"word/document.xml", kOfficeType + "wordprocessingml.document.main+xml"},
                {"word/settings.xml", kOfficeType + "wordprocessingml.settings+xml"}};
    // The settings take rId1, so the parts of the loop below become rId2 to rId8.
    Pairs references{{"settings", "settings.xml"}};
    Pairs files;
    QString refs;
    for (const QString& part : parts) {
        // Without its first letter the word matches "header" as well as "firstHeader".
        const bool isHeader = part.contains("eader");
        const QString kind = isHeader ? "header" : "footer";
        types.append({"word/" + part + ".xml", kOfficeType + "wordprocessingml." + kind + "+xml"});
        references.append({kind, part + ".xml"});
        files.append({"word/" + part + ".xml",
                      QString("<w:%1 %2>%3</w:%1>")
                          .arg(isHeader ? "hdr" : "ftr", namespaces, stories.value(part, paragraph(run(part))))});
        // After the append, the size of the list is the number that relationships() will give this
        // part: 2 for "header", 7 for "evenFooter". The second section refers to "header2" itself.
        if (part != "header2") {
            const QString type = part.startsWith("first") ? "first" : part.startsWith("even") ? "even" : "default";
            refs += QString(R"(<w:%1Reference w:type="%2" r:id="rId%3"/>)").arg(kind, type).arg(references.size());
        }
    }
    // Section properties inside a paragraph end a section there. Without titlePg, Word would pass
    // over the header and footer of the first page.
    const QString firstSection = "<w:p><w:pPr><w:sectPr>" + refs + "<w:titlePg/></w:sectPr></w:pPr></w:p>";
    // "header2" is last in the list, so the size is still its number, 8. The kinds that this
    // section does not name carry over from the first one.
    const QString secondSection =
        QString(R"(<w:sectPr><w:headerReference w:type="default" r:id="rId%1"/></w:sectPr>)").arg(references.size());
    files.append({"[Content_Types].xml", contentTypes(types)});
    files.append({"_rels/.rels", relationships({{"officeDocument", "word/document.xml"}})});
    files.append({"word/_rels/document.xml.rels", relationships(references)});
    // Word uses the headers and footers of even pages only with this setting on.
    files.append({"word/settings.xml", QString("<w:settings %1><w:evenAndOddHeaders/></w:settings>").arg(namespaces)});
    files.append({"word/document.xml",
                  QString("<w:document %1><w:body>%2%3%4%5</w:body></w:document>")
                      .arg(namespaces, stories.value("body"), firstSection, stories.value("body2"), secondSection)});
    return pack(files);
}

// Master pages play the part of sections: the text starts on "Standard", and the empty paragraph
// of the style "Next" begins a page on "Second", ahead of "body2". Level 0 applies to the whole
// package, so no part is compressed. A missing "body" or "body2" adds nothing.
QByteArray odtSectionsPackage(const QMap<QString, QString>& stories)
{
    const QString namespaces =
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.3")";
    const auto story = [&](const QString& name) {
        return stories.value(name, QString("<text:p>%1</text:p>").arg(name));
    };
    const QString styles =
        QString(R"(<office:document-styles %1><office:automatic-styles><style:page-layout style:name="pm1">)"
                R"(<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>)"
                "<style:header-style/><style:footer-style/></style:page-layout></office:automatic-styles>"
                R"(<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">)"
                "<style:header>%2</style:header><style:header-left>%3</style:header-left>"
                "<style:header-first>%4</style:header-first><style:footer>%5</style:footer>"
                "<style:footer-left>%6</style:footer-left><style:footer-first>%7</style:footer-first>"
                R"(</style:master-page><style:master-page style:name="Second" style:page-layout-name="pm1">)"
                "<style:header>%8</style:header></style:master-page></office:master-styles></office:document-styles>")
            .arg(namespaces, story("header"), story("evenHeader"), story("firstHeader"), story("footer"),
                 story("evenFooter"), story("firstFooter"), story("header2"));
    const QString content =
        QString(R"(<office:document-content %1><office:automatic-styles>)"
                R"(<style:style style:name="Next" style:family="paragraph" style:master-page-name="Second"/>)"
                R"(<style:style style:name="Break" style:family="paragraph">)"
                R"(<style:paragraph-properties fo:break-before="page"/></style:style>)"
                "</office:automatic-styles><office:body><office:text>%2"
                R"(<text:p text:style-name="Next"/>%3</office:text></office:body></office:document-content>)")
            .arg(namespaces, stories.value("body"), stories.value("body2"));
    // The type of the package stands at its start, not compressed, where readers look for it.
    return pack({{"mimetype", "application/vnd.oasis.opendocument.text"},
                 {"META-INF/manifest.xml",
                  R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
                  R"(manifest:version="1.3"><manifest:file-entry manifest:full-path="/" )"
                  R"(manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
                  R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
                  R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
                  "</manifest:manifest>"},
                 {"styles.xml", styles},
                 {"content.xml", content}},
                0);
}

// Laid out as in wordPackage(), except that letterBody() brings the section properties itself. The
// custom XML has to be in kSampleNamespace for the paths of boundTo() to reach its nodes.
QByteArray sampleLetter()
{
    const QString namespaces = QString(R"(xmlns:w="%1" xmlns:r="%2")").arg(kWord, kRelations);
    return pack({
        {"[Content_Types].xml", contentTypes({{"word/document.xml", kOfficeType + "wordprocessingml.document.main+xml"},
                                              {"word/header1.xml", kOfficeType + "wordprocessingml.header+xml"},
                                              {"customXml/itemProps1.xml", kOfficeType + "customXmlProperties+xml"}})},
        {"_rels/.rels", relationships({{"officeDocument", "word/document.xml"}})},
        {"word/_rels/document.xml.rels",
         relationships({{"header", "header1.xml"}, {"customXml", "../customXml/item1.xml"}})},
        {"word/document.xml", QString("<w:document %1><w:body>%2</w:body></w:document>").arg(namespaces, letterBody())},
        {"word/header1.xml", QString("<w:hdr %1>%2</w:hdr>")
                                 .arg(namespaces, paragraph(control("Client", boundTo("Client"), run("stale"))))},
        {"customXml/item1.xml",
         QString(R"(<Letter xmlns="%1"><Client>Acme</Client><Conclusion>Pending</Conclusion><Note/></Letter>)")
             .arg(kSampleNamespace)},
        {"customXml/_rels/item1.xml.rels", relationships({{"customXmlProps", "itemProps1.xml"}})},
        {"customXml/itemProps1.xml",
         QString(R"(<ds:datastoreItem xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/customXml" )"
                 R"(ds:itemID="%1"/>)")
             .arg(kStoreId)},
    });
}

// The sheet is rId1 because it comes first in the relations of the workbook, and the table columns
// and the single cell name the map by its ID, 1. The macros have no override and get their type
// from the ending "bin"; their relation type does not begin with kRelations, so it is written out
// in full.
QByteArray sampleLedger()
{
    const QString sheetType = kOfficeType + "spreadsheetml.";
    return pack({
        {"[Content_Types].xml",
         contentTypes({{"xl/workbook.xml", "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
                       {"xl/worksheets/sheet1.xml", sheetType + "worksheet+xml"},
                       {"xl/tables/table1.xml", sheetType + "table+xml"},
                       {"xl/tables/singles.xml", sheetType + "tableSingleCells+xml"}})},
        {"_rels/.rels", relationships({{"officeDocument", "xl/workbook.xml"}})},
        {"xl/_rels/workbook.xml.rels",
         relationships({{"worksheet", "worksheets/sheet1.xml"},
                        {"xmlMaps", "xmlMaps.xml"},
                        {"http://schemas.microsoft.com/office/2006/relationships/vbaProject", "vbaProject.bin"}})},
        {"xl/workbook.xml", QString(R"(<workbook xmlns="%1" xmlns:r="%2"><workbookPr codeName="ThisWorkbook"/>
            <sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets><definedNames>
            <definedName name="Client">Data!$B$1</definedName><definedName name="Double">Data!$B$2</definedName>
            </definedNames></workbook>)")
                                .arg(kSheet, kRelations)},
        {"xl/worksheets/sheet1.xml", ledgerSheet()},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         relationships({{"table", "../tables/table1.xml"}, {"tableSingleCells", "../tables/singles.xml"}})},
        {"xl/tables/table1.xml", QString(R"(<table xmlns="%1" id="1" name="Lines" displayName="Lines" ref="A4:B5"
            tableType="xml" totalsRowShown="0"><tableColumns count="2">
            <tableColumn id="1" uniqueName="code" name="code">
            <xmlColumnPr mapId="1" xpath="/Ledger/Line/@code" xmlDataType="string"/></tableColumn>
            <tableColumn id="2" uniqueName="Amount" name="Amount">
            <xmlColumnPr mapId="1" xpath="/Ledger/Line/Amount" xmlDataType="double"/></tableColumn>
            </tableColumns></table>)")
                                     .arg(kSheet)},
        {"xl/tables/singles.xml", QString(R"(<singleXmlCells xmlns="%1"><singleXmlCell id="2" r="B1" connectionId="0">
            <xmlCellPr id="1" uniqueName="Client"><xmlPr mapId="1" xpath="/Ledger/Client" xmlDataType="string"/>
            </xmlCellPr></singleXmlCell></singleXmlCells>)")
                                      .arg(kSheet)},
        {"xl/xmlMaps.xml", QString(R"(<MapInfo xmlns="%1" SelectionNamespaces=""><Schema ID="Schema1"/>
            <Map ID="1" Name="Ledger_Map" RootElement="Ledger" SchemaID="Schema1"/></MapInfo>)")
                               .arg(kSheet)},
        {"xl/vbaProject.bin", sampleMacros()},
    });
}

// Plain ASCII, so it passes through the QString in pack() unchanged and can be compared byte for
// byte after a save.
QByteArray sampleMacros()
{
    return "Bytes that stand in for a macro project";
}

// A missing part reads the same as an empty one. find() has to come first, because read() is not
// told a name.
QByteArray packagePart(const QByteArray& package, const QString& name)
{
    ArchiveReader reader(package, "The package");
    return reader.find(name) ? reader.read() : QByteArray();
}

// Names need a prefix even where the part uses a default namespace: a sheet of the ledger's
// workbook is x:sheet.
QString queryPart(const QByteArray& package, const QString& name, const QString& xpath)
{
    return xml::Document::fromBytes(packagePart(package, name), {.name = name})
        .root()
        .evaluate(xpath, {{"w", kWord}, {"x", kSheet}});
}

// The two dashes make the tool read the PDF from its input and write the text to its output.
// Closing the write channel marks the end of the PDF, without which the tool would go on waiting
// for more. Runs of blanks and line ends become one blank, so columns set far apart read as "Total
// 7".
QString pdfText(const QByteArray& pdf)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-", "-"});
    reader.write(pdf);
    reader.closeWriteChannel();
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

// SIGKILL cannot be caught, so the host gets no chance to clean up. The call needs a running host,
// and returns without waiting for its process to be gone.
void killOfficeHost()
{
    kill(pid_t(OfficeHost::running()->processId()), SIGKILL);
}

} // namespace quenley::test
