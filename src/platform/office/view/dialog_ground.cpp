#include "platform/office/view/dialog_ground.h"

#include <QRect>
#include <QSet>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace quenley {
namespace {

constexpr QRgb kWhite = 0xffffffff;

/// How far a colour lies from `from` towards `to`, if it lies on the way: a letter's edge blended with its ground.
std::optional<double> shareOfTheWay(QRgb pixel, const QColor& from, const QColor& to)
{
    if (qAlpha(pixel) != 255)
        return std::nullopt;
    const int toText[] = {to.red() - from.red(), to.green() - from.green(), to.blue() - from.blue()};
    const int away[] = {qRed(pixel) - from.red(), qGreen(pixel) - from.green(), qBlue(pixel) - from.blue()};
    const int span = toText[0] * toText[0] + toText[1] * toText[1] + toText[2] * toText[2];
    if (span == 0)
        return std::nullopt;
    const double share = double(away[0] * toText[0] + away[1] * toText[1] + away[2] * toText[2]) / span;
    if (share <= 0 || share > 1.02)
        return std::nullopt;
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(away[channel] - share * toText[channel]) > 3)
            return std::nullopt;
    }
    return std::min(share, 1.0);
}

/// Whether a colour is a shade of grey between white and black, such as the edge of a black letter on white.
bool isInk(QRgb colour)
{
    const int lightness = QColor(colour).lightness();
    return std::abs(qRed(colour) - qGreen(colour)) <= 3 && std::abs(qGreen(colour) - qBlue(colour)) <= 3 &&
           lightness > 25 && lightness < 230;
}

bool isNeutral(QRgb colour)
{
    return std::abs(qRed(colour) - qGreen(colour)) <= 3 && std::abs(qGreen(colour) - qBlue(colour)) <= 3;
}

/// Whether a pixel is a paper's white or a grey darker than the dialog's white, as its letters are.
bool fillsPaper(QRgb colour)
{
    return colour == kWhite || (isNeutral(colour) && QColor(colour).lightness() < 230);
}

/// The shades of ink met on a stretch of a dialog, and the nearly black ones among them. A preview's page has black
/// letters in many shades, some of them nearly black, and with them it fills most of the rectangle around it.
struct Inking
{
    QSet<QRgb> inks;
    QSet<QRgb> darkInks;

    void meet(QRgb colour)
    {
        if (!isInk(colour))
            return;
        inks.insert(colour);
        if (QColor(colour).lightness() < 100)
            darkInks.insert(colour);
    }

    /// Whether `filled` pixels of `bounds`, met with these inks, are a page.
    bool isPage(double filled, const QRect& bounds) const
    {
        constexpr qsizetype kShadesOfInk = 10;
        constexpr qsizetype kDarkShadesOfInk = 3;
        constexpr double kFilled = 0.85;
        return inks.size() >= kShadesOfInk && darkInks.size() >= kDarkShadesOfInk &&
               filled >= kFilled * bounds.width() * bounds.height();
    }
};

/// A preview that the office lays out wider than its dialog runs over the dialog's margin to the picture's edge, and
/// stands on the white of the controls beside it with no frame of its own, so its paper is one patch with that white
/// (the table of contents' page of sample headings). Along the edge, the rows (or columns) where the patch reaches it
/// give the paper's extent; inwards it ends at the first line that is not white across nearly all of them, the frame of
/// the pages beside it. It is paper when its letters are black in many shades, some of them nearly black, and it and
/// they fill the rectangle.
std::optional<QRect> paperAtTheEdge(const QImage& picture, const std::vector<int>& patch)
{
    constexpr int kLeastExtent = 40;
    constexpr double kWall = 0.9;
    const int width = picture.width();
    const int height = picture.height();
    const auto pixel = [&](int x, int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]; };
    struct Edge
    {
        bool vertical;
        int line;
        int inwards;
    };
    for (const Edge& edge :
         {Edge{true, width - 1, -1}, Edge{true, 0, 1}, Edge{false, height - 1, -1}, Edge{false, 0, 1}}) {
        int first = INT_MAX, last = -1;
        for (const int at : patch) {
            const int x = at % width;
            const int y = at / width;
            if ((edge.vertical ? x : y) == edge.line) {
                first = std::min(first, edge.vertical ? y : x);
                last = std::max(last, edge.vertical ? y : x);
            }
        }
        if (last - first + 1 < kLeastExtent)
            continue;
        const auto at = [&](int across, int along) {
            return edge.vertical ? pixel(across, along) : pixel(along, across);
        };
        const int depth = edge.vertical ? width : height;
        std::optional<int> wall;
        for (int across = edge.line; across >= 0 && across < depth; across += edge.inwards) {
            int closed = 0;
            for (int along = first; along <= last; ++along)
                closed += at(across, along) != kWhite;
            if (closed >= kWall * (last - first + 1)) {
                wall = across;
                break;
            }
        }
        if (!wall || std::abs(*wall - edge.line) < kLeastExtent)
            continue;
        const int from = std::min(*wall - edge.inwards, edge.line);
        const int to = std::max(*wall - edge.inwards, edge.line);
        const QRect bounds =
            edge.vertical ? QRect(QPoint(from, first), QPoint(to, last)) : QRect(QPoint(first, from), QPoint(last, to));
        Inking inking;
        qsizetype filled = 0;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                const QRgb colour = pixel(x, y);
                filled += fillsPaper(colour);
                inking.meet(colour);
            }
        }
        if (inking.isPage(double(filled), bounds))
            return bounds;
    }
    return std::nullopt;
}

/// The pixels of each patch of white that is a preview's paper, and of the holes of its letters. A paper lies inside
/// the dialog, it is larger than a letter's hole, it and its black letters fill most of the rectangle around it, and
/// its edge has black letters in many shades of grey, some of them nearly black. The ground has some grey too, at a
/// frame's corner or an arrow, but the controls on it, in the palette's tinted colours, leave holes in its rectangle;
/// a field is a rectangle too, but the grey of disabled text on it is never that dark, and the palette's text colours
/// are tinted. A letter's hole on paper is a small patch of white within it, edged by grey alone.
///
/// Its letters count as paper: a preview may show the chosen cell's text, which can run from edge to edge and cover
/// a quarter of the paper, as well as a short sample in its middle.
///
/// The pictures of radio buttons and check boxes that the office draws for a dark ground are dark greys too, so a
/// page of a dialog's notebook with a few of them, such as the table's properties, has the shades of a paper's ink; but
/// its captions are drawn on it in the dark palette's light text colours, which no letter on paper is: a patch with
/// more than a few pixels of them beside it is not paper.
std::vector<bool> paper(const QImage& picture, const QList<QColor>& lightTexts, const QList<QRect>& drawings)
{
    constexpr qsizetype kLargestHole = 400;
    constexpr qsizetype kMostTextBeside = 12;
    constexpr int kLeastPaper = 40;
    const int width = picture.width();
    const int height = picture.height();
    const auto pixel = [&](int at) {
        return reinterpret_cast<const QRgb*>(picture.constScanLine(at / width))[at % width];
    };
    // The pixels of the black letters on a patch: the greys beside it and those that touch them, within its
    // rectangle. The controls on the ground are drawn in the palette's tinted colours, which this does not cross,
    // and the edges of the palette's light texts on white are lighter than any grey it takes.
    std::vector<bool> inked(size_t(width) * height, false);
    const auto letters = [&](const std::vector<int>& beside, const QRect& bounds) {
        qsizetype count = 0;
        std::vector<int> next = beside;
        while (!next.empty()) {
            const int at = next.back();
            next.pop_back();
            const int x = at % width;
            const int y = at / width;
            if (inked[at] || !bounds.contains(x, y) || !isNeutral(pixel(at)) || QColor(pixel(at)).lightness() >= 230)
                continue;
            inked[at] = true;
            ++count;
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                    next.push_back(ny * width + nx);
            }
        }
        return count;
    };
    struct Patch
    {
        std::vector<int> pixels;
        QRect bounds;
        bool edgedByGrey = true;
    };
    std::vector<Patch> holes;
    std::vector<QRect> papers;
    std::vector<bool> seen(size_t(width) * height, false);
    std::vector<bool> kept(seen.size(), false);
    // An area that a control draws itself is a preview's paper when it is white with black letters in many shades,
    // which with them fill it, and with none of the palette's light captions on it.
    for (const QRect& drawing : drawings) {
        const QRect bounds = drawing & picture.rect();
        if (bounds.width() < kLeastPaper || bounds.height() < kLeastPaper)
            continue;
        Inking inking;
        qsizetype filled = 0;
        qsizetype captions = 0;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                const QRgb colour = pixel(y * width + x);
                filled += fillsPaper(colour);
                inking.meet(colour);
                captions += !isNeutral(colour) && std::ranges::any_of(lightTexts, [&](const QColor& text) {
                    return shareOfTheWay(colour, Qt::white, text).value_or(0) >= 0.5;
                });
            }
        }
        if (captions > kMostTextBeside || !inking.isPage(double(filled), bounds))
            continue;
        // Its letters too, which may run to its edge beside the ground.
        papers.push_back(bounds);
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            for (int x = bounds.left(); x <= bounds.right(); ++x)
                kept[y * width + x] = true;
        }
    }
    std::vector<int> waiting;
    for (int start = 0; start < width * height; ++start) {
        if (seen[start] || pixel(start) != kWhite)
            continue;
        Patch patch;
        waiting = {start};
        seen[start] = true;
        Inking inking;
        std::vector<int> beside;
        std::vector<int> textBeside;
        bool inside = true;
        int left = width, right = 0, top = height, bottom = 0;
        while (!waiting.empty()) {
            const int at = waiting.back();
            waiting.pop_back();
            patch.pixels.push_back(at);
            const int x = at % width;
            const int y = at / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            inside = inside && x > 0 && y > 0 && x + 1 < width && y + 1 < height;
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int next = ny * width + nx;
                const QRgb colour = pixel(next);
                if (colour == kWhite) {
                    if (!seen[next]) {
                        seen[next] = true;
                        waiting.push_back(next);
                    }
                    continue;
                }
                patch.edgedByGrey = patch.edgedByGrey && isNeutral(colour);
                if (isNeutral(colour))
                    beside.push_back(next);
                if (!isNeutral(colour) && std::ranges::any_of(lightTexts, [&](const QColor& text) {
                        return shareOfTheWay(colour, Qt::white, text).value_or(0) >= 0.5;
                    }))
                    textBeside.push_back(next);
                inking.meet(colour);
            }
        }
        patch.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
        const qsizetype size = qsizetype(patch.pixels.size());
        // A frame around the patch may be drawn in a light colour of the palette that the dialog opened in.
        const QRect within = patch.bounds.adjusted(2, 2, -2, -2);
        const auto captions =
            std::ranges::count_if(textBeside, [&](int at) { return within.contains(at % width, at / width); });
        if (!inside) {
            if (const std::optional<QRect> bounds = paperAtTheEdge(picture, patch.pixels)) {
                papers.push_back(*bounds);
                for (const int at : patch.pixels) {
                    if (bounds->contains(at % width, at / width))
                        kept[at] = true;
                }
            }
            continue;
        }
        if (size <= kLargestHole) {
            if (patch.edgedByGrey)
                holes.push_back(std::move(patch));
        } else if (captions <= kMostTextBeside &&
                   inking.isPage(double(size + letters(beside, patch.bounds)), patch.bounds)) {
            papers.push_back(patch.bounds);
            for (const int at : patch.pixels)
                kept[at] = true;
        }
    }
    for (const Patch& hole : holes) {
        if (std::ranges::any_of(papers, [&](const QRect& paper) { return paper.contains(hole.bounds); })) {
            for (const int at : hole.pixels)
                kept[at] = true;
        }
    }
    return kept;
}

/// The colour of that lightness in the hue of `ground`: darker ones nearer black, lighter ones nearer white.
QColor inTheHueOf(const QColor& ground, int lightness)
{
    const int own = ground.lightness();
    const auto channel = [&](int value) {
        if (lightness <= own)
            return own == 0 ? 0 : int(std::lround(value * double(lightness) / own));
        return int(std::lround(value + (255 - value) * double(lightness - own) / (255 - own)));
    };
    return {channel(ground.red()), channel(ground.green()), channel(ground.blue())};
}

/// Marks a pixel of a picture's edge that is put on the ground already.
constexpr qint8 kPicturesEdge = -2;

/// The office draws the pictures of its controls, such as a radio button's ring and a check box, whose dark twins are
/// made for a dark ground, onto its white: each pixel of their edges is the picture's grey over part of the pixel and
/// white over the rest. Left so, the edge stands as a ring of light dots on the ground, and those of its greys that lie
/// on the way to a text colour were taken for a letter's edge. The share of the picture, read from how far the pixel
/// lies from white towards the darkest grey beside it, is put on the ground instead. A picture is told from a letter
/// by its greys: the palette's texts are lighter and tinted.
void putPicturesEdgesOnGround(QImage& picture, const std::vector<bool>& paper, const std::vector<bool>& ground,
                              std::vector<qint8>& on, const DialogGround& white)
{
    constexpr int kDarkestText = 110;
    constexpr int kLightEdge = 150;
    constexpr double kMostlyCovered = 0.7;
    constexpr int kDepth = 3;
    const int width = picture.width();
    const int height = picture.height();
    const auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(picture.scanLine(y))[x]; };
    const auto drawn = [&](int x, int y) {
        const int at = y * width + x;
        return !ground[at] && on[at] < 0 && !(!paper.empty() && paper[at]) && isNeutral(pixel(x, y));
    };
    // The pixels next to the office's white: those light enough to be mostly white, and the first darker ones.
    std::vector<int> depth(size_t(width) * height, -1);
    std::vector<int> waiting;
    for (int at = 0; at < width * height; ++at) {
        if (ground[at] && on[at] == 0) {
            depth[at] = 0;
            waiting.push_back(at);
        }
    }
    std::vector<int> edge;
    for (size_t next = 0; next < waiting.size(); ++next) {
        const int at = waiting[next];
        const int x = at % width;
        const int y = at / width;
        if (depth[at] > 0 && QColor(pixel(x, y)).lightness() < kLightEdge)
            continue;
        if (depth[at] == kDepth)
            continue;
        for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || depth[ny * width + nx] >= 0 || !drawn(nx, ny))
                continue;
            depth[ny * width + nx] = depth[at] + 1;
            waiting.push_back(ny * width + nx);
            edge.push_back(ny * width + nx);
        }
    }
    std::vector<std::pair<int, QRgb>> shown;
    for (const int at : edge) {
        const int x = at % width;
        const int y = at / width;
        QRgb darkest = pixel(x, y);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && drawn(nx, ny) &&
                    QColor(pixel(nx, ny)).lightness() < QColor(darkest).lightness())
                    darkest = pixel(nx, ny);
            }
        }
        const int core = QColor(darkest).lightness();
        const int own = QColor(pixel(x, y)).lightness();
        if (core >= kDarkestText || own <= core)
            continue;
        // A pixel mostly covered by the picture is its own grey already, and stays as the picture drew it.
        const double share = double(255 - own) / (255 - core);
        if (share >= kMostlyCovered)
            continue;
        // The picture's grey in the ground's hue, as the palette's own greys are.
        const QColor grey = inTheHueOf(white.shown, core);
        const auto mix = [&](int from, int to) { return int(std::lround(from + (to - from) * share)); };
        shown.emplace_back(at, qRgb(mix(white.shown.red(), grey.red()), mix(white.shown.green(), grey.green()),
                                    mix(white.shown.blue(), grey.blue())));
    }
    for (const auto& [at, colour] : shown) {
        pixel(at % width, at / width) = colour;
        on[at] = kPicturesEdge;
    }
}

} // namespace

void putOnGround(QImage& picture, const QList<DialogGround>& grounds, const QList<QRect>& drawings)
{
    const int width = picture.width();
    const int height = picture.height();
    QList<QColor> lightTexts;
    for (const TextColour& text : grounds.isEmpty() ? QList<TextColour>{} : grounds.front().texts) {
        if (text.drawn.lightness() >= 128)
            lightTexts << text.drawn;
    }
    const std::vector<bool> white = grounds.isEmpty() ? std::vector<bool>{} : paper(picture, lightTexts, drawings);
    const auto pixel = [&](int at) -> QRgb& {
        return reinterpret_cast<QRgb*>(picture.scanLine(at / width))[at % width];
    };
    // Which ground each pixel is, or lies beside as part of a letter drawn on it; the paper is none.
    constexpr qint8 kNone = -1;
    std::vector<qint8> on(size_t(width) * height, kNone);
    std::vector<bool> ground(on.size(), false);
    for (int at = 0; at < width * height; ++at) {
        if (!white.empty() && white[at])
            continue;
        for (qsizetype i = 0; i < grounds.size() && i < 127; ++i) {
            if (pixel(at) == grounds[i].drawn.rgb()) {
                on[at] = qint8(i);
                ground[at] = true;
                break;
            }
        }
    }
    const auto neighbours = [&](int at) {
        const int x = at % width;
        const int y = at / width;
        std::array<int, 4> next{-1, -1, -1, -1};
        if (x > 0)
            next[0] = at - 1;
        if (x + 1 < width)
            next[1] = at + 1;
        if (y > 0)
            next[2] = at - width;
        if (y + 1 < height)
            next[3] = at + width;
        return next;
    };
    // Patches of a ground's colour too small to be it, unless they lie within a patch that is: the holes of the letters
    // and the cells of the icon drawn on a chosen entry.
    std::vector<int> patch;
    std::vector<int> waiting;
    struct Small
    {
        qint8 index;
        QRect bounds;
        std::vector<int> pixels;
    };
    std::vector<Small> small;
    std::vector<std::pair<qint8, QRect>> large;
    for (int start = 0; start < width * height; ++start) {
        if (!ground[start] || grounds[on[start]].least <= 1)
            continue;
        const qint8 index = on[start];
        const DialogGround& base = grounds[index];
        patch = {start};
        ground[start] = false;
        bool text = false;
        for (qsizetype next = 0; next < qsizetype(patch.size()); ++next) {
            for (const int beside : neighbours(patch[next])) {
                if (beside >= 0 && ground[beside] && on[beside] == index) {
                    ground[beside] = false;
                    patch.push_back(beside);
                } else if (beside >= 0 && on[beside] != index && !text) {
                    text = std::ranges::any_of(base.texts, [&](const TextColour& colour) {
                        return shareOfTheWay(pixel(beside), base.drawn, colour.drawn).value_or(0) >= 0.5;
                    });
                }
            }
        }
        QRect bounds;
        for (const int at : patch)
            bounds |= QRect(at % width, at / width, 1, 1);
        // A chosen entry has its words on it, within its patch; a colour's sample of the same grey, such as a
        // watermark's, is a patch with nothing on it, whatever text stands beside it.
        const bool bare = qsizetype(patch.size()) == qsizetype(bounds.width()) * bounds.height();
        if (qsizetype(patch.size()) < base.least || !text || bare) {
            for (const int at : patch)
                on[at] = kNone;
            if (qsizetype(patch.size()) < base.least)
                small.push_back({index, bounds, patch});
        } else {
            // Kept, and marked so as not to be measured again.
            for (const int at : patch)
                on[at] = qint8(-2 - index);
            large.emplace_back(index, bounds);
        }
    }
    for (const Small& hole : small) {
        if (std::ranges::any_of(large, [&](const auto& kept) {
                return kept.first == hole.index && kept.second.contains(hole.bounds);
            })) {
            for (const int at : hole.pixels)
                on[at] = qint8(-2 - hole.index);
        }
    }
    for (int at = 0; at < width * height; ++at) {
        if (on[at] <= -2) {
            on[at] = qint8(-2 - on[at]);
            ground[at] = true;
        }
    }
    const auto mix = [](int from, int to, double share) { return int(std::lround(from + (to - from) * share)); };
    const auto shade = [&](const DialogGround& on, const QColor& text, double share) {
        return qRgb(mix(on.shown.red(), text.red(), share), mix(on.shown.green(), text.green(), share),
                    mix(on.shown.blue(), text.blue(), share));
    };
    if (!grounds.isEmpty())
        putPicturesEdgesOnGround(picture, white, ground, on, grounds.front());
    // Each letter drawn on a ground: the pixels beside it, and beside those, that lie on the way from it to one of
    // its text colours. A letter's colour is the one that all its pixels lie on the way to and that its inside
    // reaches: a pixel a third of the way to the text colour is also half of the way to a grey between them.
    std::vector<int> letter;
    for (int start = 0; start < width * height; ++start) {
        if (!ground[start])
            continue;
        const DialogGround& base = grounds[on[start]];
        for (const int first : neighbours(start)) {
            if (first < 0 || on[first] != kNone || (!white.empty() && white[first]))
                continue;
            const auto onTheWay = [&](int at) {
                return std::ranges::any_of(base.texts, [&](const TextColour& text) {
                    return shareOfTheWay(pixel(at), base.drawn, text.drawn).has_value();
                });
            };
            if (!onTheWay(first))
                continue;
            letter.clear();
            waiting = {first};
            on[first] = on[start];
            while (!waiting.empty()) {
                const int at = waiting.back();
                waiting.pop_back();
                letter.push_back(at);
                for (const int next : neighbours(at)) {
                    if (next >= 0 && on[next] == kNone && !(!white.empty() && white[next]) && onTheWay(next)) {
                        on[next] = on[start];
                        waiting.push_back(next);
                    }
                }
            }
            const TextColour* colour = nullptr;
            double reach = 0;
            for (const TextColour& text : base.texts) {
                double most = 0;
                bool all = true;
                for (const int at : letter) {
                    const std::optional<double> share = shareOfTheWay(pixel(at), base.drawn, text.drawn);
                    all = all && share.has_value();
                    most = std::max(most, share.value_or(0));
                }
                if (all && most > reach) {
                    colour = &text;
                    reach = most;
                }
            }
            // A letter that touches a frame or another letter is taken pixel by pixel, each for the colour it
            // comes nearest to.
            for (const int at : letter) {
                std::optional<double> share;
                const TextColour* nearest = colour;
                if (colour) {
                    share = shareOfTheWay(pixel(at), base.drawn, colour->drawn);
                } else {
                    for (const TextColour& text : base.texts) {
                        const std::optional<double> own = shareOfTheWay(pixel(at), base.drawn, text.drawn);
                        if (own && (!share || *own > *share)) {
                            share = own;
                            nearest = &text;
                        }
                    }
                }
                if (share)
                    pixel(at) = shade(base, nearest->shown, *share);
            }
        }
    }
    for (int at = 0; at < width * height; ++at) {
        if (ground[at])
            pixel(at) = grounds[on[at]].shown.rgb();
    }
}

} // namespace quenley
