/*
 * Shows the properties of the first selected node as grid lines under category headings and writes
 * entries back through setProperty(), which applies them to the whole selection. A new selection
 * rebuilds the lines, while an edit only refreshes them, because their callbacks read the draft
 * each time they run. Property values are strings in the draft, so inputFor() converts them for
 * the cell editor and back. Values that do not fit a cell go through a dialog or a file prompt.
 */
#include "platform/report/designer/inspector.h"

#include "platform/report/designer/edits.h"
#include "platform/report/designer/expression_dialog.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QFontDatabase>

namespace quenley::report {

using enum PropertyType;

Inspector::Inspector(Draft& draft, const Environment& environment, QWidget* parent)
    : VerticalGrid("Properties", parent), m_draft(draft), m_environment(environment)
{
    connect(&draft, &Draft::selectionChanged, this, guarded([this] { rebuild(); }));
    connect(&draft, &Draft::changed, this, guarded([this] { refilter(); }));
    rebuild();
}

void Inspector::rebuild()
{
    std::vector<Line> categories;
    for (const Property& property : m_draft.kindAt(m_draft.current()).properties) {
        // A heading begins wherever the category differs from the one before, so properties of one
        // category must stand together in the schema, or its heading appears twice.
        if (categories.empty() || categories.back().caption != property.category)
            categories.push_back({property.category});
        categories.back().lines.push_back(lineFor(property));
    }
    setLines(std::move(categories));
}

QString Inspector::valueOf(const Property& property) const
{
    return m_draft.propertiesAt(m_draft.current()).text(property.name);
}

// Makes one line of any value: pictures become a label instead of their encoded data, numbers
// follow the locale, and line breaks turn into spaces. A Boolean gives no text since its check
// mark comes from the cell style.
QString Inspector::shownText(const Property& property) const
{
    const QString value = valueOf(property);
    if (property.type == Picture)
        return value.isEmpty() ? tr("(none)") : tr("(picture)");
    if (property.type == Number)
        return QLocale().toString(value.toDouble());
    return property.type == Boolean ? QString() : value.simplified();
}

Inspector::Line Inspector::lineFor(const Property& property)
{
    const auto style = [this, &property] {
        CellStyle style;
        if (property.type == Boolean)
            style.checked = valueOf(property) == "true";
        // An empty value or "none" is no valid colour, so such a cell gets no swatch.
        if (const QColor color = QColor::fromString(valueOf(property)); property.type == Color && color.isValid())
            style.icon = colorSwatch(color);
        return style;
    };
    // The callbacks refer to the property in the kind's own list rather than to a copy, so that
    // list must outlive the lines.
    return {property.caption, [this, &property] { return shownText(property); }, style,
            [this, &property] { return inputFor(property); }};
}

CellInput Inspector::inputFor(const Property& property)
{
    const QString value = valueOf(property);
    const auto input = [&](FieldType type, const Value& now, std::function<QString(const Value&)> toText) {
        // The setter runs long after this method has returned, so it holds its own copy of
        // `toText`; only the property is kept by reference.
        return CellInput{Field{property.name, property.caption, type}, now,
                         [this, &property, toText](const Value& entered) {
                             report::setProperty(m_draft, property.name, toText(entered));
                         }};
    };
    if (property.type == Boolean)
        return input(FieldType::Boolean, value == "true",
                     [](const Value& on) { return on.toBool() ? "true" : "false"; });
    if (property.type == Number)
        return input(FieldType::Double, value.toDouble(), &Value::toString);
    if (property.type == Color) {
        CellInput colour = input(FieldType::BigInt, colorToValue(QColor::fromString(value)), [](const Value& picked) {
            // A cleared colour is stored as the word "none", a picked red as "#ff0000".
            return picked.isNull() ? "none" : colorFromValue(picked).name();
        });
        colour.editor.kind = EditorKind::Color;
        return colour;
    }

    // A line cannot hold several, so those are changed only in the dialog.
    const bool needsDialog = property.type == Picture || value.contains('\n');
    CellInput text = input(FieldType::String, needsDialog ? shownText(property) : value, &Value::toString);
    // The cell then holds the shortened text, not the value, so typing there would put something
    // like "(picture)" in place of the real content.
    text.editor.buttonsOnly = needsDialog;
    text.editor.suggestions = suggestionsFor(property);
    if (property.type == Choice) {
        std::vector<quenley::Choice> choices;
        for (const QString& choice : property.choices)
            choices.push_back({choice, choice});
        text.field.choices(choices);
    } else if (property.type == LongText || property.type == Expression || property.type == Picture) {
        text.editor.buttons.push_back({.hint = tr("Edit"), .run = [this, &property](Editor& editor) {
                                           // Saving from the dialog changes the draft, which may
                                           // refresh the grid and destroy this cell's editor
                                           // meanwhile. The guarded pointer turns null in that
                                           // case, and the editor is not touched again.
                                           const QPointer<QWidget> widget = &editor.widget();
                                           editInDialog(property);
                                           if (widget)
                                               editor.setValue(inputFor(property).value);
                                       }});
    }
    return text;
}

QStringList Inspector::suggestionsFor(const Property& property) const
{
    if (property.type == Font)
        return QStringList{"Arial", "Times New Roman", "Courier New"} + QFontDatabase::families(QFontDatabase::Latin);
    if (property.name == "format")
        return {"#,##0.00", "#,##0", "#,##0.00;(#,##0.00);-", "0.00 %", "dd.MM.yyyy", "dd.MM.yyyy HH:mm", "MMMM yyyy"};
    if (property.name == "border")
        return {"ltrb", "b", "t", "tb", "lr"};
    // Gathered anew on each call, so a page or style added a moment ago is already offered.
    QStringList names;
    for (const Source* source : property.type == SourceName ? m_environment.sources : QList<Source*>())
        names << source->name();
    for (const Node& node : m_draft.report().childrenOfKind(property.type == PageName     ? "page"
                                                            : property.type == StyleNames ? "style"
                                                                                          : ""))
        names << node.name();
    return names;
}

void Inspector::editInDialog(const Property& property)
{
    if (property.type == Picture)
        return choosePicture();
    ExpressionDialog dialog(property, valueOf(property), m_environment);
    // Cancelling leaves the draft and its undo steps alone.
    if (dialog.exec() == QDialog::Accepted)
        report::setProperty(m_draft, property.name, dialog.text());
}

void Inspector::choosePicture()
{
    const QString path = askOpenFile({.title = tr("Picture"), .filter = tr("Pictures|*.png;*.jpg;*.jpeg;*.bmp;*.gif")});
    if (path.isEmpty())
        return;
    const QByteArray file = readFile(path);
    // Decoding serves only as a test. The file's own bytes are stored, in Base64, so the picture
    // keeps its format and quality but takes about a third more room: 300 KB become 400 KB.
    if (QImage::fromData(file).isNull())
        throw Error(tr("\"%1\" is not a picture.").arg(path));
    report::setProperty(m_draft, "text", QString::fromLatin1(file.toBase64()));
}

} // namespace quenley::report
