#pragma once

#include "app/main_window/main_form.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::test {

/// The classes of the methodology's items and of the engagement's papers as they stood before a program object, put
/// back once its program has ended.
class ItemClassesKept
{
protected:
    ItemClassesKept() = default;
    ~ItemClassesKept()
    {
        StepItemsFactory() = m_methodology;
        TAuditDataItemClasses::Restore(std::move(m_papers));
    }

private:
    TStepItemsFactory m_methodology = StepItemsFactory();
    TAuditDataItemClasses::TKinds m_papers = TAuditDataItemClasses::Registrations();
};

/// The whole program, with all its modules and its main window, running inside the test.
///
///     TestApp app;
///     auto& form = app.open<TUnitsForm>("acNomUnits");
class TestApp : private ItemClassesKept, public TestServices
{
public:
    explicit TestApp(Place place = Embedded, Start start = AsAdministrator);
    /// On a database that another process keeps. Not started.
    explicit TestApp(const ConnectionOptions& existing);

    /// Throws when the program is not running.
    TMain& mainWindow();

    /// Runs a command of the main window.
    void trigger(const QString& actionName) { ui.trigger(mainWindow(), actionName); }

    /// Runs the command and returns the window that it has opened.
    template <class Form>
    Form& open(const QString& actionName)
    {
        trigger(actionName);
        Form* const form = TFormUtils::FindForm<Form>();
        if (!form)
            throw Error(actionName + " opened no such window");
        return *form;
    }

protected:
    bool startProgram() override;
    void closeWindows() override;
};

} // namespace quenley::test
