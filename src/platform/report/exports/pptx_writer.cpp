/*
 * Writes a presentation with one slide for each page, every item placed at its own position as a
 * text shape or a picture. writePptx first adds the theme, layout and master that a presentation
 * needs, then lets a Slide turn each page into a part, and last writes the presentation part that
 * lists them. All of them share one Package, whose relate answers the IDs by which the lists refer
 * to the parts; finish comes after the last part.
 */
#include "platform/report/document/painting.h"
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/markup.h"
#include "platform/report/exports/writers.h"

namespace quenley::report {
namespace {

const QString presentationPart = "ppt/presentation.xml";
const QString masterPart = "ppt/slideMasters/slideMaster1.xml";
const QString layoutPart = "ppt/slideLayouts/slideLayout1.xml";
const QString themePart = "ppt/theme/theme1.xml";

QString root(const char* name, const QString& content)
{
    return tag(name,
               {{"xmlns:p", "http://schemas.openxmlformats.org/presentationml/2006/main"},
                {"xmlns:a", Package::kDrawing},
                {"xmlns:r", Package::kRelationships}},
               content);
}

// The shape tree itself takes the ID 1, which is why Slide numbers its shapes from 2.
QString canvas(const QString& shapes = {})
{
    return wrap(
        "p:cSld",
        wrap("p:spTree",
             R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)" + shapes));
}

// An invalid color means no fill, and this is written out instead of being omitted. Slide::shape
// relies on it to switch off the outline.
QString fill(const QColor& color)
{
    return color.isValid() ? wrap("a:solidFill", tag("a:srgbClr", {{"val", hexOf(color)}})) : tag("a:noFill");
}

/// The least that a presentation must have; the slides use none of it.
QString theme()
{
    QString colors;
    for (const char* name : {"a:dk1", "a:lt1", "a:dk2", "a:lt2", "a:accent1", "a:accent2", "a:accent3", "a:accent4",
                             "a:accent5", "a:accent6", "a:hlink", "a:folHlink"})
        colors +=
            wrap(name, tag("a:srgbClr", {{"val", QByteArrayView(name).startsWith("a:lt") ? "FFFFFF" : "000000"}}));
    const QString font = R"(<a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/>)";
    const QString white = fill(Qt::white);
    // Each list holds three entries, the fewest that the format accepts in a theme.
    const QString formats = wrap("a:fillStyleLst", white.repeated(3)) +
                            wrap("a:lnStyleLst", wrap("a:ln", white).repeated(3)) +
                            wrap("a:effectStyleLst", wrap("a:effectStyle", tag("a:effectLst")).repeated(3)) +
                            wrap("a:bgFillStyleLst", white.repeated(3));
    const Attribute name{"name", "Report"};
    return root("a:theme", wrap("a:themeElements",
                                tag("a:clrScheme", {name}, colors) +
                                    tag("a:fontScheme", {name}, wrap("a:majorFont", font) + wrap("a:minorFont", font)) +
                                    tag("a:fmtScheme", {name}, formats)));
}

QString run(const Run& run)
{
    const Lettering& style = run.lettering;
    // Sizes are in hundredths of a point, so 10.5 becomes 1050. `bold` and `italic` are written as
    // 0 or 1, while an empty underline leaves its attribute out.
    const QString properties = tag(
        "a:rPr",
        {{"sz", qRound(style.size * 100)}, {"b", style.bold}, {"i", style.italic}, {"u", style.underline ? "sng" : ""}},
        fill(style.color) + tag("a:latin", {{"typeface", style.font}}));
    QStringList lines;
    // Line breaks are elements between runs, so each line becomes a run of its own with the same
    // properties: two lines give two runs around one a:br.
    for (const QString& line : run.text.split('\n'))
        lines << wrap("a:r", properties + wrap("a:t", line.toHtmlEscaped()));
    return lines.join("<a:br/>");
}

QString textBody(const Item& item, const std::vector<Paragraph>& paragraphs)
{
    const Look& look = *item.look;
    QString markup = tag("a:bodyPr", {{"vert", look.readsUpwards ? "vert270" : ""},
                                      {"wrap", "square"},
                                      {"lIns", emu(look.padding + item.indent)},
                                      {"tIns", emu(look.verticalPadding())},
                                      {"rIns", emu(look.padding)},
                                      {"bIns", emu(look.verticalPadding())},
                                      {"anchor", byAlignment(look.vertical, {"t", "ctr", "b"})}});
    for (const Paragraph& paragraph : paragraphs) {
        QString inner = tag("a:pPr", {{"algn", byAlignment(paragraph.alignment, {"l", "ctr", "r", "just"})}});
        for (const Run& part : paragraph.runs)
            inner += run(part);
        markup += wrap("a:p", inner);
    }
    // A text body needs at least one paragraph, so an item without paragraphs becomes a shape with
    // no body at all.
    return paragraphs.empty() ? QString() : wrap("p:txBody", markup);
}

class Slide
{
public:
    Slide(Package& package, const QString& path) : m_package(package), m_path(path) {}

    void write(const Page& page)
    {
        m_package.relate(m_path, "slideLayout", layoutPart);
        // Later shapes lie over earlier ones. All borders therefore follow all items, or the fill
        // of a neighbour would cover half of a shared line.
        QString shapes;
        QString lines;
        for (const Block& block : page.blocks) {
            for (const Item& item : block.items) {
                shapes += content(item, item.rect.translated(block.position));
                lines += borders(*item.look, item.rect.translated(block.position));
            }
        }
        m_package.addPart(m_path, "presentationml.slide", root("p:sld", canvas(shapes + lines)));
    }

private:
    QString identity() { return tag("p:cNvPr", {{"id", ++m_lastId}, {"name", "Item"}}); }

    QString shape(const QRectF& rect, const QColor& color, const QString& text = {})
    {
        return wrap("p:sp", wrap("p:nvSpPr", identity() + tag("p:cNvSpPr") + tag("p:nvPr")) +
                                wrap("p:spPr", drawingFrame(rect) + fill(color) + wrap("a:ln", fill({}))) + text);
    }

    QString content(const Item& item, QRectF rect)
    {
        if (const auto paragraphs = paragraphsOf(item))
            return shape(rect, item.look->fill, textBody(item, *paragraphs));
        // The picture takes the height of the graphic, since stretching it to an item of another
        // height would distort it.
        rect.setHeight(item.graphic->height());
        return wrap("p:pic", wrap("p:nvPicPr", identity() + tag("p:cNvPicPr") + tag("p:nvPr")) +
                                 wrap("p:blipFill", m_package.addPicture(m_path, renderGraphic(item))) +
                                 wrap("p:spPr", drawingFrame(rect)));
    }

    /// A shape has a line on all sides or on none, so each side is a thin bar.
    QString borders(const Look& look, const QRectF& rect)
    {
        // The bars reach half a width beyond both ends and so close the corners: a line from (10,
        // 20) to (50, 20) with a width of 0.5 becomes a bar from (9.75, 19.75) to (50.25, 20.25).
        const double half = look.borderWidth / 2;
        QString bars;
        for (const QLineF& side : look.borderLines(rect))
            bars += shape(QRectF(side.p1(), side.p2()).adjusted(-half, -half, half, half), look.borderColor);
        return bars;
    }

    Package& m_package;
    QString m_path;
    int m_lastId = 1;
};

void addMaster(Package& package)
{
    package.addPart(themePart, "theme", theme());
    package.relate(layoutPart, "slideMaster", masterPart);
    package.addPart(layoutPart, "presentationml.slideLayout", root("p:sldLayout", canvas()));
    package.relate(masterPart, "theme", themePart);
    const QString colorMap =
        R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" )"
        R"(accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";
    // Master and layout refer to each other, and the master also lists the layout by the ID of the
    // relationship. The number shares its range with the ID of the master in writePptx and must
    // differ from it.
    const QString layout =
        tag("p:sldLayoutId", {{"id", "2147483649"}, {"r:id", package.relate(masterPart, "slideLayout", layoutPart)}});
    package.addPart(masterPart, "presentationml.slideMaster",
                    root("p:sldMaster", canvas() + colorMap + wrap("p:sldLayoutIdLst", layout)));
}

} // namespace

QByteArray writePptx(const Document& document)
{
    Package package;
    package.relate({}, "officeDocument", presentationPart);
    addMaster(package);
    package.relate(presentationPart, "theme", themePart);
    const QString master = tag(
        "p:sldMasterId", {{"id", "2147483648"}, {"r:id", package.relate(presentationPart, "slideMaster", masterPart)}});

    QString slides;
    QSizeF size(0, 0);
    for (int number = 0; const Page& page : document.pages) {
        const QString path = QString("ppt/slides/slide%1.xml").arg(++number);
        Slide(package, path).write(page);
        // Slide IDs start at 256, the lowest that the format allows; `number` is already 1 for the
        // first slide.
        slides += tag("p:sldId", {{"id", 255 + number}, {"r:id", package.relate(presentationPart, "slide", path)}});
        // All slides share one size, so it grows to hold the widest and the tallest page: 210 x
        // 297 with 297 x 210 gives 297 x 297, and smaller pages sit at the top left.
        size = size.expandedTo(page.setup.size);
    }
    const auto extent = [&](const char* name) {
        return tag(name, {{"cx", emu(size.width())}, {"cy", emu(size.height())}});
    };
    package.addPart(presentationPart, "presentationml.presentation.main",
                    root("p:presentation", wrap("p:sldMasterIdLst", master) + wrap("p:sldIdLst", slides) +
                                               extent("p:sldSz") + extent("p:notesSz")));
    return package.finish();
}

} // namespace quenley::report
