<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of a working paper in the engagement file: its details and marks, its comment, its attached files
     linked to their copies, and whatever else its XML carries as headed text. The kinds whose page says no more than
     this share it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/StepItem">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title><xsl:value-of select="normalize-space(concat(@Shif, ' ', @Name))"/></title>
        <style>
          body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 8px 0; }
          h2 { font-size: 11pt; color: #1f4e79; border-bottom: 1px solid #c5ccd6; margin: 16px 0 6px 0; }
          table.details td { padding: 2px 12px 2px 0; vertical-align: top; }
          td.label { color: #5b6675; white-space: nowrap; }
          div.text { white-space: pre-wrap; margin-bottom: 8px; }
          .muted { color: #5b6675; }
          <xsl:call-template name="item-parts-style"/>
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="normalize-space(concat(@Shif, ' ', @Name))"/></h1>
        <table class="details">
          <tr><td class="label">Type</td><td><xsl:call-template name="kind"/></td></tr>
          <xsl:if test="@Number">
            <tr><td class="label">Document number</td><td><xsl:value-of select="@Number"/></td></tr>
          </xsl:if>
          <xsl:for-each select="Completed">
            <tr><td class="label">Completed</td><td><xsl:value-of select="@CompletedOn"/></td></tr>
          </xsl:for-each>
          <xsl:for-each select="Checked">
            <tr><td class="label">Checked</td><td><xsl:value-of select="@CheckedOn"/></td></tr>
          </xsl:for-each>
        </table>
        <xsl:if test="Description">
          <h2>Description</h2>
          <div class="text"><xsl:value-of select="Description"/></div>
        </xsl:if>
        <xsl:if test="Comment">
          <h2>Comment</h2>
          <div class="text"><xsl:value-of select="Comment"/></div>
        </xsl:if>
        <xsl:apply-templates select="Attachments" mode="item-parts"/>
        <xsl:apply-templates select="*[not(self::Description or self::Comment or self::Completed or self::Checked or
                                           self::Attachments or self::Info or self::Errors or self::Timesheet)]"/>
        <xsl:apply-templates select="Info | Errors | Timesheet" mode="item-parts"/>
      </body>
    </html>
  </xsl:template>

  <!-- The kind by the name that the program gives it, as the tree of the file shows it. -->
  <xsl:template name="kind">
    <xsl:choose>
      <xsl:when test="@ItemType = 'sitChecklist'">Checklist</xsl:when>
      <xsl:when test="@ItemType = 'sitSettings'">Settings</xsl:when>
      <xsl:when test="@ItemType = 'sitProgram'">Program</xsl:when>
      <xsl:when test="@ItemType = 'sitDocument'">Document</xsl:when>
      <xsl:when test="@ItemType = 'sitSpreadSheet'">Spreadsheet</xsl:when>
      <xsl:when test="@ItemType = 'sitLink'">Link</xsl:when>
      <xsl:when test="@ItemType = 'sitHTML'">HTML</xsl:when>
      <xsl:when test="@ItemType = 'sitQuestionnaire'">Questionnaire</xsl:when>
      <xsl:when test="@ItemType = 'sitUnknown'">Unknown</xsl:when>
      <xsl:when test="@ItemType = 'sitFile'">File</xsl:when>
      <xsl:when test="@ItemType = 'sitLeadSchedule'">Lead Schedule</xsl:when>
      <xsl:when test="@ItemType = 'sitReport'">Report</xsl:when>
      <xsl:when test="@ItemType = 'sitStatement'">Statement</xsl:when>
      <xsl:otherwise><xsl:value-of select="@ItemType"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What a kind adds of its own is shown as headed text. -->
  <xsl:template match="*">
    <xsl:if test="normalize-space(.) != ''">
      <h2><xsl:value-of select="local-name()"/></h2>
      <div class="text"><xsl:value-of select="."/></div>
    </xsl:if>
  </xsl:template>

  <!-- @item-parts -->
</xsl:stylesheet>
