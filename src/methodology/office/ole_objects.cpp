#include "methodology/office/ole_objects.h"

#include "platform/office/bridge/office_host.h"
#include "platform/office/office_document.h"

namespace quenley {
namespace {

const QString kExcel = "Excel.Application";
const QString kWord = "Word.Application";

/// One kind of document converted in the office host that was running when the application started.
class TOfficeApplication : public IOfficeApplication
{
    Q_DECLARE_TR_FUNCTIONS(TOfficeApplication)

public:
    TOfficeApplication(QString kind, DocumentKind documents)
        : FKind(std::move(kind)), FDocuments(documents), FHost(OfficeHost::running())
    {
    }

    QString Kind() const override { return FKind; }
    bool Running() const override { return FHost && FHost->checkRunning(); }

    QByteArray Convert(const QByteArray& content, OfficeFormat from, OfficeFormat to) override
    {
        if (!FHost)
            throw OfficeStopped(tr("The office application has been closed."));
        if (!FHost->checkRunning())
            throw OfficeStopped(tr("The office component stopped unexpectedly."));
        if (kindOf(from) != FDocuments)
            throw OfficeError(tr("%1 cannot open a %2 file.").arg(FKind, extensionOf(from).mid(1)));
        // The office hands new documents to the host that runs. That is this one unless it stopped meanwhile, and
        // then a new host may have done the work, which this application does not stand for.
        QByteArray converted = OfficeDocument::convert(content, from, to);
        if (!FHost->checkRunning())
            throw OfficeStopped(tr("The office component stopped unexpectedly."));
        return converted;
    }

    void Quit() { FHost.reset(); }

private:
    QString FKind;
    DocumentKind FDocuments;
    std::shared_ptr<OfficeHost> FHost;
};

void Quit(IOfficeApplication& application)
{
    static_cast<TOfficeApplication&>(application).Quit();
}

} // namespace

TOleObjectsList::~TOleObjectsList()
{
    try {
        CloseAll();
    } catch (const std::exception&) {
        // An application that cannot be closed ends with the host; an engagement must close anyway.
    }
}

std::shared_ptr<IOfficeApplication> TOleObjectsList::GetItem(const QString& type, const TOleObjectProc& createProc,
                                                             TOleObjectProc closeObject)
{
    if (const auto found = FItems.find(type); found != FItems.end())
        return found->second.OleObject;
    auto application =
        std::make_shared<TOfficeApplication>(type, type == kExcel ? DocumentKind::Workbook : DocumentKind::Text);
    if (createProc)
        createProc(*application);
    FItems.emplace(type, TOleObjectItem{application, std::move(closeObject)});
    return application;
}

std::shared_ptr<IOfficeApplication> TOleObjectsList::GetExcel()
{
    return GetItem(kExcel, {}, Quit);
}

std::shared_ptr<IOfficeApplication> TOleObjectsList::GetWord()
{
    return GetItem(kWord, {}, Quit);
}

void TOleObjectsList::CloseAll()
{
    while (!FItems.empty()) {
        const auto first = FItems.begin();
        if (first->second.CloseObject)
            first->second.CloseObject(*first->second.OleObject);
        FItems.erase(first);
    }
}

void RegisterOleObjects()
{
    RegisterEngagementPart<IOleObjectList, TOleObjectsList>();
}

} // namespace quenley
