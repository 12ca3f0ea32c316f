#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_frame.h"

#include <map>
#include <typeindex>

namespace quenley {

/// A page of the settings window. It exists only while it is shown, and is saved when the user leaves it.
///
/// Most pages only lay out editors that are tied to their settings:
///
///     Layout BuildLayout() override
///     {
///         return Column{Check("cbFixTBCB", tr("Fix closing balance"), AppProperties().ErrorsProperties.FixTBCB)};
///     }
class TTemplatePropertiesFrame : public TTemplateFrame
{
public:
    void LoadSettings() override;
    /// Raises an error, storing nothing, while an editor holds text that is no value.
    void SaveSettings() override;

protected:
    /// An editor that shows what `read` answers and hands its value to `write`.
    Item Bind(Editor& editor, std::function<Value()> read, std::function<void(const Value&)> write);

    Item Check(const QString& name, const QString& caption, bool& setting);
    Item Text(const QString& name, const QString& caption, QString& setting, int length = 0);
    /// A text that is a secret, such as a service key: typed and shown masked.
    Item Secret(const QString& name, const QString& caption, QString& setting, int length = 0);

    /// One of the values of an enumeration or a flag, the texts standing for 0, 1 and so on.
    template <class T>
    Item Radio(const QString& name, const QString& caption, const QStringList& texts, T& setting, int columns = 0)
    {
        return BindNumber(*new RadioEditor(name, caption, texts, {.columns = columns}), setting);
    }

    template <class T>
    Item Spin(const QString& name, const QString& caption, T& setting, int minimum, int maximum)
    {
        const Field field = Field{name, caption, FieldType::Integer}.required().range(minimum, maximum);
        return BindNumber(*new LineEditor(field, {.spin = true}), setting).width(10);
    }

    /// Whether the check box of that name is ticked, for enabledWhen.
    Rule Ticked(const QString& name);

private:
    struct TBinding
    {
        Editor* Control;
        std::function<Value()> Read;
        std::function<void(const Value&)> Write;
    };

    template <class T>
    Item BindNumber(Editor& editor, T& setting)
    {
        return Bind(
            editor, [&setting] { return Value(static_cast<int>(setting)); },
            [&setting](const Value& value) { setting = static_cast<T>(value.toInt()); });
    }

    std::vector<TBinding> FBindings;
};

/// A page and its captions, kept untranslated so that the tree follows the language in force when it is built.
struct TPropFrameItem
{
    const char* Context;
    const char* CategorySource;
    const char* NameSource;
    std::function<std::unique_ptr<TTemplatePropertiesFrame>()> CreateFrame;

    QString Category() const { return QCoreApplication::translate(Context, CategorySource); }
    QString Name() const { return QCoreApplication::translate(Context, NameSource); }
};

/// The registered pages, by their class.
std::map<std::type_index, TPropFrameItem>& PropFrames();

/// Adds a page to the settings window; pages with the same category stand together. The captions are translated in
/// `context`, so mark them for the translators:
///
///     RegisterPropFrame<TTasksPage>("TTasksPage", QT_TRANSLATE_NOOP("TTasksPage", "Tasks"),
///                                   QT_TRANSLATE_NOOP("TTasksPage", "General"));
template <std::derived_from<TTemplatePropertiesFrame> Frame>
void RegisterPropFrame(const char* context, const char* category, const char* name)
{
    PropFrames()[typeid(Frame)] = {context, category, name, [] { return std::make_unique<TInstance<Frame>>(); }};
}

} // namespace quenley
