<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of an audit program in the engagement file: the paper with its marks, comment and linked files, its objectives
     as a numbered list and the procedures as the team worked them, each with its note, marks, references and attached files. The XML holds only
     the procedures that are effective; a heading stands for an information item. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/StepItem">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title><xsl:value-of select="concat(@Shif, ' ', @Name)"/></title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; color: #1c2430; margin: 16px; }
          h1 { font-size: 15pt; color: #1f4e79; margin: 0 0 4px 0; }
          h2 { font-size: 11pt; color: #1f4e79; margin: 14px 0 4px 0; }
          ol.targets { margin: 0 0 12px 0; }
          table { border-collapse: collapse; width: 100%; }
          th { background: #1f4e79; color: #fff; text-align: left; padding: 3px 6px; font-size: 9pt; }
          td { border-bottom: 1px solid #c5ccd6; padding: 3px 6px; vertical-align: top; }
          tr.caption td { font-weight: bold; background: #e6edf5; }
          td.mark { width: 90px; color: #5b6675; font-size: 8pt; }
          .description { color: #5b6675; font-size: 9pt; white-space: pre-wrap; }
          .note { font-style: italic; color: #5b6675; white-space: pre-wrap; }
          .refs, .files, .targets-of { font-size: 8pt; color: #5b6675; }
          table.details { width: auto; margin-bottom: 8px; }
          table.details td { border: none; padding: 2px 12px 2px 0; }
          td.label { color: #5b6675; white-space: nowrap; }
          div.text { white-space: pre-wrap; margin-bottom: 8px; }
          <xsl:call-template name="item-parts-style"/>
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="concat(@Shif, ' ', @Name)"/></h1>
        <table class="details">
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
          <p><xsl:value-of select="Description"/></p>
        </xsl:if>
        <xsl:if test="Targets/target">
          <h2>Objectives</h2>
          <ol class="targets">
            <xsl:for-each select="Targets/target">
              <li><xsl:value-of select="."/></li>
            </xsl:for-each>
          </ol>
        </xsl:if>
        <h2>Procedures</h2>
        <table>
          <tr><th>Procedure</th><th>Completed</th><th>Checked</th></tr>
          <xsl:apply-templates select="Item/Items/Item">
            <xsl:with-param name="depth" select="0"/>
          </xsl:apply-templates>
        </table>
        <xsl:if test="Comment">
          <h2>Comment</h2>
          <div class="text"><xsl:value-of select="Comment"/></div>
        </xsl:if>
        <xsl:apply-templates select="Attachments" mode="item-parts"/>
        <xsl:apply-templates select="Info | Errors | Timesheet" mode="item-parts"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Item">
    <xsl:param name="depth"/>
    <tr>
      <xsl:if test="@InfoCaption = 'true'"><xsl:attribute name="class">caption</xsl:attribute></xsl:if>
      <td style="padding-left: {6 + $depth * 18}px">
        <xsl:value-of select="normalize-space(concat(@Shif, ' ', Name))"/>
        <xsl:if test="string(Description) != ''"><div class="description"><xsl:value-of select="Description"/></div></xsl:if>
        <xsl:if test="Note"><div class="note"><xsl:value-of select="Note"/></div></xsl:if>
        <xsl:if test="Targets/Target">
          <div class="targets-of">
            <xsl:text>Objectives: </xsl:text>
            <xsl:for-each select="Targets/Target">
              <xsl:value-of select="count(/StepItem/Targets/target[@ID = current()/@ID]/preceding-sibling::target) + 1"/>
              <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
            </xsl:for-each>
          </div>
        </xsl:if>
        <xsl:if test="@RefType = 'irtElements' and RefItems/RefItem">
          <div class="refs">
            <xsl:for-each select="RefItems/RefItem">
              <xsl:value-of select="normalize-space(concat(@Shif, ' ', @Name))"/>
              <xsl:if test="position() != last()"><xsl:text>; </xsl:text></xsl:if>
            </xsl:for-each>
          </div>
        </xsl:if>
        <xsl:if test="Attachments/Attachment">
          <div class="files"><xsl:apply-templates select="Attachments" mode="item-line"/></div>
        </xsl:if>
      </td>
      <td class="mark"><xsl:value-of select="Completed/@CompletedOn"/></td>
      <td class="mark"><xsl:value-of select="Checked/@CheckedOn"/></td>
    </tr>
    <xsl:apply-templates select="Items/Item">
      <xsl:with-param name="depth" select="$depth + 1"/>
    </xsl:apply-templates>
  </xsl:template>

  <!-- @item-parts -->
</xsl:stylesheet>
