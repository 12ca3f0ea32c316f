/*
 * Turns an object's node into a function that fills an item each time the object is printed.
 * Choosing the kind, reading properties and compiling formulas happen once; the returned function
 * evaluates them for the record that is then current. Most kinds fill the item they are given and
 * return an empty block, whereas crosstabs and subreports return blocks of their own. The
 * rectangle and look of the item must be set beforehand, since the fills read them.
 */
#include "platform/report/engine/contents.h"

#include "platform/report/engine/records.h"
#include "platform/report/graphics/graphics.h"

namespace quenley::report {
namespace {

using Fill = std::function<void(Item&)>;

// An empty expression gives an empty variant, so callers need only one test for null.
script::Variant valueOf(const script::Expression& expression)
{
    return expression ? expression() : script::Variant();
}

// The fills outlive this object and the scope it refers to. They capture copies, or references
// obtained from the context, but not the compiler itself.
class ContentCompiler
{
public:
    ContentCompiler(Context& context, const Node& object, const Scope& scope)
        : m_context(context), m_object(object), m_scope(scope), m_values(context.propertiesOf(object))
    {
    }

    Fill text(QString& fieldFormat)
    {
        const TextFormula formula = textFormula(m_object.text);
        // A format is passed on only if the text is a single part; text mixed with a field has no
        // one format to offer.
        fieldFormat = formula.parts.size() == 1 ? formula.parts[0].fieldFormat : QString();
        return [formula, indent = expression("indent"), &scripted = m_context.scripted(m_object)](Item& item) {
            // A null indent leaves the item's own. Otherwise it is held between 0 and three
            // quarters of the width, at most 30 in a cell 40 wide, so that room for text remains.
            if (const script::Variant millimetres = valueOf(indent); !script::isNull(millimetres))
                item.indent = std::clamp(script::toFloat(millimetres), 0.0, item.rect.width() * 0.75);
            // Text set by a script replaces the formula, and item.value is then not filled in
            // here.
            item.setPlainText(scripted.text() ? *scripted.text() : formula.evaluate(item.look->format, &item.value));
        };
    }

    Fill rich()
    {
        // It is laid out for good when it is printed, so the number of pages must be computed, not filled in later.
        const QString html = QString(m_object.text).replace("[TotalPages#]", "[(TotalPages#)]", Qt::CaseInsensitive);
        return [formula = textFormula(html), value = expression("value"),
                &scripted = m_context.scripted(m_object)](Item& item) {
            // Text from a script comes first, then the value property, and the object's own text
            // last.
            setRichText(item, scripted.text() ? *scripted.text()
                              : value         ? htmlOf(script::toText(value()))
                                              : formula.evaluateHtml(item.look->format));
        };
    }

    Fill picture()
    {
        // The embedded picture is decoded once. If there is a value expression, it is used
        // instead, even when it yields no data.
        return [own = QByteArray::fromBase64(m_object.text.toLatin1()), value = expression("value"),
                stretch = m_values.flag("stretch")](Item& item) {
            item.graphic = makePicture(value ? value().toByteArray() : own, item.rect.height(), *item.look, stretch);
        };
    }

    Fill shape()
    {
        return [type = m_values.text("type")](Item& item) { setShape(item, type); };
    }

    Fill check()
    {
        return [value = expression("value")](Item& item) {
            const bool checked = script::toBoolean(valueOf(value));
            item.graphic = makeCheckBox(checked, item.rect.height(), *item.look);
            // Painting prefers the graphic, so this text does not appear beside the box on the
            // page.
            item.text = checked ? "X" : "";
        };
    }

    Fill gradient()
    {
        return [type = m_values.text("type"), from = m_values.color("from"), to = m_values.color("to")](Item& item) {
            item.graphic = makeGradient(type, item.rect.height(), from, to);
        };
    }

    /// One bad code must not cost the whole report, so it is printed as text and noted.
    Fill barcode()
    {
        return
            [formula = textFormula(m_object.text), type = m_values.text("type"), showText = m_values.flag("showText"),
             &formulas = m_context.formulas(), place = m_scope.place](Item& item) {
                // Set before the attempt: if makeBarcode() throws, no graphic is assigned and this
                // text is painted. Empty text makes no code and notes no problem.
                item.setPlainText(formula.evaluate({}));
                try {
                    if (!item.text.isEmpty())
                        item.graphic = makeBarcode(type, item.rect.height(), item.plainText(), showText);
                } catch (const Error& error) {
                    formulas.noteProblem(place, error.message());
                }
            };
    }

    Fill chart()
    {
        Formulas& formulas = m_context.formulas();
        const auto records = std::make_shared<Records>(formulas, m_values, m_scope);
        std::vector<script::Expression> values;
        // Series values and labels are compiled in the scope of the chart's own records, while the
        // caption belongs to the scope around the chart.
        for (const Node& series : m_object.childrenOfKind("series"))
            values.push_back(formulas.expression(series.get("value"), records->scope()));
        return [records, values, blank = ChartData::of(m_object), caption = textFormula(m_values.text("caption")),
                label = formulas.expression(m_values.text("label"), records->scope())](Item& item) {
            // A fresh copy for each printing, so that points do not pile up from one record of the
            // band to the next.
            ChartData data = blank;
            data.caption = caption.evaluate({});
            records->forEach([&] {
                data.labels << script::toText(valueOf(label));
                for (qsizetype i = 0; i < data.series.size(); ++i) {
                    // Expressions and series are matched by position, so both must follow the
                    // order of the "series" children.
                    const script::Variant value = valueOf(values[i]);
                    // A null counts as 0 instead of being skipped, which keeps each series as long
                    // as the list of labels.
                    data.series[i].values << (script::isNull(value) ? 0 : script::toFloat(value));
                }
            });
            item.graphic = makeChart(data, item.rect.height());
        };
    }

private:
    TextFormula textFormula(const QString& text) { return m_context.formulas().text(text, m_scope); }
    script::Expression expression(const QString& property)
    {
        return m_context.formulas().expression(m_object.get(property), m_scope);
    }

    Context& m_context;
    const Node& m_object;
    const Scope& m_scope;
    Properties m_values;
};

} // namespace

Content compileContent(Context& context, const Node& object, const Scope& scope, QString& fieldFormat)
{
    if (object.kind == "crosstab")
        return compileCrossTab(context, object, scope);
    if (object.kind == "subreport")
        return compileSubreport(context, object, scope);

    // Any kind not handled by name in this function needs an entry here, since a lookup without
    // one gives a null member pointer.
    static const QHash<QString, Fill (ContentCompiler::*)()> graphics{
        {"rich", &ContentCompiler::rich},         {"picture", &ContentCompiler::picture},
        {"shape", &ContentCompiler::shape},       {"check", &ContentCompiler::check},
        {"gradient", &ContentCompiler::gradient}, {"barcode", &ContentCompiler::barcode},
        {"chart", &ContentCompiler::chart}};
    ContentCompiler compiler(context, object, scope);
    // The compiler runs here, while the capture is initialised, so printing a record only calls
    // the finished fill.
    return
        [fill = object.kind == "text" ? compiler.text(fieldFormat) : (compiler.*graphics[object.kind])()](Item& item) {
            fill(item);
            return Block();
        };
}

} // namespace quenley::report
