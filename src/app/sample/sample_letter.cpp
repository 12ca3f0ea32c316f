/*
 * Builds the text of an engagement letter as WordprocessingML and wraps it into an office package.
 * One body serves both the blank form and the letter to the client: a flag chooses between
 * bracketed blanks and real details, and the wording around them is shared. Plain text passes
 * through an escaping step on its way into a paragraph, and the paragraphs are joined into the
 * document's body.
 */
#include "app/sample/sample_letter.h"

#include "app/sample/sample_package.h"

#include <QStringList>

namespace quenley {
namespace {

const char* const kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The ampersand goes first; replaced later, it would also hit the ampersands of the entities just
// written for the angle brackets. Quotes are left alone, so the result suits the text of an
// element but not the value of an attribute.
QString escaped(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

/// A paragraph whose lines break where the text has a line feed, with a bold first run when `heading` is given.
QString paragraph(const QString& text, const QString& heading = {})
{
    QString runs;
    if (!heading.isEmpty())
        runs += QString(R"(<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">%1 </w:t></w:r>)").arg(escaped(heading));
    // Empty lines are kept and each still adds a break, so three line feeds in a row leave two
    // blank lines, as the signatures need.
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            runs += "<w:r><w:br/></w:r>";
        runs += QString(R"(<w:r><w:t xml:space="preserve">%1</w:t></w:r>)").arg(escaped(lines[i]));
    }
    // Spacing is in twentieths of a point, so 160 leaves 8 points below the paragraph.
    return QString(R"(<w:p><w:pPr><w:spacing w:after="160"/></w:pPr>%1</w:p>)").arg(runs);
}

// Each value that differs between the form and the sent letter is chosen here once, since the
// client and the year are used in more than one place.
QString body(bool addressed, const SampleYears& years)
{
    // The form's blanks, which the team fills for each client.
    const QString client = addressed ? "Calder Mills Ltd" : "[Client name]";
    const QString year = addressed ? years.text("31 December 2025") : "[year end]";
    const QString fee = addressed ? "14,500 pounds" : "[fee] pounds";
    const QString address = addressed ? "Calder Mills Ltd\nDean Clough Mills, Mill 4\nHalifax HX3 5AX"
                                      : "[Client name]\n[Registered address]";
    // Sent once the partner had accepted the audit, and returned signed on 21 January.
    const QString date = addressed ? years.text("19 January 2026") : "[Date]";
    // The letterhead and the subject line are written as markup because the helper offers neither
    // right alignment nor a paragraph wholly in bold. Text placed in them directly must be escaped
    // already, as the ampersand of the letterhead is.
    QStringList paragraphs{
        QString(R"(<w:p><w:pPr><w:jc w:val="right"/><w:spacing w:after="240"/></w:pPr>)"
                R"(<w:r><w:rPr><w:b/></w:rPr><w:t>Harlow &amp; Finch LLP</w:t></w:r><w:r><w:br/></w:r>)"
                R"(<w:r><w:t>Chartered accountants and registered auditors</w:t></w:r></w:p>)"),
        paragraph("The Directors\n" + address),
        paragraph(date),
        paragraph("Dear Directors"),
        QString(R"(<w:p><w:pPr><w:spacing w:after="160"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>%1</w:t></w:r></w:p>)")
            .arg(escaped("Audit of the financial statements for the year ended " + year)),
        paragraph("This letter sets out the terms on which we audit the financial statements of " + client +
                  ", so that there is no misunderstanding of what each of us is to do."),
        paragraph("The directors prepare financial statements that give a true and fair view under FRS 102, keep such "
                  "internal control as they judge necessary, and give us every record, explanation and piece of "
                  "information that we ask for.",
                  "Your responsibilities."),
        paragraph("We audit under the International Standards on Auditing (UK) and report to the members whether the "
                  "financial statements give a true and fair view and are properly prepared under the Companies Act "
                  "2006. The audit is planned to find material misstatement, whether from fraud or error, but cannot "
                  "be relied on to find every one.",
                  "Our responsibilities."),
        paragraph("Our fee for the audit is " + fee + ", excluding VAT, billed as the work is done.", "Fees."),
        paragraph("Please sign and return the enclosed copy to show that you accept these terms."),
        paragraph("Yours faithfully\n\n\nHarlow & Finch LLP"),
        paragraph("Agreed for and on behalf of " + client +
                  "\n\n\nDirector ______________________   Date ____________"),
    };
    // A4 with margins of an inch.
    return QString(kXmlDeclaration) + QString(R"(<w:document xmlns:w="%1"><w:body>)").arg(kWord) +
           paragraphs.join(QString()) +
           R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
           R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" )"
           R"(w:gutter="0"/></w:sectPr></w:body></w:document>)";
}

} // namespace

QByteArray sampleEngagementLetter(bool addressed, const SampleYears& years)
{
    // The letter supplies a single part, the main document, with the content type by which Word
    // knows it.
    return officePackage(
        {{"word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
          body(addressed, years).toUtf8()}});
}

} // namespace quenley
