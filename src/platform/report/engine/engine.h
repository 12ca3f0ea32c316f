#pragma once

#include "platform/report/document/document.h"
#include "platform/report/engine/source.h"
#include "platform/script/engine.h"

#include <memory>

namespace quenley::report {

struct Variable
{
    QString category;
    QString name; ///< Any text: "t.Start date".
    script::Variant value;
};

/// What a template can refer to.
struct Environment
{
    QList<Source*> sources = {};
    QList<Variable> variables = {};
    /// Adds the host's functions to the report's script engine.
    std::function<void(script::Engine&)> extendScript = {};
};

/// Told the number of the page at hand; may throw Abort.
using PageProgress = std::function<void(int page)>;

/// Shows the template's dialogs, then runs it over the data. The data sets are left as they were found.
/// Throws ReportError for a fault of the template, and Abort when the user cancels.
Document prepare(const Node& report, const Environment& environment, const PageProgress& progress = {});

class Program;

/// A template compiled once and run again and again over its data, as when a document is made for each of many
/// records: each run starts as a fresh one would, and the data sets are left as they were found once it is destroyed.
/// A template with a script or dialogs is compiled anew for each run, so that nothing of one run's variables reaches
/// the next.
class PreparedReport
{
public:
    PreparedReport(Node report, Environment environment, PageProgress progress = {});
    ~PreparedReport();
    Q_DISABLE_COPY_MOVE(PreparedReport)

    Document run();

private:
    const Node m_report;
    const Environment m_environment;
    const PageProgress m_progress;
    std::unique_ptr<Program> m_program; ///< Kept between runs when the template allows it.
};

/// Compiles the script and the expressions without running them. Throws what prepare() would, and answers the problems.
QStringList checkTemplate(const Node& report, const Environment& environment);

/// The engine's own variables, such as Page#, and then the host's.
QList<Variable> availableVariables(const Environment& environment);
QList<script::FunctionInfo> availableFunctions(const Environment& environment);

} // namespace quenley::report
