#pragma once

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace quenley {

class OfficeEditor;

enum TTextFileType : int { tftPlain, tftHTML, tftXML };

/// One kind of editor. The caller keeps the document: as a file, as its bytes ("stream"), or as those compressed the
/// way the database stores them ("ZStream"). No bytes are a new document.
///
/// Edit is modal, and changes the caller's data only when it returns true. View is modal and read-only. Show is
/// read-only, stays on top and returns at once. The file name of a stream only chooses the format or the default
/// caption; an empty caption leaves the window's own. A document that cannot be read is an error.
class IVelEditor
{
public:
    virtual ~IVelEditor() = default;

    /// A missing file is created, and stays empty when the user cancels.
    virtual bool EditFile(const QString& fileName, const QString& caption = {}) = 0;
    virtual bool EditStream(QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
    virtual bool EditZStream(QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
    /// A missing file shows nothing, here and in ShowFile.
    virtual void ViewFile(const QString& fileName, const QString& caption = {}) = 0;
    virtual void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
    virtual void ViewZStream(const QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
    virtual void ShowFile(const QString& fileName, const QString& caption = {}) = 0;
    virtual void ShowStream(const QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
    virtual void ShowZStream(const QByteArray& stream, const QString& fileName, const QString& caption = {}) = 0;
};

/// A rich-text window whose document the caller loads and reads itself. It keeps its edits between showings.
class IRichviewEditor
{
public:
    virtual ~IRichviewEditor() = default;

    virtual OfficeEditor& RichEdit() = 0;
    virtual bool Execute() = 0;
};

/// Reads and writes RTF for ".rtf", HTML for ".html", Word 97-2003 for ".doc", and DOCX for any other name.
class IVelEditorRichview : public virtual IVelEditor
{
public:
    virtual std::unique_ptr<IRichviewEditor> CreateRichviewEditor() = 0;
};

class IVelEditorText : public virtual IVelEditor
{
public:
    virtual bool EditStrings(QStringList& strings, const QString& caption = {}) = 0;
    virtual void ViewStrings(const QStringList& strings, const QString& caption = {}) = 0;
    virtual void ShowString(const QString& string, const QString& caption = {}) = 0;
};

class IVelEditorSynEdit : public virtual IVelEditor
{
public:
    virtual bool EditString(QString& string, const QString& caption, TTextFileType type) = 0;
    virtual void ViewString(const QString& string, const QString& caption, TTextFileType type) = 0;
    virtual bool EditStrings(QStringList& strings, const QString& caption, TTextFileType type) = 0;
    virtual void ViewStrings(const QStringList& strings, const QString& caption, TTextFileType type) = 0;
};

/// Reached through VelServices->GetEditors().
class IVelEditors
{
public:
    virtual ~IVelEditors() = default;

    virtual IVelEditorRichview& RichView() = 0;
    virtual IVelEditor& Spreadsheet() = 0;
    virtual IVelEditor& HTML() = 0;
    virtual IVelEditorText& TextEditor() = 0;
    virtual IVelEditorSynEdit& SynEdit() = 0;
    /// For texts that the user may want to print or save.
    virtual IVelEditor& Tovo() = 0;
};

/// Registers the editors, and the dialog in which the application's dialogs edit HTML.
void RegisterEditors();

} // namespace quenley
