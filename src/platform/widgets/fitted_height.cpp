/*
 * Sets a window's height to what its layout asks and remembers it in m_height. fit() starts the
 * following, and follow() adjusts the height until it meets one that is neither m_height nor the
 * window's minimum; then it stops until fit() is called again.
 */
#include "platform/widgets/fitted_height.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace quenley {
namespace {

/// Wrapped texts ask for the lines they take at the window's width, not at the width that their size hint guesses.
int heightFor(QWidget& window)
{
    // Brings a pending layout up to date, so that the sizes asked for below are current.
    if (window.layout())
        window.layout()->activate();
    const int asked = window.hasHeightForWidth() ? window.heightForWidth(window.width()) : window.sizeHint().height();
    // The screen's limit is applied last and wins over the minimum: with 1000 available, no more
    // than 950 is given.
    return std::min(std::max(asked, window.minimumHeight()), window.screen()->availableSize().height() * 95 / 100);
}

} // namespace

void FittedHeight::fit(QWidget& window, bool keepCentre)
{
    QRect fitted = window.geometry();
    fitted.setHeight(m_height = heightFor(window));
    if (keepCentre)
        fitted.moveCenter(window.geometry().center());
    m_following = true;
    window.setGeometry(fitted);
}

void FittedHeight::follow(QWidget& window)
{
    if (!m_following || !window.isVisible())
        return;
    if (window.height() != m_height && window.height() != window.minimumHeight()) {
        m_following = false;
        return;
    }
    if (const int wanted = heightFor(window); wanted != window.height())
        window.resize(window.width(), m_height = wanted);
    else
        m_height = wanted;
}

bool FittedHeight::holds(const QWidget& window) const
{
    return m_following && window.height() == m_height;
}

} // namespace quenley
