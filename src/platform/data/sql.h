#pragma once

#include <QString>

#include <mutex>
#include <source_location>
#include <utility>
#include <vector>

namespace quenley {

/// Values of a statement's `&name` and `%name%` macros. They are identifiers or fragments written
/// in the code, never data; names match in any case.
using Macros = std::vector<std::pair<const char*, const char*>>;

/// Every variant of `first` joined with every variant of `second`.
std::vector<Macros> combine(const std::vector<Macros>& first, const std::vector<Macros>& second);

class Sql;

/// The text of one statement, ready to be prepared. Parameters are written `:NAME`.
class SqlText
{
public:
    SqlText() = default;
    SqlText(const Sql& sql);

    /// For text that cannot be a constant: DDL, a user's report query, a generated statement.
    /// No test prepares it, and values must still reach it as parameters.
    static SqlText dynamic(QString text);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool operator==(const SqlText& other) const = default;

private:
    QString m_text;
};

/// A statement of the program. Define each as a named constant at namespace scope: one test then
/// prepares all of them, in all their variants, against the real schema.
///
///     const Sql kUnits{"select UNIT_ID, UNIT_NAME from VIEW_UNITS"};
///
///     const Macros kMethod{{"table", "AUDIT_SECTORS"}, {"owner", "STEP_ID"}};
///     const Macros kEngagement{{"table", "AS_AUDIT_SECTORS"}, {"owner", "AUDIT_ID"}};
///     const Sql kSectors{"select * from &table where &owner = :ID", {kMethod, kEngagement}};
///     transaction.query(kSectors.with(kMethod), {{"ID", id}});
class Sql
{
public:
    explicit Sql(const char* text, const std::vector<Macros>& variants = {},
                 std::source_location location = std::source_location::current());
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;
    ~Sql();

    /// Throws DataError unless the macros give one of the declared variants.
    SqlText with(const Macros& macros) const;
    /// The declared variant at `index`; `variant(isEngagement)` picks the second of two.
    SqlText variant(int index) const;
    /// All texts this constant can give.
    const std::vector<SqlText>& variants() const;
    /// "file:line" of the definition.
    QString location() const;

    /// All constants linked into the program.
    static std::vector<const Sql*> all();

private:
    const char* m_text;
    /// The macros of each declared variant; they name literals, so the texts are expanded when first used rather
    /// than while the program loads, which would make every start pay for every statement it has.
    std::vector<Macros> m_declared;
    mutable std::once_flag m_expanded;
    mutable std::vector<SqlText> m_variants;
    std::source_location m_location;
};

/// `name` for use in dynamic SQL: a regular identifier as it is, anything else in double quotes.
QString sqlIdentifier(const QString& name);
/// `text` as a string literal, for DDL, which takes no parameters.
QString sqlLiteral(const QString& text);

} // namespace quenley
