#pragma once

#include "methodology/model/item_kinds.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"

#include <QApplication>
#include <QClipboard>

namespace quenley::test {

/// Stands in for the editor of a kind: it is saved as it is, without a window.
template <int Kind>
class AcceptedItem : public TBasicStepItem
{
public:
    explicit AcceptedItem(const TStepItemPlace& place)
        : TBasicStepItem(place, StepItemsFactory().TypeByIndex(Kind).ID())
    {
    }

    bool Edit() override { return true; }
};

/// Keeps its file in memory, as the file kind keeps it in the database.
class HeldFile : public TBasicStepItem
{
public:
    explicit HeldFile(const TStepItemPlace& place) : TBasicStepItem(place, sitFile) {}

    bool Edit() override { return true; }
    void TakeFile(const QString& path) override { content = readFile(path); }
    QByteArray PackageData() override { return content; }
    void LoadPackageData(const QByteArray& data) override { content = data; }

    QByteArray content;
};

template <int... Kinds>
void registerAcceptedItems(std::integer_sequence<int, Kinds...>)
{
    (StepItemsFactory().ReplaceStructItem<AcceptedItem<Kinds>>(StepItemsFactory().TypeByIndex(Kinds).ID()), ...);
}

/// The program with a kind class behind every kind that users create.
class StructureEditing : public testing::Test
{
protected:
    StructureEditing()
    {
        registerAcceptedItems(std::make_integer_sequence<int, 13>());
        StepItemsFactory().ReplaceStructItem<HeldFile>(sitFile);
    }

    TAuditStructStepsForm& editor() const
    {
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        if (!form)
            throw Error("No structure editor is open");
        return *form;
    }

    /// The list of methodologies, with the editor of the one that is named.
    TAuditStructStepsForm& openEditor(const QString& name)
    {
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", name);
        app.ui.trigger(library, "acEditMethod");
        return editor();
    }

    static void focus(TAuditStructStepsForm& form, TStepNode& step) { ASSERT_TRUE(form.Steps.select(&step)); }

    TestApp app;
};

} // namespace quenley::test
