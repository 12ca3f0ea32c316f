#pragma once

#include "core/modules/map.h"
#include "platform/data/data_set.h"

#include <QCoreApplication>

namespace quenley {

class TDataSetList;

/// One postal address among the columns of a record, with the lists that its place is chosen from.
/// The lists follow the record: regions its country, municipalities its region, settlements its municipality.
class TAddress
{
    Q_DECLARE_TR_FUNCTIONS(TAddress)

public:
    /// `prefix` begins the names of its columns. The lists are added to `lists`, before or after the record.
    TAddress(DataSet& record, QString prefix, TDataSetList& lists, Transaction& read);
    Q_DISABLE_COPY_MOVE(TAddress)

    /// The address columns as a list shows them, with `titlePrefix` before each label.
    static std::vector<Field> ListFields(const QString& prefix, const QString& titlePrefix = {});
    /// The same for an editor, to be defined with the record's other fields.
    std::vector<Field> Fields() const;

    /// The name of a column: "CITY_ID" gives "REG_ADDRESS_CITY_ID".
    QString Name(const QString& part) const { return FPrefix + part; }
    Value operator[](const QString& part) const { return Record[Name(part)]; }

    /// Whether the country has region, municipality and city chosen from its lists rather than typed.
    bool HasFixedSettlements() const { return Country()["COUNTRY_FIXED_SETTLEMENTS"].toBool(); }
    /// Whether the country has the parts of an address in place of one line.
    bool IsDetailed() const { return Country()["COUNTRY_DETAILED_ADDRESS"].toBool(); }

    TMapAddress MapAddress() const;
    /// Lets the user place the address on the map and stores the point; of a read-only record, only shows it.
    void ShowOnMap();

    DataSet& Record;
    DataSet& Countries;
    DataSet& Regions;
    DataSet& Municipalities;
    DataSet& Settlements;

private:
    Row Country() const;
    void Follow(DataSet& list, const QString& part);
    QString DetailedLine() const;

    QString FPrefix;
};

} // namespace quenley
