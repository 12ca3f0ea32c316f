/*
 * Links the editors of an options page to the settings behind them. Bind records an editor with a
 * way to read and to write its value; LoadSettings and SaveSettings then walk through these
 * records. The other helpers create common editors and bind them.
 */
#include "ui/options/properties_frame.h"

namespace quenley {

void TTemplatePropertiesFrame::LoadSettings()
{
    for (const TBinding& binding : FBindings)
        binding.Control->setValue(binding.Read());
}

void TTemplatePropertiesFrame::SaveSettings()
{
    // All editors are confirmed before the first write, so an exception from one leaves every
    // setting unchanged.
    for (const TBinding& binding : FBindings)
        binding.Control->confirm();
    for (const TBinding& binding : FBindings)
        binding.Write(binding.Control->value());
}

Item TTemplatePropertiesFrame::Bind(Editor& editor, std::function<Value()> read,
                                    std::function<void(const Value&)> write)
{
    // Only the editor's address is kept, so the editor must live as long as the page uses its
    // bindings.
    FBindings.push_back({&editor, std::move(read), std::move(write)});
    return Item{editor.widget()};
}

Item TTemplatePropertiesFrame::Check(const QString& name, const QString& caption, bool& setting)
{
    // The setting is captured by reference and must outlive the page.
    return Bind(
        *new CheckEditor(name, caption), [&setting] { return Value(setting); },
        [&setting](const Value& value) { setting = value.toBool(); });
}

Item TTemplatePropertiesFrame::Text(const QString& name, const QString& caption, QString& setting, int length)
{
    return Bind(
        *new LineEditor(Field{name, caption, FieldType::String, length}), [&setting] { return Value(setting); },
        [&setting](const Value& value) { setting = value.toString(); });
}

Item TTemplatePropertiesFrame::Secret(const QString& name, const QString& caption, QString& setting, int length)
{
    auto* editor = new LineEditor(Field{name, caption, FieldType::String, length});
    // Only the display differs from Text.
    editor->setEchoMode(QLineEdit::Password);
    return Bind(
        *editor, [&setting] { return Value(setting); }, [&setting](const Value& value) { setting = value.toString(); });
}

Rule TTemplatePropertiesFrame::Ticked(const QString& name)
{
    // The box is looked up at each evaluation, so a rule can be made before the layout exists, as
    // a member action does. Until then it is false.
    return [this, name] {
        const auto* box = findChild<QCheckBox*>(name);
        return box && box->isChecked();
    };
}

std::map<std::type_index, TPropFrameItem>& PropFrames()
{
    // Created at the first call, so registration does not depend on the order in which globals are
    // initialised.
    static std::map<std::type_index, TPropFrameItem> pages;
    return pages;
}

} // namespace quenley
