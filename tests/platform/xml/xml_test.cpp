/*
 * Checks the XML wrapper and its XSLT support by building or parsing documents and comparing what
 * they serialize to, since one string shows order, escaping and namespaces together. Elements are
 * handles into a shared tree, so a change made through one is visible through another. Failures
 * surface as XmlError, and errorOf captures the message where its wording matters. Tests that
 * touch the disk work in a temporary folder of their own.
 */
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/xml/xml.h"
#include "support/error_text.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

using xml::Document;
using xml::Element;

// The body is pasted in as markup, not escaped, so it must be well formed; it may use the xsl
// prefix declared here.
Document stylesheet(const QString& body)
{
    return Document::fromText(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)" +
                              body + "</xsl:stylesheet>");
}

TEST(Xml, WritesAttributesAndChildrenInOrder)
{
    const Document document;
    // Setting z again replaces its value but keeps its place, so z="2" still comes before a.
    const Element root =
        document.ensureRoot("Steps").setAttribute("z", "1").setAttribute("a", "<\"ж\">\n").setAttribute("z", "2");
    root.appendChild("Step", "a & b");
    root.insertChild(0, "First").appendCData("<p>");
    // ensureChild finds the Step made above instead of adding a second one.
    root.ensureChild("Step").setAttribute("gone", "").removeAttribute("gone");
    document.addProcessingInstruction("view", "wide");

    // The line break must be written as &#10; because a parser turns a literal one in an attribute
    // into a space.
    EXPECT_EQ(
        document.toBytes(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?view wide?>\n"
        "<Steps z=\"2\" a=\"&lt;&quot;ж&quot;&gt;&#10;\"><First><![CDATA[<p>]]></First><Step>a &amp; b</Step></Steps>\n");
    EXPECT_EQ(document.ensureRoot("Steps"), root);
    EXPECT_THROW(document.ensureRoot("Method"), xml::XmlError);
    EXPECT_THROW(root.appendChild("no name"), xml::XmlError);
    EXPECT_THROW(root.appendChild("unknown:a"), xml::XmlError);
}

TEST(Xml, AnyTextReadsBackWholeFromTheFirstChild)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("note.xml");
    // The first text contains the mark that ends a CDATA section, and a parser reads a bare \r\n
    // as \n, so neither survives if written as is. The blank texts must not be taken for
    // indentation.
    for (const QString& text :
         QStringList{"a]]>b]]]>", "one\r\ntwo", "  ", "", "Кирилица 😀 <&>", QString(11'000'000, u'x')}) {
        const Document document;
        document.ensureRoot("Item").appendChild("Note").appendCData(text);
        document.save(path, {.indent = true});
        // Comparing inside EXPECT_TRUE keeps a failure from printing eleven million characters.
        EXPECT_TRUE(Document::fromFile(path).root().child("Note").firstText() == text) << qPrintable(text.left(20));
    }
}

TEST(Xml, AnotherReaderAcceptsEvenControlCharacters)
{
    const QTemporaryDir folder;
    const Document document;
    document.ensureRoot("a").setAttribute("b", "\x01").appendCData("x]]>\x0By");
    document.save(folder.filePath("a.xml"));
    // The query takes only the first child node, so text split over two adjoining sections would
    // come back cut. XML 1.0 has no way to write \x0B, hence the replacement character.
    EXPECT_EQ(runProcess({"xmllint", {"--xpath", "string(/a/node()[1])", folder.filePath("a.xml")}}).output.trimmed(),
              "x]]>�y");
}

TEST(Xml, KeepsAndResolvesNamespaces)
{
    // The text is already decoded, so the UTF-16 in its declaration must not be acted on.
    const Document document = Document::fromText(
        R"(<?xml version="1.0" encoding="UTF-16"?><w:doc xmlns:w="urn:w" xmlns="urn:d"><w:p w:id="7" id="8">ж</w:p><p/></w:doc>)");
    const Element root = document.root();
    EXPECT_EQ(root.children("p").size(), 2);
    EXPECT_EQ(root.children("w:p").size(), 1);
    EXPECT_EQ(root.child("w:p").attributes(), (QList<xml::Attribute>{{"w:id", "7"}, {"id", "8"}}));
    // w:id stands first, so a lookup by local name alone would wrongly give 7.
    EXPECT_EQ(root.child("w:p").attribute("id"), "8");
    EXPECT_EQ(root.child("w:p").attributeInNamespace("urn:w", "id"), "7");
    EXPECT_EQ(root.evaluate("x:p[@x:id=7]", {{"x", "urn:w"}}), "ж");
    EXPECT_EQ(root.child("w:p").toXml(), R"(<w:p xmlns:w="urn:w" w:id="7" id="8">ж</w:p>)");

    // Clearing removes the children but leaves the namespace declarations, which is why q falls
    // into urn:d.
    root.clear();
    EXPECT_EQ(root.appendChild("q").namespaceUri(), "urn:d");
    root.appendChildInNamespace("urn:w", "w:r").setAttribute("xml:space", "preserve");
    root.appendChildInNamespace("urn:n", "n").appendChild("m");
    EXPECT_EQ(
        root.toXml(),
        R"(<w:doc xmlns:w="urn:w" xmlns="urn:d"><q/><w:r xml:space="preserve"/><n xmlns="urn:n"><m/></n></w:doc>)");
}

TEST(Xml, IndentationIsDroppedUnlessWanted)
{
    const QString text = "<a>\n <b> </b>\n <c>\n<![CDATA[x]]>\n</c></a>";
    // The space in b stays because it is the element's whole content; the line breaks in c stand
    // beside a CDATA section and go.
    EXPECT_EQ(Document::fromText(text).root().toXml(), "<a><b> </b><c><![CDATA[x]]></c></a>");
    EXPECT_EQ(Document::fromText(text, {.keepWhitespace = true}).root().toXml(), text);
}

TEST(Xml, HandlesOutliveTheirPlaceAndNullOnesReadAsEmpty)
{
    const Element inner = Document::fromText("<a><b><c>kept</c></b></a>").root().selectFirst("b/c");
    const Element root = inner.document().root();
    const Document copy = root.document().clone();
    // This takes b out of the tree while inner still points below it, so inner must stay usable
    // for remove and appendCopy.
    root.setText("new");
    inner.remove();
    EXPECT_EQ(root.appendCopy(inner).parent().toXml(), "<a>new<c>kept</c></a>");
    EXPECT_EQ(copy.root().text(), "kept");

    const Element missing = root.child("x").child("y");
    EXPECT_EQ(missing.text() + missing.attribute("id", "none") + missing.attributeInNamespace("urn:a", "id"), "none");
    EXPECT_THROW(missing.appendChild("z"), xml::XmlError);
    EXPECT_THROW(root.select("]["), xml::XmlError);
}

TEST(Xml, BadDocumentsGiveAnErrorThatNamesTheFile)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("broken.xml");
    // In the DOCTYPE cases nothing outside the document may be loaded, so e stays undefined where
    // only an external DTD could declare it. The last case must end in an error and not exhaust
    // the stack.
    const std::pair<QByteArray, const char*> cases[] = {
        {"<a>\n<b></a>", "line 2"},
        {"", "empty"},
        {"<a>\xFF</a>", "UTF-8"},
        {R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><a>&e;</a>)", "entity"},
        {R"(<!DOCTYPE a SYSTEM "file:///etc/passwd"><a b="1&e;2"/>)", "Entity 'e' not defined"},
        {R"(<!DOCTYPE a PUBLIC "-//x" "http://127.0.0.1:1/a.dtd"><a>1&e;2</a>)", "Entity 'e' not defined"},
        {QByteArray("<a>").repeated(100'000) + QByteArray("</a>").repeated(100'000), "nested"}};
    for (const auto& [content, cause] : cases) {
        replaceFile(path, content);
        EXPECT_THAT(errorOf([&] { Document::fromFile(path); }), AllOf(HasSubstr("broken.xml"), HasSubstr(cause)));
    }
}

TEST(Xslt, TransformsToADocumentOrToText)
{
    const Document source = Document::fromText(R"(<l><i n="2">б</i><i n="1">а</i></l>)");
    const QString rule = R"(<xsl:template match="/"><out><xsl:for-each select="l/i"><xsl:sort select="@n"/>)"
                         R"(<xsl:value-of select="."/></xsl:for-each></out></xsl:template>)";
    EXPECT_EQ(source.transform(stylesheet(rule)).root().toXml(), "<out>аб</out>");
    EXPECT_EQ(source.transformToText(stylesheet(R"(<xsl:output method="text" encoding="windows-1251"/>)" + rule)),
              "аб");
    EXPECT_THAT(errorOf([&] { source.transform(stylesheet("<xsl:template/>")); }), HasSubstr("transformation failed"));
}

TEST(Xslt, AStylesheetCompiledOnceTransformsEachDocumentAsAFreshOneWould)
{
    // The x delimiter is needed because count(//i)" contains the sequence that would close a plain
    // raw string.
    const Document rules = stylesheet(R"x(<xsl:output method="html"/><xsl:template match="/">)x"
                                      R"x(<p><xsl:value-of select="count(//i)"/>: <xsl:value-of select="l/@n"/></p>)x"
                                      R"x(</xsl:template>)x");
    const xml::Stylesheet compiled(rules);
    // The last document has no n, so a value left over from the one before would show.
    for (const QString text : {R"(<l n="первый"><i/><i/></l>)", R"(<l n="second"/>)", R"(<l><i/></l>)"}) {
        const Document source = Document::fromText(text);
        EXPECT_EQ(compiled.transformToText(source), source.transformToText(rules)) << text.toStdString();
    }
    EXPECT_THAT(errorOf([&] { const xml::Stylesheet broken(stylesheet("<xsl:nonsense/>")); }),
                HasSubstr("transformation failed"));
}

TEST(Xslt, AStylesheetCannotReachFiles)
{
    const QTemporaryDir folder;
    // The file exists, so the failure below cannot come from its absence.
    replaceFile(folder.filePath("secret.xml"), "<secret/>");
    for (const QString attempt : {R"x(<xsl:copy-of select="document('%1/secret.xml')"/>)x",
                                  R"(<xsl:document href="%1/out.xml"><a/></xsl:document>)"}) {
        const Document rules =
            stylesheet(R"(<xsl:template match="/">)" + attempt.arg(folder.path()) + "</xsl:template>");
        EXPECT_THROW(Document::fromText("<a/>").transformToText(rules), xml::XmlError);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("out.xml")));
}

} // namespace
} // namespace quenley::test
