/*
 * Declares the two text editors, each joining an interface for strings and line lists to a window
 * editor for its form.
 */
#pragma once

#include "ui/editors/text/text_forms.h"

namespace quenley {

class TVelEditorTextEditor : public IVelEditorText, public TVelWindowEditor<TVelEditorsTextForm>
{
public:
    bool EditStrings(QStringList& strings, const QString& caption) override;
    void ViewStrings(const QStringList& strings, const QString& caption) override;
    void ShowString(const QString& string, const QString& caption) override;
};

// Its operations take a TTextFileType, which has to reach the form's constructor to choose the
// highlighting, so they open the form themselves instead of going through a stream.
class TVelEditorSynEdit : public IVelEditorSynEdit, public TVelWindowEditor<TVelEditorsSynEditForm>
{
public:
    bool EditString(QString& string, const QString& caption, TTextFileType type) override;
    void ViewString(const QString& string, const QString& caption, TTextFileType type) override;
    bool EditStrings(QStringList& strings, const QString& caption, TTextFileType type) override;
    void ViewStrings(const QStringList& strings, const QString& caption, TTextFileType type) override;
};

/// Edits lines through a kind's stream operation.
bool EditLines(IVelEditor& editor, QStringList& lines, const QString& fileName, const QString& caption);

} // namespace quenley
