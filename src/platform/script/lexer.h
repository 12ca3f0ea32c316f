#pragma once

#include "platform/script/script_error.h"
#include "platform/script/variant.h"

namespace quenley::script {

struct Token
{
    enum Kind { Word, QuotedName, Literal, Symbol, End };

    Kind kind = End;
    QString text;
    Variant value; ///< Of a literal.
    Position position;

    /// Whether this is that keyword, in any case, or that symbol.
    bool is(const char* wordOrSymbol) const;
};

/// Splits Pascal text into tokens, one ahead of the reader. Copy it to look further and assign the copy to go back.
class Lexer
{
    Q_DECLARE_TR_FUNCTIONS(Lexer)

public:
    explicit Lexer(const QString& source);

    const Token& current() const { return m_token; }
    bool at(const char* wordOrSymbol) const { return m_token.is(wordOrSymbol); }
    bool atIdentifier() const;
    bool atEnd() const { return m_token.kind == Token::End; }

    Token take();
    bool accept(const char* wordOrSymbol);
    void expect(const char* wordOrSymbol);
    Token takeIdentifier();
    /// Standing on "<", takes the raw text up to ">".
    QString takeReference();

    [[noreturn]] void fail(const QString& reason) const;

private:
    QChar peek(int ahead = 0) const;
    bool follows(const char* text) const;
    void advance(qsizetype count = 1);
    QString takeWhile(bool (*belongs)(QChar));
    QString takeQuoted();

    void scan();
    void skipBlanksAndComments();
    void skipPast(const char* closing);
    void scanNumber();
    void scanString();
    void scanSymbol();

    QString m_source;
    qsizetype m_offset = 0;
    Position m_position;
    Token m_token;
};

} // namespace quenley::script
