#pragma once

#include <QtGlobal>

#include <clocale>

namespace quenley {

/// The archive library converts entry names through the thread's C locale, and would lose all but ASCII in a process
/// started without a UTF-8 one. Every call that touches a name is made while one of these lives.
class Utf8Names
{
public:
    Utf8Names() : m_previous(uselocale(utf8Locale())) {}
    ~Utf8Names() { uselocale(m_previous); }
    Q_DISABLE_COPY_MOVE(Utf8Names)

private:
    static locale_t utf8Locale()
    {
        static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return locale;
    }

    locale_t m_previous;
};

} // namespace quenley
