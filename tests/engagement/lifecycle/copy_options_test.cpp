/*
 * Fills the static register of copy options and checks what it and the frame listing them as tick
 * boxes give back. The fixture registers three options, then builds the frame, so the frame finds
 * them there. The register keeps registration order and is read by index, while the frame shows
 * captions sorted and joins the ticked keys in the order shown.
 */
#include "core/modules/audit_copy_options.h"
#include "engagement/lifecycle/copy_options_frame.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTranslator>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// Three options, registered as their features would at start-up, and forgotten afterwards.
struct ThreeOptions
{
    ThreeOptions()
    {
        // The register is static, so options left in it by earlier code would shift the counts and
        // indexes expected below.
        TAuditCopyOptions::Clear();
        TAuditCopyOptions::RegisterOption("PARMAT", "Options", "Parameters: Materiality");
        TAuditCopyOptions::RegisterOption("ACCCHART", "Options", "Chart of accounts");
        TAuditCopyOptions::RegisterOption("ATTACHMENTS", "Options", "Attached files");
    }

    ~ThreeOptions() { TAuditCopyOptions::Clear(); }
};

class CopyOptions : public testing::Test
{
protected:
    QListWidgetItem* option(const QString& caption) const
    {
        // Gives null when no caption matches exactly, and the caller dereferences the result
        // unchecked.
        return frame.findChild<QListWidget*>("clbOptions")->findItems(caption, Qt::MatchExactly).value(0);
    }

    // Declared before the frame: members are built in this order and destroyed in reverse, so the
    // options outlive the frame.
    ThreeOptions options;
    TAuditDataMethodsCopyOptionsFrame frame;
};

TEST_F(CopyOptions, ListsEveryOptionTickedByCaptionAndGivesTheTickedKeysInThatOrder)
{
    const auto* list = frame.findChild<QListWidget*>("clbOptions");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Attached files");
    EXPECT_EQ(frame.GetOptionsString(), "ATTACHMENTS;ACCCHART;PARMAT;");

    option("Chart of accounts")->setCheckState(Qt::Unchecked);
    EXPECT_EQ(frame.GetOptionsString(), "ATTACHMENTS;PARMAT;");

    frame.findChild<QPushButton*>("btnNone")->click();
    EXPECT_EQ(frame.GetOptionsString(), "");
    frame.findChild<QPushButton*>("btnAll")->click();
    EXPECT_EQ(frame.GetOptionsString(), "ATTACHMENTS;ACCCHART;PARMAT;");
}

TEST_F(CopyOptions, KeepsRegistrationOrderAndRefusesAnIndexOutsideTheList)
{
    // A repeated key is kept as a fourth entry, so 0 to 3 are valid and -1 and 4 are the nearest
    // indexes outside.
    TAuditCopyOptions::RegisterOption("PARMAT", "Options", "Parameters: Materiality");
    ASSERT_EQ(TAuditCopyOptions::Count(), 4);
    EXPECT_EQ(TAuditCopyOptions::GetItem(0), "PARMAT");
    EXPECT_EQ(TAuditCopyOptions::GetItem(3), "PARMAT");
    EXPECT_EQ(TAuditCopyOptions::GetValue(1), "Chart of accounts");
    for (const int index : {-1, 4}) {
        EXPECT_THROW(TAuditCopyOptions::GetItem(index), Error);
        EXPECT_THROW(TAuditCopyOptions::GetValue(index), Error);
    }
}

/// A language whose only text is the chart of accounts' caption.
class OneCaption : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that there is no translation, and the source text is shown.
        return QString(context) == "Options" && QString(source) == "Chart of accounts" ? "Сметкоплан" : QString();
    }
};

TEST_F(CopyOptions, TheCaptionsFollowTheLanguageLoadedAndTheKeysDoNot)
{
    OneCaption language;
    QCoreApplication::installTranslator(&language);
    const QScopeGuard removed([&] { QCoreApplication::removeTranslator(&language); });
    EXPECT_EQ(TAuditCopyOptions::GetValue(1), "Сметкоплан");
    EXPECT_EQ(TAuditCopyOptions::GetItem(1), "ACCCHART");

    // A second frame is needed, as the fixture's was built before the translator was installed.
    // The Cyrillic caption sorts last, which moves ACCCHART from second to third.
    TAuditDataMethodsCopyOptionsFrame translated;
    const auto* list = translated.findChild<QListWidget*>("clbOptions");
    QStringList captions;
    for (int row = 0; row < list->count(); ++row)
        captions << list->item(row)->text();
    EXPECT_EQ(captions, QStringList({"Attached files", "Parameters: Materiality", "Сметкоплан"}));
    EXPECT_EQ(translated.GetOptionsString(), "ATTACHMENTS;PARMAT;ACCCHART;") << "in the order shown";
}

} // namespace
} // namespace quenley::test
