/*
 * Covers two XML helpers: one selects an element by an XPath expression, the other applies a
 * stylesheet file to a document file. A selection that finds nothing is a null element, while a
 * malformed path or a missing file throws.
 */
#include "platform/system/files.h"
#include "util/xml/xml_procs.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(XmlProcs, AChildIsTheFirstThatThePathSelectsOrNone)
{
    const auto templates =
        xml::Document::fromText(R"(<Templates><Template name="a"><Part/></Template><Template name="b"/></Templates>)");
    // The path starts at the root element, so a bare name selects among its children, in document
    // order.
    EXPECT_EQ(XMLChildAs(templates, "Template").attribute("name"), "a");
    EXPECT_EQ(XMLChildAs(templates, "//Template[@name='b']").attribute("name"), "b");
    EXPECT_TRUE(XMLChildAs(templates, "Collections/Collection").isNull());
    EXPECT_TRUE(XMLChildAs(xml::Document(), "Template").isNull());
    EXPECT_THROW(XMLChildAs(templates, "Template["), Error);
}

TEST(XmlProcs, AFileTransformsByAStylesheetFile)
{
    const QTemporaryDir folder;
    replaceFile(folder.filePath("list.xml"), R"(<List><Item>one</Item><Item>two</Item></List>)");
    // Text output has no XML declaration, and whitespace-only text in a stylesheet is ignored, so
    // just the items and their semicolons remain.
    replaceFile(folder.filePath("list.xsl"), R"(<xsl:stylesheet version="1.0"
        xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:output method="text"/>
        <xsl:template match="/"><xsl:for-each select="List/Item"><xsl:value-of select="."/>;</xsl:for-each>
        </xsl:template></xsl:stylesheet>)");
    EXPECT_EQ(TransformWithXSLT(folder.filePath("list.xml"), folder.filePath("list.xsl")), "one;two;");
    EXPECT_THROW(TransformWithXSLT(folder.filePath("missing.xml"), folder.filePath("list.xsl")), Error);
}

} // namespace
} // namespace quenley::test
