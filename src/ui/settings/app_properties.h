#pragma once

#include "ui/settings/color_settings.h"

namespace quenley {

/// Whether a document is edited inside the program's own window or in the desktop's office program.
enum TEditMethod : int { emOleContainer, emExternalApp };
/// Whether the data fields of a document are read and written in the file itself or through the office.
enum TReadWriteMethod : int { rwmDirect, rwmExternalApp };
/// Which product opens the links into the legal database.
enum TCielaType : int { ctcNet, ctcDesktop };
/// Which window opens an engagement.
enum TMethodEditType : int { metTreeList, metTreeOnly, metGrid };
enum TAttachmentsDefaultAction : int { adaView, adaEdit };

struct TFileEditOptions : reflect::Object
{
    TEditMethod EditMethod = emOleContainer;
    TReadWriteMethod ReadWriteMethod = rwmExternalApp;

    void describe(reflect::Properties& p) override;
};

struct TFileProperties : reflect::Object
{
    TFileEditOptions SpreadsheetOptions;
    TFileEditOptions DocumentOptions;
    TFileEditOptions Word2003Options;
    bool CreateBackupFile = false; ///< Keep a copy of the previous file when a document has been edited.

    void describe(reflect::Properties& p) override;
};

struct TLinkProperties : reflect::Object
{
    TCielaType CielaType = ctcNet;
    QString CielaDesktopLocation;

    void describe(reflect::Properties& p) override;
};

struct TMethodProperties : reflect::Object
{
    TMethodEditType MethodEditType = metTreeList;
    bool ExpandedByDefault = false;
    QString CaptionFormat; ///< A double-brace template; empty for client, period and code.

    void describe(reflect::Properties& p) override;
};

struct TItemTreeProperties : reflect::Object
{
    quint8 RootFontSize = 12; ///< Of the top items; deeper levels are smaller.
    quint8 ItemMinFontSize = 8;

    void describe(reflect::Properties& p) override;
};

using TChecklistProperties = TItemTreeProperties;
using TProgramProperties = TItemTreeProperties;

struct TErrorsProperties : reflect::Object
{
    bool FixTBCB = true; ///< Fill an adjustment entry's empty closing balance from its opening balance and turnover.

    void describe(reflect::Properties& p) override;
};

struct TAttachmentsProperties : reflect::Object
{
    TAttachmentsDefaultAction DefaultAction = adaView;

    void describe(reflect::Properties& p) override;
};

/// The user's preferences for the audit features; see AppProperties.
struct TAppProperties : reflect::Object
{
    TFileProperties FileProperties;
    TLinkProperties LinkProperties;
    TMethodProperties MethodProperties;
    TProgramProperties ProgramProperties;
    TChecklistProperties ChecklistProperties;
    TErrorsProperties ErrorsProperties;
    TAttachmentsProperties AttachmentsProperties;
    TColorsProperties ColorsProperties;

    void describe(reflect::Properties& p) override;
};

} // namespace quenley
