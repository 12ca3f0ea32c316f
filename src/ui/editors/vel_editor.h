#pragma once

#include "ui/editors/help_contexts.h"
#include "ui/editors/vel_editors.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/save_changes.h"

namespace quenley {

/// Gives a kind of editor its file and gzip operations on top of the three on streams.
class TVelEditor : public virtual IVelEditor
{
public:
    bool EditFile(const QString& fileName, const QString& caption) override;
    bool EditZStream(QByteArray& stream, const QString& fileName, const QString& caption) override;
    void ViewFile(const QString& fileName, const QString& caption) override;
    void ViewZStream(const QByteArray& stream, const QString& fileName, const QString& caption) override;
    void ShowFile(const QString& fileName, const QString& caption) override;
    void ShowZStream(const QByteArray& stream, const QString& fileName, const QString& caption) override;
};

/// What an editor's window opens on.
struct TEditorDocument
{
    QByteArray Content = {};
    QString FileName = {};
    QString Caption = {};
    bool ReadOnly = false;

    QString CaptionOr(const QString& fallback) const { return Caption.isEmpty() ? fallback : Caption; }
    /// The caption, else the last part of the file name, else the fallback.
    QString CaptionOrName(const QString& fallback) const;
};

/// Shows a window of TFormUtils above the others, and lets it free itself.
void ShowOnTop(TVelTemplateBaseForm& form);

/// The stream operations of a kind whose windows are made from a TEditorDocument. The editing window gives the new
/// bytes as Content() once it has closed with mrOk.
template <class EditForm, class ViewForm = EditForm>
class TVelWindowEditor : public TVelEditor
{
public:
    bool EditStream(QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        TInstance<EditForm> form(TEditorDocument{stream, fileName, caption});
        if (form.ShowModal() != mrOk)
            return false;
        stream = form.Content();
        return true;
    }

    void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        TInstance<ViewForm>(TEditorDocument{stream, fileName, caption, true}).ShowModal();
    }

    void ShowStream(const QByteArray& stream, const QString& fileName, const QString& caption) override
    {
        ShowOnTop(TFormUtils::CreateForm<ViewForm>(TEditorDocument{stream, fileName, caption, true}));
    }
};

/// No bytes stay no bytes.
QByteArray DecompressDocument(const QByteArray& stream);

} // namespace quenley
