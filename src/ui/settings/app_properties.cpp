/*
 * Lists the audit preferences by name for the reflection layer. Each describe pairs the fields of
 * one group with their names, and TAppProperties joins the groups into one tree. A field added to
 * a struct needs a line here too, or reflection does not learn of it.
 */
#include "ui/settings/app_properties.h"

namespace quenley {

void TFileEditOptions::describe(reflect::Properties& p)
{
    p.add("EditMethod", EditMethod);
    p.add("ReadWriteMethod", ReadWriteMethod);
}

void TFileProperties::describe(reflect::Properties& p)
{
    // The three options share one type, so only these outer names tell their equal inner names
    // apart.
    p.add("SpreadsheetOptions", SpreadsheetOptions);
    p.add("DocumentOptions", DocumentOptions);
    p.add("Word2003Options", Word2003Options);
    p.add("CreateBackupFile", CreateBackupFile);
}

void TLinkProperties::describe(reflect::Properties& p)
{
    p.add("CielaType", CielaType);
    p.add("CielaDesktopLocation", CielaDesktopLocation);
}

void TMethodProperties::describe(reflect::Properties& p)
{
    p.add("MethodEditType", MethodEditType);
    p.add("ExpandedByDefault", ExpandedByDefault);
    p.add("CaptionFormat", CaptionFormat);
}

// Serves both ProgramProperties and ChecklistProperties, which are aliases of this type: a field
// added here appears in both groups.
void TItemTreeProperties::describe(reflect::Properties& p)
{
    p.add("RootFontSize", RootFontSize);
    p.add("ItemMinFontSize", ItemMinFontSize);
}

void TErrorsProperties::describe(reflect::Properties& p)
{
    p.add("FixTBCB", FixTBCB);
}

void TAttachmentsProperties::describe(reflect::Properties& p)
{
    p.add("DefaultAction", DefaultAction);
}

void TAppProperties::describe(reflect::Properties& p)
{
    p.add("FileProperties", FileProperties);
    p.add("LinkProperties", LinkProperties);
    p.add("MethodProperties", MethodProperties);
    p.add("ProgramProperties", ProgramProperties);
    p.add("ChecklistProperties", ChecklistProperties);
    p.add("ErrorsProperties", ErrorsProperties);
    p.add("AttachmentsProperties", AttachmentsProperties);
    p.add("ColorsProperties", ColorsProperties);
}

} // namespace quenley
