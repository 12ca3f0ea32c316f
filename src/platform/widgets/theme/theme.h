#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QStringList>

#include <functional>

class QWidget;

namespace quenley {

/// The colours of the current palette that QPalette has no role for.
enum class Tone {
    Text,
    Muted, ///< Secondary text, zero and null values, inactive rows.
    Accent,
    OnAccent, ///< Text on the accent colour.
    Positive,
    Negative,
    Warning,
    Violet,
    Window,
    Surface, ///< The background of inputs, lists and the ribbon.
    Header,  ///< The background of column titles, footers and group rows.
    Border,  ///< The outline of inputs and buttons.
    Line,    ///< Hairlines: grid lines, separators.
    Hover,
    Selection, ///< A soft accent, under which ordinary text stays readable.
    Info,      ///< The ground of what the user reads but does not type: computed and read-only columns, a filter.
};

QColor themeColor(Tone tone);

/// The colours of the light palette "Default", which paper keeps in every palette: what is written into a document,
/// such as the shading of a sheet's cells, is printed and read on white.
QPalette paperPalette();

/// `from` moved towards `to` by `share` (0 to 1).
QColor mixColors(const QColor& from, const QColor& to, double share);

/// A background chosen for a light window (a colour of the settings), fitted to the current palette so
/// that ordinary text is readable on it.
QColor themedBackground(const QColor& color);

/// The same for a text colour.
QColor themedForeground(const QColor& color);

/// Gives the widget the colours that `colours` sets on the program's palette, now and again at each change of
/// palette, so that colours taken from the palette's roles, such as a box grounded on the info colour, stay those of
/// the palette in use. The roles it leaves alone follow the palette as ever. Null gives the widget the palette's own.
void setPaletteColours(QWidget& widget, std::function<void(QPalette&)> colours);

/// The look of the whole program. A change shows at once in every open window.
class Theme : public QObject
{
    Q_OBJECT

public:
    static Theme& instance();

    /// Installs the style, the font and the palette. Called once at start.
    void install();

    static QStringList paletteNames();
    QString paletteName() const;
    /// An unknown name gives the palette "Default".
    void setPaletteName(const QString& name);
    bool isDark() const;

    /// Draws the controls in the desktop's own style instead of ours.
    void setNativeStyle(bool native);

    /// Shows in every open editor and grid that displayFormats() or the default QLocale changed.
    void formatsChanged();

signals:
    /// The palette, the style or the formats changed.
    void changed();

private:
    Theme() = default;
    void applyPalette();
    void applyStyle();

    QString m_desktopStyle;
    bool m_native = false;
};

/// Dynamic properties of a widget that our style honours when they are true.
inline constexpr const char* kPrimaryProperty = "primary"; ///< A push button in the accent colour.
inline constexpr const char* kRefusedProperty = "refused"; ///< An input whose text was refused.
inline constexpr const char* kLockedProperty = "locked";   ///< An editor that only shows its value.

/// A dynamic property, true on a pane that shows paper, such as a page of a preview or of an office document, which
/// is white in every palette.
inline constexpr const char* kPaperProperty = "paper";

/// The distances that keep every window evenly spaced.
namespace spacing {
inline constexpr int kWindowMargin = 12;
inline constexpr int kItems = 8;
inline constexpr int kColumns = 14;
} // namespace spacing

} // namespace quenley
