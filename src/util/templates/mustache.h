#pragma once

#include "util/templates/mustache_objects.h"

namespace quenley {

/// Fills templates from a list of objects.
///
/// {{Object.Property}} is replaced by a value, without any escaping; {{#Object}}...{{/Object}} is repeated for each row
/// of the object. Sections run first. Whatever names no object or property stays as it is.
class TMustacheParser
{
public:
    /// With a list of its own.
    TMustacheParser() : FList(FOwnList.emplace()) {}
    explicit TMustacheParser(TMustacheObjectList& list) : FList(list) {}
    Q_DISABLE_COPY_MOVE(TMustacheParser)

    TMustacheObjectList& List() const { return FList; }

    QString Parse(const QString& text) const;

private:
    QString ExpandSections(const QString& text) const;
    QString FillPlaceholders(const QString& text) const;

    std::optional<TMustacheObjectList> FOwnList;
    TMustacheObjectList& FList;
};

} // namespace quenley
