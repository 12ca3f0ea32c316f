#pragma once

#include <QColor>
#include <QImage>
#include <QList>

namespace quenley {

/// The office paints the controls of its dialogs each on white of its own, whatever the colours it was given, so in
/// a dark palette its picture of a dialog stands in white between its controls, and each letter drawn there in one
/// of the palette's text colours in a light rim, its edges blended with that white. This puts the picture on the
/// window's `ground` instead: the white becomes the ground, and each pixel on the way from white to one of the text
/// colours the same share of the way from the ground to it. A preview's paper stays white, with its black letters.
///
/// The office draws the texts of a dialog open while the user chooses another palette in the colours of the one that
/// it opened in: each text colour is given as the colour it is drawn in and the colour it is to show in.
struct TextColour
{
    QColor drawn;
    QColor shown;
};
void putOnGround(QImage& picture, const QColor& ground, const QList<TextColour>& textColours);

} // namespace quenley
