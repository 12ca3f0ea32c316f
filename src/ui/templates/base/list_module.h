#pragma once

#include "ui/templates/base/form_utils.h"

namespace quenley {

/// The module object of a feature whose Edit opens its window, or brings the open one to the front. Register it as
/// it is, `RegisterModule<INomCurrency, TListModule<INomCurrency, TNomCurrencyFormEdit>>()`, or derive from it for
/// the interface's other operations.
template <class Interface, class Form>
class TListModule : public Interface
{
public:
    void Edit() override { TFormUtils::ShowForm<Form>(); }
};

} // namespace quenley
