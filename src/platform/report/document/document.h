#pragma once

#include "platform/data/value.h"
#include "platform/report/document/look.h"
#include "platform/report/model/properties.h"

#include <QStringList>

#include <vector>

class QPainter;

// A prepared report: pages of placed items, with no tie left to the data or the template. Lengths are in millimetres.

namespace quenley::report {

struct Run
{
    QString text;
    Lettering lettering;
};

struct Paragraph
{
    Qt::Alignment alignment;
    std::vector<Run> runs;
};

/// What an item shows in place of plain text. It is painted in pixels, 96 to the inch.
class Graphic
{
public:
    static constexpr double kPixelsPerMillimetre = 96 / kMillimetresPerInch;
    using Pointer = std::shared_ptr<const Graphic>;

    explicit Graphic(double height) : m_height(height) {}
    virtual ~Graphic() = default;

    /// In millimetres; the item is higher when its row has grown.
    double height() const { return m_height; }
    virtual void paint(QPainter& painter, const QSizeF& size) const = 0;

    /// What an editable document holds for it. Without any it gets a picture.
    virtual std::optional<std::vector<Paragraph>> paragraphs() const { return std::nullopt; }
    /// The part that fits in `height`, and the rest. Nothing when it cannot be parted there.
    virtual std::optional<std::pair<Pointer, Pointer>> split(double /*height*/) const { return std::nullopt; }

private:
    double m_height;
};

struct Item
{
    QRectF rect; ///< Within its block.
    LookPointer look;
    QString text = {}; ///< Wrapped. Beside a graphic it is not painted, but searched and exported as plain text.
    Value value = {};  ///< The number or date, when the text shows nothing else.
    Graphic::Pointer graphic = {};
    double indent = 0;

    /// Clears the text of control characters and wraps it to the item's width.
    void setPlainText(QString plain);
    QString plainText() const;
    QList<QStringView> lines() const;
    /// The room for the text, inside padding and indent.
    QRectF textRect() const;
    double neededHeight() const;
};

/// One printing of a band, or the part of it that is on one page.
struct Block
{
    enum Part { Body, Repeated, PageHeader, PageFooter, Overlay };

    double height = 0;
    std::vector<Item> items = {};
    QPointF position = {}; ///< On the page.
    Part part = Body;

    /// Removes and answers as much of the top as fits, parting texts between their lines. It has no height when not
    /// even that is possible.
    Block takeTop(double room);
};

struct Page
{
    PageSetup setup;
    std::vector<Block> blocks = {};
};

struct Document
{
    QString title;
    QString author;
    std::vector<Page> pages;
    /// What was wrong but did not stop the run, such as unknown fields; each names its place.
    QStringList problems;
};

} // namespace quenley::report
