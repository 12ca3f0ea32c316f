#pragma once

#include "platform/report/model/node.h"
#include "platform/script/variant.h"

#include <QWidget>

namespace quenley::report {

class Formulas;

/// The controls of a template's dialog, one below the other, each with its caption.
class DialogForm : public QWidget
{
public:
    /// The initial values are by the names of the controls.
    explicit DialogForm(const Node& dialog, const QMap<QString, script::Variant>& values = {});

    QMap<QString, script::Variant> values() const;

private:
    QWidget* makeControl(const Node& control, const script::Variant& value);

    QMap<QString, std::function<script::Variant()>> m_readers;
};

/// Asks the user, and leaves each answer in the variable named after its control. Throws Abort when cancelled.
void runDialog(const Node& dialog, Formulas& formulas);

} // namespace quenley::report
