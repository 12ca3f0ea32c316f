#pragma once

#include "core/modules/engagement.h"
#include "platform/office/office_format.h"

#include <QByteArray>

#include <memory>

namespace quenley {

/// A running office application that the conversions of one engagement share: one for word-processing documents,
/// one for workbooks.
class IOfficeApplication
{
public:
    virtual ~IOfficeApplication() = default;

    /// "Word.Application" or "Excel.Application".
    virtual QString Kind() const = 0;
    /// False once the list that handed it out has closed it, or once the office has stopped.
    virtual bool Running() const = 0;
    /// The content in another format of the application's kind of document, or as PDF. Raises OfficeError; after a
    /// crash of the office, or once closed, OfficeStopped, and the application does not start again by itself.
    virtual QByteArray Convert(const QByteArray& content, OfficeFormat from, OfficeFormat to) = 0;
};

/// The office applications of one open engagement. The first request of a kind starts one, later requests get the
/// same, and CloseAll ends them all once the work is done; the next request starts a new one. Registered as a part
/// of the engagement, so that it ends with the engagement.
class IOleObjectList : public IModule
{
public:
    virtual std::shared_ptr<IOfficeApplication> GetExcel() = 0;
    virtual std::shared_ptr<IOfficeApplication> GetWord() = 0;
    virtual void CloseAll() = 0;
};

} // namespace quenley
