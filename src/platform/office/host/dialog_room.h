#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QVariantList>

#include <utility>

namespace quenley::office {

/// Makes the office lay its dialogs out for a screen whose free area is that size. The office without a display
/// believes its screen is 1,024 by 768 pixels, which it has built in with no setting, and gives a dialog at most that
/// less its margins: the table of contents, which asks 1,119, was laid out in 959 and cut its sample page. Nothing
/// changes where this build of the office is not laid out as the one this was written against.
void setScreenArea(QSize available);

/// How many pixels wider the office's window of that number has to be for the columns of its lists to show whole.
/// The office lays a list out as wide as the controls around it, whatever the widths it gives the list's columns, and
/// cuts the titles beyond its edge (the bookmarks' "Hidden" shows as "Hidde…"). 0 where they show, where the window
/// is unknown, or where this build of the office lacks the accessors.
int columnsOverflow(unsigned window);

/// The places, in the office's window of that number, of the lists that show and have no entries, with column titles
/// or without: the office leaves such a list blank, where the program's own lists say that they have none. Empty
/// where the window is unknown or where this build of the office lacks the accessors. Only reads the window's
/// controls.
QList<QRect> emptyLists(unsigned window);

/// The places, in the office's window of that number, of the areas that show and that a control draws itself, such
/// as a preview's page of samples; empty where the window is unknown or this build of the office lacks the accessors.
QList<QRect> drawingAreas(unsigned window);

/// The places of the push buttons that show in the office's window of that number and are disabled; empty where the
/// window is unknown or this build of the office lacks the accessors.
QList<QRect> disabledButtons(unsigned window);

/// The radio buttons that show in the office's window of that number: for each its place, whether it is enabled, and
/// whether it is the chosen one, as `Qt::CheckState`, from what it tells assistive programs; empty where the window is
/// unknown or this build of the office lacks the accessors.
QVariantList radioButtons(unsigned window);

/// The check boxes that show in the office's window of that number: for each its place, whether it is enabled, and its
/// state, as `Qt::CheckState`, from what it tells assistive programs; empty where the window is unknown or this build
/// of the office lacks the accessors.
QVariantList checkBoxes(unsigned window);

/// Makes each page of samples that the office's window of that number shows, such as the table of contents', show its
/// page whole across its width. The office draws such a page from a sample document of the dialog's own, at the zoom
/// of that document's hidden view, which it sets to fit a window that nobody shows, and so at its full size: its
/// lines ran off the area's edge. The zoom of that view is set to fit the area that shows it; no document changes.
void fitSamplePages(unsigned window);

/// Makes the captions of each list of icons in the office's window of that number, such as the Hyperlink dialog's
/// pages, fit the width that the office gives each entry, 100 pixels whatever the caption, in a font as much smaller
/// as that takes: "New Document" was cut to "New Docu…".
void fitIconCaptions(unsigned window);

/// The fields of the office's window of that number that edit a text of their own, such as the spelling dialog's
/// sentence: for each its place, its text (paragraphs on lines of their own), its runs of one colour as start, length
/// and 0xRRGGBB (the office's automatic colour all ones), its caret's index while it has the focus or -1, and the
/// family and size in points of its first letter. The office draws such a field a few pixels too high, its caret too,
/// and only up to its first change of colour; this reads what it holds from the field's own description for assistive
/// programs, never from the document.
QVariantList textFields(unsigned window);

} // namespace quenley::office
