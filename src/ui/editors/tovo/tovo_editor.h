#pragma once

#include "ui/editors/tovo/tovo_form.h"

namespace quenley {

class TVelEditorTovo : public TVelWindowEditor<TVelEditorsTovoForm>
{
public:
    bool EditStrings(QStringList& strings, const QString& fileName, const QString& caption = {});
    void ViewStrings(const QStringList& strings, const QString& fileName, const QString& caption = {});
};

/// Show a text that the user may want to print or save. Nothing comes back, so nothing is asked on closing.
void ShowStreamInEditor(const QByteArray& stream, const QString& caption);
void ShowTextInEditor(const QString& text, const QString& caption);

} // namespace quenley
