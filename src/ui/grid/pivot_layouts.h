#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quenley {

class Connection;
class Transaction;
class TPivotGridSettings;

/// One named layout of a pivot, stored in the database for every user.
///
/// A layout is new (ID -1), stored, or stored and changed. Saving it moves it to stored only once the
/// transaction has committed: a save that fails is reported, and leaves the layout as it was, with its data.
class TPivotGridItem
{
public:
    /// A new layout; the caller adds it to the owner's list.
    explicit TPivotGridItem(TPivotGridSettings& owner);
    TPivotGridItem(TPivotGridSettings& owner, qint64 id, QString name);

    qint64 ID() const { return FID; }
    const QString& Name() const { return FName; }
    /// A different name marks the layout changed.
    void SetName(const QString& name);
    bool Changed() const { return FChanged; }

    /// Takes the layout, which is kept compressed until it is saved, and marks the layout changed.
    void LoadDataFromStream(const QByteArray& layout);
    /// The layout: the one taken and not yet saved, else the stored one. Nothing for a layout never stored.
    QByteArray SaveDataToStream() const;
    /// Stores the layout when it has changed. Throws the database's error after rolling back.
    void Save();

private:
    friend class TPivotGridSettings;

    /// Writes the layout in that transaction, and gives what marks it stored once the transaction has committed.
    std::function<void()> Write(Transaction& transaction, qint64 typeId);

    TPivotGridSettings& FOwner;
    QString FName;
    qint64 FID = -1;
    bool FChanged = false;
    std::optional<QByteArray> FData;
};

/// The layouts of one type, such as "Timesheet.ReportAllRecords".
class TPivotGridSettings
{
    Q_DECLARE_TR_FUNCTIONS(TPivotGridSettings)

public:
    TPivotGridSettings(Connection& connection, QString type);
    TPivotGridSettings(Connection& connection, const QString& category, const QString& type);

    const QString& Type() const { return FType; }
    /// -1 until the type has been looked up.
    qint64 TypeID() const { return FTypeID; }
    Connection& GetConnection() const { return FConnection; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TPivotGridItem& Item(int index) const { return *FItems.at(index); }
    /// Takes the layout into the list, at its end.
    TPivotGridItem& Add(std::unique_ptr<TPivotGridItem> item);
    /// -1 when no layout has that name.
    int IndexOf(const QString& name) const;

    /// Appends the stored layouts of the type, by name; those in the list stay. The first use of a type stores it.
    void Load();
    /// Stores every changed layout in one transaction; on an error none is stored, and it is thrown.
    void Save();
    /// Deletes the layout from the database, when it is stored, and from the list. Throws for an index beyond.
    void Delete(int index);

private:
    friend class TPivotGridItem;

    /// Looks the type up, making it when missing; -1 when it cannot be resolved.
    qint64 ResolveType(Transaction& transaction) const;

    Connection& FConnection;
    QString FType;
    qint64 FTypeID = -1;
    std::vector<std::unique_ptr<TPivotGridItem>> FItems;
};

} // namespace quenley
