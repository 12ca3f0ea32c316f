#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <ostream>

// How Qt's values read in the message of a failed expectation.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << QDebug::toString(bytes.left(400)).toStdString();
}
