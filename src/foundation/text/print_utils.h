#pragma once

#include "foundation/collections/lazy_sequence.h"
#include "foundation/scene/object_utils.h"

/// Collections and object graphs as one line, for the log.
namespace Quarnel::PrintUtils {

/// A text that is made when it is first asked for, and then kept. After a failure it is tried again.
class PrintQuery final : public Object {
public:
    explicit PrintQuery(Delegate<std::string()> producer) : print(std::move(producer)) {}
    /// Takes what `sb` holds when the text is first asked for.
    explicit PrintQuery(std::shared_ptr<const std::string> sb);

    std::string ToString() const override;

    Delegate<std::string()> print;

private:
    static const Registration registered;

    mutable bool _hasText = false;
    /// What `print` gave; it may be empty.
    mutable std::string _text;
};

inline constexpr std::string_view DefaultSeparator = ";\t";

template <class T, class Print>
std::string PrintAllInternal(const LazySequence<T>& list, const Print& print, std::string_view separator) {
    if (!list)
        return "[list is null]";
    std::vector<std::string> texts;
    for (const T& element : list) {
        if (ObjectUtils::IsAbsent(element)) {
            texts.emplace_back(" element is null ");
        } else {
            const Value printed = Value::Of(std::invoke(print, element));
            texts.push_back(printed.IsNone() ? " print is null " : printed.ToString());
        }
    }
    return "[" + Text::Join(texts, separator) + "]";
}

/// `list` is anything that `Lazily` takes, so a shared one is read only when the text is made.
template <class Source, std::invocable<const ElementOf<Source>&> Print>
Ref<PrintQuery> PrintAll(Source&& list, Print print, std::string_view separator = DefaultSeparator) {
    return New<PrintQuery>([items = Lazily(list), print, separator = std::string(separator)] {
        return PrintAllInternal(items, print, separator);
    });
}

template <class Source>
Ref<PrintQuery> PrintAll(Source&& list, std::string_view separator = DefaultSeparator) {
    return PrintAll(list, std::identity(), separator);
}

/// Numbers the composites ("&0 { x = 1; } "), refers back to those met before, and stops at a depth of 100.
Ref<PrintQuery> PrettyPrint(Value obj);

} // namespace Quarnel::PrintUtils
