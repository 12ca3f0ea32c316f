<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of the income statement in the engagement file: the initial version, then the final one,
     each line with its code, name and three periods in thousands, negative values in red. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/IncomeStatement">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Income statement</title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 8px 0; }
          h2 { font-size: 12pt; color: #1f4e79; margin: 16px 0 4px 0; }
          table { border-collapse: collapse; width: 100%; }
          th { background: #1f4e79; color: #fff; text-align: left; padding: 3px 6px; font-size: 9pt; }
          td { border-bottom: 1px solid #c5ccd6; padding: 3px 6px; vertical-align: top; }
          td.value, th.value { text-align: right; width: 90px; }
          td.negative { color: #c00000; }
        </style>
      </head>
      <body>
        <h1>Income statement</h1>
        <xsl:apply-templates select="Initial"/>
        <xsl:apply-templates select="Final"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Initial | Final">
    <h2>
      <xsl:choose>
        <xsl:when test="self::Initial">Initial</xsl:when>
        <xsl:otherwise>Final</xsl:otherwise>
      </xsl:choose>
    </h2>
    <table>
      <tr>
        <th>Code</th>
        <th>Name</th>
        <th class="value">Current period</th>
        <th class="value">Period -1</th>
        <th class="value">Period -2</th>
      </tr>
      <xsl:for-each select="Row">
        <tr>
          <td><xsl:value-of select="@Shif"/></td>
          <td><xsl:value-of select="@Name"/></td>
          <xsl:call-template name="value"><xsl:with-param name="text" select="@Current"/></xsl:call-template>
          <xsl:call-template name="value"><xsl:with-param name="text" select="@Previous"/></xsl:call-template>
          <xsl:call-template name="value"><xsl:with-param name="text" select="@PrePrevious"/></xsl:call-template>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="value">
    <xsl:param name="text"/>
    <td>
      <xsl:attribute name="class">
        <xsl:text>value</xsl:text>
        <xsl:if test="starts-with($text, '-')"> negative</xsl:if>
      </xsl:attribute>
      <xsl:value-of select="$text"/>
    </td>
  </xsl:template>
</xsl:stylesheet>
