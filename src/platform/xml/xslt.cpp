/*
 * Applies XSLT stylesheets to documents, giving either a new document or text, with libxslt and
 * libexslt reached through on-demand libraries. Work runs from compile through apply to, for text,
 * resultText. The first two work on copies of their documents and hold a MessageLog, whose text
 * goes into the exception when the library returns null. A Stylesheet keeps its compiled rules for
 * repeated use, while the Document methods compile them on each call.
 */
#include "platform/system/on_demand_library.h"
#include "platform/xml/tree_p.h"

#include <cstdarg>
#include <libexslt/exslt.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

namespace quenley::xml {

namespace {

OnDemandLibrary& xslt()
{
    static OnDemandLibrary library(QUENLEY_XSLT_SONAME);
    return library;
}
#define XSLT_FUNCTION(name) QUENLEY_ON_DEMAND(xslt(), name)

OnDemandLibrary& exslt()
{
    static OnDemandLibrary library(QUENLEY_EXSLT_SONAME);
    return library;
}
#define EXSLT_FUNCTION(name) QUENLEY_ON_DEMAND(exslt(), name)

// CPointer takes its deleter as a template argument, so the function reached through the macro
// needs this wrapper.
void freeStylesheet(xsltStylesheet* stylesheet)
{
    XSLT_FUNCTION(xsltFreeStylesheet)(stylesheet);
}

/// Gathers what the libraries would otherwise print.
class MessageLog
{
public:
    // Both libraries keep a pointer to this object as their handler's context, which is why it can
    // be neither copied nor moved.
    MessageLog()
    {
        xmlSetGenericErrorFunc(this, append);
        XSLT_FUNCTION(xsltSetGenericErrorFunc)(this, append);
    }
    ~MessageLog()
    {
        // Null restores the default handlers; otherwise the libraries would go on writing to a
        // destroyed log. An earlier handler is not put back, so logs must not be nested.
        xmlSetGenericErrorFunc(nullptr, nullptr);
        XSLT_FUNCTION(xsltSetGenericErrorFunc)(nullptr, nullptr);
    }
    Q_DISABLE_COPY_MOVE(MessageLog)

    [[noreturn]] void fail() const
    {
        throw XmlError(Tree::tr("The XSL transformation failed: %1").arg(m_text.simplified()));
    }

private:
    static void append(void* log, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        // One message may arrive in several calls, so the pieces are appended; fail() later folds
        // their line breaks into single spaces.
        static_cast<MessageLog*>(log)->m_text += QString::vasprintf(format, arguments);
        va_end(arguments);
    }

    QString m_text;
};

void initializeLibrary()
{
    // The static initializer runs once, however often compile is called. The preferences are never
    // freed, because the library keeps the pointer as the default for later transformations. They
    // forbid all five kinds of access, so a stylesheet that calls document() on a file, for
    // instance, is refused.
    [[maybe_unused]] static const xsltSecurityPrefs* const rules = [] {
        EXSLT_FUNCTION(exsltRegisterAll)();
        xsltSecurityPrefs* forbidden = XSLT_FUNCTION(xsltNewSecurityPrefs)();
        for (auto access : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                            XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            XSLT_FUNCTION(xsltSetSecurityPrefs)(forbidden, access, XSLT_FUNCTION(xsltSecurityForbid));
        XSLT_FUNCTION(xsltSetDefaultSecurityPrefs)(forbidden);
        return forbidden;
    }();
}

CPointer<xsltStylesheet, freeStylesheet> compile(const Tree& stylesheet)
{
    initializeLibrary();
    MessageLog log;
    // The library changes the document while it works, and a compiled stylesheet owns its own.
    CPointer<xmlDoc, xmlFreeDoc> rules(xmlCopyDoc(stylesheet.document.get(), 1));
    CPointer<xsltStylesheet, freeStylesheet> compiled(XSLT_FUNCTION(xsltParseStylesheetDoc)(rules.get()));
    if (!compiled)
        log.fail();
    // From here freeStylesheet frees the copy along with the stylesheet, so keeping it in `rules`
    // as well would free it twice. When compiling fails this line is not reached and `rules` frees
    // the copy itself.
    rules.release();
    return compiled;
}

CPointer<xmlDoc, xmlFreeDoc> apply(xsltStylesheet* compiled, const Tree& source)
{
    MessageLog log;
    // A transformation may alter its input, for instance by stripping whitespace nodes, so the
    // caller's document is copied first.
    const CPointer<xmlDoc, xmlFreeDoc> input(xmlCopyDoc(source.document.get(), 1));
    CPointer<xmlDoc, xmlFreeDoc> result(XSLT_FUNCTION(xsltApplyStylesheet)(compiled, input.get(), nullptr));
    if (!result)
        log.fail();
    return result;
}

QString resultText(xsltStylesheet* compiled, xmlDoc* result)
{
    // Without an encoder the output is UTF-8, whatever encoding the stylesheet asks for.
    const CPointer<xmlOutputBuffer, xmlOutputBufferClose> output(xmlAllocOutputBuffer(nullptr));
    // The compiled stylesheet is passed again because its xsl:output settings, such as the method
    // and indentation, govern how the result is written.
    XSLT_FUNCTION(xsltSaveResultTo)(output.get(), result, compiled);
    // The content belongs to the output buffer and must become a QString before the buffer closes
    // on return.
    return toString(xmlOutputBufferGetContent(output.get()));
}

} // namespace

struct Stylesheet::Compiled
{
    CPointer<xsltStylesheet, freeStylesheet> stylesheet;
};

Stylesheet::Stylesheet(const Document& rules) : m_compiled(std::make_shared<Compiled>(Compiled{compile(*rules.m_tree)}))
{
}

QString Stylesheet::transformToText(const Document& source) const
{
    const CPointer<xmlDoc, xmlFreeDoc> result = apply(m_compiled->stylesheet.get(), *source.m_tree);
    return resultText(m_compiled->stylesheet.get(), result.get());
}

Document Document::transform(const Document& stylesheet) const
{
    const CPointer<xsltStylesheet, freeStylesheet> compiled = compile(*stylesheet.m_tree);
    // release() hands the result to the new Tree; without it the temporary pointer would free the
    // document at the end of the statement.
    return Document(std::make_shared<Tree>(apply(compiled.get(), *m_tree).release()));
}

QString Document::transformToText(const Document& stylesheet) const
{
    return Stylesheet(stylesheet).transformToText(*this);
}

} // namespace quenley::xml
