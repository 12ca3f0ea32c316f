/*
 * Turns a sample's described properties into an XML document and back, and keeps the registry
 * through which samples are created by name.
 */
#include "financials/sampling/custom_sample.h"

#include "platform/system/error.h"
#include "util/xml/serializer.h"

#include <QRegularExpression>

namespace quenley {

QString TCustomSample::GetAsXML() const
{
    TRyXMLSerializer serializer(kSampleSettingsNamespace);
    return serializer.SerializeToString(*this, "Sample");
}

void TCustomSample::SetAsXML(const QString& text)
{
    // A document written where the decimal separator is a comma holds its amounts so; both forms are read.
    QString normalized = text;
    for (const reflect::Property& property : reflect::Properties(*this)) {
        if (property.kind() != reflect::Kind::Decimal)
            continue;
        // Matches only a whole amount inside the property's own element: 1250,50 becomes 1250.50,
        // while a comma in a text property such as FieldName stays as it is.
        const QRegularExpression comma(
            QString(R"((<%1(?:\s[^>]*)?>\s*-?\d+),(\d+\s*</%1>))").arg(QRegularExpression::escape(property.name())));
        normalized.replace(comma, R"(\1.\2)");
    }
    TRyXMLSerializer serializer(kSampleSettingsNamespace);
    serializer.DeSerializeFromString(*this, normalized, "Sample");
}

void TCustomSample::describe(reflect::Properties& p)
{
    p.add("FieldName", FieldName);
}

TSamples& TSamples::Instance()
{
    // Built on the first call, so modules may register their kinds in whatever order they start.
    static TSamples samples;
    return samples;
}

void TSamples::RegisterSample(TSampleClass sampleClass)
{
    if (!GetSampleClass(sampleClass.Name))
        FSampleClasses.push_back(std::move(sampleClass));
}

const TSampleClass* TSamples::GetSampleClass(const QString& name) const
{
    // The pointer returned leads into the vector, so it must not be kept across a later
    // registration, which may move the elements.
    for (const TSampleClass& each : FSampleClasses)
        if (each.Name == name)
            return &each;
    return nullptr;
}

std::unique_ptr<TCustomSample> TSamples::CreateSample(const QString& name, qint64 auditID) const
{
    const TSampleClass* sampleClass = GetSampleClass(name);
    if (!sampleClass)
        throw Abort();
    return sampleClass->Create(auditID);
}

} // namespace quenley
