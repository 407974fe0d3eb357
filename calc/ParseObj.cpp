#include "calc/ParseObj.h"

#include <algorithm>

namespace zul {

void TObjectList::Clear() {
    FItems.clear();
    FIndex.clear();
    FStore.clear();
}

TParseObj* TObjectList::Find(std::u16string_view name) const {
    const auto it = FIndex.find(name);
    return it == FIndex.end() ? nullptr : it->second;
}

TParseObj* TObjectList::Add(std::unique_ptr<TParseObj> obj) {
    TParseObj* raw = obj.get();
    FStore.push_back(std::move(obj));
    FItems.push_back(raw);
    FIndex[raw->NameStr] = raw;
    return raw;
}

void TObjectList::Remove(TParseObj* obj) {
    // Prose removes the newest names, so the search starts at the end.
    const auto it = std::find(FItems.rbegin(), FItems.rend(), obj);
    if (it == FItems.rend())
        return;
    FItems.erase(std::next(it).base());
    const auto at = FIndex.find(obj->NameStr);
    if (at != FIndex.end() && at->second == obj)
        FIndex.erase(at);
}

bool TObjectList::Contains(const TParseObj* obj) const {
    if (obj == nullptr)
        return false;
    const auto it = FIndex.find(obj->NameStr);
    return it != FIndex.end() && it->second == obj;
}

} // namespace zul
