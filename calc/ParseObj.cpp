/*
 * Implements TObjectList in three parts: an open-addressing hash index over raw pointers, FStore,
 * which owns every object, and FItems, which keeps insertion order. Add writes all three. Remove
 * takes an object out of FItems and marks its slot. Objects are freed only by Clear or by
 * destroying the list.
 */
#include "calc/ParseObj.h"

#include <algorithm>

namespace zul {

namespace {
// A non-null marker for a removed slot. It is only compared, never dereferenced, and it keeps the
// probe chains of later names unbroken.
TParseObj* const kRemoved = reinterpret_cast<TParseObj*>(alignof(TParseObj));
}

void TObjectList::Clear() {
    FItems.clear();
    FSlots.clear();
    FUsed = 0;
    FStore.clear();
}

// The slot that holds name, or the empty slot where it would go.
std::size_t TObjectList::SlotOf(std::u16string_view name, std::size_t hash) const {
    // The mask works because the size is a power of two. The loop ends because the load limit
    // always leaves an empty slot.
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
        const TSlot& s = FSlots[k];
        if (s.obj == nullptr)
            return k;
        if (s.obj != kRemoved && s.hash == hash && s.obj->NameStr == name)
            return k;
    }
}

void TObjectList::Grow() {
    std::vector<TSlot> old = std::move(FSlots);
    // Removed slots are dropped here, so after a rehash FUsed counts live names only. For example,
    // 64 slots become 128.
    FSlots.assign(std::max<std::size_t>(64, old.size() * 2), TSlot{});
    FUsed = 0;
    for (const TSlot& s : old) {
        if (s.obj != nullptr && s.obj != kRemoved) {
            FSlots[SlotOf(s.obj->NameStr, s.hash)] = s;
            ++FUsed;
        }
    }
}

TParseObj* TObjectList::Find(std::u16string_view name) const {
    if (FSlots.empty())
        return nullptr;
    return FSlots[SlotOf(name, HashOf(name))].obj;
}

TParseObj* TObjectList::Add(std::unique_ptr<TParseObj> obj) {
    TParseObj* raw = obj.get();
    FStore.push_back(std::move(obj));
    FItems.push_back(raw);
    // The table grows before a slot is taken. With 64 slots, adding when FUsed is 48 gives 196 >
    // 192, so at most 48 slots are in use. The first Add grows the empty table to 64.
    if ((FUsed + 1) * 4 > FSlots.size() * 3)
        Grow();
    const std::size_t hash = HashOf(raw->NameStr);
    TSlot& slot = FSlots[SlotOf(raw->NameStr, hash)];
    if (slot.obj == nullptr)
        ++FUsed;
    slot = TSlot{hash, raw}; // a name entered again replaces the older object
    return raw;
}

void TObjectList::Remove(TParseObj* obj) {
    // Prose removes the newest names, so the search starts at the end.
    const auto it = std::find(FItems.rbegin(), FItems.rend(), obj);
    if (it == FItems.rend())
        return;
    // std::next(it).base() is the forward iterator to the same element.
    FItems.erase(std::next(it).base());
    if (FSlots.empty())
        return;
    TSlot& slot = FSlots[SlotOf(obj->NameStr, HashOf(obj->NameStr))];
    // Only a slot still pointing at obj is marked, so a newer object of the same name stays
    // findable.
    if (slot.obj == obj)
        slot.obj = kRemoved;
}

bool TObjectList::Contains(const TParseObj* obj) const {
    return obj != nullptr && Find(obj->NameStr) == obj;
}

} // namespace zul
