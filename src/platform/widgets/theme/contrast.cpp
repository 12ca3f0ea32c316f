#include "platform/widgets/theme/contrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quenley {

double contrastRatio(const QColor& one, const QColor& other)
{
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    // The list form of minmax returns values; the two-argument form would return references to the temporaries.
    const auto [darker, lighter] = std::minmax({luminance(one), luminance(other)});
    return (lighter + 0.05) / (darker + 0.05);
}

namespace {

QColor findReadableShade(const QColor& color, const QColor& background, double least)
{
    const bool onLight = background.lightnessF() >= 0.5f;
    const bool grey = color.hslHueF() < 0;
    const float hue = grey ? 0.f : color.hslHueF();
    const float saturation = grey ? 0.f : color.hslSaturationF();
    const auto [low, high] = std::minmax({color.lightnessF(), background.lightnessF()});
    // In steps of a hundredth, the first shade that reads is the nearest to the colour; black and white end the way.
    for (int step = 0; step <= 100; ++step) {
        const float lightness = std::clamp(onLight ? low - step / 100.f : high + step / 100.f, 0.f, 1.f);
        const QColor shade = QColor::fromHslF(hue, saturation, lightness);
        if (contrastRatio(shade, background) >= least)
            return shade;
    }
    return onLight ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

QColor readableShade(const QColor& color, const QColor& background, double least)
{
    // A window paints the same few pairs over and over (a matrix's cells, a tab's mark), and finding a shade takes up
    // to a hundred tries: each pair is looked for once.
    struct Found
    {
        QColor color, background;
        double least;
        QColor shade;
    };
    constexpr size_t kRemembered = 64;
    thread_local std::vector<Found> found;
    for (const Found& entry : found)
        if (entry.color == color && entry.background == background && entry.least == least)
            return entry.shade;
    if (found.size() == kRemembered)
        found.clear();
    return found.emplace_back(color, background, least, findReadableShade(color, background, least)).shade;
}

} // namespace quenley
