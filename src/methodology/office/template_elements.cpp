/*
 * Builds the XML catalogue of template elements and hands it to an office add-in.
 * GetTemplateElementsXML reads the shipped catalogue from the resources and adds the script
 * objects to it in memory, and LoadAddInTemplates passes the result on, followed by the tickmarks
 * if that module is present. The file on disk is not changed, so each call starts afresh and
 * entries do not pile up.
 */
#include "methodology/office/template_elements.h"

#include "core/modules/nomenclatures.h"
#include "core/scripts/script_objects.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "platform/xml/xml.h"
#include "util/xml/xml_procs.h"

#include <QCoreApplication>

#include <map>

namespace quenley {
namespace {

struct TCollection
{
    const char* Name;
    const char* Label;
};

// The name serves both as the Name attribute in the catalogue and as the Group of the script
// objects. The labels are only marked here and are translated when a collection is created.
const TCollection kScriptCollections[]{{"Reports", QT_TRANSLATE_NOOP("TemplateElements", "Reports")},
                                       {"Statements", QT_TRANSLATE_NOOP("TemplateElements", "Statements")},
                                       {"Audit", QT_TRANSLATE_NOOP("TemplateElements", "Audit")},
                                       {"Document", QT_TRANSLATE_NOOP("TemplateElements", "Document")},
                                       {"Risks", QT_TRANSLATE_NOOP("TemplateElements", "Risks")}};

} // namespace

QString GetTemplateElementsXML()
{
    // Stands outside the try block: without the shipped file there is nothing to return, and the
    // error goes to the caller.
    const xml::Document document = xml::Document::fromFile(resourcePath("templates/template_elements.xml"));
    try {
        const xml::Element collections = document.root().ensureChild("TemplateCollections");
        std::map<QString, xml::Element> items;
        for (const TCollection& collection : kScriptCollections) {
            xml::Element found = XMLChildAs(
                document, QString("TemplateCollections/TemplateCollection[@Name='%1']").arg(collection.Name));
            if (found) {
                // Both branches leave the TemplateItems element in found, which is where the loop
                // over the script objects appends.
                found = found.ensureChild("TemplateItems");
            } else {
                found = collections.appendChild("TemplateCollection")
                            .setAttribute("Name", collection.Name)
                            .setAttribute("Label", QCoreApplication::translate("TemplateElements", collection.Label))
                            .appendChild("TemplateItems");
            }
            items.emplace(collection.Name, found);
        }
        for (const auto& [name, object] : ScriptObjects().Items()) {
            const auto collection = items.find(object.Group);
            // Objects of another group, or without a template type, are left out of the catalogue.
            if (collection == items.end() || object.TemplateType.isEmpty())
                continue;
            collection->second.appendChild("TemplateItem")
                .setAttribute("Name", name)
                .setAttribute("Label", object.Caption.isEmpty() ? name : object.Caption)
                .setAttribute("ItemType", "Template")
                .setAttribute("ReadOnly", "true")
                .setAttribute("AvailableIn", "1")
                .setAttribute("AcceptParams", object.AcceptParams ? "true" : "false");
        }
    } catch (const Error&) {
        // The catalogue keeps what was built; the shipped part is worth more than nothing.
    }
    return document.toText();
}

void LoadAddInTemplates(IOfficeTemplatesAddIn* addIn, const QString& documentFullName)
{
    if (!addIn)
        return;
    try {
        // An error here also skips the tickmarks, while an error in the tickmarks comes after the
        // templates were handed over.
        addIn->LoadDocumentTemplatesXML(documentFullName, GetTemplateElementsXML());
        if (HasModule<INomTickmarks>())
            addIn->LoadTickmarksXML(AuditApp->NomTickmarks().GetTickmarkXML());
    } catch (const Error&) {
    }
}

} // namespace quenley
