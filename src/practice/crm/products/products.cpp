/*
 * Implements the ICRMProducts module, through which the rest of the program opens the product
 * windows, copies products and price list versions, and moves products between groups. Work on the
 * database runs in short write transactions of its own, apart from those of the windows. The
 * module also holds the department filter, read from the shared application settings on first use
 * and written back by administrators; the settings page at the end edits it through the same
 * interface. RegisterProducts makes both known to the program.
 */
#include "practice/crm/products/products.h"

#include "core/database/vel_dm.h"
#include "core/modules/products.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "practice/crm/products/prices_form.h"
#include "practice/crm/products/products_form.h"
#include "ui/options/properties_frame.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>

namespace quenley {
namespace {

const Sql kCopyProduct{"select PRODUCT_ID from COPY_CRM_PRODUCT(:OLD_PRODUCT_ID, :NEW_PRODUCT_NAME)"};
const Sql kCopyVersion{"select NEW_VERSION_ID from COPY_PRICELIST_VERSION(:VERSION_ID, :NEW_NAME)"};
const Sql kMoveProduct{"update VIEW_CRM_PRODUCTS set PARENT_ID = :PARENT_ID where PRODUCT_ID = :PRODUCT_ID "
                       "returning PRODUCT_ID"};

constexpr auto kSettingsName = "TCRMProducts-Settings";
// The position of a name must equal the value of its enumerator: saving indexes this list with the
// filter, and loading casts the position found back to the enumeration. "pfSelected", for
// instance, is read as 1.
const QStringList kFilterNames{"pfNone", "pfSelected", "pfSelectedAndParents"};

// Serves the module class and the free functions here, which have no translation context of their
// own.
QString tr(const char* text)
{
    return QCoreApplication::translate("TCRMProducts", text);
}

bool IsAdministrator()
{
    return MayAdministerFirm();
}

class TCRMProducts : public ICRMProducts
{
public:
    void Show() override { TFormUtils::ShowForm<TCRMProductsForm>(); }
    void ShowPricelists() override { TFormUtils::ShowForm<TCRMProductsPricelistsForm>(); }
    void EditUnits() override { TFormUtils::ShowForm<TCRMProductsUnitsForm>(); }
    void EditCharacteristics() override { TFormUtils::ShowForm<TCRMProductsCharacteristicsForm>(); }
    bool EditPrices(qint64 versionID) override
    {
        return TInstance<TCRMProductsPricesForm>(versionID).ShowModal() == mrOk;
    }

    // An empty list means either that the user cancelled or that nothing was selected.
    QList<qint64> SelectProducts() override
    {
        TInstance<TCRMProductsSelectForm> dialog;
        return dialog.ShowModal() == mrOk ? dialog.FSelectedProducts : QList<qint64>();
    }

    Value CopyProduct(qint64 productID, const QString& proposedName) override
    {
        // Without a name the copy is given up and a null value returned, which callers take as
        // "nothing to show".
        const std::optional<QString> name = askText(tr("Copy product"), tr("New name"), proposedName);
        if (!name)
            return {};
        return CopyIn(kCopyProduct, {{"OLD_PRODUCT_ID", productID}, {"NEW_PRODUCT_NAME", *name}});
    }

    Value CopyPricelistVersion(qint64 versionID, const QString& proposedName) override
    {
        const std::optional<QString> name = askText(tr("Copy pricelist version"), tr("New name"), proposedName);
        if (!name)
            return {};
        return CopyIn(kCopyVersion, {{"VERSION_ID", versionID}, {"NEW_NAME", *name}});
    }

    // A null groupID takes the products out of their group.
    void MoveProductsToGroup(const Value& groupID, const QList<qint64>& productIDs) override
    {
        if (productIDs.isEmpty())
            return;
        // One transaction for the whole list: if an update throws, commit is not reached and none
        // of the moves is stored.
        Transaction write(VelDM->cnVel);
        for (const qint64 id : productIDs)
            write.execute(kMoveProduct, {{"PARENT_ID", groupID}, {"PRODUCT_ID", id}});
        write.commit();
    }

    TProductsDepartmentFilter ProductsDepartmentFilter() override
    {
        if (!FLoaded)
            ReloadProductSettings();
        return FFilter;
    }

    void SetProductsDepartmentFilter(TProductsDepartmentFilter filter) override
    {
        FFilter = filter;
        // Marks the value as loaded, or the first call of the getter would read the stored one
        // over it.
        FLoaded = true;
        SaveProductSettings();
    }

    /// Shared by all users; a document that cannot be read leaves the values as they are.
    void ReloadProductSettings()
    {
        // Set before reading, so that a failed read is not repeated at each call of the getter.
        FLoaded = true;
        try {
            const QByteArray stored = VelDM->LoadAppSettings(kSettingsName);
            if (stored.isEmpty())
                return;
            const int filter =
                kFilterNames.indexOf(xml::Document::fromBytes(stored).root().attribute("ProductsDepartmentFilter"));
            // A missing or unknown name gives -1 and keeps the present value.
            if (filter >= 0)
                FFilter = TProductsDepartmentFilter(filter);
        } catch (const Error&) {
        }
    }

    void SaveProductSettings()
    {
        if (!IsAdministrator())
            return;
        const xml::Document document;
        document.ensureRoot("TCRMProductSettings").setAttribute("ProductsDepartmentFilter", kFilterNames[FFilter]);
        VelDM->SaveAppStorage(kSettingsName, document.toBytes());
    }

private:
    // The select runs a procedure that writes, so it needs the commit although it looks like a
    // query. The key of the copy is fetched before that.
    static Value CopyIn(const Sql& copy, const Params& params)
    {
        Transaction write(VelDM->cnVel);
        const Value id = write.scalar(copy, params);
        write.commit();
        return id;
    }

    TProductsDepartmentFilter FFilter = pfNone;
    bool FLoaded = false;
};

/// Which products each department sees in price lists.
class TCRMProductsPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    // Gives the class its own tr, which hides the free function above; its texts are translated
    // under the class name.
    Q_DECLARE_TR_FUNCTIONS(TCRMProductsPropertiesFrameSettings)

protected:
    Layout BuildLayout() override
    {
        // Loaded each time the page is built. The captions follow the order of kFilterNames, since
        // the choice is kept as a number.
        FFilter = AuditApp->Get<ICRMProducts>().ProductsDepartmentFilter();
        return Column{Radio("rgDepartmentFilter", tr("Filtering products by department"),
                            {tr("Without filtering"), tr("Slected department"), tr("Slected and parent departments")},
                            FFilter)
                          .enabledWhen(IsAdministrator),
                      Stretch{}};
    }

    void SaveSettings() override
    {
        if (!IsAdministrator())
            return;
        TTemplatePropertiesFrame::SaveSettings();
        AuditApp->Get<ICRMProducts>().SetProductsDepartmentFilter(FFilter);
    }

private:
    TProductsDepartmentFilter FFilter = pfNone;
};

} // namespace

// Order matters: the index is the code stored in PRODUCT_TYPE, and the product windows build their
// choices from it.
QStringList ProductTypeNames()
{
    return {tr("Group"), tr("Service"), tr("Product")};
}

QStringList PriceCalcNames()
{
    return {tr("None"), tr("Quantity"), tr("Fixed")};
}

void RegisterProducts()
{
    RegisterModule<ICRMProducts, TCRMProducts>();
    // QT_TRANSLATE_NOOP only marks the texts for translation and passes them on untranslated.
    RegisterPropFrame<TCRMProductsPropertiesFrameSettings>(
        "TCRMProductsPropertiesFrameSettings",
        QT_TRANSLATE_NOOP("TCRMProductsPropertiesFrameSettings", "Products and services"),
        QT_TRANSLATE_NOOP("TCRMProductsPropertiesFrameSettings", "General"));
}

} // namespace quenley
