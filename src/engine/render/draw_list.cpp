/*
 * Keeps the registered draw list sources by order and runs them to collect a frame's lists.
 */
#include "engine/render/draw_list.h"

#include "engine/core/log.h"

#include <map>

namespace Zendra {
namespace {

// Built on first use, because sources register during static initialisation, whose order across
// files is not fixed.
std::multimap<int, DrawListSource::Function>& Sources() {
    static std::multimap<int, DrawListSource::Function> sources;
    return sources;
}

} // namespace

DrawListSource::DrawListSource(Function function, int order) {
    Sources().emplace(order, function);
}

std::vector<DrawList> CollectDrawLists() {
    std::vector<DrawList> lists;
    for (const auto& source : Sources())
        Log::Guard(nullptr, [&] { source.second(lists); });
    return lists;
}

} // namespace Zendra
