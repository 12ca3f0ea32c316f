/*
 * Lends a data set to a report and gives it back as it was. Opening also opens closed masters and
 * notes the cursor, the field lists are drawn up under the names of the template, and finish()
 * undoes the opening once the last SourceUse lets go.
 */
#include "platform/report/engine/source.h"

#include "platform/report/report_error.h"
#include "platform/widgets/guard.h"

#include <QCoreApplication>

namespace quenley::report {

Source::Source(QString name, DataSet& dataSet) : m_name(std::move(name)), m_dataSet(&dataSet) {}

DataSet& Source::dataSet() const
{
    if (!m_dataSet)
        throw ReportError(
            QCoreApplication::translate("report::Source", "Data set \"%1\" is not connected.").arg(m_name));
    return *m_dataSet;
}

void Source::open()
{
    openWithMasters(dataSet());
    // Only the first call notes the position; a later one would find the cursor where the report
    // has moved it.
    if (!m_startPosition)
        m_startPosition = dataSet().position();
}

void Source::openWithMasters(DataSet& dataSet)
{
    // What is already open is not noted in m_opened, so finish() leaves it open.
    if (dataSet.isOpen())
        return;
    if (DataSet* master = dataSet.master())
        openWithMasters(*master);
    dataSet.open();
    // Put in front, so that finish() closes a detail before its master.
    m_opened.prepend(&dataSet);
}

void Source::finish()
{
    for (DataSet* opened : std::exchange(m_opened, {})) {
        if (opened)
            opened->close();
    }
    // A data set that was closed just above has no cursor to put back, so this concerns those that
    // were open before.
    if (const auto position = std::exchange(m_startPosition, {}); position && m_dataSet && m_dataSet->isOpen())
        m_dataSet->setPosition(*position);
}

QList<Source::NamedField> Source::fields()
{
    open();
    QList<NamedField> fields;
    for (int index = 0; index < dataSet().fieldCount(); ++index) {
        if (const QString alias = aliasOf(dataSet().field(index)); !alias.isEmpty())
            fields.append({alias, index});
    }
    return fields;
}

int Source::findField(const QString& name)
{
    for (const NamedField& field : fields()) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.index;
    }
    return -1;
}

QList<FieldSummary> Source::summary()
{
    QList<FieldSummary> summary;
    for (const auto& [name, index] : fields()) {
        const Field& field = dataSet().field(index);
        if (field.isHidden() || field.type() == FieldType::Blob)
            continue;
        // The field's own width wins. Without one, a field that is not text gets 10, a text of
        // size 25 gets 25, and a text of no stated size gets 40.
        const int width = field.width() ? field.width() : !isText(field.type()) ? 10 : field.size() ? field.size() : 40;
        summary.append({name, field.label(), width, isNumeric(field.type()) && !field.hasOwnText()});
    }
    return summary;
}

Source* findSource(const QList<Source*>& sources, const QString& name)
{
    const auto found = std::ranges::find_if(
        sources, [&](const Source* source) { return source->name().compare(name, Qt::CaseInsensitive) == 0; });
    return found == sources.end() ? nullptr : *found;
}

FieldCatalog catalogOf(const QList<Source*>& sources)
{
    // The list is copied but its sources are not, so they must outlive the catalog. A data set is
    // opened only when its name is asked for.
    return [sources](const QString& name) {
        Source* source = findSource(sources, name);
        return source ? source->summary() : QList<FieldSummary>();
    };
}

SourceUse::SourceUse(QList<Source*> sources) : m_sources(std::move(sources))
{
    // Masters go back first, since moving one moves its details.
    std::ranges::stable_sort(m_sources, {}, [](const Source* source) {
        int masters = 0;
        for (const DataSet* above = source->dataSet().master(); above; above = above->master())
            ++masters;
        return masters;
    });
    // Counting waits until the sorting is done, since that throws for a data set that is gone, and
    // no destructor would then take the counts back.
    for (Source* source : std::as_const(m_sources))
        ++source->m_uses;
}

SourceUse::~SourceUse()
{
    for (Source* source : std::as_const(m_sources)) {
        if (--source->m_uses == 0)
            guard([&] { source->finish(); });
    }
}

} // namespace quenley::report
