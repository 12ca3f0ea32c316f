#pragma once

#include "platform/report/engine/engine.h"
#include "platform/report/engine/total.h"
#include "platform/report/report_error.h"

#include <deque>
#include <map>

namespace quenley::report {

/// Stands for the number of pages in a text until that is known.
inline constexpr QChar kPageCountMark{0xF8FF};

/// Where in the template an expression is.
struct Scope
{
    QString place = {};          ///< The name that errors are reported under.
    QList<Source*> sources = {}; ///< Those whose fields need no prefix, the nearest first.
    QString dataBand = {};       ///< The one that totals run over.
    QString band = {};
    bool precedesItsRecords = false;
    bool isScript = false;

    Scope at(const QString& otherPlace) const;
    Scope within(Source* source) const;
};

/// What the engine's own variables show.
struct Counters
{
    int page = 0;
    int pageCount = 0;
    int line = 0;
    int groupLine = 0;
    bool finalPass = true;
    bool newPageWanted = false;
};

/// A text with [expressions].
struct TextFormula
{
    struct Part
    {
        QString literal;
        script::Expression value = {};
        std::function<QString()> fieldText = {}; ///< Of a plain field: its text as the data set shows it.
        QString fieldFormat = {};                ///< Of a plain field, or of the total of one.
    };

    std::vector<Part> parts;
    bool showsOwnText = false; ///< A field is looked up, so that its number is not what the reader sees.

    /// `number` receives the value when the text is just one number or date.
    QString evaluate(const QString& format, Value* number = nullptr) const;
    /// The same for a text in HTML: the values are escaped.
    QString evaluateHtml(const QString& format) const;
};

/// Compiles the expressions of one report, giving meaning to its fields, variables and totals. What it hands out throws
/// ReportError with the place.
class Formulas
{
    Q_DECLARE_TR_FUNCTIONS(report::Formulas)

public:
    explicit Formulas(const Environment& environment);

    script::Engine& script() { return m_script; }
    void compileScript(const QString& program);
    void runScript();
    /// Nothing for an empty name.
    std::function<void()> procedure(const QString& name, const Scope& scope);

    /// Nothing for an empty text.
    script::Expression expression(const QString& text, const Scope& scope);
    /// An empty text always holds.
    std::function<bool()> condition(const QString& text, const Scope& scope);
    TextFormula text(const QString& text, const Scope& scope);

    /// Null for an empty name, and for an unknown one, which is noted as a problem.
    Source* source(const QString& name, const Scope& scope);
    script::Variant& variable(const QString& name) { return m_variables[name.toLower()]; }
    static QStringList counterNames();

    /// The lists stay in place, and grow while expressions are compiled.
    const std::vector<Total*>& totalsOver(const QString& dataBand) { return m_totalsOver[dataBand.toLower()]; }
    const std::vector<Total*>& totalsShownIn(const QString& band) { return m_totalsShownIn[band.toLower()]; }
    void setDataBands(const QStringList& names) { m_dataBands = names; }
    void endPass();
    /// As before the first pass: the counters and every total, with what it knew from a pass before.
    void restart();

    void noteProblem(const QString& place, const QString& text);
    const QStringList& problems() const { return m_problems; }
    /// Whether an expression uses what only a finished pass can tell.
    bool needsTwoPasses() const { return m_needsTwoPasses; }

    Counters counters;

private:
    struct FieldReference
    {
        const DataSet* dataSet;
        int index;
    };

    void addTotalFunctions();
    script::Expression total(const QString& function, const script::Expression& value, const script::Expression& band);
    script::Expression resolve(const QStringList& path);
    script::Expression counter(const QString& name);
    std::optional<FieldReference> field(const QStringList& path);
    void addPart(TextFormula& formula, const QString& source, const Scope& scope);

    QList<Source*> m_sources;
    script::Engine m_script;
    std::map<QString, script::Variant> m_variables;
    Scope m_scope; ///< Of what is being compiled.
    QStringList m_dataBands;
    std::deque<Total> m_totals;
    std::map<QString, std::vector<Total*>> m_totalsOver;
    std::map<QString, std::vector<Total*>> m_totalsShownIn;
    QStringList m_problems;
    bool m_needsTwoPasses = false;
};

} // namespace quenley::report
