/*
 * Keeps two lists of windows: all existing ones, in the order they were remembered, and those that
 * the application owns. Adopt fills the second; searching and closing work from the first.
 * CloseForms goes through close(), which a window can refuse, whereas DestroyForms deletes
 * whatever the application still owns.
 */
#include "ui/templates/base/form_utils.h"

#include "core/services/process_state.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/ribbon/window_tabs.h"

#include <ranges>

namespace quenley {
namespace {

QList<TVelTemplateBaseForm*> existingForms;
// An entry turns null when its window is deleted elsewhere; Adopt prunes such entries, and
// deleting one in DestroyForms does nothing.
QList<QPointer<TVelTemplateBaseForm>> applicationForms;

bool HasTab(QWidget* window)
{
    const auto* tabs = VelMainForm ? VelMainForm->findChild<WindowTabs*>() : nullptr;
    return tabs && tabs->windows().contains(window);
}

} // namespace

QList<TVelTemplateBaseForm*> TFormUtils::Forms()
{
    return existingForms;
}

void TFormUtils::Remember(TVelTemplateBaseForm& form)
{
    existingForms << &form;
}

void TFormUtils::Forget(TVelTemplateBaseForm& form)
{
    existingForms.removeOne(&form);
}

void TFormUtils::Adopt(TVelTemplateBaseForm& form)
{
    form.FOwnedByApplication = true;
    applicationForms.removeAll(nullptr);
    applicationForms << &form;

    auto* window = dynamic_cast<TTemplateWindow*>(&form);
    if (window && window->IsMDIChild() && !window->SetNotVisible)
        window->ShowIt();
}

TVelTemplateBaseForm* TFormUtils::FindForm(const std::type_info& type)
{
    // Class() gives the type that TInstance wraps, so a window of a derived class does not match.
    const auto found = std::ranges::find_if(existingForms, [&](auto* form) { return form->Class() == type; });
    return found == existingForms.end() ? nullptr : *found;
}

/// A window of ours that closed with FreeOnClose is no longer among the existing ones; one that is not modal waits
/// for its deletion, which it is given now.
bool TFormUtils::Finish(QObject& window)
{
    auto* form = dynamic_cast<TVelTemplateBaseForm*>(&window);
    if (!form || std::ranges::find(existingForms, form) != existingForms.end())
        return false;
    // A modal window is not deleted while its loop runs; the result is still true, so the owner
    // drops its pointer.
    if (form->FReleased && !form->IsModal())
        delete form;
    return true;
}

QList<QPointer<TTemplateWindow>> TFormUtils::OpenForms(TWindowKind kind)
{
    QList<QPointer<TTemplateWindow>> open;
    for (TVelTemplateBaseForm* form : existingForms) {
        auto* window = dynamic_cast<TTemplateWindow*>(form);
        if (window && window->Kind() == kind && (window->isVisible() || HasTab(window)))
            open << window;
    }
    return open;
}

bool TFormUtils::AnyOpen(TWindowKind kind)
{
    return std::ranges::any_of(OpenForms(kind), [](const auto& window) { return !window->StartWindow; });
}

bool TFormUtils::CloseForms(TWindowKind kind, TOnRefusal onRefusal)
{
    bool allClosed = true;
    const auto windows = OpenForms(kind);
    // Closing can delete windows and change existingForms, so the loop runs over a copy of guarded
    // pointers. With A, B and C opened in that order and B refusing, Stop closes C and leaves A
    // unasked; GoOn goes on to A.
    for (const auto& window : std::views::reverse(windows)) {
        if (window && window->StartWindow)
            continue;
        if (window && !window->close())
            allClosed = false;
        keepPainting();
        if (!allClosed && onRefusal == Stop)
            break;
    }
    return allClosed;
}

void TFormUtils::DestroyForms()
{
    while (!applicationForms.isEmpty())
        delete applicationForms.takeLast();
}

} // namespace quenley
