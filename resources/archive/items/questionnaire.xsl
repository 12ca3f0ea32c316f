<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of a questionnaire in the engagement file: the paper, its score, its marks, its comment, and what every
     paper carries beside its own content. -->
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
          td.score { font-weight: bold; }
          div.text { white-space: pre-wrap; margin-bottom: 8px; }
          <xsl:call-template name="item-parts-style"/>
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="normalize-space(concat(@Shif, ' ', @Name))"/></h1>
        <xsl:if test="Description">
          <div class="text"><xsl:value-of select="Description"/></div>
        </xsl:if>
        <table class="details">
          <tr><td class="label">Type</td><td>Questionnaire</td></tr>
          <xsl:if test="@Number">
            <tr><td class="label">Document number</td><td><xsl:value-of select="@Number"/></td></tr>
          </xsl:if>
          <tr><td class="label">Total score</td><td class="score"><xsl:value-of select="@Score"/></td></tr>
          <xsl:for-each select="Completed">
            <tr><td class="label">Completed</td><td><xsl:value-of select="@CompletedOn"/></td></tr>
          </xsl:for-each>
          <xsl:for-each select="Checked">
            <tr><td class="label">Checked</td><td><xsl:value-of select="@CheckedOn"/></td></tr>
          </xsl:for-each>
        </table>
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

  <!-- What other parts add (files, texts, errors) is shown as headed text. -->
  <xsl:template match="*">
    <xsl:if test="normalize-space(.) != ''">
      <h2><xsl:value-of select="local-name()"/></h2>
      <div class="text"><xsl:value-of select="."/></div>
    </xsl:if>
  </xsl:template>

  <!-- @item-parts -->
</xsl:stylesheet>
