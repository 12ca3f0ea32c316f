/*
 * Turns the user's format rules into compact JSON for storage and back again. Writing leaves out
 * whatever a rule does not set, and reading gives each gap its default, so the two functions must
 * agree on keys and defaults.
 */
#include "platform/grid/model/format_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quenley {

QString formatRulesText(const GridFormatRules& rules)
{
    if (rules.empty())
        return {};
    QJsonArray list;
    for (const GridFormatRule& rule : rules) {
        QJsonObject object{{"column", rule.column}, {"condition", rule.condition}};
        if (rule.wholeRecord)
            object.insert("wholeRecord", true);
        // Written as #AARRGGBB, so that transparency is kept: red with an alpha of 128 becomes
        // "#80ff0000".
        if (rule.background.isValid())
            object.insert("background", rule.background.name(QColor::HexArgb));
        if (rule.color.isValid())
            object.insert("color", rule.color.name(QColor::HexArgb));
        if (rule.bold)
            object.insert("bold", true);
        if (rule.italic)
            object.insert("italic", true);
        list.append(object);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

GridFormatRules formatRulesFromText(const QString& text)
{
    GridFormatRules rules;
    // Text that is not JSON, or whose top level is not an array, gives an empty array here, so no
    // rules come out.
    for (const QJsonValue& each : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject object = each.toObject();
        GridFormatRule rule{object.value("column").toString(), object.value("condition").toString()};
        // Entries that are not objects end here too, since their column reads as empty.
        if (rule.column.isEmpty())
            continue;
        rule.wholeRecord = object.value("wholeRecord").toBool();
        if (const QString background = object.value("background").toString(); !background.isEmpty())
            rule.background = QColor::fromString(background);
        if (const QString color = object.value("color").toString(); !color.isEmpty())
            rule.color = QColor::fromString(color);
        rule.bold = object.value("bold").toBool();
        rule.italic = object.value("italic").toBool();
        rules.push_back(rule);
    }
    return rules;
}

} // namespace quenley
