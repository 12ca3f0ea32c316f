#pragma once

#include "platform/widgets/editors/editor.h"

#include <QCheckBox>
#include <QComboBox>

namespace quenley {

/// Shows null as not checked.
class CheckEditor : public QCheckBox, public Editor
{
public:
    explicit CheckEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);
    CheckEditor(const QString& name, const QString& label, EditorOptions options = {});

    bool showsCaption() const override { return true; }
    void showCaption(const QString& caption) override { setText(caption); }

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    void nextCheckState() override;
};

/// Picks one of the field's choices. Del makes it null unless the field is required.
class ComboEditor : public QComboBox, public Editor
{
public:
    explicit ComboEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);
    /// The value is the position of the text, from 0.
    ComboEditor(const QString& name, const QString& label, const QStringList& texts = {}, EditorOptions options = {});

    void setChoices(std::vector<Choice> choices);
    void dropDown() override { showPopup(); }
    void showPopup() override;

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

/// A button for each of the field's choices.
class ButtonsEditor : public QWidget, public Editor
{
public:
    const QList<QAbstractButton*>& buttons() const { return m_buttons; }

protected:
    ButtonsEditor(Field field, EditorOptions options, QWidget* parent);
    void showValue(const Value& value) override;

    virtual QAbstractButton* createButton() const = 0;
    virtual bool isOn(const Choice& choice, const Value& value) const = 0;

private:
    void createButtons();

    QList<QAbstractButton*> m_buttons;
};

class RadioEditor : public ButtonsEditor
{
public:
    explicit RadioEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);
    /// The value is the position of the text, from 0.
    RadioEditor(const QString& name, const QString& label, const QStringList& texts, EditorOptions options = {});

protected:
    Value readValue() const override;
    QAbstractButton* createButton() const override;
    bool isOn(const Choice& choice, const Value& value) const override;
};

/// The bits of a whole number; a choice's value is the number of its bit. Other bits are kept.
class FlagsEditor : public ButtonsEditor
{
public:
    explicit FlagsEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    QAbstractButton* createButton() const override;
    bool isOn(const Choice& choice, const Value& value) const override;

private:
    qint64 m_bits = 0;
};

} // namespace quenley
