/*
 * Holds the text and page-break logic of prepared items. setPlainText cleans a text, may shrink
 * its lettering, and stores it wrapped, with kSoftBreak marking the breaks that wrapping added.
 * neededHeight and lines count those marks, and plainText drops them. Block::takeTop relies on all
 * this to cut a block at a height: it first finds a cut that its items allow, then parts or shares
 * out the items and moves the remainder up.
 */
#include "platform/report/document/document.h"

namespace quenley::report {
namespace {

// In millimetres. It absorbs rounding, so an item that ends at 20 does not count as crossed by a
// cut at 19.995.
constexpr double tolerance = 0.01;

bool isUnprintable(QChar c)
{
    return (c.unicode() < ' ' && c != '\n') || c == kSoftBreak || c.unicode() >= 0xFFFE;
}

bool crosses(const Item& item, double cut)
{
    return item.rect.top() < cut - tolerance && item.rect.bottom() > cut + tolerance;
}

/// The item above and below the cut, both still with its rectangle. Nothing when its content cannot be parted there.
std::optional<std::pair<Item, Item>> parted(const Item& item, double cut)
{
    const double room = cut - item.rect.top();
    std::pair<Item, Item> parts{item, {.rect = item.rect, .look = item.look, .indent = item.indent}};
    // The content fits above entirely, so the lower part is an empty box that keeps the look.
    if (item.neededHeight() <= room + tolerance)
        return parts;
    if (item.graphic) {
        const auto graphics = item.graphic->split(room);
        if (!graphics)
            return std::nullopt;
        std::tie(parts.first.graphic, parts.second.graphic) = *graphics;
        return parts;
    }
    const qsizetype fitting = item.look->linesIn(room);
    if (fitting == 0 || item.look->readsUpwards)
        return std::nullopt;
    // The offset of the first line that goes below. The character before it is the break itself,
    // which belongs to neither part: "ab\ncd" parted after one line gives "ab" and "cd".
    const qsizetype rest = item.lines().at(fitting).data() - item.text.data();
    parts.first.text = item.text.left(rest - 1);
    parts.second.text = item.text.mid(rest);
    return parts;
}

/// Moves the cut up until it passes only through what can be parted.
double feasibleCut(const std::vector<Item>& items, double cut)
{
    // Each move can make the cut cross another item, so the search starts over. It ends because an
    // obstacle's top lies more than the tolerance above the cut.
    for (;;) {
        const auto obstacle =
            std::ranges::find_if(items, [&](const Item& item) { return crosses(item, cut) && !parted(item, cut); });
        if (obstacle == items.end())
            return cut;
        cut = obstacle->rect.top();
    }
}

/// Smaller by up to 30 % where a word would not fit its width, so that it is not cut in two ("Implemen" over
/// "ted"); a word that even that does not fit is cut at full size, as it would be anyway.
LookPointer fittingWords(const LookPointer& look, const QString& text, double width)
{
    constexpr double smallest = 0.7;
    const double widest = look->typeface.widestWord(text);
    if (widest <= width + tolerance || widest * smallest > width)
        return look;
    // Looks are shared between items, so a copy is changed. For size 10, width 20 and a widest
    // word of 23 the first try is 8.6, then 8.5 and so on down to 7; measuring again is needed
    // because glyph sizes are rounded to whole pixels.
    auto smaller = std::make_shared<Look>(*look);
    for (double size = std::floor(look->lettering.size * width / widest * 10) / 10;
         size >= look->lettering.size * smallest; size -= 0.1) {
        smaller->lettering.size = size;
        smaller->typeface = Typeface(smaller->lettering);
        if (smaller->typeface.widestWord(text) <= width + tolerance)
            return smaller;
    }
    return look;
}

} // namespace

void Item::setPlainText(QString plain)
{
    // The order matters: "\r\n" goes first so that it makes one break, and the removal goes last,
    // as it would also delete tabs and carriage returns. A kSoftBreak in the input becomes a real
    // break, because plainText would otherwise drop it.
    if (std::ranges::any_of(std::as_const(plain), isUnprintable))
        plain.replace("\r\n", "\n")
            .replace('\r', '\n')
            .replace(kSoftBreak, '\n')
            .replace('\t', "    ")
            .removeIf(isUnprintable);
    while (plain.endsWith('\n'))
        plain.chop(1);
    const QRectF room = textRect();
    // Text that reads upwards has its lines along the height. Rectangle, look and indent must be
    // set before this call.
    const double width = look->readsUpwards ? room.height() : room.width();
    look = fittingWords(look, plain, width);
    text = look->typeface.wrapped(plain, width);
}

QString Item::plainText() const
{
    // Nothing is lost between words, since wrapping leaves the space in front of the mark.
    return QString(text).remove(kSoftBreak);
}

QList<QStringView> Item::lines() const
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && !text.isEmpty(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == kSoftBreak) {
            lines << QStringView(text).sliced(start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

QRectF Item::textRect() const
{
    return rect.adjusted(look->padding + indent, look->verticalPadding(), -look->padding, -look->verticalPadding());
}

double Item::neededHeight() const
{
    if (graphic)
        return graphic->height();
    if (text.isEmpty())
        return 0;
    // Upward text claims just the height it has, so it does not make its item grow.
    return look->readsUpwards ? rect.height() : look->heightOf(text.count('\n') + text.count(kSoftBreak) + 1);
}

Block Block::takeTop(double room)
{
    const double cut = feasibleCut(items, room);
    // The block is left untouched here, and the height of 0 tells the caller so.
    if (cut <= tolerance)
        return {};

    Block top{.height = cut, .part = part};
    std::vector<Item> rest;
    double growth = 0; // The line through which the cut would go moves down whole.
    for (Item& item : items) {
        if (crosses(item, cut)) {
            // feasibleCut has made sure that a crossed item can be parted here.
            auto [above, below] = *parted(item, cut);
            above.rect.setBottom(cut);
            // Two tolerances above the cut mark the item as continued for the loop below, as
            // uncrossed items in the rest start no higher than one.
            below.rect.setTop(cut - 2 * tolerance);
            // Six lines of 5 mm without padding, cut at 12, leave four lines below that need 20
            // where about 18 remain. The growth is about 2, and the block becomes 30 + 2 - 12 = 20
            // high.
            growth = std::max(growth, below.neededHeight() - below.rect.height());
            top.items.push_back(std::move(above));
            rest.push_back(std::move(below));
        } else {
            (item.rect.top() < cut - tolerance ? top.items : rest).push_back(std::move(item));
        }
    }
    for (Item& item : rest) {
        const bool continued = item.rect.top() < cut - tolerance;
        item.rect.translate(0, growth - cut);
        if (continued)
            item.rect.setTop(0);
    }
    items = std::move(rest);
    height += growth - cut;
    return top;
}

} // namespace quenley::report
