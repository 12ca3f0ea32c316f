#include "platform/office/host/dialog_room.h"

#include "platform/office/host/kit.h"
#include "platform/office/host/uno.h"

#include <algorithm>
#include <cstdint>
#include <functional>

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

} // namespace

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
        // The object's first word points a few entries into its class's table, past the offsets and the type.
        const std::ptrdiff_t into = *static_cast<const char* const*>(each) - table;
        if (into <= 0 || into > 4 * std::ptrdiff_t(sizeof(void*)))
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

} // namespace quenley::office
