#pragma once

#include <QString>

namespace quenley {

/// The data fields that a document template may insert, in their collections, with one element for every script
/// object that offers report data. Made afresh on each call, so later registrations appear.
QString GetTemplateElementsXML();

/// The part of an office that offers the template elements and the tickmarks while a working paper is edited.
class IOfficeTemplatesAddIn
{
public:
    virtual ~IOfficeTemplatesAddIn() = default;

    virtual void LoadDocumentTemplatesXML(const QString& documentFullName, const QString& templatesXml) = 0;
    virtual void LoadTickmarksXML(const QString& tickmarksXml) = 0;
};

/// Hands both catalogues to the add-in, if the office has one. Whatever goes wrong leaves the document's editing
/// alone, so nothing is reported.
void LoadAddInTemplates(IOfficeTemplatesAddIn* addIn, const QString& documentFullName);

} // namespace quenley
