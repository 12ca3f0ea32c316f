/*
 * Turns template nodes into the blocks and items of a prepared report without running it on data,
 * so that the designer can draw them. A band gives one block, and its children give the items;
 * texts keep their expressions as written, while charts, check boxes and barcodes get fixed sample
 * content. A kind with neither text nor graphic of its own is shown as its caption and expression.
 */
#include "platform/report/designer/sketch.h"

#include "platform/report/graphics/graphics.h"
#include "platform/report/model/schema.h"

#include <QCoreApplication>

namespace quenley::report {
namespace {

Graphic::Pointer sampleChart(const Node& chart, double height)
{
    ChartData data = ChartData::of(chart);
    data.labels = {"A", "B", "C", "D"};
    // The offset sets the series apart, so that their curves do not coincide: the first gets 3, 5,
    // 2, 4 and the second 4, 4.5, 3, 4.
    for (double offset = 0; ChartSeries & series : data.series) {
        series.values = {3 + offset, 5 - offset / 2, 2 + offset, 4};
        ++offset;
    }
    return makeChart(data, height);
}

Graphic::Pointer sampleGraphic(const Node& object, const Properties& values, const Item& item)
{
    const double height = item.rect.height();
    if (object.kind == "picture")
        return makePicture(QByteArray::fromBase64(object.text.toLatin1()), height, *item.look, values.flag("stretch"));
    if (object.kind == "check")
        return makeCheckBox(true, height, *item.look);
    if (object.kind == "gradient")
        return makeGradient(values.text("type"), height, values.color("from"), values.color("to"));
    if (object.kind == "barcode")
        return makeBarcode(values.text("type"), height, "01234567890", values.flag("showText"));
    return object.kind == "chart" ? sampleChart(object, height) : nullptr;
}

Item sketchObject(const Node& report, const Node& object)
{
    const Properties values(report, object);
    // Rectangle and look have to be in place before any text is set, because setPlainText wraps to
    // them.
    Item item{.rect = values.rect(), .look = std::make_shared<const Look>(values)};
    if (object.kind == "text")
        item.setPlainText(object.text);
    else if (object.kind == "shape")
        setShape(item, values.text("type"));
    else if (object.kind == "rich" && !object.has("value"))
        setRichText(item, object.text);
    else if (item.graphic = sampleGraphic(object, values, item); !item.graphic)
        item.setPlainText(
            QString("%1: %2").arg(findKind(object.kind)->caption, object.get("page") + object.get("value")));
    return item;
}

} // namespace

Block sketchBand(const Node& report, const Node& band)
{
    Block block{.height = band.get("h").toDouble()};
    for (const Node& object : band.children) {
        if (object.kind != "when")
            block.items.push_back(sketchObject(report, object));
    }
    return block;
}

QString describeBand(const Node& band)
{
    QString text = findKind(band.kind)->caption;
    if (band.get("level").toInt() > 1)
        text = QCoreApplication::translate("report::Designer", "%1, level %2").arg(text, band.get("level"));
    // Only one of the two is expected to be filled, as they are joined without a separator. With
    // level 2 and "CITY" the result reads like "Group header, level 2: CITY".
    const QString subject = band.get("source") + band.get("by");
    return subject.isEmpty() ? text : text + ": " + subject;
}

} // namespace quenley::report
