#include "support/sample/sample_methodology.h"

namespace quenley::test {

QString outlineOf(TStepNode& section)
{
    QStringList children;
    for (TStepNode& child : section.Children())
        children << child.Shif() + '(' + outlineOf(child) + ')';
    QStringList items;
    for (const TBasicStepItem& item : section.Items())
        items << item.Shif();
    return children.join(' ') + (items.isEmpty() ? "" : ":") + items.join(' ');
}

qint64 addBareEngagement(TestDatabase& db, qint64 methodID, Record columns)
{
    SampleDatabase sample(db.admin());
    return addSampleEngagement(sample, methodID, std::move(columns));
}

} // namespace quenley::test
