/*
 * Converts values, takes ranges and positions from lists, turns dates and time spans into other
 * forms, asks the application for its settings, and writes to the log. Some nodes have only
 * outputs and compute them when asked, keeping nothing. Others work on "enter", either storing a
 * result in a member for their output or just having an effect, as the log nodes do.
 * ApplicationTargetFrameRate does both: its output reads the current rate, and "enter" may change
 * it.
 */
#include "engine/core/date_time.h"
#include "scripting/nodes/general_node_library.h"

namespace Ostwick::VisualScripting {
namespace {

/// False only for none and for false itself.
class ConvertToBooleanNode final : public Unit {
    void Definition() override {
        auto value = ValueInput<Value>("value", {});
        ValueOutput("value_", _value);
        Action("enter", "exit", [=, this](Flow& flow) {
            const Value given = flow.Get(value);
            // A bool has to be singled out first, because false is a value and not none. Zero and
            // an empty text are neither, so both give true.
            _value = given.Is<bool>() ? given.As<bool>() : !given.IsNone();
        });
    }

    bool _value = false;
};

/// A range past the list's end fails, but leaves the array filled as far as the list reached.
class ArrayGetRange final : public Unit {
    // This is 1,048,576 elements, the longest result allowed for a list that is not itself longer.
    static constexpr int maxCount = 1 << 20;

    void Definition() override {
        auto array = ValueInput<Ref<List>>("array", nullptr);
        auto index = ValueInput<int>("index", 0);
        auto count = ValueInput<int>("count", 0);
        ValueOutput("arrayResult", _arrayResult);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<List> list = flow.Get(array);
            // The wider type keeps the sum below from overflowing: index 2147483647 plus offset 1
            // no longer fits an int.
            const int64_t first = flow.Get(index);
            const int length = flow.Get(count);
            // Checked before the array is allocated, so a wild count fails early. For a list of
            // 10, a count of 2,000,000 is refused; a list of 3,000,000 can still be copied whole.
            if (length < 0 || length > std::max(maxCount, list->Count()))
                throw RangeError(fmt::format("An array cannot have {} elements.", length));
            const Type& type = list->ElementType();
            // The array goes into the member at full length, filled with defaults, before the
            // copying starts. With a list of three, index 1 and count 4, the second and third
            // elements are copied, the next read fails, and the last two places keep the default.
            _arrayResult = New<List>(type, std::vector(length, type.Default()), true);
            for (int offset = 0; offset < length; ++offset)
                _arrayResult->Set(offset, At(list->Items(), first + offset));
        });
    }

    Ref<List> _arrayResult;

    static const Registration registered;
};

// The list port takes any value, and the conversion to a list is made when "index" is asked for.
class ListIndexOf final : public Unit {
    void Definition() override {
        auto list = ValueInput<Value>("list", {});
        auto listItem = ValueInput<Value>("listItem", {});
        ValueOutput("index", [=](Flow& flow) { return flow.Get(list).As<Ref<List>>()->IndexOf(flow.Get(listItem)); });
    }
};

/// Whole seconds since the Unix epoch; a text without a zone is local time.
class DateTextToDouble final : public Unit {
    void Definition() override {
        auto dateText = ValueInput<std::string>("dateText", "");
        ValueOutput("result", [=](Flow& flow) { return DateTime::Parse(flow.Get(dateText)).ToUnixSeconds(); });
    }
};

/// Empty unless the seconds are a float or a double.
class TimeSpanToString final : public Unit {
    void Definition() override {
        auto seconds = ValueInput<Value>("seconds", {});
        auto format = ValueInput<std::string>("format", "");
        ValueOutput("result", [=](Flow& flow) {
            const Value given = flow.Get(seconds);
            // Whole numbers do not count as real: 90.0 is formatted as a minute and a half, while
            // an int 90 gives an empty text. "format" is read only for a real number.
            const bool isReal = given.Is<double>() || given.Is<float>();
            return isReal ? TimeSpan::FromSeconds(given.As<double>()).ToString(flow.Get(format)) : std::string();
        });
    }
};

// The node stores no identifier: each run of the output's function makes a new one. A graph that
// needs the same one twice has to keep it itself.
class GenerateGuidNode final : public Unit {
    void Definition() override {
        ValueOutput("guid", [](Flow&) { return Text::NewGuid(); });
    }
};

class ApplicationTargetFrameRate final : public Unit {
    void Definition() override {
        auto value = ValueInput<int>("value", 30);
        ValueOutput("value_", [](Flow&) { return Application::TargetFrameRate(); });
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // The rate changes only through a connected input, so the default of 30 is never
            // applied by itself.
            if (value.IsConnected())
                Application::SetTargetFrameRate(flow.Get(value));
        });
    }
};

class SystemInfoDeviceModelNode final : public Unit {
    void Definition() override {
        ValueOutput("deviceModel", [](Flow&) { return Application::DeviceModel(); });
    }
};

// The answer is that of Application::IsDevelopmentBuild alone; no separate test for an editor is
// made here.
class IsDevelopmentBuildOrZendraEditor final : public Unit {
    void Definition() override {
        ValueOutput("result", [](Flow&) { return Application::IsDevelopmentBuild(); });
    }
};

class DebugLog final : public Unit {
    void Definition() override {
        auto value = ValueInput<std::string>("value", "");
        GuardedAction("enter", "exit", [=](Flow& flow) { Log::Info(flow.Get(value), flow.GetGameObject()); });
    }
};

/// An argument that is no text is written as "null".
class DebugLogFormatNode final : public Unit {
public:
    // The default of two matches the two places in the default format. Registration limits it to
    // between 1 and MaxCases.
    int inputCount = 2;

private:
    void Definition() override {
        auto format = ValueInput<std::string>("format", "{0} : {1}");
        auto arguments = ValueInputs<std::optional<std::string>>("arg_", inputCount, std::nullopt);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const std::string pattern = flow.Get(format);
            std::vector<Value> texts;
            for (const auto argument : arguments) {
                // The plain value is fetched so that its type can be tested: a number 5 is logged
                // as "null", not as "5". Each argument adds one text, so {1} still means the
                // second argument when the first is none.
                const Value value = flow.GetValue(argument);
                texts.push_back(value.Is<std::string>() ? value : "null");
            }
            Log::Info(FormatValues(pattern, texts), flow.GetGameObject());
        });
    }
};

// Apart from the array below because _arrayResult is private and only a member may name it; the
// nodes listed there need no such access.
const Registration ArrayGetRange::registered = GeneralNode<ArrayGetRange>("Ostwick.VisualScripting.ArrayGetRange")
                                                   .State("_arrayResult", &ArrayGetRange::_arrayResult);

const Registration registered[] = {
    GeneralNode<ConvertToBooleanNode>("Ostwick.VisualScripting.ConvertToBooleanNode"),
    GeneralNode<ListIndexOf>("Ostwick.VisualScripting.ListIndexOf"),
    GeneralNode<DateTextToDouble>("Ostwick.VisualScripting.DateTextToDouble"),
    GeneralNode<TimeSpanToString>("Ostwick.VisualScripting.TimeSpanToString"),
    GeneralNode<GenerateGuidNode>("Ostwick.VisualScripting.GenerateGuidNode"),
    GeneralNode<ApplicationTargetFrameRate>("Ostwick.VisualScripting.ApplicationTargetFrameRate"),
    GeneralNode<SystemInfoDeviceModelNode>("Ostwick.VisualScripting.SystemInfoDeviceModelNode"),
    GeneralNode<IsDevelopmentBuildOrZendraEditor>("Ostwick.VisualScripting.IsDevelopmentBuildOrZendraEditor"),
    GeneralNode<DebugLog>("Ostwick.VisualScripting.DebugLog"),
    GeneralNode<DebugLogFormatNode>("Ostwick.VisualScripting.DebugLogFormatNode")
        .Field("inputCount", &DebugLogFormatNode::inputCount)
        .Range(1, MaxCases),
};

} // namespace
} // namespace Ostwick::VisualScripting
