/*
 * Implements the container service by choosing a window class for each kind of document and
 * showing it modally. Typed callbacks are first wrapped into ones that take the general
 * OfficeDocument, so that one request type serves all windows. The answer is true only when the
 * window closes with mrYes.
 */
#include "ui/containers/ole_containers.h"

#include "core/services/vel_services.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "ui/containers/container_forms.h"

namespace quenley {

namespace {

// Turns a callback for one document class into one for the base class, with the downcast done at
// the time of the call.
template <class Document>
TOleContainerEvent Adapted(TOleContainerDocEvent<Document> procedure)
{
    // An empty callback must stay empty. Wrapped in a lambda it would look set, and calling it
    // would throw std::bad_function_call.
    if (!procedure)
        return {};
    // The cast is to a reference, so a document of another class throws std::bad_cast instead of
    // reaching the callback.
    return [procedure](OfficeDocument& document) { procedure(dynamic_cast<Document&>(document)); };
}

template <class Form>
bool Show(const TContainerRequest& request)
{
    // The form is a temporary that lives until the comparison is done.
    return TInstance<Form>(request).ShowModal() == mrYes;
}

class TVelOleContainers : public IVelOleContainers
{
public:
    bool Open(const QString& fileName, const QString& caption, TOleContainerEvent saveProc, TOleContainerEvent openProc,
              bool readOnly) override
    {
        return Show<TVelOleContainer>({fileName, caption, saveProc, openProc, readOnly});
    }

    bool OpenWord(const QString& fileName, const QString& caption, TOleContainerDocEvent<TextDocument> saveProc,
                  TOleContainerDocEvent<TextDocument> openProc, bool readOnly) override
    {
        return Show<TVelOleContainerWord>({fileName, caption, Adapted(saveProc), Adapted(openProc), readOnly});
    }

    bool OpenExcel(const QString& fileName, const QString& caption, TOleContainerDocEvent<Workbook> saveProc,
                   TOleContainerDocEvent<Workbook> openProc, bool readOnly) override
    {
        return Show<TVelOleContainerExcel>({fileName, caption, Adapted(saveProc), Adapted(openProc), readOnly});
    }

    bool OpenODS(const QString& fileName, const QString& caption, TOleContainerDocEvent<Workbook> saveProc,
                 TOleContainerDocEvent<Workbook> openProc, bool readOnly) override
    {
        return Show<TVelOleContainerOpenOffice>({fileName, caption, Adapted(saveProc), Adapted(openProc), readOnly});
    }
};

} // namespace

void RegisterOleContainers()
{
    RegisterService<IVelOleContainers, TVelOleContainers>();
}

} // namespace quenley
