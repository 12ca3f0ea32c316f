#pragma once

#include "util/templates/mustache_objects.h"

namespace quenley {

/// How a value goes into the text: as it is, or as text of an HTML document, whose markup it then cannot change.
enum class TMustacheValues { Plain, Html };

/// Fills templates from a list of objects.
///
/// {{Object.Property}} is replaced by a value; {{#Object}}...{{/Object}} is repeated for each row of the object.
/// Sections run first, so a placeholder outside them reads the row that the last section left current. What a section
/// filled is not looked at again: a value that reads like a placeholder stays as it is. Whatever names no object or
/// property stays as it is.
class TMustacheParser
{
public:
    /// With a list of its own.
    TMustacheParser() : FList(FOwnList.emplace()) {}
    explicit TMustacheParser(TMustacheObjectList& list) : FList(list) {}
    Q_DISABLE_COPY_MOVE(TMustacheParser)

    TMustacheObjectList& List() const { return FList; }

    QString Parse(const QString& text, TMustacheValues values = TMustacheValues::Plain) const;

private:
    /// Template text still to be filled, or text that a section has filled.
    struct TPiece
    {
        QString Text;
        bool Filled = false;
    };
    using TPieces = std::vector<TPiece>;

    struct TTemplate;

    /// Fills the part [from, to) of the template; sections nested `depth` deep stand around it.
    QString Parse(const TTemplate& source, qsizetype from, qsizetype to, TMustacheValues values, int depth) const;
    TPieces ExpandSections(const TTemplate& source, qsizetype from, qsizetype to, TMustacheValues values,
                           int depth) const;
    QString FillPlaceholders(const QString& text, TMustacheValues values) const;

    std::optional<TMustacheObjectList> FOwnList;
    TMustacheObjectList& FList;
};

} // namespace quenley
