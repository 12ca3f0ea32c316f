#pragma once

#include "platform/grid/vertical/vertical_grid.h"
#include "platform/reflect/reflect.h"

namespace quenley {

/// Lists the properties of an object, nested objects as rows that fold, and writes each change into it at once.
class PropertyInspector : public VerticalGrid
{
public:
    explicit PropertyInspector(const QString& name = {}, QWidget* parent = nullptr);

    /// The object must outlive the inspector, or be replaced by null first.
    void inspect(reflect::Object* object);

    /// The caption for a property's name; by default its words, "IdentifiedRow" giving "Identified row".
    std::function<QString(const QString&)> captionOf;
    /// The user changed a property.
    Hook<> changed;

private:
    std::vector<Line> linesOf(const reflect::Properties& properties);
    Line lineFor(const reflect::Property& property);
};

} // namespace quenley
