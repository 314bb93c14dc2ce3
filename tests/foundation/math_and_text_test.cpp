#include "foundation/convert_utils.h"
#include "foundation/math/quaternion_utils.h"
#include "foundation/reflection/reflection_utils.h"
#include "foundation/text/color_utils.h"
#include "foundation/text/enum_utils.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/swarm_number.h"
#include "support/engine_test.h"

namespace Quarnel {
namespace {

using testing::ElementsAre;
using MathAndTextTest = Testing::EngineTest;

enum class Gear : int32_t { None = 0, Low = 1, High = 2, Reverse = INT32_MIN };
const Enum<Gear> gears("Test.Gear",
                       {{"Reverse", Gear::Reverse}, {"High", Gear::High}, {"Low", Gear::Low}, {"None", Gear::None}});

TEST_F(MathAndTextTest, AnglesAndBlendsMatchKnownValues) {
    using namespace MathUtils;
    const std::pair<float, float> cases[] = {
        {NormalizeAngle(-180), 180},
        {NormalizeAngle(190), -170},
        {ClampAngle(-100, 30, 60), -30},
        {ClampAngle(100, 60), 60},
        {Lerp(0, 10, 0.5f), 5},
        {Lerp(10, 0, 2), 0},
        {SLerp(2, 10, 0.5f, 2), 5},
        {SLerp(10, 2, 0.5f, 2), 7},
        {LerpAngles({350, 0, 0}, {10, 0, 0}, 0.5f).x, 360},
        {InverseLerp(Vector3(0, 0, 1), Vector3(4, 4, 1), Vector3(1, 3, 9)), 0.75f},
        {GetAngleBetween(Vector3::Right, Vector3::Forward, Vector3::Up), -90},
        {GetAngleFromRotation(GetRotationFromAngle(30), Vector3::Up), 30},
        {GetAngleFromRotation(GetRotationFromAngle(-30), Vector3::Up), -30},
        {ConstantSlerp({}, Quaternion::Euler(0, 90, 0), 20).EulerAngles().y, 20},
        {ConstantSlerp({}, {}, 0).w, 1},
    };
    for (const auto& entry : cases)
        EXPECT_NEAR(entry.first, entry.second, 0.01f) << "case " << &entry - cases;

    EXPECT_FALSE(Near(Vector2(1, 0), Vector2(0, 1)));
    EXPECT_TRUE(Near(Vector3(0.0004f, -0.0004f, 0), Vector3::Zero));
    const Vector3 along = Vector3(1, 1, 1).Normalized();
    const Quaternion look = QuaternionUtils::LookRotationX(along, Vector3::Zero);
    EXPECT_TRUE(Near(look * Vector3::Right, along));
    EXPECT_EQ(look, QuaternionUtils::LookRotationX(along, Vector3::Up));
}

TEST_F(MathAndTextTest, IntegerHelpersAreDefinedForEveryInput) {
    using namespace MathUtils;
    EXPECT_EQ(GetCol(-1, 4), -1);
    EXPECT_EQ(GetRow(INT32_MIN, -1), INT32_MIN);
    EXPECT_THROW(GetRow(1, 0), RangeError);
    EXPECT_EQ(IndexToFlag(-1), INT32_MIN);
    EXPECT_EQ(IndexToFlag(33), 2);
    for (int i = 0; i < 20; ++i, Step(20))
        EXPECT_THAT(RandomRange(-10, 10), testing::AllOf(testing::Ge(-10), testing::Lt(10)));
    EXPECT_EQ(RandomRange(3, 3), 3);
}

TEST_F(MathAndTextTest, LargeNumbersGetASuffix) {
    using Packages::Quarnel::Utils::SwarmNumber;
    const std::pair<float, const char*> cases[] = {
        {0, "0"},         {0.5f, "0"},          {1.5f, "2"},       {9999, "9999"},
        {10000, "10K"},   {12345, "12.34K"},    {99999, "100K"},   {1234567, "1235K"},
        {-15000, "-15K"}, {12345678, "12.35M"}, {3e38f, "300UDc"}, {Math::Infinity, "Infinity"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(std::string(SwarmNumber(number)), text);
    EXPECT_EQ(SwarmNumber(15000).ToString(1), "0.02M");
}

TEST_F(MathAndTextTest, ColoursTruncateAndOnlyDigitsParse) {
    using namespace ColorUtils;
    EXPECT_EQ(ColorToString({1, 0.5f, 0}, true), "FF7F00FF");
    EXPECT_EQ(ColorToString(Color::Red, false), "FF0000");
    EXPECT_EQ(ColorToInt32(Color::Red), -16776961);
    EXPECT_EQ(Int32ToColor(-16776961), Color::Red);
    EXPECT_EQ(StringToColor("GЖ0000"), Color::Red);
    EXPECT_EQ(StringToColor("ABC"), Color(171 / 255.f, 1, 1));
    EXPECT_EQ(TakeWarnings().size(), 1U);

    Color color;
    EXPECT_TRUE(TryParse("00ff0000", color));
    EXPECT_EQ(color, Color::Green.WithAlpha(0));
    for (const char* text : {"", "12345", "GG0000", " 00FF0"})
        EXPECT_TRUE(!TryParse(text, color) && color == Color::White) << text;
}

TEST_F(MathAndTextTest, TextHelpersWorkOnCharacters) {
    using namespace StringUtils;
    const std::pair<std::string, const char*> cases[] = {
        {DecodeEncodedNonAsciiCharacters(R"(\u0416\\u0041 \ud83d\ude00)"), "Ж\\A 😀"},
        {DecodeEncodedNonAsciiCharacters(R"(C:\users\u12)"), R"(C:\users\u12)"},
        {RemoveSymbols("Жук-жук", "у-"), "Жкжк"},
        {ClearText("\uFEFF a\t\u00A0\u00A0\nb "), "a b"},
        {ClearText("   "), ""},
        {ClearText("_a, b,", U",", U'_'), "a_ b"},
        {StringUtils::FromBase64(StringUtils::ToBase64("Жук")), "Жук"},
        {Fmt("{0:F1}", 1.25f), "1.3"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    EXPECT_THROW(StringUtils::FromBase64("?"), FormatError);
    EXPECT_TRUE(Equal("жук", "ЖУК", true) && !Equal("жук", "ЖУК", false));
    EXPECT_TRUE(ContainsMaskParts("Red Sports Car", GetMaskParts("  red   car ")));
    EXPECT_FALSE(ContainsMask("", "red"));
    EXPECT_TRUE(ContainsMask("", ""));
}

TEST_F(MathAndTextTest, GraphsFormatWithOneArgumentOrAnArrayOfThem) {
    const Member& format = *ReflectionUtils::FindMethodInfo(*Type::Find("Quarnel.StringUtils"), "Fmt");
    const auto call = [&](std::string_view pattern, const Value& arg) {
        const Value arguments[] = {std::string(pattern), arg};
        return format.Invoke({}, arguments).As<std::string>();
    };
    EXPECT_EQ(call("{0}!", 5), "5!");
    EXPECT_EQ(call("{0:F2}", 1.5), "1.50");
    EXPECT_EQ(call("{0}+{1}", List::ArrayOf({1, "b"})), "1+b");
    EXPECT_ANY_THROW(call("{0}", List::ArrayOf({}))) << "an empty array is no arguments";
    // Only an array of objects stands for several arguments; any other list is one.
    EXPECT_ANY_THROW(call("{1}", List::Of({1, 2})));
}

TEST_F(MathAndTextTest, EnumsParseAndTestFlags) {
    using namespace EnumUtils;
    EXPECT_THAT(GetNames<Gear>(), ElementsAre("None", "Low", "High", "Reverse"));
    EXPECT_EQ(GetValues<Gear>().back(), Gear::Reverse);
    EXPECT_EQ(EnumFromName<Gear>("low, HIGH", true), Gear{3});
    EXPECT_EQ(EnumFromName<Gear>("2"), Gear::High);
    EXPECT_THROW(EnumFromName<Gear>("low"), ArgumentError);
    Gear gear = Gear::High;
    EXPECT_TRUE(!TryParseEnum("1", true, gear) && gear == Gear::None);
    EXPECT_TRUE(TryParseEnum("low", true, gear) && gear == Gear::Low);
    EXPECT_TRUE(IsFlag(Gear::Low, Gear::None));
    EXPECT_FALSE(IsFlag(1, Gear::None));
    EXPECT_TRUE(IsFlag(SetFlag(0, Gear::Reverse, true), Gear::Reverse));
    EXPECT_TRUE(IsFlag(Gear::Reverse, Gear::Reverse));
}

TEST_F(MathAndTextTest, RecordsBecomeBytesWithinBounds) {
    using namespace ConvertUtils;
    const auto bytes = ArrayToBytes<int>({1, 2}, 4);
    EXPECT_THAT(bytes, ElementsAre(1, 0, 0, 0, 2, 0, 0, 0));
    EXPECT_THAT(ArrayFromBytes<int>(bytes, 4), ElementsAre(1, 2));
    EXPECT_THROW(ArrayFromBytes<int>(std::span(bytes).first(7), 4), ArgumentError);
    EXPECT_THROW(ArrayFromBytes<int>(bytes, 0), ArgumentError);
    EXPECT_THROW(ArrayToBytes<int>({1}, 5), ArgumentError);
}

} // namespace
} // namespace Quarnel
