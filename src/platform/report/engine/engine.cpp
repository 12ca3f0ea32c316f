/*
 * Compiles a template into a Program and runs it into a Document. Building a Program compiles the
 * script and then the pages; run() resets counters and totals, runs the script, shows the dialogs
 * and prints the pages once, or twice where a value is needed before it is known. PreparedReport
 * keeps its Program between runs where it can, while the free functions build one for a single
 * call. A Program refers to the template it was built from, which must outlive it.
 */
#include "platform/report/engine/engine.h"

#include "platform/report/engine/dialog.h"
#include "platform/report/engine/pager.h"

namespace quenley::report {

/// A compiled template.
class Program
{
public:
    Program(const Node& report, const Environment& environment, const PageProgress& progress)
        : m_use(environment.sources), m_context(report, environment)
    {
        QStringList subreports;
        report.forEach([&](const Node& node) { subreports << node.get("page"); });
        const QList<Node> pages = report.childrenOfKind("page");
        for (const Node& page : pages) {
            // A page that a subreport names is not printed on its own, except the first page,
            // which is printed in any case.
            if (&page == &pages.first() || !subreports.contains(page.name()))
                m_pagers.emplace_back(m_context, page, progress);
        }
    }

    Document run()
    {
        const Node& report = m_context.report();
        Formulas& formulas = m_context.formulas();
        formulas.restart();
        formulas.runScript();
        for (const Node& dialog : report.childrenOfKind("dialog"))
            runDialog(dialog, formulas);

        if (formulas.needsTwoPasses() || m_context.propertiesOf(report).flag("twoPass")) {
            formulas.counters.finalPass = false;
            // The first pass runs in full before the assignment. If it makes 7 pages, the second
            // starts with a pageCount of 7 and the other counters at their defaults.
            formulas.counters = {.pageCount = int(pass().pages.size())};
        }
        Document document = pass();
        fillInPageCount(document);
        document.title = report.get("title");
        document.problems = problems();
        return document;
    }

    QStringList problems() { return m_context.formulas().problems(); }

private:
    Document pass()
    {
        Document document;
        for (Pager& pager : m_pagers)
            pager.print(document);
        m_context.formulas().endPass();
        return document;
    }

    // Replaces the mark that a plain [TotalPages#] leaves in a text. The count is that of the
    // finished document, so such a text needs no second pass.
    static void fillInPageCount(Document& document)
    {
        const QString count = QString::number(document.pages.size());
        for (Page& page : document.pages) {
            for (Block& block : page.blocks) {
                for (Item& item : block.items) {
                    if (item.text.contains(kPageCountMark))
                        item.text.replace(kPageCountMark, count);
                }
            }
        }
    }

    // Declared first, so it is set up before anything compiles and released after the pagers and
    // the context are gone.
    SourceUse m_use;
    Context m_context;
    std::deque<Pager> m_pagers;
};

PreparedReport::PreparedReport(Node report, Environment environment, PageProgress progress)
    : m_report(std::move(report)), m_environment(std::move(environment)), m_progress(std::move(progress))
{
}

// Defined here because unique_ptr needs the complete Program to delete it.
PreparedReport::~PreparedReport() = default;

Document PreparedReport::run()
{
    // A script of blanks alone counts as none.
    const bool reusable = m_report.childrenOfKind("dialog").isEmpty() &&
                          m_report.childrenOfKind("script").value(0).text.trimmed().isEmpty();
    if (!m_program || !reusable) {
        // The one before gives back the data sets it opened first.
        m_program.reset();
        m_program = std::make_unique<Program>(m_report, m_environment, m_progress);
    }
    return m_program->run();
}

Document prepare(const Node& report, const Environment& environment, const PageProgress& progress)
{
    return Program(report, environment, progress).run();
}

QStringList checkTemplate(const Node& report, const Environment& environment)
{
    // Building the program is enough to collect the problems; without run() no dialog opens and no
    // page is printed.
    return Program(report, environment, {}).problems();
}

QList<Variable> availableVariables(const Environment& environment)
{
    QList<Variable> variables;
    for (const QString& name : Formulas::counterNames())
        variables.append({QCoreApplication::translate("report::Engine", "Pages and lines"), name, {}});
    return variables + environment.variables;
}

QList<script::FunctionInfo> availableFunctions(const Environment& environment)
{
    return Formulas(environment).script().functions();
}

} // namespace quenley::report
