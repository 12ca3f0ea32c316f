#pragma once

#include <QComboBox>
#include <QTextEdit>

namespace quenley {

/// A list whose entries set a character format. The one under the pointer shows on trial until the list closes.
class TFormatList : public QComboBox
{
public:
    TFormatList(QTextEdit& editor, const QString& name, const QString& hint,
                std::function<QTextCharFormat(const QVariant&)> formatOf);

    void hidePopup() override;

private:
    void EndTrial();

    QTextEdit& FEditor;
    std::optional<int> FStepsBeforeTrial;
};

} // namespace quenley
