#pragma once

#include "platform/report/designer/draft.h"

// What the designer's commands do to a draft. Each is one step to undo, and selects what it has made.

namespace quenley::report {

/// On all selected nodes that have the property. Throws an Error for a value that it cannot take.
void setProperty(Draft& draft, const QString& property, const QString& value);

/// Puts a band where its kind belongs, near the selection. A detail goes one level below the nearest data band.
void addBand(Draft& draft, const QString& kind, bool asDetail = false);
/// Into the selected band, or a new one; without a place, where there is room.
void addObject(Draft& draft, Node object, std::optional<QPointF> place = {});
/// A highlight, a series, a control, a page, a dialog or a style, under the nearest selected node that can hold it.
void addNode(Draft& draft, const QString& kind);
bool canAddNode(const Draft& draft, const QString& kind);

/// Adds a text with the function, such as "SUM", of the selected text's value to the footer of its data band.
void addTotal(Draft& draft, const QString& function);
bool canAddTotal(const Draft& draft);

/// A place for an object: in which band, and where in it.
struct Placement
{
    Path object;
    Path band;
    QRectF rect;
};

/// Bands grow to hold their objects.
void placeObjects(Draft& draft, const QList<Placement>& placements, const QString& series = {});
/// Gives the selected objects a geometry property, such as "x", of the first of them.
void alignObjects(Draft& draft, const QString& property);
/// Not less than its objects need.
void resizeBand(Draft& draft, const Path& band, double height);
/// Exchanges the selected node with its neighbour.
void shiftNode(Draft& draft, int by);
bool canShiftNode(const Draft& draft, int by);

void removeSelection(Draft& draft);
/// The report itself and its last page stay.
bool canRemoveSelection(const Draft& draft);
void pasteNodes(Draft& draft, const QList<Node>& nodes);

void setScript(Draft& draft, const QString& program);

} // namespace quenley::report
