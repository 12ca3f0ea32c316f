#include "platform/reflect/comma_text.h"

#include <algorithm>

namespace quenley {

namespace {

constexpr QChar kQuote = u'"';

bool isBlank(QChar character)
{
    return character <= u' ';
}

void skipBlanks(QStringView& text, QChar delimiter)
{
    while (!text.isEmpty() && isBlank(text.front()) && text.front() != delimiter)
        text = text.mid(1);
}

QString takeQuoted(QStringView& text)
{
    QString item;
    while (true) {
        const qsizetype closing = text.indexOf(kQuote, 1);
        const qsizetype end = closing < 0 ? text.size() : closing;
        item += text.mid(1, end - 1);
        text = text.mid(end + 1);
        if (!text.startsWith(kQuote))
            return item;
        item += kQuote;
    }
}

QString takePlain(QStringView& text, QChar delimiter)
{
    const auto end = std::ranges::find_if(text, [&](QChar c) { return isBlank(c) || c == delimiter; });
    const QStringView item(text.begin(), end);
    text = text.mid(item.size());
    return item.toString();
}

} // namespace

QString toCommaText(const QStringList& items, QChar delimiter)
{
    const auto isSpecial = [&](QChar c) { return isBlank(c) || c == delimiter || c == kQuote; };
    QStringList written = items;
    for (QString& item : written) {
        if (item.isEmpty() || std::ranges::any_of(item, isSpecial))
            item = kQuote + item.replace(kQuote, QString(2, kQuote)) + kQuote;
    }
    return written.join(delimiter);
}

QStringList fromCommaText(QStringView text, QChar delimiter)
{
    QStringList items;
    skipBlanks(text, delimiter);
    while (!text.isEmpty()) {
        items << (text.startsWith(kQuote) ? takeQuoted(text) : takePlain(text, delimiter));
        skipBlanks(text, delimiter);
        if (text.startsWith(delimiter)) {
            text = text.mid(1);
            if (text.isEmpty())
                items << QString();
            skipBlanks(text, delimiter);
        }
    }
    return items;
}

} // namespace quenley
