/*
 * Turns a stored department type into a translated caption or an icon name, and treats a number
 * outside the known range as no type.
 */
#include "practice/crm/organisation/department_types.h"

#include <QCoreApplication>

namespace quenley {

QString DepartmentTypeCaption(int type)
{
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("TDepartmentTypes", "<none>"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Management"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Directorate"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Department"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Finances and Accounting"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Marketing"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Sales"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Services"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Purchases"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "IT"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Research and Development"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Manifacture"),
        QT_TRANSLATE_NOOP("TDepartmentTypes", "Other"),
    };
    if (type < DepartmentTypeNone || type >= DepartmentTypeCount)
        type = DepartmentTypeNone;
    // Type 0 reads captions[1], "Management". The macro above only marks the texts; they are
    // translated here, on each call, so the language in force at that moment applies.
    return QCoreApplication::translate("TDepartmentTypes", captions[type + 1]);
}

QString DepartmentTypeIcon(int type)
{
    static const QStringList icons{"organisation", "sign",    "group",    "money",      "chart", "order",
                                   "support",      "product", "computer", "statistics", "tools", "folder"};
    // No shift here, unlike the captions: 0 gives "organisation" and 11 gives "folder", while -1
    // and 12 give an empty name.
    return type >= 0 && type < DepartmentTypeCount ? icons[type] : QString();
}

} // namespace quenley
