<?xml version="1.0" encoding="UTF-8"?>
<!-- The start page of the engagement file: the engagement, the firm, the client and the team, and the reports that
     the file holds. Its links to reports name every report a file may hold; the page's script keeps those that this
     file lists. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/Common">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title><xsl:value-of select="normalize-space(concat(Audit/@Shif, ' ', Audit/@Name))"/></title>
        <style>
          body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 4px 0; }
          h2 { font-size: 11pt; color: #1f4e79; border-bottom: 1px solid #c5ccd6; margin: 16px 0 6px 0; }
          table.details td { padding: 2px 12px 2px 0; vertical-align: top; }
          td.label { color: #5b6675; white-space: nowrap; }
          table.team th { color: #5b6675; font-weight: normal; text-align: left; padding: 2px 12px 2px 0; }
          .note { white-space: pre-wrap; }
          ul.reports { margin: 0; padding-left: 18px; }
          ul.reports a { margin-right: 8px; }
          img.logo { max-height: 64px; float: right; }
        </style>
      </head>
      <body>
        <img class="logo" src="{Organisation/@Logo}" alt="" onerror="this.parentNode.removeChild(this)"/>
        <h1><xsl:value-of select="normalize-space(concat(Audit/@Shif, ' ', Audit/@Name))"/></h1>
        <xsl:apply-templates select="Audit"/>
        <xsl:apply-templates select="Contractor"/>
        <xsl:apply-templates select="Organisation"/>
        <xsl:apply-templates select="Team"/>
        <section class="links">
          <h2>Parameters and risks</h2>
          <ul class="reports">
            <xsl:call-template name="report"><xsl:with-param name="caption">Materiality</xsl:with-param><xsl:with-param name="file">audit/Materiality.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Financial indicators</xsl:with-param><xsl:with-param name="file">audit/FinancialIndicators.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Project plan</xsl:with-param><xsl:with-param name="file">audit/ProjectPlan.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Risk register</xsl:with-param><xsl:with-param name="file">audit/RiskRegister.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Risk matrix</xsl:with-param><xsl:with-param name="file">audit/RiskMatrix.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Control activities</xsl:with-param><xsl:with-param name="file">audit/ControlActivities.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Assessment of control activities</xsl:with-param><xsl:with-param name="file">audit/AssessmentCAs.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Analysis of the statement of financial position</xsl:with-param><xsl:with-param name="file">audit/StatementFPAnalysis.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Analysis of the income statement</xsl:with-param><xsl:with-param name="file">audit/IncomeStatementAnalysis.pdf</xsl:with-param></xsl:call-template>
          </ul>
        </section>
        <section class="links">
          <h2>Statements</h2>
          <ul class="reports">
            <xsl:call-template name="report"><xsl:with-param name="caption">Trial balance</xsl:with-param><xsl:with-param name="file">RD_TrialBalance@EXT@</xsl:with-param><xsl:with-param name="pdf">statements/RD_TrialBalance.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Statement of financial position</xsl:with-param><xsl:with-param name="file">RD_StatementFP@EXT@</xsl:with-param><xsl:with-param name="pdf">statements/RD_StatementFP.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Income statement</xsl:with-param><xsl:with-param name="file">RD_IncomeStatement@EXT@</xsl:with-param><xsl:with-param name="pdf">statements/RD_IncomeStatement.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">VAT sales</xsl:with-param><xsl:with-param name="file">statements/RD_VATSells.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">VAT purchases</xsl:with-param><xsl:with-param name="file">statements/RD_VATPurchases.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">VAT documents</xsl:with-param><xsl:with-param name="file">statements/RD_VATDocuments.pdf</xsl:with-param></xsl:call-template>
          </ul>
        </section>
        <section class="links">
          <h2>Reports</h2>
          <ul class="reports">
            <xsl:call-template name="report"><xsl:with-param name="caption">Completed documents</xsl:with-param><xsl:with-param name="file">reports/R_CompletedDocuments.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Not completed documents</xsl:with-param><xsl:with-param name="file">reports/R_UncompletedDocuments.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Checked documents</xsl:with-param><xsl:with-param name="file">reports/R_CheckedDocuments.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Not checked documents</xsl:with-param><xsl:with-param name="file">reports/R_UnCheckedDocuments.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Team questions</xsl:with-param><xsl:with-param name="file">reports/R_Q0.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Questions from the previous engagement</xsl:with-param><xsl:with-param name="file">reports/R_Q1.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Questions to the client</xsl:with-param><xsl:with-param name="file">reports/R_Q2.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Reviewer's comments</xsl:with-param><xsl:with-param name="file">reports/R_I0.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Conclusions</xsl:with-param><xsl:with-param name="file">reports/R_I1.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Notes</xsl:with-param><xsl:with-param name="file">reports/R_I2.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Procedures</xsl:with-param><xsl:with-param name="file">reports/R_I3.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Issues for the next engagement</xsl:with-param><xsl:with-param name="file">reports/R_I4.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Findings</xsl:with-param><xsl:with-param name="file">reports/R_Ascertainments.pdf</xsl:with-param></xsl:call-template>
            <xsl:call-template name="report"><xsl:with-param name="caption">Errors and adjustments</xsl:with-param><xsl:with-param name="file">reports/R_Errors.pdf</xsl:with-param></xsl:call-template>
          </ul>
        </section>
        <!-- @quality-control -->
        <script src="../js/files_json.js"></script>
        <script src="../js/start.js"></script>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="report">
    <xsl:param name="caption"/>
    <xsl:param name="file"/>
    <xsl:param name="pdf"/>
    <li class="report">
      <a href="{$file}" data-file="{$file}"><xsl:value-of select="$caption"/></a>
      <xsl:if test="$pdf != ''">
        <a href="{$pdf}" data-file="{$pdf}">PDF</a>
      </xsl:if>
    </li>
  </xsl:template>

  <!-- A date as the program shows it, "1 Jan 2026", from the invariant "yyyy/mm/dd" of the XML, with the time of day
       to the minute when it has one; the zero date, which stands for none, gives nothing. -->
  <xsl:template name="date">
    <xsl:param name="value"/>
    <xsl:variable name="month" select="number(substring($value, 6, 2))"/>
    <xsl:choose>
      <xsl:when test="starts-with($value, '1899/12/30')"/>
      <xsl:when test="string-length($value) &gt;= 10 and substring($value, 5, 1) = '/' and $month &gt;= 1 and $month &lt;= 12">
        <xsl:value-of select="concat(number(substring($value, 9, 2)), ' ', substring('JanFebMarAprMayJunJulAugSepOctNovDec', 3 * $month - 2, 3), ' ', substring($value, 1, 4))"/>
        <xsl:if test="string-length($value) &gt;= 16"><xsl:value-of select="concat(' ', substring($value, 12, 5))"/></xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="row">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <!-- A date that is not there comes as the zero date, which is no date to show. -->
    <xsl:if test="normalize-space($value) != '' and not(starts-with(normalize-space($value), '1899/12/30'))">
      <tr><td class="label"><xsl:value-of select="$label"/></td><td><xsl:value-of select="$value"/></td></tr>
    </xsl:if>
  </xsl:template>

  <xsl:template match="Audit">
    <table class="details">
      <xsl:variable name="from"><xsl:call-template name="date"><xsl:with-param name="value" select="@PeriodFrom"/></xsl:call-template></xsl:variable>
      <xsl:variable name="to"><xsl:call-template name="date"><xsl:with-param name="value" select="@PeriodTo"/></xsl:call-template></xsl:variable>
      <xsl:call-template name="row"><xsl:with-param name="label">Period</xsl:with-param><xsl:with-param name="value" select="concat($from, substring(' - ', 1, 3 * number($from != '' and $to != '')), $to)"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Engagement type</xsl:with-param><xsl:with-param name="value" select="@AuditTypeName"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Methodology</xsl:with-param><xsl:with-param name="value" select="@MethodName"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Start</xsl:with-param><xsl:with-param name="value"><xsl:call-template name="date"><xsl:with-param name="value" select="@StartDate"/></xsl:call-template></xsl:with-param></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Reporting currency</xsl:with-param><xsl:with-param name="value" select="@CurrencyName"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Previous auditor</xsl:with-param><xsl:with-param name="value" select="@PreviousAuditor"/></xsl:call-template>
    </table>
    <xsl:if test="normalize-space(Note) != ''"><p class="note"><xsl:value-of select="Note"/></p></xsl:if>
  </xsl:template>

  <xsl:template match="Contractor">
    <h2>Client</h2>
    <table class="details">
      <xsl:call-template name="row"><xsl:with-param name="label">Name</xsl:with-param><xsl:with-param name="value" select="@Name"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Registration number</xsl:with-param><xsl:with-param name="value" select="@UIC"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">VAT number</xsl:with-param><xsl:with-param name="value" select="@VatID"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Address</xsl:with-param><xsl:with-param name="value" select="Address"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Representative</xsl:with-param><xsl:with-param name="value" select="@Representative"/></xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template match="Organisation">
    <h2>Auditor</h2>
    <table class="details">
      <xsl:call-template name="row"><xsl:with-param name="label">Name</xsl:with-param><xsl:with-param name="value" select="@Name"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Registration number</xsl:with-param><xsl:with-param name="value" select="@UIC"/></xsl:call-template>
      <xsl:call-template name="row"><xsl:with-param name="label">Address</xsl:with-param><xsl:with-param name="value" select="Address"/></xsl:call-template>
    </table>
  </xsl:template>

  <!-- Each member's part in the engagement beside the position that the firm gives him, which may bear the same
       name. -->
  <xsl:template match="Team">
    <xsl:if test="Employee">
      <h2>Team</h2>
      <table class="details team">
        <tr><th>Name</th><th>Role</th><th>Position</th></tr>
        <xsl:for-each select="Employee">
          <tr>
            <td><xsl:value-of select="normalize-space(concat(@FirstName, ' ', @LastName))"/></td>
            <td>
              <xsl:if test="@IsPartner = 'true'">Partner</xsl:if>
              <xsl:if test="@IsManager = 'true'">
                <xsl:if test="@IsPartner = 'true'">, </xsl:if>
                <xsl:text>Manager</xsl:text>
              </xsl:if>
              <xsl:if test="@IsTeamLeader = 'true'">
                <xsl:if test="@IsPartner = 'true' or @IsManager = 'true'">, </xsl:if>
                <xsl:text>Team leader</xsl:text>
              </xsl:if>
            </td>
            <td><xsl:value-of select="@Position"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
