#pragma once

#include <QComboBox>
#include <QTextEdit>

namespace quenley {

/// A list whose entries change the look of the selection, or of what is typed next. The one under the pointer
/// shows on trial until the list closes; `apply` changes the text in one step that can be undone.
class TFormatList : public QComboBox
{
public:
    TFormatList(QTextEdit& editor, const QString& name, const QString& hint,
                std::function<void(const QVariant&)> apply);

    void hidePopup() override;

private:
    void EndTrial();

    QTextEdit& FEditor;
    std::optional<int> FStepsBeforeTrial;
};

} // namespace quenley
