#pragma once

class QWidget;

namespace quenley {

/// The height of a window that is as high as what it shows. It opens as high as its layout asks, and follows the
/// layout both ways while what it shows grows and shrinks: Qt by itself only makes a window higher when its content
/// needs more, and keeps the room when the content gives it back. A height that the user gives it holds from then on.
class FittedHeight
{
public:
    /// Makes `window` as high as its layout asks, within the screen, keeping its centre when `keepCentre`; from then on
    /// it follows its layout.
    void fit(QWidget& window, bool keepCentre);
    /// For the window's LayoutRequest, which arrives after its layout has taken in the change: a height that is still
    /// the one this gave, or the least that the layout allows, follows the layout and keeps the window's top. Any
    /// other is the user's, and holds.
    void follow(QWidget& window);
    /// Whether the window is as high as this made it, rather than as high as the user left it.
    bool holds(const QWidget& window) const;

private:
    int m_height = 0;
    bool m_following = false;
};

} // namespace quenley
