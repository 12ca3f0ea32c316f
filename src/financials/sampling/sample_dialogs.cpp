/*
 * Asks for the parameters of random, monetary and manual samples, each in a modal dialog over a
 * single row of mtParams. A constructor loads the sample's settings into that row, and the sample
 * itself is not touched while the user edits. OK posts the row, copies it back through Accept and
 * closes; Cancel closes without Accept, so the sample stays as it was.
 */
#include "financials/sampling/sample_dialogs.h"

#include "financials/sampling/sample_kinds.h"
#include "platform/data/value_format.h"

#include <QLabel>
#include <QRandomGenerator>

#include <algorithm>

namespace quenley {

// Offers the visible numeric fields; Boolean is ruled out by name, as it is no amount to sample
// by.
std::vector<Choice> ValueFieldChoices(const DataSet& source, bool byLabel)
{
    std::vector<Choice> choices;
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field& field = source.field(i);
        if (!field.isHidden() && isNumeric(field.type()) && field.type() != FieldType::Boolean)
            choices.push_back({field.name(), field.label()});
    }
    // The sort is by the label in the user's locale, and fields with equal labels keep the order
    // of the source. Without it the choices follow the order of the fields.
    if (byLabel)
        std::ranges::stable_sort(
            choices, [](const Choice& a, const Choice& b) { return a.text.localeAwareCompare(b.text) < 0; });
    return choices;
}

TSampleParamsForm::TSampleParamsForm(const TWindowInfo& info)
    : TTemplateSDIForm(info),
      acOK(this, "acOK", tr("OK"), "ok",
           {.run =
                [this] {
                    // Posting comes first because its checks throw: a refused row then leaves the
                    // dialog open and the sample unchanged, as neither Accept nor Close is
                    // reached.
                    mtParams.post();
                    Accept();
                    Close(mrOk);
                },
            .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
}

TAuditDataSamplesRandomParams::TAuditDataSamplesRandomParams(TRandomSample& sample, DataSet& source)
    : TSampleParamsForm({.Caption = tr("Random sample parameters"), .Icon = "sample", .HelpContext = 204023}),
      FSample(sample)
{
    mtParams.createTable(
        {Field{"POPULATION", tr("Sample"), FieldType::Integer}.range(1, {}).required(),
         Field{"VALUE_TYPE", tr("Value type"), FieldType::Integer}.choices({{1, tr("Percent")}, {0, tr("Count")}}),
         Field{"FIELD_NAME", tr("Value field"), FieldType::String, 63}.choices(ValueFieldChoices(source, false))});
    // An empty field name is loaded as null, meaning no choice made. The value type is coded 1 for
    // a percentage and 0 for a count, and Accept reads it back the same way.
    mtParams.load({{"POPULATION", sample.Population},
                   {"VALUE_TYPE", sample.PercentOfPopulation ? 1 : 0},
                   {"FIELD_NAME", sample.FieldName.isEmpty() ? Value() : Value(sample.FieldName)}});
    mtParams.first();
    // A percentage is at most 100.
    mtParams.beforePost.add([this] {
        // 150 is refused as a percentage but passes as a count. The check waits for posting
        // because it depends on two fields, which may be changed in either order.
        if (mtParams["VALUE_TYPE"].toInt() == 1 && mtParams["POPULATION"].toInt() > 100)
            throw ValidationError(tr("A percentage of the rows is at most 100."), {"POPULATION"});
    });
}

Layout TAuditDataSamplesRandomParams::BuildLayout()
{
    return Column{
        Column{Input{"POPULATION", {.spin = true}}, Input{"VALUE_TYPE", {.kind = EditorKind::Radio}}, "FIELD_NAME"}.of(
            mtParams),
        Buttons{acOK, acCancel}};
}

void TAuditDataSamplesRandomParams::Accept()
{
    FSample.Population = mtParams["POPULATION"].toInt();
    FSample.PercentOfPopulation = mtParams["VALUE_TYPE"].toInt() == 1;
    FSample.FieldName = mtParams["FIELD_NAME"].toString();
}

// FTypedPrecision starts from the sample's own precision, not from the table, where the
// materiality may be showing in its place.
TAuditDataSamplesMonetaryParams::TAuditDataSamplesMonetaryParams(TMonetarySample& sample, DataSet& source)
    : TSampleParamsForm({.Caption = tr("Monetary sample parameters"), .Icon = "sample", .HelpContext = 204021}),
      acRandomStart(this, "acRandomStart", tr("Random start value"), "refresh", [this] { RandomStartValue(); }),
      FSample(sample),
      FTypedPrecision(sample.Precision),
      FImplementationMateriality(sample.ImplementationMateriality()),
      FInterval(new QLabel)
{
    FInterval->setObjectName("lbInterval");
    QFont bold = FInterval->font();
    bold.setBold(true);
    FInterval->setFont(bold);
    mtParams.createTable(
        {Field{"FIELD_NAME", tr("Field"), FieldType::String, 63}.choices(ValueFieldChoices(source, true)),
         // Amounts show as the interval beside them does, in the user's format, and are typed as "0.00".
         // An empty figure is no 0 nor the least confidence, which would draw every row or another interval.
         Field{"PRECISION", tr("Precision"), FieldType::Decimal, 2}.money().range(Decimal(), {}).required(),
         Field{"USE_IMPLEMENTATION_MATERIALITY", tr("Use implementation materiality"), FieldType::Boolean},
         Field{"CONFIDENCE", tr("Confidence"), FieldType::Integer}.range(50, 99).format("0 %").required(),
         Field{"START_VALUE", tr("Start value"), FieldType::Decimal, 2}.money().required()});
    mtParams.load(
        {{"FIELD_NAME", sample.FieldName.isEmpty() ? Value() : Value(sample.FieldName)},
         {"PRECISION", sample.UseImplementationMateriality ? Decimal(FImplementationMateriality) : sample.Precision},
         {"USE_IMPLEMENTATION_MATERIALITY", sample.UseImplementationMateriality},
         {"CONFIDENCE", sample.Confidence()},
         {"START_VALUE", sample.StartValue}});
    mtParams.first();
    // The test keeps a materiality that is only being shown from replacing the precision the user
    // typed.
    mtParams.onChange("PRECISION", [this] {
        if (!mtParams["USE_IMPLEMENTATION_MATERIALITY"].toBool())
            FTypedPrecision = mtParams["PRECISION"].toDecimal();
        Recompute();
    });
    mtParams.onChange("CONFIDENCE", [this] { Recompute(); });
    mtParams.onChange("USE_IMPLEMENTATION_MATERIALITY", [this] {
        // While materiality is used the precision shows it; what was typed comes back when the box is cleared.
        const bool use = mtParams["USE_IMPLEMENTATION_MATERIALITY"].toBool();
        // The draw then takes the performance materiality: a precision typed over it would show an interval, and
        // bound the start value by one, that the draw does not use. Locked first, so that the editor shows the new
        // value as it may be edited.
        mtParams.field("PRECISION").readOnly(use);
        // With 2000 typed and a materiality of 500, ticking the box shows 500 and clearing it
        // brings 2000 back.
        mtParams.set("PRECISION", use ? Decimal(FImplementationMateriality) : FTypedPrecision);
        Recompute();
    });
    // The row was loaded before the change handlers were added, so the lock and the interval are
    // set once here for the opening state.
    mtParams.field("PRECISION").readOnly(sample.UseImplementationMateriality);
    mtParams.beforePost.add([this] {
        const Decimal start = mtParams["START_VALUE"].toDecimal();
        // With an interval of 250.5, start values of 1 and 250.5 pass while 0.99 and 251 are
        // refused. Below an interval of 1 no value could satisfy both bounds, so the check is
        // skipped; a missing start value is left to the field's required rule.
        if (!mtParams["START_VALUE"].isNull() && Interval() >= Decimal(1) && (start < Decimal(1) || start > Interval()))
            throw ValidationError(tr("The start value lies from 1 to the interval."), {"START_VALUE"});
    });
    Recompute();
}

Layout TAuditDataSamplesMonetaryParams::BuildLayout()
{
    return Column{
        Column{"FIELD_NAME", "PRECISION", "USE_IMPLEMENTATION_MATERIALITY", Input{"CONFIDENCE", {.spin = true}},
               Item{FInterval}.caption(tr("Interval")),
               Input{"START_VALUE"}.button("refresh", tr("Random start value"), [this] { RandomStartValue(); })}
            .of(mtParams),
        Buttons{acOK, acCancel}};
}

// Worked out from the row being edited, not from the sample, whose settings change only in Accept.
Decimal TAuditDataSamplesMonetaryParams::Interval() const
{
    return TMonetarySample::IntervalOf(mtParams["PRECISION"].toDecimal(), mtParams["CONFIDENCE"].toInt());
}

// Only the label changes. A start value that no longer fits the new interval stays in its field
// until posting checks it.
void TAuditDataSamplesMonetaryParams::Recompute()
{
    FInterval->setText(
        formatValue(Value(Interval()), Field{"INTERVAL", FieldType::Decimal, 4}.money().displayFormat()));
}

void TAuditDataSamplesMonetaryParams::RandomStartValue()
{
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    const qint64 whole = Interval().toInt64();
    // The draw gives 0 to whole - 1, and adding 1 moves it into the range that posting accepts: an
    // interval of 250 gives 1 to 250. Below 1 there is nothing to draw from, and the start is
    // simply 1.
    mtParams.set("START_VALUE", Decimal(whole < 1 ? 1 : qint64(random.bounded(quint64(whole))) + 1));
}

void TAuditDataSamplesMonetaryParams::Accept()
{
    FSample.StartValue = mtParams["START_VALUE"].toDecimal();
    FSample.UseImplementationMateriality = mtParams["USE_IMPLEMENTATION_MATERIALITY"].toBool();
    // While materiality is used, the field holds that figure and not a typed one, so the sample
    // keeps its earlier precision: a stored 2000 is not overwritten by a shown 500.
    if (!FSample.UseImplementationMateriality)
        FSample.Precision = mtParams["PRECISION"].toDecimal();
    FSample.SetConfidence(mtParams["CONFIDENCE"].toInt());
    FSample.FieldName = mtParams["FIELD_NAME"].toString();
}

// The user ticks the rows of this kind himself, so the value field is its only parameter.
TAuditDataSamplesManualParams::TAuditDataSamplesManualParams(TManualSample& sample, DataSet& source)
    : TSampleParamsForm({.Caption = tr("Manual selection parameters"), .Icon = "sample", .HelpContext = 204022}),
      FSample(sample)
{
    mtParams.createTable(
        {Field{"FIELD_NAME", tr("Value field"), FieldType::String, 63}.choices(ValueFieldChoices(source, false))});
    mtParams.load({{"FIELD_NAME", sample.FieldName.isEmpty() ? Value() : Value(sample.FieldName)}});
    mtParams.first();
}

Layout TAuditDataSamplesManualParams::BuildLayout()
{
    return Column{Column{"FIELD_NAME"}.of(mtParams), Buttons{acOK, acCancel}};
}

void TAuditDataSamplesManualParams::Accept()
{
    FSample.FieldName = mtParams["FIELD_NAME"].toString();
}

// True only after OK, when Accept has already changed the sample; on false the caller still has
// the old settings. The same holds for the two functions below.
bool EditRandomSample(TRandomSample& sample, DataSet& source)
{
    return TInstance<TAuditDataSamplesRandomParams>(sample, source).ShowModal() == mrOk;
}

bool EditMonetarySample(TMonetarySample& sample, DataSet& source)
{
    return TInstance<TAuditDataSamplesMonetaryParams>(sample, source).ShowModal() == mrOk;
}

bool EditManualSample(TManualSample& sample, DataSet& source)
{
    return TInstance<TAuditDataSamplesManualParams>(sample, source).ShowModal() == mrOk;
}

} // namespace quenley
