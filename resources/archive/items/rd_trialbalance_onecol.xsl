<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of the one-column trial balance in the engagement file: per account one signed balance of each version,
     debit positive, and the posted misstatements between the initial and the adjusted balance. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template name="amount">
    <xsl:param name="value"/>
    <td class="amount">
      <xsl:if test="string-length($value) &gt; 0 and number($value) != 0">
        <xsl:value-of select="format-number(number($value), '#,##0.00')"/>
      </xsl:if>
    </td>
  </xsl:template>

  <xsl:template match="/TrialBalance">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Trial balance</title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 8px 0; }
          table { border-collapse: collapse; width: 100%; }
          th { background: #1f4e79; color: #fff; padding: 3px 6px; font-size: 9pt; }
          td { border-bottom: 1px solid #c5ccd6; padding: 3px 6px; }
          td.amount { text-align: right; white-space: nowrap; }
          td.code { white-space: nowrap; }
          td.item { color: #5b6675; font-size: 9pt; }
          tr.total td { font-weight: bold; background: #e6edf5; }
        </style>
      </head>
      <body>
        <h1>Trial balance</h1>
        <xsl:variable name="rows" select="Report/Row"/>
        <table>
          <tr>
            <th>Code</th><th>Name</th><th>FS item</th><th>Previous</th><th>Initial</th>
            <th>Misstatements Dr</th><th>Misstatements Cr</th><th>Adjusted</th><th>Final</th>
          </tr>
          <xsl:for-each select="$rows">
            <tr>
              <td class="code"><xsl:value-of select="Code"/></td>
              <td><xsl:value-of select="Name"/></td>
              <td class="item"><xsl:value-of select="FSItemName"/></td>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="Previous"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="Initial"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="AdjustmentsDr"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="AdjustmentsCr"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="Adjusted"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="Final"/></xsl:call-template>
            </tr>
          </xsl:for-each>
          <tr class="total">
            <td/><td>Total</td><td/>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/Previous[. != ''])"/></xsl:call-template>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/Initial[. != ''])"/></xsl:call-template>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/AdjustmentsDr[. != ''])"/></xsl:call-template>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/AdjustmentsCr[. != ''])"/></xsl:call-template>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/Adjusted[. != ''])"/></xsl:call-template>
            <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/Final[. != ''])"/></xsl:call-template>
          </tr>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
