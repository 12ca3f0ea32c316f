#include "platform/office/host/dialog_room.h"

#include "platform/office/host/kit.h"
#include "platform/office/host/uno.h"

#include <com/sun/star/accessibility/AccessibleStateType.hpp>
#include <com/sun/star/accessibility/XAccessible.hpp>
#include <com/sun/star/accessibility/XAccessibleContext.hpp>
#include <com/sun/star/accessibility/XAccessibleStateSet.hpp>
#include <com/sun/star/accessibility/XAccessibleText.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/view/DocumentZoomType.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>

#include <QFileInfo>
#include <QUrl>
#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace quenley::office {
namespace {

/// The office's `Size` and `tools::Rectangle`, as its functions return them.
struct OfficeSize
{
    long width;
    long height;
};
struct OfficeRectangle
{
    long left;
    long top;
    long right;
    long bottom;
};

/// The office's top window of that number, a dialog or a drop-down list; null where none has it.
void* topWindow(unsigned number)
{
    const auto count = optionalOfficeFunction<long()>("_ZN11Application17GetTopWindowCountEv");
    const auto top = optionalOfficeFunction<void*(long)>("_ZN11Application12GetTopWindowEl");
    const auto numberOf = optionalOfficeFunction<unsigned(const void*)>("_ZNK3vcl6Window14GetLOKWindowIdEv");
    if (!count || !top || !numberOf)
        return nullptr;
    for (long index = 0, last = count(); index < last; ++index) {
        if (void* each = top(index); each && numberOf(each) == number)
            return each;
    }
    return nullptr;
}

void forEachDescendant(void* window, const std::function<void(void*)>& visit)
{
    static const auto childCount =
        optionalOfficeFunction<std::uint16_t(const void*)>("_ZNK3vcl6Window13GetChildCountEv");
    static const auto child = optionalOfficeFunction<void*(const void*, std::uint16_t)>("_ZNK3vcl6Window8GetChildEt");
    if (!childCount || !child)
        return;
    for (std::uint16_t index = 0, last = childCount(window); index < last; ++index) {
        if (void* each = child(window, index)) {
            visit(each);
            forEachDescendant(each, visit);
        }
    }
}

/// The free area of the screen that the office is told of, as its frames report it.
OfficeRectangle g_screenArea{0, 0, 1023, 767};

void screenWorkArea(void* /*frame*/, OfficeRectangle& area)
{
    area = g_screenArea;
}

using WorkArea = void(void*, OfficeRectangle&);

/// The entry of `GetWorkArea` in the table of virtual functions of the office's frames, all of one class; null where
/// the office's frame class is not laid out as expected. `SalFrame` declares it nine places after
/// `SetRepresentedURL`, the one function near it that is not abstract, so the frame's own table is read only once
/// the base class's shows that order, and the entry is taken only where it gives the office's built-in screen.
WorkArea** workAreaEntry()
{
    constexpr std::ptrdiff_t kRepresentedUrl = 10;
    constexpr std::ptrdiff_t kWorkArea = kRepresentedUrl + 9;
    const auto firstWindow = optionalOfficeFunction<void*()>("_ZN11Application22GetFirstTopLevelWindowEv");
    const auto frameOf = optionalOfficeFunction<void*(const void*)>("_ZNK3vcl6Window12ImplGetFrameEv");
    const auto* baseTable = optionalOfficeFunction<void* const>("_ZTV8SalFrame");
    const auto* representedUrl = optionalOfficeFunction<void>("_ZN8SalFrame17SetRepresentedURLERKN3rtl8OUStringE");
    const void* abstract = dlsym(RTLD_DEFAULT, "__cxa_pure_virtual");
    void* const window = firstWindow ? firstWindow() : nullptr;
    void* const frame = window && frameOf ? frameOf(window) : nullptr;
    if (!frame || !baseTable || !representedUrl || !abstract)
        return nullptr;
    // A table of virtual functions starts two words before the functions: the offset to the top and the type.
    const auto* baseEntries = baseTable + 2;
    if (baseEntries[kRepresentedUrl] != representedUrl || baseEntries[kWorkArea] != abstract ||
        baseEntries[kWorkArea - 1] != abstract)
        return nullptr;
    auto** entries = *static_cast<WorkArea***>(frame);
    if (entries[kWorkArea] != &screenWorkArea) {
        OfficeRectangle builtIn{};
        entries[kWorkArea](frame, builtIn);
        if (builtIn.left != 0 || builtIn.top != 0 || builtIn.right != 1023 || builtIn.bottom != 767)
            return nullptr;
    }
    return &entries[kWorkArea];
}

/// Whether the office's object is of the class whose table of virtual functions that is: its first word points a few
/// entries into the table, past the offsets and the type.
bool isOf(const void* object, const char* table)
{
    const std::ptrdiff_t into = *static_cast<const char* const*>(object) - table;
    return into > 0 && into <= 4 * std::ptrdiff_t(sizeof(void*));
}

} // namespace

void setScreenArea(QSize available)
{
    if (available.width() < 640 || available.height() < 480)
        return;
    static WorkArea** entry = nullptr;
    if (!entry)
        entry = workAreaEntry();
    if (!entry)
        return;
    g_screenArea = {0, 0, available.width() - 1L, available.height() - 1L};
    if (*entry == &screenWorkArea)
        return;
    // The table lies in memory that the loader made read-only once it had filled it.
    const long page = sysconf(_SC_PAGESIZE);
    auto* const start = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(entry) & ~std::uintptr_t(page - 1));
    const std::size_t length = reinterpret_cast<char*>(entry + 1) - start;
    if (mprotect(start, length, PROT_READ | PROT_WRITE) != 0)
        return;
    *entry = &screenWorkArea;
    mprotect(start, length, PROT_READ);
}

int columnsOverflow(unsigned number)
{
    // A list's column titles are a header bar: an object whose table of virtual functions is the header bar's.
    const auto* table = optionalOfficeFunction<const char>("_ZTV9HeaderBar");
    const auto itemCount = optionalOfficeFunction<std::uint16_t(const void*)>("_ZNK9HeaderBar12GetItemCountEv");
    const auto itemId = optionalOfficeFunction<std::uint16_t(const void*, std::uint16_t)>("_ZNK9HeaderBar9GetItemIdEt");
    const auto itemRect =
        optionalOfficeFunction<OfficeRectangle(const void*, std::uint16_t)>("_ZNK9HeaderBar11GetItemRectEt");
    const auto itemText =
        optionalOfficeFunction<rtl::OUString(const void*, std::uint16_t)>("_ZNK9HeaderBar11GetItemTextEt");
    const auto outputSize = optionalOfficeFunction<OfficeSize(const void*)>("_ZNK3vcl6Window18GetOutputSizePixelEv");
    const auto device = optionalOfficeFunction<const void*(const void*)>("_ZNK3vcl6Window9GetOutDevEv");
    const auto textWidth =
        optionalOfficeFunction<long(const void*, const rtl::OUString&, int, int, const void*, const void*)>(
            "_ZNK12OutputDevice12GetTextWidthERKN3rtl8OUStringEiiPKN3vcl4text15TextLayoutCacheEPK15SalLayoutGlyphs");
    void* const window = topWindow(number);
    if (!table || !itemCount || !itemId || !itemRect || !itemText || !outputSize || !device || !textWidth || !window)
        return 0;
    // The office's room around a title, and its mark for an empty rectangle.
    constexpr long kTitleMargins = 12;
    constexpr long kEmpty = -32767;
    long overflow = 0;
    forEachDescendant(window, [&](void* each) {
        if (!isOf(each, table))
            return;
        // Each column but the last ends where the office put its edge; the last, which takes the rest of the list's
        // width, where its title ends.
        long needed = 0;
        for (std::uint16_t position = 0, items = itemCount(each); position < items; ++position) {
            const std::uint16_t id = itemId(each, position);
            const OfficeRectangle item = itemRect(each, id);
            if (item.right == kEmpty)
                continue;
            needed = position + 1 < items
                         ? std::max(needed, item.right + 1)
                         : std::max(needed, item.left +
                                                textWidth(device(each), itemText(each, id), 0, -1, nullptr, nullptr) +
                                                kTitleMargins);
        }
        overflow = std::max(overflow, needed - outputSize(each).width);
    });
    return int(std::clamp(overflow, 0L, 4096L));
}

namespace {

/// Each control that shows in the office's window of that number and is of that class or one derived from it, and
/// its place relative to the window.
void forEachControl(unsigned number, const char* type, const std::function<void(const void*, const QRect&)>& visit)
{
    using Type = abi::__class_type_info;
    static const auto* windowType = optionalOfficeFunction<const Type>("_ZTIN3vcl6WindowE");
    static const auto showing = optionalOfficeFunction<bool(const void*)>("_ZNK3vcl6Window15IsReallyVisibleEv");
    static const auto extents = optionalOfficeFunction<OfficeRectangle(const void*, const void*)>(
        "_ZNK3vcl6Window24GetWindowExtentsRelativeEPKS0_");
    const auto* wantedType = optionalOfficeFunction<const Type>(type);
    void* const window = windowType && wantedType && showing && extents ? topWindow(number) : nullptr;
    if (!window)
        return;
    forEachDescendant(window, [&](void* each) {
        const void* control = abi::__dynamic_cast(each, windowType, wantedType, -1);
        if (!control || !showing(each))
            return;
        // The control's own window, relative to the dialog's.
        const OfficeRectangle area = extents(each, window);
        visit(control, QRect(QPoint(int(area.left), int(area.top)), QPoint(int(area.right), int(area.bottom))));
    });
}

/// The places, relative to the office's window of that number, of its controls that show and are of that class or
/// one derived from it, and for which `wanted` holds.
QList<QRect> placesOf(unsigned number, const char* type, const std::function<bool(const void*)>& wanted)
{
    QList<QRect> places;
    forEachControl(number, type, [&](const void* control, const QRect& place) {
        if (wanted(control))
            places << place;
    });
    return places;
}

} // namespace

QList<QRect> emptyLists(unsigned number)
{
    // Every list of the office's dialogs is a list box of that class or of one that it derives from it, such as the
    // one with column titles beside its header bar. Its entries are asked for, nothing else.
    static const auto firstEntry = optionalOfficeFunction<const void*(const void*, const void*)>(
        "_ZNK13SvTreeListBox10FirstChildEP15SvTreeListEntry");
    if (!firstEntry)
        return {};
    return placesOf(number, "_ZTI13SvTreeListBox", [](const void* list) { return !firstEntry(list, nullptr); });
}

QList<QRect> drawingAreas(unsigned number)
{
    return placesOf(number, "_ZTI14VclDrawingArea", [](const void*) { return true; });
}

namespace {

/// The controls of that class that show in the office's window: for each its place, whether it is enabled, and its
/// state, as `Qt::CheckState`, from what it tells assistive programs.
QVariantList indicatedStates(unsigned number, const char* type)
{
    using namespace css::accessibility;
    static const auto enabled = optionalOfficeFunction<bool(const void*)>("_ZNK3vcl6Window9IsEnabledEv");
    static const auto accessibleOf =
        optionalOfficeFunction<Reference<XAccessible>(void*, bool)>("_ZN3vcl6Window13GetAccessibleEb");
    QVariantList controls;
    if (!enabled || !accessibleOf)
        return controls;
    forEachControl(number, type, [&](const void* control, const QRect& place) {
        const Reference<XAccessible> accessible = accessibleOf(const_cast<void*>(control), true);
        const Reference<XAccessibleContext> context = accessible.is() ? accessible->getAccessibleContext() : nullptr;
        const Reference<XAccessibleStateSet> states = context.is() ? context->getAccessibleStateSet() : nullptr;
        if (!states.is())
            return;
        // Qt's own order: unchecked, partly checked, checked.
        const int state = states->contains(AccessibleStateType::INDETERMINATE) ? 1
                          : states->contains(AccessibleStateType::CHECKED)     ? 2
                                                                               : 0;
        controls << QVariant(QVariantList{place, enabled(control), state});
    });
    return controls;
}

} // namespace

QList<QRect> disabledButtons(unsigned number)
{
    static const auto enabled = optionalOfficeFunction<bool(const void*)>("_ZNK3vcl6Window9IsEnabledEv");
    if (!enabled)
        return {};
    return placesOf(number, "_ZTI10PushButton", [](const void* button) { return !enabled(button); });
}

QVariantList radioButtons(unsigned number)
{
    return indicatedStates(number, "_ZTI11RadioButton");
}

QVariantList checkBoxes(unsigned number)
{
    return indicatedStates(number, "_ZTI8CheckBox");
}

namespace {

/// The width in twips of the text on the first page of the text document of that model, between its page style's
/// margins; 0 where it has none.
long textWidth(const Reference<css::frame::XModel>& model)
{
    const Reference<css::style::XStyleFamiliesSupplier> families(model, UNO_QUERY);
    if (!families.is() || !families->getStyleFamilies()->hasByName("PageStyles"))
        return 0;
    const Reference<css::container::XNameAccess> pages(families->getStyleFamilies()->getByName("PageStyles"),
                                                       UNO_QUERY);
    const Sequence<rtl::OUString> names = pages.is() ? pages->getElementNames() : Sequence<rtl::OUString>();
    if (names.getLength() == 0)
        return 0;
    const rtl::OUString name = pages->hasByName("Standard") ? rtl::OUString("Standard") : names[0];
    const Reference<css::beans::XPropertySet> page(pages->getByName(name), UNO_QUERY);
    // In hundredths of a millimetre.
    sal_Int32 width = 0;
    sal_Int32 left = 0;
    sal_Int32 right = 0;
    if (!page.is() || !(page->getPropertyValue("Width") >>= width) ||
        !(page->getPropertyValue("LeftMargin") >>= left) || !(page->getPropertyValue("RightMargin") >>= right))
        return 0;
    return long(width - left - right) * 1440 / 2540;
}

/// Whether the document at that address is one of the office's own internal templates, among which lie its dialogs'
/// sample documents, rather than one of ours whose folder happens to have the same names on its path.
bool isOfficeSample(const rtl::OUString& address)
{
    static const QString templates =
        QFileInfo(QStringLiteral(LIBREOFFICE_PROGRAM_DIR "/../share/template")).canonicalFilePath();
    const QUrl url(toQt(address));
    if (templates.isEmpty() || !url.isLocalFile())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return path.startsWith(templates + '/') && path.mid(templates.size()).contains("/internal/");
}

} // namespace

void fitSamplePages(unsigned number)
{
    const QList<QRect> areas = drawingAreas(number);
    if (areas.isEmpty())
        return;
    // The page of samples is the widest area that the dialog draws itself.
    const int width = std::ranges::max(areas, {}, &QRect::width).width();
    static const auto processContext =
        optionalOfficeFunction<Context()>("_ZN10comphelper26getProcessComponentContextEv");
    if (!processContext || width < 50)
        return;
    // The office's sample documents lie among its internal templates, opened hidden, each in a view of its own.
    const auto components = css::frame::Desktop::create(processContext())->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        const Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
        if (!model.is() || !isOfficeSample(model->getURL()))
            continue;
        const Reference<css::view::XViewSettingsSupplier> view(model->getCurrentController(), UNO_QUERY);
        const Reference<css::beans::XPropertySet> settings = view.is() ? view->getViewSettings() : nullptr;
        const long text = textWidth(model);
        if (!settings.is() || text <= 0)
            continue;
        // The office draws the area's width in twips, at 96 pixels an inch, divided by the view's zoom, from the left
        // of the page's text less a few pixels: the text is to end as far from the area's right.
        constexpr long kBeside = 8;
        const auto fitting = sal_Int16(std::clamp((width - 2 * kBeside) * 15 * 100 / text, 20L, 100L));
        sal_Int16 zoom = 0;
        settings->getPropertyValue("ZoomValue") >>= zoom;
        if (zoom == fitting)
            continue;
        settings->setPropertyValue("ZoomType", Any(sal_Int16(css::view::DocumentZoomType::BY_VALUE)));
        settings->setPropertyValue("ZoomValue", Any(fitting));
    }
}

void fitIconCaptions(unsigned number)
{
    // Room for the office's `vcl::Font`, two words in this build, which its own functions make, change and release.
    struct OfficeFont
    {
        alignas(16) unsigned char data[64]{};
    };
    static const auto pointFont = optionalOfficeFunction<void(OfficeFont*, const void*, const void*)>(
        "_ZNK3vcl6Window12GetPointFontERK12OutputDevice");
    static const auto releaseFont = optionalOfficeFunction<void(OfficeFont*)>("_ZN3vcl4FontD1Ev");
    static const auto fontHeight = optionalOfficeFunction<long(const OfficeFont*)>("_ZNK3vcl4Font13GetFontHeightEv");
    static const auto setFontHeight = optionalOfficeFunction<void(OfficeFont*, long)>("_ZN3vcl4Font13SetFontHeightEl");
    static const auto setPointFont =
        optionalOfficeFunction<void(void*, const OfficeFont*)>("_ZN17SvtIconChoiceCtrl12SetPointFontERKN3vcl4FontE");
    static const auto entryCount = optionalOfficeFunction<int(const void*)>("_ZNK17SvtIconChoiceCtrl13GetEntryCountEv");
    static const auto entry =
        optionalOfficeFunction<const void*(const void*, int)>("_ZNK17SvtIconChoiceCtrl8GetEntryEi");
    static const auto caption =
        optionalOfficeFunction<rtl::OUString(const void*)>("_ZNK22SvxIconChoiceCtrlEntry14GetDisplayTextEv");
    static const auto device = optionalOfficeFunction<const void*(const void*)>("_ZNK3vcl6Window9GetOutDevEv");
    static const auto textWidth =
        optionalOfficeFunction<long(const void*, const rtl::OUString&, int, int, const void*, const void*)>(
            "_ZNK12OutputDevice12GetTextWidthERKN3rtl8OUStringEiiPKN3vcl4text15TextLayoutCacheEPK15SalLayoutGlyphs");
    if (!pointFont || !releaseFont || !fontHeight || !setFontHeight || !setPointFont || !entryCount || !entry ||
        !caption || !device || !textWidth)
        return;
    // Each entry is 100 pixels wide, its caption that less the entry's margins.
    constexpr long kCaptionWidth = 100 - 8;
    constexpr long kSmallestPoints = 7;
    forEachControl(number, "_ZTI17SvtIconChoiceCtrl", [&](const void* list, const QRect&) {
        const auto widest = [&] {
            long most = 0;
            for (int index = 0, last = entryCount(list); index < last; ++index) {
                if (const void* each = entry(list, index))
                    most = std::max(most, textWidth(device(list), caption(each), 0, -1, nullptr, nullptr));
            }
            return most;
        };
        OfficeFont font;
        pointFont(&font, list, device(list));
        for (long points = fontHeight(&font); widest() > kCaptionWidth && points > kSmallestPoints;) {
            setFontHeight(&font, --points);
            setPointFont(const_cast<void*>(list), &font);
        }
        releaseFont(&font);
    });
}

QVariantList textFields(unsigned number)
{
    using namespace css::accessibility;
    static const auto accessibleOf =
        optionalOfficeFunction<Reference<XAccessible>(void*, bool)>("_ZN3vcl6Window13GetAccessibleEb");
    static const auto surrounding =
        optionalOfficeFunction<rtl::OUString(const void*)>("_ZNK14VclDrawingArea18GetSurroundingTextEv");
    static const auto focused = optionalOfficeFunction<bool(const void*)>("_ZNK3vcl6Window8HasFocusEv");
    QVariantList fields;
    if (!accessibleOf || !surrounding || !focused)
        return fields;
    const rtl::OUString colourName("CharColor");
    const Sequence<rtl::OUString> wanted(&colourName, 1);
    const rtl::OUString fontNames[] = {"CharFontName", "CharHeight"};
    const Sequence<rtl::OUString> fontWanted(fontNames, 2);
    forEachControl(number, "_ZTI14VclDrawingArea", [&](const void* area, const QRect& place) {
        // Only an area that edits a text tells the text around its caret.
        if (surrounding(area).isEmpty())
            return;
        const Reference<XAccessible> accessible = accessibleOf(const_cast<void*>(area), true);
        const Reference<XAccessibleContext> context = accessible.is() ? accessible->getAccessibleContext() : nullptr;
        if (!context.is())
            return;
        QString text;
        QVariantList runs;
        int caret = -1;
        QString fontName;
        double points = 0;
        for (sal_Int64 child = 0, count = context->getAccessibleChildCount(); child < count; ++child) {
            const Reference<XAccessible> paragraph = context->getAccessibleChild(child);
            const Reference<XAccessibleText> paragraphText(paragraph.is() ? paragraph->getAccessibleContext() : nullptr,
                                                           UNO_QUERY);
            if (!paragraphText.is())
                continue;
            if (!text.isEmpty())
                text += '\n';
            const int start = int(text.size());
            text += toQt(paragraphText->getText());
            if (fontName.isEmpty() && paragraphText->getCharacterCount() > 0) {
                for (const auto& attribute : paragraphText->getCharacterAttributes(0, fontWanted)) {
                    rtl::OUString name;
                    float height = 0;
                    if (attribute.Name == "CharFontName" && (attribute.Value >>= name))
                        fontName = toQt(name);
                    if (attribute.Name == "CharHeight" && (attribute.Value >>= height))
                        points = height;
                }
            }
            if (const sal_Int32 at = paragraphText->getCaretPosition(); at >= 0)
                caret = start + at;
            // Runs of one colour; the office's automatic colour is 0xffffffff.
            for (sal_Int32 index = 0, last = paragraphText->getCharacterCount(); index < last; ++index) {
                sal_Int32 colour = -1;
                for (const auto& attribute : paragraphText->getCharacterAttributes(index, wanted))
                    attribute.Value >>= colour;
                QVariantList previous = runs.isEmpty() ? QVariantList() : runs.last().toList();
                if (!previous.isEmpty() && previous[2].toInt() == colour &&
                    previous[0].toInt() + previous[1].toInt() == start + index) {
                    previous[1] = previous[1].toInt() + 1;
                    runs.last() = previous;
                } else {
                    runs << QVariant(QVariantList{start + index, 1, int(colour)});
                }
            }
        }
        fields << QVariant(QVariantList{place, text, runs, focused(area) ? caret : -1, fontName, points});
    });
    return fields;
}

} // namespace quenley::office
