/*
 * Supplies what the windows of the indicator lists need for scripts: the languages, the outline of
 * a function in each, and a menu that inserts names into the source. The menu creates its actions
 * once, in the constructor, and Items later groups them by counting through them in the same
 * order. An insertion first puts the data set into editing and then writes into the window's text
 * editor, which it looks up by name.
 */
#include "methodology/reference_editors/indicators/indicator_source.h"

#include "platform/data/data_set.h"

#include <QPlainTextEdit>

namespace quenley {
namespace {

/// A division that gives 0 where the divisor is 0; the script's IIF takes its arguments with commas.
const QString kSafeDivision = "IIF(Y=0,0,X/Y)";

} // namespace

// Each value here needs its branch in FunctionTemplate; a language without one gets an empty
// outline.
const std::vector<Choice>& ScriptLanguages()
{
    static const std::vector<Choice> languages{{QString("PascalScript"), "PascalScript"},
                                               {QString("C++Script"), "C++Script"},
                                               {QString("JScript"), "JScript"},
                                               {QString("BasicScript"), "BasicScript"}};
    return languages;
}

QString FunctionTemplate(const QString& language, const QString& name)
{
    // The name is lowered once, so the literals below must be in lower case: "C++Script" matches
    // as "c++script".
    const QString lower = language.toLower();
    if (lower == "pascalscript")
        return QString("function %1: Variant; begin\r\n  Result := 0\r\nend;\r\nbegin\r\nend.").arg(name);
    if (lower == "c++script")
        return QString("Variant %1() {\r\n  return 0;\r\n}\r\n{}").arg(name);
    if (lower == "basicscript")
        return QString("function %1\r\n  return 0\r\nend function").arg(name);
    if (lower == "jscript")
        return QString("function %1() { return 0; }").arg(name);
    return {};
}

void OutlineFunctions(DataSet& indicators, const QString& functionName)
{
    indicators.onChange("FORMULA_EXPRESSION", [&indicators, functionName] {
        // A null type counts as an expression and gets no outline. Text already in the source is
        // never replaced, and a later change of the language does not rewrite the outline, since
        // only the type is watched.
        if (!indicators["FORMULA_EXPRESSION"].orElse(1).toBool() && indicators.text("FORMULA_SOURCE").isEmpty())
            indicators.set("FORMULA_SOURCE", FunctionTemplate(indicators.text("FORMULA_TYPE"), functionName));
    });
}

TSourceMenu::TSourceMenu(QWidget& window, DataSet& indicators, const std::vector<TSourceNames>& groups)
    : FWindow(window), FIndicators(indicators), FGroups(groups)
{
    for (const TSourceNames& group : FGroups)
        for (const QString& name : group.Names)
            FActions.push_back(std::make_unique<Action>(
                &window, "acInsert" + name, name, "formula",
                ActionOptions{.run = [this, name] { Insert(name + "['']"); }, .enabled = Writable()}));
    // Must stay the last action, because Items takes it with back().
    FActions.push_back(
        std::make_unique<Action>(&window, "acInsertSafeDivision", kSafeDivision, "formula",
                                 ActionOptions{.run = [this] { Insert(kSafeDivision); }, .enabled = Writable()}));
}

Rule TSourceMenu::Writable() const
{
    return [this] { return !FIndicators.isReadOnly(); };
}

MenuItems TSourceMenu::Items() const
{
    MenuItems menu;
    // Runs on across the groups. With groups of 4, 4 and 6 names, the third starts at index 8, the
    // names end at 13, and the division is at 14.
    size_t action = 0;
    for (const TSourceNames& group : FGroups) {
        MenuItems entries;
        for (qsizetype i = 0; i < group.Names.size(); ++i)
            entries.emplace_back(*FActions[action++]);
        menu.emplace_back(SubMenu{tr(group.Caption), {}, std::move(entries)});
    }
    menu.emplace_back(*FActions.back());
    return menu;
}

void TSourceMenu::Insert(const QString& text)
{
    // With no indicator yet, the name starts a new one.
    if (FIndicators.currentId() == kNoRow)
        FIndicators.append();
    else
        FIndicators.edit();
    // Looked up at each insertion because the menu is constructed before the window lays out its
    // controls. The editor must carry the field's name as its object name; otherwise no text is
    // inserted.
    if (auto* source = FWindow.findChild<QPlainTextEdit*>("FORMULA_SOURCE")) {
        // Inserts at the cursor and replaces a selection; the focus then returns to the editor so
        // that typing can go on.
        source->insertPlainText(text);
        source->setFocus();
    }
}

} // namespace quenley
