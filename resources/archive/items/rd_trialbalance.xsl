<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of the six-column trial balance in the engagement file: each version with its opening balance, turnover
     and closing balance, and the two checks. Amounts come as plain decimals with a point. -->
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

  <xsl:template name="version">
    <xsl:param name="rows"/>
    <xsl:param name="caption"/>
    <h2><xsl:value-of select="$caption"/></h2>
    <table>
      <tr>
        <th rowspan="2">Code</th><th rowspan="2">Name</th>
        <th colspan="2">Opening balance</th><th colspan="2">Turnover</th><th colspan="2">Closing balance</th>
      </tr>
      <tr><th>Debit</th><th>Credit</th><th>Debit</th><th>Credit</th><th>Debit</th><th>Credit</th></tr>
      <xsl:for-each select="$rows">
        <tr>
          <td class="code"><xsl:value-of select="@Code"/></td>
          <td><xsl:value-of select="@Name"/></td>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@OBDr"/></xsl:call-template>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@OBCr"/></xsl:call-template>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@TODr"/></xsl:call-template>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@TOCr"/></xsl:call-template>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBDr"/></xsl:call-template>
          <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBCr"/></xsl:call-template>
        </tr>
      </xsl:for-each>
      <tr class="total">
        <td/><td>Total</td>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@OBDr[. != ''])"/></xsl:call-template>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@OBCr[. != ''])"/></xsl:call-template>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@TODr[. != ''])"/></xsl:call-template>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@TOCr[. != ''])"/></xsl:call-template>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@CBDr[. != ''])"/></xsl:call-template>
        <xsl:call-template name="amount"><xsl:with-param name="value" select="sum($rows/@CBCr[. != ''])"/></xsl:call-template>
      </tr>
    </table>
  </xsl:template>

  <xsl:template match="/TrialBalance">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Trial balance</title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 4px 0; }
          h2 { font-size: 11pt; color: #1f4e79; margin: 16px 0 4px 0; }
          table { border-collapse: collapse; width: 100%; }
          th { background: #1f4e79; color: #fff; padding: 3px 6px; font-size: 9pt; }
          td { border-bottom: 1px solid #c5ccd6; padding: 3px 6px; }
          td.amount { text-align: right; white-space: nowrap; }
          td.code { white-space: nowrap; }
          td.diff { text-align: right; color: #b03a2e; font-weight: bold; }
          tr.total td { font-weight: bold; background: #e6edf5; }
        </style>
      </head>
      <body>
        <h1>Trial balance</h1>
        <xsl:call-template name="version">
          <xsl:with-param name="rows" select="Initial/Row"/>
          <xsl:with-param name="caption" select="'Initial'"/>
        </xsl:call-template>
        <xsl:call-template name="version">
          <xsl:with-param name="rows" select="Adjusted/Row"/>
          <xsl:with-param name="caption" select="'Adjusted'"/>
        </xsl:call-template>
        <xsl:call-template name="version">
          <xsl:with-param name="rows" select="Final/Row"/>
          <xsl:with-param name="caption" select="'Final'"/>
        </xsl:call-template>
        <xsl:call-template name="version">
          <xsl:with-param name="rows" select="Previous/Row"/>
          <xsl:with-param name="caption" select="'Previous'"/>
        </xsl:call-template>
        <h2>Check against the previous period</h2>
        <table>
          <tr>
            <th rowspan="2">Code</th><th rowspan="2">Name</th>
            <th colspan="3">Debit</th><th colspan="3">Credit</th>
          </tr>
          <tr>
            <th>Previous period</th><th>Opening balance</th><th>Difference</th>
            <th>Previous period</th><th>Opening balance</th><th>Difference</th>
          </tr>
          <xsl:for-each select="CheckPrevious/Row">
            <tr>
              <td class="code"><xsl:value-of select="@Code"/></td>
              <td><xsl:value-of select="@Name"/></td>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@DrPrevious"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@DrAdjusted"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@DrAdjustedDiff"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@CrPrevious"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@CrAdjusted"/></xsl:call-template>
              <xsl:call-template name="amount"><xsl:with-param name="value" select="@CrAdjustedDiff"/></xsl:call-template>
            </tr>
          </xsl:for-each>
        </table>
        <xsl:if test="CheckAdjusted/Row[number(@CBDrFinal) != 0 or number(@CBCrFinal) != 0]">
          <h2>Check of the final against the control trial balance (closing balance)</h2>
          <table>
            <tr>
              <th rowspan="2">Code</th><th rowspan="2">Name</th>
              <th colspan="3">Debit</th><th colspan="3">Credit</th>
            </tr>
            <tr>
              <th>Final</th><th>Control</th><th>Difference</th><th>Final</th><th>Control</th><th>Difference</th>
            </tr>
            <xsl:for-each select="CheckAdjusted/Row">
              <tr>
                <td class="code"><xsl:value-of select="@Code"/></td>
                <td><xsl:value-of select="@Name"/></td>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBDrAdjusted"/></xsl:call-template>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBDrFinal"/></xsl:call-template>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBDrDiff"/></xsl:call-template>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBCrAdjusted"/></xsl:call-template>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBCrFinal"/></xsl:call-template>
                <xsl:call-template name="amount"><xsl:with-param name="value" select="@CBCrDiff"/></xsl:call-template>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
