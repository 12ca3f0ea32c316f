#pragma once

#include "ui/templates/base/template_form.h"

namespace quenley {

/// Makes and finds the windows that belong to the application rather than to their caller. Such a window is destroyed
/// when it closes with FreeOnClose, and otherwise when the program stops; refer to it through a QPointer.
class TFormUtils
{
public:
    /// A child of the main window is shown at once; any other waits for ShowIt or ShowModal.
    template <class T, class... Arguments>
    static T& CreateForm(Arguments&&... arguments)
    {
        T& form = *new TInstance<T>(std::forward<Arguments>(arguments)...);
        Adopt(form);
        return form;
    }

    /// The open window of a class that allows only one, or else a new one.
    template <class T, class... Arguments>
    static T& GetOrCreateForm(Arguments&&... arguments)
    {
        T* const open = T::MultipleInstances ? nullptr : FindForm<T>();
        return open ? *open : CreateForm<T>(std::forward<Arguments>(arguments)...);
    }

    /// GetOrCreateForm, then ShowIt.
    template <class T, class... Arguments>
    static T& ShowForm(Arguments&&... arguments)
    {
        T& form = GetOrCreateForm<T>(std::forward<Arguments>(arguments)...);
        form.ShowIt();
        return form;
    }

    /// The window that an owner keeps to show again, while it may be: null, and the pointer cleared, once it has closed
    /// for good and waits only for its deletion, so that the owner makes a new one rather than bring back one that is
    /// on its way out. Such a window goes at once, so that what it does as it goes, such as closing the data that it
    /// shares with its owner or letting go of the owner, is done before the new one opens, and not to it.
    template <class T>
    static T* Kept(QPointer<T>& window)
    {
        if (window && Finish(*window))
            window = nullptr;
        return window.data();
    }

    /// The same for an owner that holds its window by an interface of its own; the window clears the pointer itself
    /// as it goes, or else it is cleared here.
    template <class T>
    static T* Kept(T*& window)
    {
        if (auto* object = dynamic_cast<QObject*>(window); object && Finish(*object))
            window = nullptr;
        return window;
    }

    /// The oldest window of exactly that class, or null.
    template <class T>
    static T* FindForm()
    {
        return static_cast<T*>(FindForm(typeid(T)));
    }

    /// All existing windows, whoever owns them, the oldest first.
    static QList<TVelTemplateBaseForm*> Forms();

    /// Whether a window of the kind is on the screen or has a tab. A start window does not count.
    static bool AnyTemplateFormOpen() { return AnyOpen(wkForm); }
    static bool AnyRibbonFormOpen() { return AnyOpen(wkRibbonForm); }

    enum TOnRefusal { GoOn, Stop };
    /// Closes the youngest first, but for start windows, which go with the main window. With Stop, the first window
    /// that refuses ends it, so that the user who cancels its question keeps the windows not yet closed. False when a
    /// window stays open.
    static bool CloseTemplateForms(TOnRefusal onRefusal = GoOn) { return CloseForms(wkForm, onRefusal); }
    static bool CloseRibbonForms(TOnRefusal onRefusal = GoOn) { return CloseForms(wkRibbonForm, onRefusal); }

    /// At the program's stop: destroys the application's windows without asking.
    static void DestroyForms();

private:
    friend class TVelTemplateBaseForm;

    static void Remember(TVelTemplateBaseForm& form);
    static void Forget(TVelTemplateBaseForm& form);
    static void Adopt(TVelTemplateBaseForm& form);
    static TVelTemplateBaseForm* FindForm(const std::type_info& type);
    static bool Finish(QObject& window);
    static QList<QPointer<TTemplateWindow>> OpenForms(TWindowKind kind);
    static bool AnyOpen(TWindowKind kind);
    static bool CloseForms(TWindowKind kind, TOnRefusal onRefusal);
};

} // namespace quenley
