#pragma once

#include "core/modules/nomenclatures.h"

namespace quenley {

void RegisterTickmarks();

/// The module object; the tickmarks window tells it when the list has changed.
class TNomTickmarks : public INomTickmarks
{
public:
    ~TNomTickmarks() override;

    QString GetTickmarkXML() override;
    void LoadXMLFromStream(QIODevice& stream) override;
    void ImportFromRawFile(const QString& fileName) override;
    void ExportToRawFile(const QString& fileName) override;
    void Edit() override;
    void EditTickmarks() override;
    QChar GetSymbol() override;

    /// The next GetTickmarkXML reads the list again. The database event says so for other users' changes, but an
    /// embedded database delivers none, so our own changes say it too.
    void TickmarksChanged() { FTickmarkXML.clear(); }

private:
    void BuildTickmarkXML();
    void CheckAlerter();

    QString FTickmarkXML;
    int FAlerterID = -1;
};

} // namespace quenley
