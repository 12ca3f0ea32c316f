#pragma once

#include "platform/data/field.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QCoreApplication>

class QWidget;

// What the two indicator lists share: the script languages of a source, the outline of a function, and the menu that
// inserts the names of the engagement's figures into the source.

namespace quenley {

class DataSet;

const std::vector<Choice>& ScriptLanguages();
/// The outline of a function of that name in that language, which is compared in any case; empty for another one.
QString FunctionTemplate(const QString& language, const QString& functionName);
/// Fills an empty source with the outline of a function when the indicator becomes a function.
void OutlineFunctions(DataSet& indicators, const QString& functionName);

/// Writes what every indicator's element holds of its formula row: ID, code, name, description and script.
template <class Element, class RowType>
void WriteFormula(const Element& element, const RowType& row)
{
    element.ID = row["FORMULA_ID"].toInt64();
    element.Code = row.text("FORMULA_CODE");
    element.Name = row.text("FORMULA_NAME");
    element.Description = row.text("FORMULA_DESCRIPTION");
    element.ScriptType = row.text("FORMULA_TYPE");
    element.Expression = row["FORMULA_EXPRESSION"].orElse(1).toBool();
    element.Source = row.text("FORMULA_SOURCE");
}

/// A group of the insert menu: its caption and the names that it offers.
struct TSourceNames
{
    const char* Caption;
    QStringList Names;
};

/// The insert menu of a source editor. A name goes in followed by "['']", for the code between the quotes.
class TSourceMenu
{
    Q_DECLARE_TR_FUNCTIONS(TSourceMenu)

public:
    TSourceMenu(QWidget& window, DataSet& indicators, const std::vector<TSourceNames>& groups);

    MenuItems Items() const;

private:
    void Insert(const QString& text);
    /// A list that the user may only read takes no names.
    Rule Writable() const;

    QWidget& FWindow;
    DataSet& FIndicators;
    std::vector<TSourceNames> FGroups;
    std::vector<std::unique_ptr<Action>> FActions;
};

} // namespace quenley
