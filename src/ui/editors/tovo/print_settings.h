#pragma once

#include "platform/reflect/reflect.h"

#include <QColor>
#include <QFont>

namespace quenley {

class TAppStorage;

enum TUnitSystem : int { usMM, usCM, usInch, usThousandthsOfInches };

/// The lengths are millimetres, whatever unit the user sees them in.
struct TPrintMargins : reflect::Object
{
    TUnitSystem UnitSystem = usMM;
    double Left = 25;
    double Right = 15;
    double Top = 25;
    double Bottom = 25;
    double Gutter = 0;
    double Header = 15; ///< From the top of the paper to the bottom of the header.
    double Footer = 15; ///< From the bottom of the paper to the top of the footer.
    double HFInternalMargin = 0.5;
    double LeftHFTextIndent = 2;
    double RightHFTextIndent = 2;
    bool MirrorMargins = false;

    static double MillimetresPer(TUnitSystem unit);
    void describe(reflect::Properties& p) override;
};

enum TPrintAlignment : int { paLeft, paRight, paCenter };

/// A text of a header or footer. It may hold $PAGENUM$, $PAGECOUNT$, $TIME$, $DATE$ and $TITLE$.
struct TPrintItem
{
    QString Text;
    QFont Font;
    TPrintAlignment Alignment;
    int Line; ///< From 1.
};

/// A header or a footer.
struct TPrintBand : reflect::Object
{
    enum TFrame { ftLine = 1, ftBox = 2, ftShaded = 4 };

    int FrameTypes = 0;
    QColor LineColor = Qt::black;
    QColor ShadedColor = Qt::lightGray;
    bool MirrorPosition = false; ///< Left and right change places on even pages.
    QFont DefaultFont{"Arial", 7};
    QList<TPrintItem> Items;

    void describe(reflect::Properties& p) override;
};

struct TPrintSettings : reflect::Object
{
    TPrintSettings();

    TPrintMargins Margins;
    TPrintBand Header;
    TPrintBand Footer;
    bool LineNumbers = false;
    bool LineNumbersInMargin = false;
    bool Highlight = true;
    bool Colors = false;
    bool Wrap = true;
    int LineOffset = 0;
    int PageOffset = 0;

    void Load(const TAppStorage& storage, const QString& path);
    void Save(TAppStorage& storage, const QString& path) const;
    void describe(reflect::Properties& p) override;
};

} // namespace quenley
