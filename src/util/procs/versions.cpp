/*
 * Compares dotted versions and reports those of the program, which come from QUENLEY_ macros set
 * at build time. The comparison consumes both texts component by component and stops at the first
 * difference. The version tuple is put together from the other procedures.
 */
#include "util/procs/versions.h"

#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>
#include <QMap>

namespace quenley {

namespace {

// Returns the text before the first dot and moves the caller's view past that dot: "2.5.4" yields
// "2" and leaves "5.4". After the last component the view is empty, which ends the caller's loop.
QStringView TakeComponent(QStringView& version)
{
    const qsizetype dot = version.indexOf(u'.');
    const QStringView head = dot < 0 ? version : version.first(dot);
    version = version.mid(head.size() + 1).trimmed();
    return head;
}

bool IsLowerComponent(QStringView a, QStringView b)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const int aNumber = a.toInt(&aIsNumber);
    const int bNumber = b.toInt(&bIsNumber);
    // Compared as numbers, 9 is lower than 10; as text it would be higher. Text order serves only
    // when either side is not a number.
    return aIsNumber && bIsNumber ? aNumber < bNumber : a < b;
}

} // namespace

int CompareVersionStrings(QStringView a, QStringView b)
{
    a = a.trimmed();
    b = b.trimmed();
    while (!a.isEmpty() && !b.isEmpty()) {
        const QStringView aHead = TakeComponent(a);
        const QStringView bHead = TakeComponent(b);
        if (aHead != bHead)
            return IsLowerComponent(aHead, bHead) ? 1 : -1;
    }
    // At least one side is used up here. For "2.5" and "2.5.1" only the first is, which gives 1
    // for older.
    return int(a.isEmpty()) - int(b.isEmpty());
}

bool VersionStartsWith(QStringView prefix, QStringView version)
{
    // The size is compared first, since a prefix as long as the version leaves no character to
    // look at.
    return !prefix.isEmpty() && version.startsWith(prefix) &&
           (version.size() == prefix.size() || version[prefix.size()] == u'.');
}

QString FileVersionText()
{
    return QUENLEY_FILE_VERSION;
}

QString ApplicationVersionText()
{
    return FileVersionText().section(u'.', 0, 2);
}

QString VersionInfoField(const QString& name)
{
    static const QMap<QString, QString> fields{{"InternalVersion", QUENLEY_INTERNAL_VERSION},
                                               {"App ID", QUENLEY_APP_ID},
                                               {"Core ID", QUENLEY_CORE_ID},
                                               {"Lib ID", QUENLEY_LIB_ID}};
    if (!fields.contains(name))
        throw InternalError(
            QCoreApplication::translate("Versions", "The version information has no field \"%1\".").arg(name));
    return fields[name];
}

TApplicationVersion ApplicationVersionTuple()
{
    const QString internal = VersionInfoField("InternalVersion");
    return {.FullVersion = internal.isEmpty() ? FileVersionText() : ApplicationVersionText() + u'.' + internal,
            .AppID = VersionInfoField("App ID"),
            .CoreID = VersionInfoField("Core ID"),
            .LibID = VersionInfoField("Lib ID")};
}

} // namespace quenley
