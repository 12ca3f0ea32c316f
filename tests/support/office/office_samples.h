#pragma once

#include "platform/xml/xml.h"

#include <QMap>

/// Small hand-written office files, and ways to look into saved ones without the office.
namespace quenley::test {

inline const QString kSampleNamespace = "urn:quenley:sample";

/// A DOCX whose custom XML part holds Letter/Client "Acme", Letter/Conclusion "Pending" and an empty Letter/Note.
/// Its content controls, by tag: "Conclusion" (bound; the first paragraph), "Client" (bound; inside a sentence, and
/// again in the header), "Note" (bound; shows a prompt), "Report" (locked rich text of two paragraphs).
/// A field shows the document property "Partner", and a table's first cell holds the DOCVARIABLE field "Audit.RTF(x)".
QByteArray sampleLetter();

/// An XLSM with the macros of sampleMacros() and a sheet "Data": B1 is named "Client" and mapped to /Ledger/Client;
/// B2, named "Double", is =B5*2; the table "Lines" at A4:B5 is mapped to /Ledger/Line/@code and /Ledger/Line/Amount;
/// A7 says "Below". The map is called "Ledger_Map".
QByteArray sampleLedger();
QByteArray sampleMacros();

/// Pieces of WordprocessingML for hand-written documents, with the prefix "w".
QString wordRun(const QString& text);
QString wordParagraph(const QString& content);
/// A field with that code, and the switch that keeps its format, showing "old".
QString wordField(const QString& code);
QString wordControl(const QString& tag, const QString& properties, const QString& content);
/// The properties of a control bound to a node of the document's custom XML part.
QString wordBinding(const QString& prefixMappings, const QString& xpath);
/// A DOCX of that body and header, with one custom XML part holding `customXml`, to which wordBinding() binds.
QByteArray wordPackage(const QString& body, const QString& header, const QString& customXml);

/// A DOCX of two sections. The first has a header and a footer of each kind (primary, first page, even pages, which
/// the settings ask for), the second a primary header of its own. `stories` holds the WordprocessingML of each by name
/// ("body", "body2", "header", "firstHeader", "evenHeader", "footer", "firstFooter", "evenFooter", "header2"); one
/// that is not given is a paragraph with its name.
QByteArray wordSectionsPackage(const QMap<QString, QString>& stories);

/// The same in OpenDocument text, with the stories written in its own markup; its first page has a header and a
/// footer of its own, as Word's files have them, which the office keeps when it writes the file as Word 97-2003. A
/// paragraph of the style "Break" begins a page.
QByteArray odtSectionsPackage(const QMap<QString, QString>& stories);

QByteArray packagePart(const QByteArray& package, const QString& name);
/// The string value of an XPath expression over a part, with "w" for Word's namespace and "x" for the spreadsheet's.
QString queryPart(const QByteArray& package, const QString& name, const QString& xpath);

/// What an independent reader finds in a PDF.
QString pdfText(const QByteArray& pdf);

/// Ends the office host as a crash would.
void killOfficeHost();

} // namespace quenley::test
