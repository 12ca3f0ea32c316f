#include "support/large_methodology/large_methodology.h"

#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"

namespace quenley::bench {

qint64 buildMethodology(int sections, const QString& code, const QString& name)
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod(code, name));
    SaveScope save(method->Store().Work());
    const QString text = QString("Procedures to be performed on this area of the statements. ").repeated(4);
    for (int top = 0; top < sections / 10; ++top) {
        TStepNode& parent = method->Add({QString::number(top), "Area " + QString::number(top), text});
        for (int child = 0; child < 10; ++child) {
            TStepNode& section = child == 0 ? parent : parent.Add({QString("%1.%2").arg(top).arg(child), "Section"});
            for (int item = 0; item < kItemsPerSection; ++item) {
                std::unique_ptr<TBasicStepItem> added =
                    StepItemsFactory().CreateStructItem(section, item % 2 ? sitDocument : sitChecklist);
                added->SetShif(QString("%1.%2.%3").arg(top).arg(child).arg(item));
                added->SetName("Working paper " + QString::number(item));
                added->SetDescription(text);
                section.Items().Add(std::move(added));
            }
        }
    }
    return method->ID();
}

} // namespace quenley::bench
