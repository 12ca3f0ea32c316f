#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

namespace quenley {

class Connection;
class Transaction;

/// A named text kept in the database. Each of its three texts is cut to the length of its column.
class TCustomParam
{
public:
    TCustomParam() = default;
    TCustomParam(const QString& name, const QString& caption, const QString& value);

    const QString& GetName() const { return FName; }
    const QString& GetCaption() const { return FCaption; }
    const QString& GetValue() const { return FValue; }
    void SetName(const QString& name);
    void SetCaption(const QString& caption);
    void SetValue(const QString& value);

private:
    QString FName;
    QString FCaption;
    QString FValue;
};

/// The parameters of one type, by their case-sensitive names.
class TVelCustomParams
{
    Q_DECLARE_TR_FUNCTIONS(TVelCustomParams)

public:
    explicit TVelCustomParams(Connection& connection, const QString& paramType = "CUSTOM");

    const QString& GetParamType() const { return FParamType; }
    void SetParamType(const QString& paramType);

    /// Raises an error for an unknown name.
    TCustomParam& GetItem(const QString& name);
    void SetItem(const QString& name, const TCustomParam& param) { FParams.insert(name, param); }
    /// Empty for an unknown name.
    QString GetValue(const QString& name) const { return FParams.value(name).GetValue(); }
    /// Ignores an unknown name.
    void SetValue(const QString& name, const QString& value);

    /// These replace a parameter of the same name.
    void Add(const TCustomParam& param) { SetItem(param.GetName(), param); }
    void Merge(const QString& name, const QString& caption, const QString& value) { Add({name, caption, value}); }
    /// These leave the rows in the database.
    void Delete(const QString& name) { FParams.remove(name); }
    void Clear() { FParams.clear(); }

    qsizetype Count() const { return FParams.size(); }
    QStringList GetKeys() const { return FParams.keys(); }
    QList<TCustomParam> GetValues() const { return FParams.values(); }

    /// Merges the stored rows in; nothing is removed.
    void Load();
    void LoadParams(Transaction& transaction);
    /// Stores all parameters or none.
    void Save() const;
    void SaveParams(Transaction& transaction) const;
    /// Stores what these change against the parameters as read: those left out are deleted, those added or given
    /// another value written, each its own caption; then reads them all again. Whole or not at all.
    void Replace(const QMap<QString, QString>& values);

private:
    Connection& FConnection;
    QString FParamType;
    QMap<QString, TCustomParam> FParams;
};

/// What the database says about itself.
class TVelSystemParams : public TVelCustomParams
{
public:
    explicit TVelSystemParams(Connection& connection) : TVelCustomParams(connection, "SYSTEM") {}

    QString Application() const { return GetValue("APPLICATION"); }
    QString VelVersion() const { return GetValue("VEL_VERSION"); }
    QString DateUpdated() const { return GetValue("DB_UPDATED"); }
    QString DBVersion() const { return GetValue("DB_VERSION"); }

    void SetApplication(const QString& value) { Merge("APPLICATION", "Програмен продукт", value); }
    void SetVelVersion(const QString& value) { Merge("VEL_VERSION", "VelDB Версия", value); }
    void SetDateUpdated(const QString& value) { Merge("DB_UPDATED", "Дата на обновяване", value); }
    void SetDBVersion(const QString& value) { Merge("DB_VERSION", "БД Версия", value); }
};

/// The firm's particulars. Bulstat is its registration number, DNo its tax number, MOL the person responsible for it.
class TVelOrganisationParams : public TVelCustomParams
{
public:
    explicit TVelOrganisationParams(Connection& connection) : TVelCustomParams(connection, "ORGANISATION") {}

    QString Name() const { return GetValue("Name"); }
    QString Bulstat() const { return GetValue("Bulstat"); }
    QString DNo() const { return GetValue("DNo"); }
    QString City() const { return GetValue("City"); }
    QString Address() const { return GetValue("Address"); }
    QString MOL() const { return GetValue("MOL"); }
    QString ZIP() const { return GetValue("ZIP"); }
    QString Phone() const { return GetValue("Phone"); }
    QString Fax() const { return GetValue("Fax"); }
    QString EMmail() const { return GetValue("EMail"); }

    void SetName(const QString& value) { Merge("Name", "Име", value); }
    void SetBulstat(const QString& value) { Merge("Bulstat", "Булстат", value); }
    void SetDNo(const QString& value) { Merge("DNo", "Данъчен номер", value); }
    void SetCity(const QString& value) { Merge("City", "Населено място", value); }
    void SetAddress(const QString& value) { Merge("Address", "Адрес", value); }
    void SetMOL(const QString& value) { Merge("MOL", "МОЛ", value); }
    void SetZIP(const QString& value) { Merge("ZIP", "Пощенски код", value); }
    void SetPhone(const QString& value) { Merge("Phone", "Телефон", value); }
    void SetFax(const QString& value) { Merge("Fax", "Факс", value); }
    void SetEMmail(const QString& value) { Merge("EMail", "e-mail", value); }
};

} // namespace quenley
