#pragma once

#include "platform/reflect/reflect.h"
#include "util/containers/dict_list.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace quenley {

class DataSet;

/// Something whose values a template can name as {{Name.Property}}.
class TMustacheObject
{
public:
    struct TProperty
    {
        QString Name;
        QString Caption;
    };

    TMustacheObject(QString caption, QString name) : FCaption(std::move(caption)), FName(std::move(name)) {}
    virtual ~TMustacheObject() = default;

    const QString& Caption() const { return FCaption; }
    const QString& Name() const { return FName; }

    virtual QList<TProperty> Properties() const = 0;
    /// The text for a property named in any letter case; nothing when there is no such property or it is null.
    virtual std::optional<QString> GetPropertyValue(const QString& name) const = 0;

    /// Whether it has rows for a section to repeat over.
    virtual bool IsEnumerable() const { return false; }
    /// Calls `visit` with the object standing on each of its rows in turn, or once when it is not enumerable.
    virtual void ForEach(const std::function<void()>& visit) { visit(); }

private:
    QString FCaption;
    QString FName;
};

/// The fields of a data set's current row. A section moves the cursor, and leaves it on the last row.
class TMustacheDataSetItem : public TMustacheObject
{
public:
    TMustacheDataSetItem(QString caption, QString name, DataSet& dataSet);

    DataSet& GetDataSet() const { return FDataSet; }

    QList<TProperty> Properties() const override;
    std::optional<QString> GetPropertyValue(const QString& name) const override;
    bool IsEnumerable() const override { return true; }
    void ForEach(const std::function<void()>& visit) override;

private:
    DataSet& FDataSet;
};

/// The properties of an object, stored or not.
class TMustachePersistentItem : public TMustacheObject
{
public:
    TMustachePersistentItem(QString caption, QString name, const reflect::Object& object);

    QList<TProperty> Properties() const override;
    std::optional<QString> GetPropertyValue(const QString& name) const override;

private:
    const reflect::Object& FObject;
};

/// The objects of one rendering, by their case-sensitive names. A name that is there already is an error.
class TMustacheObjectList
{
    Q_DECLARE_TR_FUNCTIONS(TMustacheObjectList)

public:
    /// Starts with the current user as "User", when there is one, and with what the registered procedures add.
    TMustacheObjectList();

    /// Tells where the current user is to be found. The function may answer null.
    static void SetUserSource(std::function<const reflect::Object*()> source);
    /// Has every list that is created from now on passed to a procedure.
    static void AutoRegisterObject(void (*procedure)(TMustacheObjectList&));

    void Add(std::unique_ptr<TMustacheObject> object);
    /// What is added by reference must outlive the list.
    void AddObject(const QString& caption, const QString& name, DataSet& dataSet);
    void AddObject(const QString& caption, const QString& name, const reflect::Object& object);
    template <class T>
    void AddObject(const QString& caption, const QString& name, std::unique_ptr<T> owned)
    {
        if (owned) {
            AddObject(caption, name, *owned);
            FOwned.push_back(std::move(owned));
        }
    }

    int Count() const { return FItems.Count(); }
    TMustacheObject& operator[](int index) const { return *FItems.Value(index); }
    /// Null when there is none.
    TMustacheObject* GetItemByName(const QString& name) const;

    /// A menu of every placeholder, which hands the chosen one to `addItem`. It is filled when it first opens, and the
    /// list must still exist then.
    QMenu* CreatePopupMenu(QWidget* owner, std::function<void(const QString&)> addItem) const;

private:
    std::vector<std::shared_ptr<void>> FOwned;
    TObjectDictList<QString, TMustacheObject> FItems;
};

} // namespace quenley
