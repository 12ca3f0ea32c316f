#include "support/sample/sample_methodology.h"

namespace quenley::test {
namespace {

void collectSections(TStepNode& section, std::vector<TStepNode*>& sections)
{
    sections.push_back(&section);
    for (TStepNode& child : section.Children())
        collectSections(child, sections);
}

std::vector<TStepNode*> allSections(TStepNode& root)
{
    std::vector<TStepNode*> sections;
    collectSections(root, sections);
    return sections;
}

} // namespace

TStepNode& sectionWithCode(TStepNode& root, const QString& code)
{
    for (TStepNode* section : allSections(root)) {
        if (section->Shif() == code)
            return *section;
    }
    throw Error("No section has the code " + code);
}

TBasicStepItem& itemWithCode(TStepNode& root, const QString& code)
{
    for (TStepNode* section : allSections(root)) {
        for (TBasicStepItem& item : section->Items()) {
            if (item.Shif() == code)
                return item;
        }
    }
    throw Error("No item has the code " + code);
}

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
