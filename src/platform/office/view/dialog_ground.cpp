#include "platform/office/view/dialog_ground.h"

#include <QSet>

#include <cmath>
#include <optional>
#include <vector>

namespace quenley {
namespace {

constexpr QRgb kWhite = 0xffffffff;

/// How far a colour lies from white towards `text`, if it lies on the way.
std::optional<double> shareOfTheWay(QRgb pixel, const QColor& text)
{
    const int toText[] = {255 - text.red(), 255 - text.green(), 255 - text.blue()};
    const int span = toText[0] + toText[1] + toText[2];
    if (span == 0 || qAlpha(pixel) != 255)
        return std::nullopt;
    const int away[] = {255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel)};
    const double share = double(away[0] + away[1] + away[2]) / span;
    if (share > 1)
        return std::nullopt;
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(away[channel] - share * toText[channel]) > 3)
            return std::nullopt;
    }
    return share;
}

/// Whether a colour is a shade of grey between white and black, such as the edge of a black letter on white.
bool isInk(QRgb colour)
{
    const int lightness = QColor(colour).lightness();
    return std::abs(qRed(colour) - qGreen(colour)) <= 3 && std::abs(qGreen(colour) - qBlue(colour)) <= 3 &&
           lightness > 25 && lightness < 230;
}

/// The pixels of each patch of white that is a preview's paper. It lies inside the dialog, it is larger than a
/// letter's hole, and much of its edge is black letters in many shades of grey, some of them nearly black: the
/// ground has some grey too, at a frame's corner or an arrow, but few shades along a long edge, and the grey of
/// disabled text on a field is never that dark.
std::vector<bool> paper(const QImage& picture)
{
    constexpr qsizetype kLargestHole = 400;
    constexpr qsizetype kShadesOfInk = 10;
    constexpr qsizetype kDarkShadesOfInk = 3;
    // Of the pixels along a paper's edge, one in this many is a shade of grey of its own.
    constexpr qsizetype kEdgePerInk = 40;
    const int width = picture.width();
    const int height = picture.height();
    const auto pixel = [&](int at) {
        return reinterpret_cast<const QRgb*>(picture.constScanLine(at / width))[at % width];
    };
    std::vector<bool> seen(size_t(width) * height, false);
    std::vector<bool> kept(seen.size(), false);
    std::vector<int> patch;
    std::vector<int> waiting;
    for (int start = 0; start < width * height; ++start) {
        if (seen[start] || pixel(start) != kWhite)
            continue;
        patch.clear();
        waiting = {start};
        seen[start] = true;
        QSet<QRgb> inks;
        QSet<QRgb> darkInks;
        qsizetype edge = 0;
        bool inside = true;
        while (!waiting.empty()) {
            const int at = waiting.back();
            waiting.pop_back();
            patch.push_back(at);
            const int x = at % width;
            const int y = at / width;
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
                ++edge;
                if (isInk(colour)) {
                    inks.insert(colour);
                    if (QColor(colour).lightness() < 100)
                        darkInks.insert(colour);
                }
            }
        }
        if (inside && qsizetype(patch.size()) > kLargestHole && inks.size() >= kShadesOfInk &&
            darkInks.size() >= kDarkShadesOfInk && inks.size() * kEdgePerInk >= edge) {
            for (const int at : patch)
                kept[at] = true;
        }
    }
    return kept;
}

} // namespace

void putOnGround(QImage& picture, const QColor& ground, const QList<TextColour>& textColours)
{
    const std::vector<bool> white = paper(picture);
    const auto mix = [](int from, int to, double share) { return int(std::lround(from + (to - from) * share)); };
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            QRgb& pixel = line[x];
            if (pixel == kWhite) {
                if (!white[size_t(y) * picture.width() + x])
                    pixel = ground.rgb();
                continue;
            }
            for (const auto& [drawn, shown] : textColours) {
                if (const std::optional<double> share = shareOfTheWay(pixel, drawn)) {
                    pixel = qRgb(mix(ground.red(), shown.red(), *share), mix(ground.green(), shown.green(), *share),
                                 mix(ground.blue(), shown.blue(), *share));
                    break;
                }
            }
        }
    }
}

} // namespace quenley
