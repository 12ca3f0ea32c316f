/*
 * Lists the stored samples of one ledger, lets the user edit them in a grid with a memo, and opens
 * the chosen one over the ledger's rows. The list runs on one data set, whose current row is what
 * both commands work on. For either command that row is turned into a sample object of its kind,
 * loaded with the settings stored as XML; the parameters dialog writes them back through the same
 * data set. A support object puts the frame into a host widget, opens the data and undoes both
 * when destroyed. The kinds have to be registered before a frame is built, since its constructor
 * reads them for the type field.
 */
#include "financials/sampling/samples_pane.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/engagement.h"
#include "financials/sampling/custom_sample.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/sample_kinds.h"
#include "financials/sampling/samples_raw_files.h"
#include "platform/data/changed_columns.h"
#include "platform/grid/grid.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace quenley {
namespace {

const Sql kSamples{
    "select SAMPLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION, SAMPLE_TYPE from VIEW_USER_AD_SAMPLES "
    "where AUDIT_ID = :AUDIT_ID and BUILDIN_TABLE = :BUILDIN_TABLE order by SAMPLE_NAME"};
// Rereads a single row by its key; it selects the same columns as the list, so the row can replace
// the one shown.
const Sql kSample{
    "select SAMPLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION, SAMPLE_TYPE from VIEW_USER_AD_SAMPLES "
    "where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID"};
// The server draws the key of a new sample and returns it.
const Sql kAddSample{"select NEW_SAMPLE_ID as SAMPLE_ID from UPDATE_AD_SAMPLES(null, :AUDIT_ID, null, :SAMPLE_DATA, "
                     ":SAMPLE_NAME, :SAMPLE_DESCRIPTION, :BUILDIN_TABLE, :SAMPLE_TYPE)"};
// CHANGED_COLUMNS is no field of the list: the beforeWrite handler in the constructor fills it for
// each update.
const Sql kStoreSample{"execute procedure UPDATE_AD_SAMPLES(:SAMPLE_ID, :AUDIT_ID, null, :SAMPLE_DATA, :SAMPLE_NAME, "
                       ":SAMPLE_DESCRIPTION, :BUILDIN_TABLE, :SAMPLE_TYPE, :CHANGED_COLUMNS)"};
const Sql kDeleteSample{"execute procedure DELETE_AD_SAMPLES(:OLD_SAMPLE_ID, :AUDIT_ID)"};

// Pairs the registered name, which is stored in SAMPLE_TYPE and later handed to CreateSample, with
// the caption the user sees. A kind registered after a frame was built is missing from that
// frame's choices.
std::vector<Choice> Kinds()
{
    std::vector<Choice> kinds;
    for (const TSampleClass& each : TSamples::Instance().RegisteredClasses())
        kinds.push_back({each.Name, each.SampleName()});
    return kinds;
}

} // namespace

// Reads no samples yet; OpenDataSets does. The ledger's data set is kept by reference and must
// outlive the frame.
TAuditDataSamplesListFrame::TAuditDataSamplesListFrame(DataSet& source, QString tableName, qint64 auditID,
                                                       QString keyField, bool readOnly)
    : mtSamples(VelDM->fdtVel),
      acSample(this, "acSample", tr("Sample"), "sample",
               {.hint = tr("Show sample"),
                .run = [this] { ShowSelectedSample(); },
                .enabled = [this] { return HasSample(); }}),
      acParameters(this, "acParameters", tr("Parameters"), "properties",
                   {.hint = tr("Sample parameters"),
                    .run = [this] { EditParameters(); },
                    .enabled = [this] { return HasSample() && !FReadOnly; }}),
      FSource(source),
      FTableName(std::move(tableName)),
      FAuditID(auditID),
      FKeyField(std::move(keyField)),
      FReadOnly(readOnly)
{
    setHelpContext(*this, 204020);
    mtSamples.define({.select = kSamples,
                      .key = {"SAMPLE_ID"},
                      .insert = kAddSample,
                      .update = kStoreSample,
                      .remove = kDeleteSample,
                      .refresh = kSample},
                     {Field{"SAMPLE_ID", FieldType::BigInt}.hidden(),
                      Field{"SAMPLE_DATA", tr("Sample settings"), FieldType::Memo}.hidden(),
                      Field{"SAMPLE_NAME", tr("Name"), FieldType::String, 60}.required(),
                      Field{"SAMPLE_DESCRIPTION", tr("Description"), FieldType::String, 255},
                      Field{"SAMPLE_TYPE", tr("Type"), FieldType::String, 100}.required().choices(Kinds())});
    // Neither name is a field of the rows, yet the statements that add and store a sample need
    // both, and the one that deletes needs the engagement.
    mtSamples.setParams({{"AUDIT_ID", FAuditID}, {"BUILDIN_TABLE", FTableName}});
    // A colleague may have renamed the sample or set its parameters since the pane read it: the server writes only
    // what changed here, so a description typed here does not put his back.
    mtSamples.beforeWrite.add([](const Change& change, Query& statement) {
        // The insert and delete statements have no such parameter. If just the name was edited,
        // SAMPLE_NAME alone is listed and the other three columns keep the server's values.
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS", changedColumns(change.row, {"SAMPLE_DATA", "SAMPLE_NAME",
                                                                           "SAMPLE_DESCRIPTION", "SAMPLE_TYPE"})}});
    });
    if (FReadOnly)
        mtSamples.setReadOnly(true);
}

Layout TAuditDataSamplesListFrame::BuildLayout()
{
    return Column{
        Buttons{acSample, acParameters, Stretch{}},
        Splitter{Grid{dgSamples, mtSamples}
                     .columns({GridColumn{"SAMPLE_NAME"}.width(181), GridColumn{"SAMPLE_DESCRIPTION"}.hidden(),
                               GridColumn{"SAMPLE_TYPE"}.width(101)})
                     .navigator()
                     .onActivate(acSample),
                 Input{mtSamples, "SAMPLE_DESCRIPTION", {.kind = EditorKind::Memo}}.noCaption().lines(4)}
            .vertical()}
        .flush();
}

// Adds up the row indicator, the column slots, the scroll bar and both frames. At the widths set
// in BuildLayout, 181 and 101, the two shown columns come to 282 before the rest is added.
int TAuditDataSamplesListFrame::ColumnsWidth() const
{
    // Measured before the frame is placed, while the columns have no room to share out.
    const GridGeometry& places = dgSamples.view().places();
    int width = places.indicatorWidth();
    for (const GridGeometry::Slot& slot : places.columnSlots())
        width += slot.width;
    const GridView& view = dgSamples.view();
    // The size hint counts the scroll bar even while it is not shown. The grid and the view inside
    // it each have a frame, on the left and on the right, hence the doubling.
    return width + view.verticalScrollBar()->sizeHint().width() + 2 * (view.frameWidth() + dgSamples.frameWidth());
}

void TAuditDataSamplesListFrame::OpenDataSets()
{
    mtSamples.open();
}

void TAuditDataSamplesListFrame::CloseDataSets()
{
    mtSamples.close();
}

void TAuditDataSamplesListFrame::ReadAgain()
{
    // Closing the data set in the middle of an edit would lose what is being typed.
    if (!mtSamples.isOpen() || mtSamples.isEditing())
        return;
    // The key is taken before closing, as the row is gone afterwards; an empty list gives null and
    // skips the search. If a colleague deleted that sample, the search finds nothing and the list
    // stays where opening put it.
    const Value chosen = mtSamples.isEmpty() ? Value() : mtSamples["SAMPLE_ID"];
    mtSamples.close();
    mtSamples.open();
    if (!chosen.isNull())
        mtSamples.locate("SAMPLE_ID", chosen);
}

// Guards both commands, and so CurrentSample, which reads the row unchecked. The order matters:
// fields are read after the data set is known to be open and not empty. A row still being inserted
// does not count, as the server has not yet given it a key.
bool TAuditDataSamplesListFrame::HasSample() const
{
    return mtSamples.isOpen() && !mtSamples.isEmpty() && mtSamples.state() != DataSet::State::Insert &&
           !mtSamples["SAMPLE_ID"].isNull() && !mtSamples["SAMPLE_TYPE"].toString().isEmpty();
}

std::unique_ptr<TCustomSample> TAuditDataSamplesListFrame::CurrentSample()
{
    std::unique_ptr<TCustomSample> sample =
        TSamples::Instance().CreateSample(mtSamples["SAMPLE_TYPE"].toString(), FAuditID);
    const Value settings = mtSamples["SAMPLE_DATA"];
    // A new sample has no settings until its parameters are confirmed; it keeps the defaults of
    // its kind.
    if (!settings.isNull() && !settings.toString().isEmpty()) {
        try {
            sample->SetAsXML(settings.toString());
        } catch (const Error& fault) {
            // A document that cannot be read leaves the kind's own defaults, and the user is told so.
            const QString name = mtSamples["SAMPLE_NAME"].toString();
            // Made anew, so that nothing the failed reading left in the first object is used.
            sample = TSamples::Instance().CreateSample(mtSamples["SAMPLE_TYPE"].toString(), FAuditID);
            showWarning(tr("The parameters of the sample \"%1\" cannot be read, so its kind's defaults are used: %2")
                            .arg(name, fault.message()));
        }
    }
    return sample;
}

void TAuditDataSamplesListFrame::EditParameters()
{
    const std::unique_ptr<TCustomSample> sample = CurrentSample();
    // A cancelled dialog leaves the row untouched, even where the stored settings could not be
    // read.
    if (!sample->EditProperties(FSource))
        return;
    mtSamples.set("SAMPLE_DATA", sample->GetAsXML());
    mtSamples.post();
}

void TAuditDataSamplesListFrame::ShowSelectedSample()
{
    // Declared outside the block so that the wait cursor ends before the sample window opens,
    // while the sample lives until ShowSample returns.
    std::unique_ptr<TCustomSample> sample;
    {
        const WaitCursor busy;
        sample = CurrentSample();
    }
    ShowSample(*sample, FSource, FKeyField, mtSamples["SAMPLE_ID"].toInt64(), FTableName, FReadOnly);
}

TSamplesSupportObject::TSamplesSupportObject(QWidget& host, DataSet& source, const QString& tableName, qint64 auditID,
                                             const QString& keyField, bool readOnly)
    : FFrame(new TInstance<TAuditDataSamplesListFrame>(source, tableName, auditID, keyField, readOnly))
{
    // The ledger's splitter may not leave the list narrower than its columns: the names would be cut.
    FFrame->dgSamples.setMinimumWidth(FFrame->ColumnsWidth());
    if (!host.layout()) {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The layout gives the frame to the host as its child, so the host may delete it first; FFrame
    // then turns null and the destructor has nothing to do.
    host.layout()->addWidget(FFrame);
    FFrame->OpenDataSets();
    host.show();
}

TSamplesSupportObject::~TSamplesSupportObject()
{
    if (!FFrame)
        return;
    FFrame->CloseDataSets();
    // The host is reached through the frame, so it is hidden before the frame is deleted.
    if (QWidget* host = FFrame->parentWidget())
        host->hide();
    delete FFrame.data();
}

void RegisterSampling()
{
    RegisterSampleKinds();
    // The caption is merely marked for translation here and passed on untranslated.
    TAuditCopyOptions::RegisterOption("SAMPLES", "TAuditDataSamples",
                                      QT_TRANSLATE_NOOP("TAuditDataSamples", "Statements: Samples"));
    // Each call makes a new object, so the map of offline to server sample keys that it fills
    // while importing is not carried over from one engagement to another.
    RegisterReportDataSamples(
        [](IAuditDataMethod& engagement) { return std::make_unique<TSamplesRawFiles>(engagement.AuditID()); });
}

} // namespace quenley
