#pragma once

#include "platform/data/data_set.h"
#include "platform/report/model/shorthands.h"

#include <QPointer>

namespace quenley::report {

/// A data set under the name by which a template knows it. A report moves its cursor, so that details follow.
class Source
{
public:
    struct NamedField
    {
        QString name;
        int index;
    };

    Source(QString name, DataSet& dataSet);
    virtual ~Source() = default;

    const QString& name() const { return m_name; }
    /// Throws when the data set is gone.
    DataSet& dataSet() const;

    /// Opens a closed data set, after its closed masters, and notes where the cursor is.
    void open();

    /// What the template sees. Opens the data set.
    QList<NamedField> fields();
    /// The index in the data set; -1 for a name that the template does not see. Case does not matter.
    int findField(const QString& name);
    /// The fields worth a column in a plain list.
    QList<FieldSummary> summary();

    // The records to print, counted from 0.
    virtual int rowCount() const { return dataSet().rowCount(); }
    virtual int currentRow() const { return dataSet().position(); }
    virtual void moveTo(int row) { dataSet().setPosition(row); }

protected:
    /// The name that the template uses; an empty one hides the field.
    virtual QString aliasOf(const Field& field) const { return field.name(); }

private:
    friend class SourceUse;

    void openWithMasters(DataSet& dataSet);
    /// Closes what open() opened, or else puts the cursor back.
    void finish();

    QString m_name;
    QPointer<DataSet> m_dataSet;
    QList<QPointer<DataSet>> m_opened;
    std::optional<int> m_startPosition;
    /// The SourceUse objects that hold it: only the last to go finishes.
    int m_uses = 0;
};

/// Null when there is none of that name, in any case.
Source* findSource(const QList<Source*>& sources, const QString& name);
/// For tables that name no columns.
FieldCatalog catalogOf(const QList<Source*>& sources);

/// Leaves the data sets as they were found, when it goes. Uses nest: a data set opened under one that holds another use
/// stays open until the last of them goes, so that reading a template and running it open a closed query once.
class SourceUse
{
public:
    explicit SourceUse(QList<Source*> sources);
    ~SourceUse();
    Q_DISABLE_COPY_MOVE(SourceUse)

private:
    QList<Source*> m_sources;
};

} // namespace quenley::report
