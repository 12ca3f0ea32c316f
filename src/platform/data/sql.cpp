/*
 * Holds the program's SQL statements and turns them into text ready to prepare. Each Sql constant
 * enters itself in a shared, locked catalogue when constructed and leaves it when destroyed, which
 * is what all() lists. Macros are expanded on the first call that needs the variants, and with()
 * and variant() hand out only texts that were declared.
 */
#include "platform/data/sql.h"

#include "platform/data/errors.h"
#include "platform/data/sql_parser.h"

#include <QRegularExpression>

#include <mutex>

namespace quenley {
namespace {

struct Catalogue
{
    std::mutex mutex;
    std::vector<const Sql*> statements;
};

// Being local, the catalogue is built by the first constant that registers, whatever the order in
// which source files are initialised, and it outlives the constants that use it.
Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

} // namespace

// The second list varies fastest: with 2 and 3 variants, `first[1]` joined with `second[0]` has
// index 3. If either list is empty, so is the result.
std::vector<Macros> combine(const std::vector<Macros>& first, const std::vector<Macros>& second)
{
    std::vector<Macros> variants;
    for (const Macros& head : first) {
        for (const Macros& tail : second) {
            Macros& variant = variants.emplace_back(head);
            variant.insert(variant.end(), tail.begin(), tail.end());
        }
    }
    return variants;
}

SqlText::SqlText(const Sql& sql) : SqlText(sql.variant(0))
{
    if (sql.variants().size() > 1)
        throw DataError(QString("The statement at %1 has variants, and none was chosen.").arg(sql.location()));
}

SqlText SqlText::dynamic(QString text)
{
    SqlText sql;
    sql.m_text = std::move(text);
    return sql;
}

Sql::Sql(const char* text, const std::vector<Macros>& variants, std::source_location location)
    : m_text(text), m_declared(variants), m_location(location)
{
    const std::scoped_lock lock(catalogue().mutex);
    catalogue().statements.push_back(this);
}

Sql::~Sql()
{
    const std::scoped_lock lock(catalogue().mutex);
    std::erase(catalogue().statements, this);
}

const std::vector<SqlText>& Sql::variants() const
{
    std::call_once(m_expanded, [this] {
        for (const Macros& macros : m_declared)
            m_variants.push_back(SqlText::dynamic(expandMacros(m_text, macros)));
        // Without declared variants the text is taken as written, so variant 0 exists for every
        // statement.
        if (m_declared.empty())
            m_variants.push_back(SqlText::dynamic(m_text));
    });
    return m_variants;
}

// The expanded texts are compared, not the macros, so their order and case do not matter.
SqlText Sql::with(const Macros& macros) const
{
    SqlText text = SqlText::dynamic(expandMacros(m_text, macros));
    if (std::ranges::find(variants(), text) == variants().end())
        throw DataError(QString("The statement at %1 declares no such variant: %2").arg(location(), text.text()));
    return text;
}

SqlText Sql::variant(int index) const
{
    if (index < 0 || index >= std::ssize(variants()))
        throw DataError(QString("The statement at %1 has no variant %2.").arg(location()).arg(index));
    return variants()[index];
}

QString Sql::location() const
{
    return QString("%1:%2").arg(m_location.file_name()).arg(m_location.line());
}

std::vector<const Sql*> Sql::all()
{
    const std::scoped_lock lock(catalogue().mutex);
    return catalogue().statements;
}

// The pattern must match the whole name. `A"B` does not and becomes `"A""B"`.
QString sqlIdentifier(const QString& name)
{
    static const QRegularExpression regular(QRegularExpression::anchoredPattern("[A-Za-z][A-Za-z0-9_$]*"));
    return regular.match(name).hasMatch() ? name : '"' + QString(name).replace('"', "\"\"") + '"';
}

QString sqlLiteral(const QString& text)
{
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

} // namespace quenley
