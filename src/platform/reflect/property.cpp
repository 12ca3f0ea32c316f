#include "platform/reflect/comma_text.h"
#include "platform/reflect/day_count.h"
#include "platform/reflect/reflect.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley::reflect {

namespace {

struct Reflect
{
    Q_DECLARE_TR_FUNCTIONS(Reflect)
};

constexpr int kSignificantDigits = 15;

QString floatText(double number)
{
    return QString::number(number, 'G', kSignificantDigits);
}

QDateTime momentOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QTime ? QDateTime(fromDayCount(0).date(), value.toTime()) : value.toDateTime();
}

QString colorText(const QColor& color)
{
    return color.isValid() ? QString::number(color.red() | color.green() << 8 | color.blue() << 16) : QString();
}

double parseFloat(const QString& text)
{
    bool isNumber = false;
    const double number = QString(text).replace(u',', u'.').toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        throwInvalidValue(text);
    return number;
}

QVariant parseInteger(const QString& text)
{
    bool isNumber = false;
    const QVariant number =
        text.trimmed().startsWith(u'-') ? QVariant(text.toLongLong(&isNumber)) : QVariant(text.toULongLong(&isNumber));
    if (!isNumber)
        throwInvalidValue(text);
    return number;
}

bool parseBoolean(const QString& text)
{
    const QString word = text.trimmed().toLower();
    return word == "true" || (word != "false" && parseFloat(text) != 0);
}

QVariant parseCharacter(const QString& text, const QVariant& current)
{
    bool isCode = false;
    const ushort code = text.toUShort(&isCode);
    if (isCode)
        return QChar(code);
    return text.size() == 1 ? QVariant(text.front()) : current;
}

QColor parseColor(const QString& text)
{
    if (text.isEmpty())
        return {};
    const qint64 number = parseInteger(text).toLongLong();
    // Numbers beyond three bytes stand for "none" or "the theme's own".
    return number < 0 || number > 0xFFFFFF ? QColor() : QColor(number & 0xFF, number >> 8 & 0xFF, int(number >> 16));
}

QVariant parseMoment(const QString& text, const QVariant& current)
{
    const double days = parseFloat(text);
    if (current.typeId() == QMetaType::QTime)
        return fromDayCount(days).time();
    return days == 0 ? QDateTime() : fromDayCount(days);
}

QVariant parse(Kind kind, const QString& text, const QVariant& current)
{
    switch (kind) {
    case Kind::Boolean:
        return parseBoolean(text);
    case Kind::Integer:
        return parseInteger(text);
    case Kind::Character:
        return parseCharacter(text, current);
    case Kind::Float:
        return parseFloat(text);
    case Kind::Decimal:
        return text.trimmed().replace(u',', u'.');
    case Kind::DateTime:
        return parseMoment(text, current);
    case Kind::Color:
        return parseColor(text);
    case Kind::TextList:
        return fromCommaText(text);
    default:
        return text;
    }
}

} // namespace

void throwInvalidValue(const QVariant& value)
{
    throw Error(Reflect::tr("\"%1\" is not a valid value.").arg(value.toString()));
}

Property::Property(QString name, Kind kind) : m_name(std::move(name)), m_kind(kind) {}

QVariant Property::value() const
{
    return m_get ? m_get() : QVariant();
}

void Property::setValue(const QVariant& value) const
{
    if (!m_set)
        throw Error(Reflect::tr("The property %1 is read-only.").arg(m_name));
    if (value.typeId() != QMetaType::QString) {
        m_set(value);
        return;
    }
    // Only a character and a moment are read against the value there; a getter may cost, or remember what it gave.
    const bool needsCurrent = m_kind == Kind::Character || m_kind == Kind::DateTime;
    m_set(parse(m_kind, value.toString(), needsCurrent ? this->value() : QVariant()));
}

QString Property::text() const
{
    const QVariant current = value();
    switch (m_kind) {
    case Kind::Boolean:
        return current.toBool() ? "True" : "False";
    case Kind::Character:
        return QString::number(current.toChar().unicode());
    case Kind::Float:
        return floatText(current.toDouble());
    case Kind::DateTime:
        return floatText(toDayCount(momentOf(current)));
    case Kind::Color:
        return colorText(current.value<QColor>());
    case Kind::TextList:
        return toCommaText(current.toStringList());
    default:
        return current.toString();
    }
}

void Property::setText(const QString& text) const
{
    setValue(text);
}

std::optional<Properties> Property::members() const
{
    if (!m_describe)
        return std::nullopt;
    Properties members;
    m_describe(members);
    return members;
}

Property& Property::stored(bool isStored)
{
    m_stored = isStored;
    return *this;
}

} // namespace quenley::reflect
