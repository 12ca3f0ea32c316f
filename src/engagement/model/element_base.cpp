#include "engagement/model/element_base.h"

namespace quenley {

Params MarkParams(const TReviewMark& mark)
{
    return {{"FLAG", int(mark.Set)},
            {"MARKED_ON", mark.Set ? Value(mark.On) : Value()},
            {"MARKED_BY", mark.Set ? Value::idOrNull(mark.By) : Value()}};
}

} // namespace quenley
