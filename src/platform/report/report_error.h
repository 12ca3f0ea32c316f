#pragma once

#include "platform/system/error.h"

namespace quenley::report {

/// A fault of a template. The message begins with the name of the band or object that has it.
class ReportError : public Error
{
public:
    using Error::Error;
    ReportError(const QString& place, const QString& reason) : Error(place + ": " + reason) {}
};

/// Runs work, and gives the place to an error that has none yet.
template <typename Work>
auto reportedAt(const QString& place, Work work)
{
    try {
        return work();
    } catch (const ReportError&) {
        throw;
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        throw ReportError(place, error.message());
    }
}

} // namespace quenley::report
