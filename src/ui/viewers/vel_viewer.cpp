/*
 * Chooses a viewer or editor by the file name's extension and passes each call on to it.
 * RegisterViewers fills the table that For looks in; View and Edit go by the caller's preference,
 * while Show always asks for the built-in window. Pictures and PDF files get preview windows;
 * text, web pages and spreadsheets get the program's editors.
 */
#include "ui/viewers/vel_viewer.h"

#include "core/services/vel_services.h"
#include "platform/system/files.h"
#include "ui/viewers/pdf_form.h"
#include "ui/viewers/picture_form.h"
#include "ui/viewers/viewer_classes.h"

namespace quenley {

namespace {

class TVelViewer : public IVelViewer
{
public:
    void ViewFile(const QString& fileName, const QString& caption, Preference type) override
    {
        For(fileName, type).ViewFile(fileName, caption);
    }

    void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption, Preference type) override
    {
        For(fileName, type).ViewStream(stream, fileName, caption);
    }

    void ViewGZipStream(const QByteArray& stream, const QString& fileName, const QString& caption,
                        Preference type) override
    {
        For(fileName, type).ViewZStream(stream, fileName, caption);
    }

    bool EditFile(const QString& fileName, const QString& caption, Preference type) override
    {
        return For(fileName, type).EditFile(fileName, caption);
    }

    bool EditStream(QByteArray& stream, const QString& fileName, const QString& caption, Preference type) override
    {
        // The caller's array itself is passed on, so the editor can write its result straight into
        // it.
        return For(fileName, type).EditStream(stream, fileName, caption);
    }

    bool EditGZipStream(QByteArray& stream, const QString& fileName, const QString& caption, Preference type) override
    {
        return For(fileName, type).EditZStream(stream, fileName, caption);
    }

    void ShowFile(const QString& fileName, const QString& caption) override
    {
        // petInternal bypasses the user's setting. Without a built-in window the call reaches
        // TDefaultVelViewer, whose ShowStream is empty.
        For(fileName, petInternal).ShowFile(fileName, caption);
    }

    void ShowStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        For(fileName, petInternal).ShowStream(stream, fileName, caption);
    }

    void ShowGZipStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        For(fileName, petInternal).ShowZStream(stream, fileName, caption);
    }

private:
    static IVelEditor& For(const QString& fileName, Preference type)
    {
        // The dot stays in the extension, as in the registered names: "scan.old.PDF" gives ".PDF".
        // A name without a dot matches no viewer and goes to the desktop's program.
        const qsizetype dot = fileName.lastIndexOf('.');
        return GetViewerClass(dot < 0 ? QString() : fileName.mid(dot), type);
    }
};

/// Has a window of its own for looking, and leaves editing to the desktop's program.
template <class Form>
class TVelPreviewViewer : public TDefaultVelViewer
{
public:
    // One viewer for each Form, made at first use; the function itself serves as the
    // TViewerSource.
    static IVelEditor& Instance()
    {
        static TVelPreviewViewer viewer;
        return viewer;
    }

    void ViewFile(const QString& fileName, const QString& caption) override
    {
        // Reads the whole file and takes the stream's path; the inherited method would open the
        // desktop's program instead.
        ViewStream(readFile(fileName), fileName, caption);
    }
    void ShowFile(const QString& fileName, const QString& caption) override
    {
        ShowStream(readFile(fileName), fileName, caption);
    }

    void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        TInstance<Form>(TEditorDocument{stream, fileName, caption}).ShowModal();
    }

    void ShowStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        ShowOnTop(TFormUtils::CreateForm<Form>(TEditorDocument{stream, fileName, caption}));
    }
};

void RegisterFor(const QString& extensions, const TViewerSource& viewer)
{
    for (const QString& extension : extensions.split(' '))
        RegisterViewer(viewer, extension);
}

template <class Kind>
TViewerSource EditorOf(Kind& (IVelEditors::*kind)())
{
    // Only the member pointer is kept. The services are asked at each call, so registering fetches
    // no editor and holds none that may be gone later.
    return [kind]() -> IVelEditor& { return (VelServices->GetEditors().*kind)(); };
}

} // namespace

void RegisterViewers()
{
    RegisterService<IVelViewer, TVelViewer>();
    RegisterFor(".rtf .docx", EditorOf(&IVelEditors::RichView));
    RegisterFor(".txt .ini .log .nfo .sql .xml .xsd .xsl .xslt .vbs .bat .cmd .json .css",
                EditorOf(&IVelEditors::TextEditor));
    RegisterFor(".htm .html", EditorOf(&IVelEditors::HTML));
    RegisterFor(".xlsx .xls .ods", EditorOf(&IVelEditors::Spreadsheet));
    // ReadPicture converts .wmf and .emf by name; another metafile extension has to be added there
    // too.
    RegisterFor(".wmf .emf .tiff .tif .png .gif .jpe .jpeg .jpg .bmp .svg",
                TVelPreviewViewer<TVelViewerPictureForm>::Instance);
    RegisterFor(".pdf", TVelPreviewViewer<TVelViewerPDFForm>::Instance);
}

} // namespace quenley
