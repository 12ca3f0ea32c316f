#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>

namespace quenley {

/// Fusion with flat controls in the theme's colours.
class FlatStyle : public QProxyStyle
{
public:
    FlatStyle();

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;

protected:
    /// Paints the ground of a text box of many lines that only shows its text, under the text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// These answer false for what they leave to Fusion.
    bool paintPrimitive(PrimitiveElement element, const QStyleOption& option, QPainter& painter,
                        const QWidget* widget) const;
    bool paintControl(ControlElement element, const QStyleOption& option, QPainter& painter,
                      const QWidget* widget) const;
    bool paintComplexControl(ComplexControl control, const QStyleOptionComplex& option, QPainter& painter,
                             const QWidget* widget) const;
    /// Where a slider's marks stand along its track.
    QList<int> sliderMarks(const QStyleOptionSlider& bar, const QWidget* widget) const;

    /// Fusion reads its pictures anew for every call, and every tool bar asks for those of its extension button; they
    /// differ only by the direction of the layout.
    mutable std::map<std::pair<StandardPixmap, bool>, QIcon> m_standardIcons;
};

} // namespace quenley
