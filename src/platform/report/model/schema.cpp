/*
 * Builds the table of node kinds and answers questions about it. Small helpers make single
 * properties, larger ones join them into groups that several kinds share, and four lists of
 * finished kinds are put together into one. The table is built on the first call of kinds(), and
 * findKind() hands out pointers into it. Defaults are strings in the spelling that a template
 * uses, so that a default and a written value can be read by the same code.
 */
#include "platform/report/model/schema.h"

#include <QColor>
#include <QCoreApplication>

namespace quenley::report {
namespace {

using enum PropertyType;
using Properties = QList<Property>;

// The macro gives the class a static tr() with its own translation context, which the captions
// below rely on.
class Schema
{
    Q_DECLARE_TR_FUNCTIONS(report::Schema)

public:
    // The lookup by name takes the first match, so a name must not occur in two of these lists.
    static QList<Kind> all() { return structure() + bands() + objects() + controls(); }

private:
    static Property flag(const QString& name, const QString& caption, bool on = false)
    {
        // Properties::flag() compares with "true" and accepts() knows just these two spellings, so
        // the default has to be one of them.
        return {name, caption, Boolean, on ? "true" : "false"};
    }

    static Property number(const QString& name, const QString& caption, double value, double minimum, double maximum)
    {
        // The empty braces stand for the choices, which a number does not have; minimum and
        // maximum come after them in Property.
        return {name, caption, Number, QString::number(value), {}, minimum, maximum};
    }

    static Property length(const QString& name, const QString& caption, double value = 0)
    {
        // The lower bound of 0 makes accepts() refuse a negative length or position.
        return number(name, caption, value, 0, 2000);
    }

    /// The first choice is the default.
    static Property choice(const QString& name, const QString& caption, const QStringList& choices)
    {
        // The list must not be empty, because its first entry is read here.
        return {name, caption, Choice, choices.first(), choices};
    }

    static Properties under(const QString& category, Properties properties)
    {
        // This replaces a category set earlier. The properties of rows(), which have none, get
        // theirs when a kind passes them through general().
        for (Property& property : properties)
            property.category = category;
        return properties;
    }

    static Properties general(const Properties& more)
    {
        // The name comes first. A kind built without this helper has no property "name": that
        // holds for report, script, when and series.
        return under(tr("General"), Properties{{"name", tr("Name")}} + more);
    }

    static Properties printing()
    {
        return under(tr("Printing"),
                     {{"if", tr("Print if"), Expression}, {"onPrint", tr("Procedure before printing")}});
    }

    static Properties lettering()
    {
        // Shared by styles, highlights and the objects that show text, so a change here reaches
        // all of them. The defaults of the kind "text" also serve kinds without lettering, by way
        // of Properties::text().
        return under(tr("Text"), {{"font", tr("Font"), Font, "Arial"},
                                  number("size", tr("Size"), 9, 1, 400),
                                  flag("bold", tr("Bold")),
                                  flag("italic", tr("Italic")),
                                  flag("underline", tr("Underline")),
                                  {"color", tr("Colour"), Color, "#000000"},
                                  choice("align", tr("Alignment"), {"left", "center", "right", "justify"}),
                                  choice("valign", tr("Vertical alignment"), {"top", "middle", "bottom"}),
                                  flag("vertical", tr("Read upwards")),
                                  {"format", tr("Format")}});
    }

    static Properties frame()
    {
        // The fill and the sides have no default, so an object without them reads an empty string,
        // which gives an invalid colour.
        return under(tr("Frame"), {{"fill", tr("Fill"), Color},
                                   {"border", tr("Sides (l, t, r, b)")},
                                   {"borderColor", tr("Line colour"), Color, "#000000"},
                                   number("borderWidth", tr("Line width"), 0.2, 0, 10),
                                   number("padding", tr("Padding"), 1, 0, 100)});
    }

    static Properties rows()
    {
        // One set for the data band, the chart and the cross-tab, which thereby take the same
        // attributes for choosing and ordering records.
        return {{"source", tr("Data set"), SourceName},
                {"filter", tr("Filter"), Expression},
                {"sort", tr("Sort by"), Expression},
                flag("descending", tr("Descending")),
                choice("range", tr("Records"), {"all", "current", "fromCurrent", "toCurrent"})};
    }

    static Kind band(const QString& name, const QString& caption, const Properties& own = {})
    {
        // The height defaults to 0. For a band without one, the layout of the shorthands sets "h"
        // from its contents.
        return {name, Role::Band, caption, "report-band",
                general(Properties{length("h", tr("Height"))} + own) + printing()};
    }

    /// A band that takes its turn in the body of the page.
    static Kind bodyBand(const QString& name, const QString& caption, const Properties& own = {})
    {
        // The level goes in with the band's own properties and so lands under the general ones.
        Kind kind = band(name, caption, own + Properties{number("level", tr("Detail level"), 1, 1, 9)});
        // These follow what band() has added for printing and carry the same category, so they
        // continue that group.
        kind.properties +=
            under(tr("Printing"), {flag("newPage", tr("Start a new page")), flag("keepTogether", tr("Keep together")),
                                   flag("keepWithNext", tr("Keep with next"))});
        return kind;
    }

    static Kind object(const QString& name, const QString& caption, const Properties& own, bool hasText = false)
    {
        // Position is a group of its own behind the general one. An object that gives no size is
        // 30 wide and 5 high.
        const Properties position = under(tr("Position"), {length("x", tr("Left")), length("y", tr("Top")),
                                                           length("w", tr("Width"), 30), length("h", tr("Height"), 5)});
        // The property "style" is also what makes Properties apply the style "default" to a node.
        // The lettering is added on request; an object without it can still declare one of those
        // names itself, as the picture does with "align".
        return {name, Role::Object, caption, "report-" + name,
                general(own + Properties{{"style", tr("Style"), StyleNames}}) + position +
                    (hasText ? lettering() : Properties()) + frame() + printing()};
    }

    static Kind control(const QString& name, const QString& caption, const Properties& own = {})
    {
        // The properties in `own` follow the caption and the initial value; of the controls, the
        // combo box is the one that passes any.
        return {name, Role::Control, caption, "report-control",
                general(Properties{{"caption", tr("Caption")}, {"value", tr("Initial value"), Expression}} + own)};
    }

    static QList<Kind> structure()
    {
        // A style has a width and a height but no "style" of its own, so styles do not build on
        // one another. The page's defaults leave 210 - 20 - 10 = 180 mm between its side margins.
        return {
            {"report", Role::Report, tr("Report"), "report",
             under(tr("General"), {{"title", tr("Title")}, flag("twoPass", tr("Run twice"))})},
            {"style", Role::Style, tr("Style"), "report-style",
             general({length("w", tr("Width"), 30), length("h", tr("Height"), 5)}) + lettering() + frame()},
            {"script", Role::Script, tr("Script"), "report-script", {{"text", tr("Script"), LongText}}},
            {"dialog", Role::Dialog, tr("Dialog"), "report-dialog",
             general({{"caption", tr("Caption")}, {"onAccept", tr("Procedure on OK")}})},
            {"page", Role::Page, tr("Page"), "report-page",
             general({number("width", tr("Paper width"), 210, 20, 2000),
                      number("height", tr("Paper height"), 297, 20, 2000), flag("landscape", tr("Landscape")),
                      number("columns", tr("Columns"), 1, 1, 12), length("columnGap", tr("Column gap"), 5)}) +
                 under(tr("Margins"), {length("left", tr("Left"), 20), length("top", tr("Top"), 10),
                                       length("right", tr("Right"), 10), length("bottom", tr("Bottom"), 10)})},
            {"when", Role::Highlight, tr("Highlight"), "report-highlight",
             under(tr("General"), {{"test", tr("Condition"), Expression}, {"style", tr("Style"), StyleNames}}) +
                 lettering() + frame()},
            {"series", Role::Series, tr("Series"), "report-chart",
             under(tr("General"), {{"caption", tr("Caption")},
                                   {"value", tr("Value"), Expression},
                                   choice("type", tr("Type"), {"bar", "line", "pie"}),
                                   {"color", tr("Colour"), Color}})},
        };
    }

    static QList<Kind> bands()
    {
        // Each of these goes into two kinds below; the kinds hold copies.
        const Property repeat = flag("repeat", tr("Repeat on every page"));
        const Property showEmpty = flag("showEmpty", tr("Print without records"));
        // The kinds made by band() have no level and no page break settings; those made by
        // bodyBand() have both.
        return {
            band("pageHeader", tr("Page header")),
            band("title", tr("Report title")),
            band("columnHeader", tr("Column header")),
            bodyBand("header", tr("Header"), {repeat, showEmpty}),
            bodyBand("groupHeader", tr("Group header"), {{"by", tr("Group by"), Expression}, repeat}),
            bodyBand("data", tr("Data"),
                     rows() + Properties{number("count", tr("Rows without a data set"), 1, 0, 1e6)}),
            bodyBand("groupFooter", tr("Group footer")),
            bodyBand("footer", tr("Footer"), {showEmpty}),
            bodyBand("band", tr("Free band")),
            bodyBand("summary", tr("Report summary")),
            band("columnFooter", tr("Column footer")),
            band("pageFooter", tr("Page footer")),
            band("overlay", tr("Overlay")),
        };
    }

    static QList<Kind> objects()
    {
        // Shared by several objects. Unlike most flags here, "grow" is on by default, so a
        // template has to write "false" to stop it.
        const Property text{"text", tr("Text"), LongText};
        const Property value{"value", tr("Value"), Expression};
        const Property grow = flag("grow", tr("Grow with the text"), true);
        // An object that passes lettering() must not declare one of its names as well, since
        // find() would return the first and hide the second. The picture has an "align" without
        // "justify" and the check box a "color", and neither takes the lettering.
        return {
            object("text", tr("Text"), {text, grow, {"indent", tr("Indent"), Expression}}, true),
            object("rich", tr("Rich text"), {text, value, grow}, true),
            object("picture", tr("Picture"),
                   {{"text", tr("Picture"), Picture},
                    value,
                    flag("stretch", tr("Stretch")),
                    choice("align", tr("Alignment"), {"left", "center", "right"})}),
            object("shape", tr("Shape"),
                   {choice("type", tr("Type"), {"rectangle", "rounded", "ellipse", "triangle", "diamond", "line"})}),
            object("check", tr("Check box"), {value, {"color", tr("Colour"), Color, "#000000"}}),
            object("gradient", tr("Gradient"),
                   {choice("type", tr("Type"), {"horizontal", "vertical", "radial"}),
                    {"from", tr("From"), Color, "#1f4e79"},
                    {"to", tr("To"), Color, "#ffffff"}}),
            object(
                "barcode", tr("Barcode"),
                {text,
                 choice("type", tr("Type"), {"code128", "code39", "ean", "upca", "itf", "qr", "datamatrix", "pdf417"}),
                 flag("showText", tr("Show the text"), true)}),
            object("chart", tr("Chart"),
                   rows() + Properties{{"label", tr("Label"), Expression},
                                       {"caption", tr("Caption")},
                                       flag("legend", tr("Legend"), true)}),
            object("crosstab", tr("Cross-tab"),
                   rows() +
                       Properties{{"rows", tr("Row key"), Expression},
                                  {"columns", tr("Column key"), Expression},
                                  value,
                                  choice("function", tr("Function"), {"sum", "count", "average", "minimum", "maximum"}),
                                  {"caption", tr("Caption")},
                                  {"totalCaption", tr("Caption of the totals")},
                                  flag("totals", tr("Totals"), true),
                                  number("columnWidth", tr("Column width"), 25, 5, 500),
                                  {"headStyle", tr("Style of the headings"), StyleNames},
                                  {"totalStyle", tr("Style of the totals"), StyleNames}},
                   true),
            object("subreport", tr("Subreport"), {{"page", tr("Page"), PageName}}),
        };
    }

    static QList<Kind> controls()
    {
        // Only the combo box has a "text", which holds its items.
        return {control("label", tr("Label")),
                control("edit", tr("Text box")),
                control("numberEdit", tr("Number box")),
                control("dateEdit", tr("Date box")),
                control("checkBox", tr("Option")),
                control("comboBox", tr("List"), {{"text", tr("Items, one a line"), LongText}})};
    }
};

} // namespace

// Judges the spelling of a value by the type of the property. An empty string fails for a number,
// a flag and a colour, although Node::set() takes it to mean that the attribute goes.
bool Property::accepts(const QString& value) const
{
    switch (type) {
    case Number: {
        bool valid = false;
        // The conversion follows the C locale and needs the whole string to be a number: "2.5"
        // passes, while "2,5" and a shared width such as "2*" do not. Both bounds count as inside,
        // so a font size of 1 or 400 is accepted and 0.5 is not.
        const double number = value.toDouble(&valid);
        return valid && number >= minimum && number <= maximum;
    }
    case Boolean:
        return value == "true" || value == "false";
    case Color:
        // "none" is no colour name for Qt, so it needs its own test; Properties::color() then
        // yields an invalid colour for it.
        return value == "none" || QColor::isValidColorName(value);
    case Choice:
        return choices.contains(value);
    default:
        // The other types pass unchecked. A style name that the report lacks is accepted here, and
        // Properties::applyStyle() finds nothing to apply.
        return true;
    }
}

const Property* Kind::find(const QString& property) const
{
    // A linear search over a short list. The pointer leads into this kind's own list, so it must
    // not outlive the kind, nor a change of its properties.
    const auto found = std::ranges::find(properties, property, &Property::name);
    return found == properties.end() ? nullptr : &*found;
}

// Asks whether a child may stand directly below this kind. The role of the child picks the case,
// and each case names the roles of parent it allows.
bool Kind::canContain(const Kind& child) const
{
    switch (child.role) {
    case Role::Report:
        return false;
    case Role::Control:
        return role == Role::Dialog;
    case Role::Band:
        return role == Role::Page;
    case Role::Object:
        return role == Role::Band;
    case Role::Highlight:
        return role == Role::Band || role == Role::Object;
    case Role::Series:
        // A chart has the role of any other object, so the role cannot tell it apart and the name
        // has to.
        return name == "chart";
    default:
        // Left over are styles, scripts, dialogs and pages, which stand directly under the report.
        return role == Role::Report;
    }
}

const QList<Kind>& kinds()
{
    // Built on the first call and constant from then on, so references and pointers into it hold
    // until the program ends. The captions keep the language that was in force at that call.
    static const QList<Kind> all = Schema::all();
    return all;
}

const Kind* findKind(const QString& name)
{
    // Both calls of kinds() give the same list, which is what makes the comparison with end()
    // valid.
    const auto found = std::ranges::find(kinds(), name, &Kind::name);
    return found == kinds().end() ? nullptr : &*found;
}

} // namespace quenley::report
