/*
 * Creates a working paper through the methodology's item factory, stores it and opens it in its
 * editor. CreatePaperFromFile and CreateNewPaper only choose the kind, the name and the content,
 * and leave the steps to CreatePaper.
 */
#include "engagement/model/new_papers.h"

#include "methodology/model/item_kinds.h"
#include "methodology/model/tree/step_item.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quenley {

qint64 CreatePaper(IAuditDataMethod& method, qint64 stepID, const QString& itemType, const QString& name,
                   const std::function<void(TBasicStepItem&)>& fill)
{
    // Comes before the paper exists, so an exception here leaves nothing stored.
    method.CheckEditCompleted();
    std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem({method.AuditID(), stepID}, itemType);
    item->SetName(name);
    if (fill)
        fill(*item);
    // The paper is stored before the editor opens, so it remains, and its ID is returned, even
    // when the user changes nothing there.
    item->Save();
    if (item->Edit() && item->Changed())
        item->Save();
    return item->ID();
}

qint64 CreatePaperFromFile(IAuditDataMethod& method, qint64 stepID, const QString& fileName, bool createLink)
{
    const QString name = QFileInfo(fileName).fileName();
    // A path such as "C:/docs/" has no name part, so the whole text becomes the name.
    return CreatePaper(method, stepID, createLink ? sitLink : sitFile, name.isEmpty() ? fileName : name,
                       [&fileName](TBasicStepItem& item) { item.TakeFile(fileName); });
}

qint64 CreateNewPaper(IAuditDataMethod& method, qint64 stepID, const QString& itemType)
{
    return CreatePaper(method, stepID, itemType, QCoreApplication::translate("TAuditDataStep", "New document"));
}

} // namespace quenley
