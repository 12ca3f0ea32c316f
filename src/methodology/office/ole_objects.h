#pragma once

#include "core/modules/engagement_office.h"

#include <QCoreApplication>

#include <functional>
#include <map>

namespace quenley {

class OfficeHost;

/// The office applications of one engagement, by the name of their kind. All of them run in the office host, which
/// the first request starts; each holds on to the host that it started in, so that one run of conversions does not
/// silently move to a new host after a crash, and reports the crash instead.
class TOleObjectsList : public IOleObjectList
{
    Q_DECLARE_TR_FUNCTIONS(TOleObjectsList)

public:
    using TOleObjectProc = std::function<void(IOfficeApplication&)>;

    TOleObjectsList() = default;
    explicit TOleObjectsList(IAuditDataMethod&) {}
    ~TOleObjectsList() override;

    std::shared_ptr<IOfficeApplication> GetExcel() override;
    std::shared_ptr<IOfficeApplication> GetWord() override;
    /// Closes every application, then forgets them; one whose closing fails stays in the list with those after it.
    void CloseAll() override;

    int Count() const { return int(FItems.size()); }

    /// The application of the kind, started and prepared on the first request. An application that fails to start
    /// or to be prepared is not kept.
    std::shared_ptr<IOfficeApplication> GetItem(const QString& type, const TOleObjectProc& createProc,
                                                TOleObjectProc closeObject);

private:
    struct TOleObjectItem
    {
        std::shared_ptr<IOfficeApplication> OleObject;
        TOleObjectProc CloseObject;
    };

    std::map<QString, TOleObjectItem> FItems;
};

/// Makes the list a part of every open engagement.
void RegisterOleObjects();

} // namespace quenley
