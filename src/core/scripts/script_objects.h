#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace quenley {

/// The root of whatever asks for a script object (an engagement, one of its items) and of whatever is handed out.
/// Both sides find out what they have got with dynamic_cast.
class IScriptObject
{
public:
    virtual ~IScriptObject() = default;
};

using TScriptObjectPtr = std::shared_ptr<IScriptObject>;

/// Hands out an object that has an owner already.
TScriptObjectPtr Borrowed(IScriptObject* object);

/// Returns the object for the invoker, or none when it cannot serve that invoker. Absent parameters are null.
using TGetObjectProc = std::function<TScriptObjectPtr(IScriptObject* invoker, const QVariant& params)>;

struct TScriptObjectItem
{
    TGetObjectProc Proc;
    QString TemplateType; ///< The kind of template data, such as "Reports.Questions".
    QString Caption;      ///< Defaults to the name.
    QString Group;        ///< Defaults to the part of the name before its first dot.
    bool AcceptParams = false;
};

/// Lets templates obtain data objects by dotted name from modules that they do not know.
class TScriptObjects
{
public:
    /// Replaces an earlier registration of the name. Names are case-sensitive.
    void RegisterObject(const QString& name, TScriptObjectItem item);

    /// None for a name that is not registered.
    TScriptObjectPtr GetObject(IScriptObject* invoker, const QString& name, const QVariant& params = {}) const;

    const std::map<QString, TScriptObjectItem>& Items() const { return FScriptObjects; }

private:
    std::map<QString, TScriptObjectItem> FScriptObjects;
};

TScriptObjects& ScriptObjects();

class IVelScripts
{
public:
    virtual ~IVelScripts() = default;

    /// None for an empty or unknown object text.
    virtual TScriptObjectPtr GetInterface(IScriptObject* invoker, const QString& objectText,
                                          const QVariant& params) = 0;
};

class TVelScripts : public IVelScripts
{
public:
    TScriptObjectPtr GetInterface(IScriptObject* invoker, const QString& objectText, const QVariant& params) override;
};

} // namespace quenley
