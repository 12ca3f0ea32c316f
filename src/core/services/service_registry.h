#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace quenley {

/// Services that are declared in core/ as interfaces and implemented further up. Their modules register how to make
/// them; each is made on its first request and lives until this object goes, the youngest being released first.
class TServiceRegistry
{
public:
    TServiceRegistry() = default;
    TServiceRegistry(const TServiceRegistry&) = delete;
    TServiceRegistry& operator=(const TServiceRegistry&) = delete;
    ~TServiceRegistry();

    /// Replaces an earlier registration of the interface. Registrations outlive the registry objects.
    template <class Interface, class Implementation>
    static void Register()
    {
        AddFactory(typeid(Interface*), [] { return std::shared_ptr<Interface>(std::make_shared<Implementation>()); });
    }

    /// The same for an implementation whose constructor takes arguments.
    template <class Interface>
    static void Register(std::function<std::shared_ptr<Interface>()> make)
    {
        AddFactory(typeid(Interface*), std::move(make));
    }

    template <class Interface>
    static bool Has()
    {
        return HasFactory(typeid(Interface*));
    }

    /// Raises an error when no module has registered the interface.
    template <class Interface>
    Interface& Get()
    {
        return *static_cast<Interface*>(Instance(typeid(Interface*)));
    }

    /// Releases the services made so far. While it does, those already released are refused rather than made anew.
    void Release();

private:
    static void AddFactory(std::type_index type, std::function<std::shared_ptr<void>()> factory);
    static bool HasFactory(std::type_index type);
    void* Instance(std::type_index type);

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> FInstances;
    bool FReleasing = false;
};

} // namespace quenley
