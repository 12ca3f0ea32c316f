#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

namespace quenley {

/// The office paints the controls of its dialogs each on white of its own, whatever the colours it was given, so in
/// a dark palette its picture of a dialog stands in white between its controls, and each letter drawn there in one
/// of the palette's text colours in a light rim, its edges blended with that white. This puts the picture on the
/// window's ground instead: the white becomes the ground, and each letter drawn on it, pixel by pixel, the same share
/// of the way from the ground to its colour. A preview's paper stays white, with its black letters, and so does what
/// a control draws on a field of its own, such as the names in a list.
///
/// The office draws the texts of a dialog open while the user chooses another palette in the colours of the one that
/// it opened in, and some fields, such as a list's, keep that palette's colour too: each text colour is given as the
/// colour it is drawn in and the colour it is to show in, and each ground so.
struct TextColour
{
    QColor drawn;
    QColor shown;
};
struct DialogGround
{
    QColor drawn;
    QColor shown;
    /// The colours of the texts drawn on it.
    QList<TextColour> texts;
    /// Above one, a patch of its colour is taken for it only when it has that many pixels and a text drawn on it: a
    /// grey of the office's own may also be a shade of a black letter's edge, a colour's sample or a preview's drawing.
    qsizetype least = 1;
};
/// The first ground is the office's white, on which a preview's paper keeps its own. `drawings` are the areas that
/// the dialog's controls draw themselves: a preview among them keeps its paper also where nothing frames it off the
/// white of the controls around it.
void putOnGround(QImage& picture, const QList<DialogGround>& grounds, const QList<QRect>& drawings = {});

} // namespace quenley
