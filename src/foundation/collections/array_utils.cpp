#include "foundation/collections/array_utils.h"

namespace Quarnel {
namespace {

Pass<Value> WalkList(Ref<List> list) {
    for (int i = 0; i < list->Count(); ++i)
        co_yield list->Get(i);
}

Pass<int> WalkRange(int min, int max, int step) {
    for (int64_t value = min; value < max && std::in_range<int>(value); value += step)
        co_yield static_cast<int>(value);
}

// The untyped forms, for graphs.
const auto registered =
    StaticClass("Quarnel.ArrayUtils")
        .Method(
            "NormalizeIndex",
            +[](const Ref<List>& list, int index) { return ArrayUtils::NormalizeIndex(list->Items(), index); })
        .Method(
            "HasIndex", +[](const Ref<List>& list, int index) { return ArrayUtils::HasIndex(list->Items(), index); });

} // namespace

LazySequence<Value> Lazily(Ref<List> list) {
    return list ? LazySequence<Value>(&WalkList, std::move(list)) : LazySequence<Value>();
}

LazySequence<int> ArrayUtils::Range(int min, int max, int step) {
    return LazySequence<int>(&WalkRange, min, max, step);
}

LazySequence<int> ArrayUtils::Range(int max) {
    return Range(0, max);
}

int ArrayUtils::Compare(const Value& a, const Value& b) {
    if (a.IsNone())
        ThrowNullReference();
    if (b.IsNone())
        return 1;
    if (a.GetType() == b.GetType()) {
        switch (a.GetType()->Kind()) {
        case TypeKind::Bool: return Compare(a.As<bool>(), b.As<bool>());
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Enum: return Compare(a.As<int64_t>(), b.As<int64_t>());
        case TypeKind::Float:
        case TypeKind::Double: return Compare(a.As<double>(), b.As<double>());
        case TypeKind::Text: return Compare(a.As<std::string>(), b.As<std::string>());
        default: break;
        }
    }
    throw ArgumentError(fmt::format("{} cannot be compared with {}.", a.GetType()->Name(), b.GetType()->Name()));
}

} // namespace Quarnel
