/*
 * Turns dates, numbers and review marks into the text of exported documents, and writes such text
 * to a file. The date and number functions take their patterns and separator from Formats, and the
 * mark functions build on the date functions, so one set of settings governs them all.
 */
#include "engagement/model/output_text.h"

#include "platform/system/files.h"
#include "ui/settings/vel_properties.h"

#include <QCoreApplication>
#include <QDir>

namespace quenley {
namespace {

const TFormatSettings& Formats()
{
    // The fallback is made once from the default locale and serves while VelProperties is null.
    // The user's settings are looked up on each call.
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
    // Midnight counts as having no time: 5 March at 00:00 gives the date alone, at 00:01 the date
    // and the time.
    if (value.time() != QTime(0, 0)) {
        const TFormatSettings& formats = Formats();
        text += ' ' + value.time().toString(formats.TimePattern(formats.LongTimeFormat));
    }
    return text;
}

QString DecimalText(const QString& invariant)
{
    // QString::replace changes the text in place, so it works on a copy. With a comma as
    // separator, "1234.5" becomes "1234,5"; no thousands separators are added.
    QString text = invariant;
    return text.replace('.', Formats().DecimalSeparator);
}

void WriteUtf8WithBom(const QString& path, const QString& text)
{
    replaceFile(path, "\xEF\xBB\xBF" + text.toUtf8());
}

namespace {

void SetMark(const xml::Element& element, const QString& name, const TReviewMark& mark)
{
    // The flag is written in either case, the date and employee only for a set mark: an unset one
    // gives Checked="false" and nothing more.
    element.setAttribute(name, BoolText(mark.Set));
    if (mark.Set) {
        element.setAttribute(name + "On", DateTimeText(mark.On));
        element.setAttribute(name + "By", QString::number(mark.By));
    }
}

void AppendMark(const xml::Element& element, const QString& name, const TReviewMark& mark)
{
    // Here the element's presence is the flag, so an unset mark writes nothing.
    if (mark.Set)
        element.appendChild(name)
            .setAttribute(name + "On", ShortDateText(mark.On))
            .setAttribute(name + "By", QString::number(mark.By));
}

} // namespace

void SetMarkAttributes(const xml::Element& element, const TReviewMarks& marks)
{
    SetMark(element, "Checked", marks.Checked);
    SetMark(element, "CheckedByManager", marks.CheckedByManager);
    SetMark(element, "CheckedByPartner", marks.CheckedByPartner);
    SetMark(element, "Completed", marks.Completed);
}

void AppendMarkElements(const xml::Element& element, const TReviewMarks& marks)
{
    AppendMark(element, "Checked", marks.Checked);
    AppendMark(element, "Completed", marks.Completed);
}

} // namespace quenley
