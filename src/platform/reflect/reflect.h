#pragma once

#include "platform/reflect/codec.h"

#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class QFont;

namespace quenley::reflect {

class Properties;

/// A class whose properties can be listed, read and written by name. It names them in order, one line each:
///
///     void TSample::describe(reflect::Properties& p)
///     {
///         TBaseSample::describe(p);                                   // inherited ones first
///         p.add("Size", Size);                                        // a data member
///         p.add("Seed", this, &TSample::Seed, &TSample::SetSeed);     // a getter and a setter
///         p.add("Total", this, &TSample::Total).stored(false);        // read-only, and not saved
///         p.add("Label", [this] { return Label(); });                 // or functions
///         p.add("Options", Options);                                  // another reflect::Object, or a pointer to one
///         p.addList("Strata", FStrata);                               // std::vector<std::unique_ptr<TStratum>>
///     }
class Object
{
public:
    virtual ~Object() = default;
    virtual void describe(Properties& p) = 0;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

/// The name of a class without its namespaces.
QString className(const std::type_info& type);

/// One property of one object. It refers to the object and must not outlive it.
class Property
{
public:
    const QString& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    /// Whether it has a value of its own, as all kinds but Object and Foreign do.
    bool isValue() const { return m_kind != Kind::Object && m_kind != Kind::Foreign; }
    bool isWritable() const { return bool(m_set); }
    bool isStored() const { return m_stored; }
    bool hasDefaultValue() const { return m_default.isValid() && m_default == value(); }

    /// See Kind for the types and the texts. What the property cannot take is an Error, and leaves it unchanged.
    QVariant value() const;
    void setValue(const QVariant& value) const;
    QString text() const;
    void setText(const QString& text) const;

    /// The properties of the nested object; nothing when the pointer to it is null or the kind is not Object.
    std::optional<Properties> members() const;

    /// What a Foreign property points to, when it was added as exactly a T*.
    template <class T>
    T* pointer() const
    {
        T* const* found = std::any_cast<T*>(&m_pointer);
        return found ? *found : nullptr;
    }

    /// A property that is not stored is never written to a document, though it is read from one.
    Property& stored(bool isStored);
    /// Declares the value that a writer may leave out.
    template <class T>
    Property& withDefault(const T& value)
    {
        m_default = Codec<T>::encode(value);
        return *this;
    }

private:
    friend class Properties;
    Property(QString name, Kind kind);

    QString m_name;
    Kind m_kind;
    bool m_stored = true;
    QVariant m_default;
    std::function<QVariant()> m_get;
    std::function<void(const QVariant&)> m_set;
    std::function<void(Properties&)> m_describe;
    std::any m_pointer;
};

/// The items of a collection. Each is known by its class name.
struct Items
{
    std::vector<Object*> objects{};
    /// Appends a new item of the class named; null when the collection does not hold that class.
    std::function<Object*(const QString& className)> append{};
    std::function<void()> clear{};
};

/// The description of one object: its properties in order and, when it is a collection, its items.
class Properties
{
public:
    Properties() = default;
    explicit Properties(Object& object);

    auto begin() const { return m_properties.begin(); }
    auto end() const { return m_properties.end(); }
    const Property* find(QStringView name, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;
    /// Throws when there is no property of that name.
    const Property& operator[](const QString& name) const;
    const Items& items() const { return m_items; }

    /// A data member: a value (read-only when const), an Object, a QFont, or a plain or smart pointer.
    template <class T>
    requires(!std::invocable<T&>) Property& add(const QString& name, T& member)
    {
        if constexpr (std::derived_from<T, Object>)
            return addObject(name, &member);
        else if constexpr (std::same_as<T, QFont>)
            return addFont(name, member);
        else if constexpr (std::is_pointer_v<T> || requires { typename T::element_type; })
            return addPointer(name, std::to_address(member));
        else if constexpr (std::is_const_v<T>)
            return add(name, [&member] { return member; });
        else
            return add(
                name, [&member] { return member; }, [&member](const T& value) { member = value; });
    }

    /// A read-only value, or a pointer, that a function gives.
    template <std::invocable Get>
    Property& add(const QString& name, Get get)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<Get>>;
        if constexpr (std::is_pointer_v<T>) {
            return addPointer(name, get());
        } else {
            Property& property = append(name, Codec<T>::kind);
            property.m_get = [get] { return Codec<T>::encode(get()); };
            return property;
        }
    }

    template <std::invocable Get, class Set>
    Property& add(const QString& name, Get get, Set set)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<Get>>;
        Property& property = add(name, get);
        property.m_set = [set](const QVariant& value) { set(Codec<T>::decode(value)); };
        return property;
    }

    template <class Owner, class Get>
    Property& add(const QString& name, Owner* owner, Get get)
    {
        return add(name, std::bind_front(get, owner));
    }

    template <class Owner, class Get, class Set>
    Property& add(const QString& name, Owner* owner, Get get, Set set)
    {
        return add(name, std::bind_front(get, owner), std::bind_front(set, owner));
    }

    /// A nested object that has no class of its own: `describe` names its members.
    Property& addGroup(const QString& name, std::function<void(Properties&)> describe);

    /// A list of objects. When the items may be of derived classes, name those: addList<TCircle, TSquare>(...).
    template <class... Classes, class T>
    Property& addList(const QString& name, std::vector<std::unique_ptr<T>>& list)
    {
        return addGroup(name, [&list](Properties& members) { members.setItems<Classes...>(list); });
    }

    /// Makes the object being described a collection itself.
    void setItems(Items items) { m_items = std::move(items); }

    template <class... Classes, class T>
    void setItems(std::vector<std::unique_ptr<T>>& list)
    {
        m_items = {.append = [&list](const QString& name) { return appendItem<T, T, Classes...>(list, name); },
                   .clear = [&list] { list.clear(); }};
        for (const auto& item : list)
            m_items.objects.push_back(item.get());
    }

private:
    Property& append(const QString& name, Kind kind);
    Property& addObject(const QString& name, Object* object);
    Property& addFont(const QString& name, QFont& font);

    template <class T>
    Property& addPointer(const QString& name, T* pointer)
    {
        if constexpr (std::derived_from<T, Object>) {
            return addObject(name, pointer);
        } else {
            Property& property = append(name, Kind::Foreign);
            property.m_pointer = pointer;
            return property;
        }
    }

    template <class T, class Class, class... Others>
    static Object* appendItem(std::vector<std::unique_ptr<T>>& list, const QString& name)
    {
        if constexpr (std::default_initializable<Class>) {
            if (name == className(typeid(Class)))
                return list.emplace_back(std::make_unique<Class>()).get();
        }
        if constexpr (sizeof...(Others) > 0)
            return appendItem<T, Others...>(list, name);
        else
            return nullptr;
    }

    std::vector<Property> m_properties;
    Items m_items;
};

/// For reading an object that is const. Nothing may be set through the result.
Properties propertiesOf(const Object& object);

/// Copies each property that `target` has under the same name and kind. Nested objects are filled in place, and a
/// collection gets copies of the source's items in place of its own.
void copyProperties(const Object& source, Object& target);

} // namespace quenley::reflect
