#include "foundation/text/print_utils.h"

#include "foundation/reflection/reflection_utils.h"

namespace Quarnel::PrintUtils {
namespace {

class GraphPrinter {
public:
    static std::string Print(const Value& root) {
        constexpr int MaxDepth = 100;
        GraphPrinter printer;
        printer.Append(root, MaxDepth);
        return std::move(printer._text);
    }

private:
    void Append(const Value& value, int depthLeft) {
        if (depthLeft <= 0)
            return;
        if (value.IsNone())
            _text += "null ";
        else if (value.IsNumber() || value.Is<bool>() || value.Is<std::string>() || value.Is<Ref<EngineObject>>())
            _text += value.ToString() + "; ";
        else if (Introduce(value))
            AppendContents(value, depthLeft - 1);
    }

    /// Writes a composite's number, and tells whether it is new. A record has no identity, so it always is.
    bool Introduce(const Value& composite) {
        const Ref<Object> object = composite.AsObject();
        const bool hasIdentity = object.IsAssigned() && !object.Is<AnyBox>();
        const int number = hasIdentity ? _numbers.try_emplace(object, _count).first->second : _count;
        _text += fmt::format("&{} ", number);
        if (number != _count)
            return false;
        ++_count;
        return true;
    }

    void AppendContents(const Value& composite, int depthLeft) {
        if (const auto list = composite.AsObject<List>()) {
            _text += "[";
            for (const Value& item : Lazily(list))
                Append(item, depthLeft);
            _text += "]";
            return;
        }
        _text += "{ ";
        if (const auto* enumValue = composite.Stored<EnumValue>())
            AppendField("value", enumValue->number, depthLeft);
        for (const Member* field : ReflectionUtils::GetInstanceFields(*composite.GetType()))
            AppendField(field->name, field->Get(composite), depthLeft);
        _text += "} ";
    }

    void AppendField(const std::string& name, const Value& value, int depthLeft) {
        _text += name + " = ";
        Append(value, depthLeft);
    }

    std::string _text;
    std::unordered_map<Ref<Object>, int> _numbers;
    int _count = 0;
};

const auto registered =
    StaticClass("Quarnel.PrintUtils")
        .Method(
            "PrintAll", +[](const Ref<List>& list) { return PrintAll(list); })
        .Method(
            "PrintAll", +[](const Ref<List>& list, std::string_view separator) { return PrintAll(list, separator); })
        .Method("PrettyPrint", &PrettyPrint);

} // namespace

const Registration PrintQuery::registered = Class<PrintQuery>("Quarnel.PrintUtils.PrintQuery")
                                                .State("print", &PrintQuery::print)
                                                .State("_hasText", &PrintQuery::_hasText)
                                                .State("_text", &PrintQuery::_text);

PrintQuery::PrintQuery(std::shared_ptr<const std::string> sb) {
    if (!sb)
        ThrowNullReference();
    print = [sb = std::move(sb)] { return *sb; };
}

std::string PrintQuery::ToString() const {
    if (!_hasText) {
        _text = print();
        _hasText = true;
    }
    return _text;
}

Ref<PrintQuery> PrettyPrint(Value obj) {
    return New<PrintQuery>([obj = std::move(obj)] { return GraphPrinter::Print(obj); });
}

} // namespace Quarnel::PrintUtils
