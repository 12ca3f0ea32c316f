#pragma once

#include "platform/data/field.h"
#include "platform/script/engine.h"

namespace quenley::report {

/// Sums, counts, averages or bounds the values it is given, leaving nulls out.
class Accumulator
{
public:
    /// "sum", "count", "average", "minimum" or "maximum".
    explicit Accumulator(const QString& function);

    void add(const script::Variant& value);
    script::Variant result() const;
    void clear();

private:
    Aggregate m_function;
    script::Variant m_value;
    qint64 m_count = 0;
};

/// One total in a template. It covers the records printed since its own band was; in a band that is printed before its
/// records, those up to the band's next printing, which it knows from the pass before.
class Total
{
public:
    Total(const QString& function, script::Expression value, bool looksAhead, QString place);

    void addRecord();
    script::Variant result() const;
    void restart();
    void endPass();
    /// As before the first pass.
    void forget();

private:
    Accumulator m_accumulator;
    script::Expression m_value;
    bool m_looksAhead;
    QString m_place;
    QList<script::Variant> m_results;
    QList<script::Variant> m_earlierResults;
};

} // namespace quenley::report
