#include "engagement/model/output_text.h"

#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const TFormatSettings& Formats()
{
    static const TFormatSettings system = TFormatSettings::Of(QLocale());
    return VelProperties ? VelProperties->LocaleFormatSettings.FormatSettings() : system;
}

} // namespace

QString ShortDateText(const QDateTime& value)
{
    const TFormatSettings& formats = Formats();
    return value.date().toString(formats.DatePattern(formats.ShortDateFormat));
}

QString DateTimeText(const QDateTime& value)
{
    QString text = ShortDateText(value);
    if (value.time() != QTime(0, 0)) {
        const TFormatSettings& formats = Formats();
        text += ' ' + value.time().toString(formats.TimePattern(formats.LongTimeFormat));
    }
    return text;
}

QString DecimalText(const QString& invariant)
{
    QString text = invariant;
    return text.replace('.', Formats().DecimalSeparator);
}

} // namespace quenley
