#pragma once

#include <QString>
#include <QStringList>

namespace quenley {

/// The kinds of department, stored in DEPARTMENT_TYPE from 0; -1 stands for none.
inline constexpr int DepartmentTypeNone = -1;
inline constexpr int DepartmentTypeCount = 12;

/// From -1 "<none>" to 11 "Other".
QString DepartmentTypeCaption(int type);
/// The icon of a type; none for -1.
QString DepartmentTypeIcon(int type);

} // namespace quenley
