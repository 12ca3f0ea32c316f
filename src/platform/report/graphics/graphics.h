#pragma once

#include "platform/report/document/document.h"

// The contents of items other than plain text. Sizes are in millimetres; a `type` is one of the schema's choices.

namespace quenley::report {

/// Null when the bytes are no image file.
Graphic::Pointer makePicture(const QByteArray& file, double height, const Look& look, bool stretch);
/// The fill and the line of the item's look become those of the shape.
void setShape(Item& item, const QString& type);
Graphic::Pointer makeCheckBox(bool checked, double height, const Look& look);
Graphic::Pointer makeGradient(const QString& type, double height, const QColor& from, const QColor& to);
/// Throws an Error for a text that this type of code cannot hold.
Graphic::Pointer makeBarcode(const QString& type, double height, const QString& text, bool showText);

struct ChartSeries
{
    QString type;
    QString caption;
    QColor color; ///< Invalid takes the next of our own.
    QList<double> values = {};
};

struct ChartData
{
    QString caption;
    bool legend = true;
    QStringList labels = {};
    QList<ChartSeries> series = {}; ///< Each has a value for every label.

    /// As the chart object describes it, without labels and values.
    static ChartData of(const Node& chart);
};

Graphic::Pointer makeChart(const ChartData& data, double height);

/// Sets the item's graphic to formatted text, as high as it needs, and its text to the same without the formats.
/// Pictures are taken only from inside the HTML, never from files or the network.
void setRichText(Item& item, const QString& html);
/// A stored text as HTML, whether it is HTML, RTF or plain.
QString htmlOf(const QString& stored);

} // namespace quenley::report
