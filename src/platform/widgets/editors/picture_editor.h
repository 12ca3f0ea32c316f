#pragma once

#include "platform/widgets/editors/editor.h"

#include <QFrame>

namespace quenley {

/// Shows a picture stored as the bytes of its file. Its context menu loads, saves, pastes and clears it.
class PictureEditor : public QFrame, public Editor
{
    Q_DECLARE_TR_FUNCTIONS(PictureEditor)

public:
    explicit PictureEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);

    /// Asks for a picture file and takes it.
    void loadFromFile();
    QSize sizeHint() const override { return {160, 120}; }
    QSize minimumSizeHint() const override { return {80, 60}; }

protected:
    Value readValue() const override { return m_bytes; }
    void showValue(const Value& value) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void saveToFile() const;
    void paste();

    Value m_bytes;
    QImage m_image;
};

} // namespace quenley
