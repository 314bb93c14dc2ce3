/*
 * Runs the math, colour, text, enum and byte-conversion helpers on small inputs, mostly from
 * tables of expected results, with edge cases such as zero vectors, wrapping integers and cut-off
 * text. Several tests also look the helpers up by type and method name and invoke them with boxed
 * values, the way graphs do, to show that both routes agree. The enum tests depend on the name
 * table registered at namespace scope, which is built before they run.
 */
#include "foundation/convert_utils.h"
#include "foundation/math/math_utils.h"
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

// Reverse occupies the sign bit, which makes it the lowest signed value but the highest bit
// pattern.
enum class Gear : int32_t { None = 0, Low = 1, High = 2, Reverse = INT32_MIN };
// The names are listed out of order on purpose: they come back as None, Low, High, Reverse, which
// is ascending order of the unsigned bits. Signed order would put Reverse first.
const Enum<Gear> gears("Test.Gear",
                       {{"Reverse", Gear::Reverse}, {"High", Gear::High}, {"Low", Gear::Low}, {"None", Gear::None}});

TEST_F(MathAndTextTest, AnglesAndBlendsMatchKnownValues) {
    using namespace MathUtils;
    // NormalizeAngle keeps 180 and turns -180 into it. Lerp stops at its ends, so a factor of 2
    // gives 0. SLerp covers 3/8 of the span here in either direction: 2 + 3 = 5 and 10 - 3 = 7.
    // LerpAngles goes the short way from 350 to 10 and does not wrap the result, hence 360.
    // InverseLerp takes the furthest component: x is at 1/4 and y at 3/4, while z has no span and
    // is left out. ConstantSlerp turns by at most the given degrees, and equal rotations with a
    // zero step must not give NaN.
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

    // The differences are 1 and -1, so adding them without taking magnitudes would wrongly call
    // these vectors near.
    EXPECT_FALSE(Near(Vector2(1, 0), Vector2(0, 1)));
    EXPECT_TRUE(Near(Vector3(0.0004f, -0.0004f, 0), Vector3::Zero));
    const Vector3 along = Vector3(1, 1, 1).Normalized();
    // This rotation turns the X axis, not the forward axis, onto the direction. A zero up stands
    // for the world's up, so both calls must give exactly the same rotation.
    const Quaternion look = QuaternionUtils::LookRotationX(along, Vector3::Zero);
    EXPECT_TRUE(Near(look * Vector3::Right, along));
    EXPECT_EQ(look, QuaternionUtils::LookRotationX(along, Vector3::Up));
}

/// Numbers and vectors within a rounding error; rotations as rotations; anything else exactly.
bool Close(const Value& actual, const Value& expected) {
    constexpr float Tolerance = 1e-4f;
    const auto near = [](float a, float b) { return std::abs(a - b) < Tolerance; };
    // Numbers are compared as floats whatever type they are stored in, so the integer 11 from
    // GetIndex can be compared like any float.
    if (actual.IsNumber() && expected.IsNumber())
        return near(actual.As<float>(), expected.As<float>());
    // Stored gives null when the value holds another type, so both pointers are needed. A
    // mismatched pair falls through to the exact comparison at the end.
    if (const auto *a = actual.Stored<Vector2>(), *b = expected.Stored<Vector2>(); a && b)
        return near(a->x, b->x) && near(a->y, b->y);
    if (const auto *a = actual.Stored<Vector3>(), *b = expected.Stored<Vector3>(); a && b)
        return near(a->x, b->x) && near(a->y, b->y) && near(a->z, b->z);
    if (const auto *a = actual.Stored<Quaternion>(), *b = expected.Stored<Quaternion>(); a && b)
        return Quaternion::Approximately(*a, *b);
    return actual == expected;
}

TEST_F(MathAndTextTest, VectorAndScalarHelpersGiveTheirDefinedResults) {
    using namespace MathUtils;
    const Vector3 v(1, 2, 3);
    const Color black(0, 0, 0, 0);
    // The signed angle takes its sign from the turn axis against the normal. Right to Forward
    // turns about Down, so the normal Up gives -90; the normal Right is perpendicular to that
    // axis, and this zero counts as positive, giving 90. Angles of a direction are brought into
    // [0, 360), so a roll of -90 reads as 270. FreeLerp is not clamped: 2 + 2 * 1.5 = 5.
    const struct {
        // The rule that the row proves, printed when it fails.
        const char* what;
        // Computed while the table is built, so a helper that throws ends the whole test, not just
        // its row.
        Value actual;
        // Near adds up the magnitudes of the differences: for (1, 2, 3) against zero that is 6, so
        // 5.9 fails although the vector's length is only about 3.74. NearAxis judges each axis
        // alone. GetIndex is row times width plus column: 2 * 4 + 3 = 11, and with row INT32_MAX
        // and width 2 it wraps to -2 + 1 = -1. Clamp lets the minimum win when the limits are
        // crossed, so 1.5 between 2 and 1 gives 2. InverseValues leaves a zero component at 0
        // instead of infinity.
        Value expected;
    } cases[] = {
        {"a look turns forward onto the direction", DirectionToRotation(Vector3::Right) * Vector3::Forward,
         Vector3::Right},
        {"and up onto the given up", DirectionToRotation({0, 0, 5}, Vector3::Right) * Vector3::Up, Vector3::Right},
        {"a zero direction is no turn", DirectionToRotation(Vector3::Zero, Vector3::Right), Quaternion::Identity},
        {"a direction of 1e-5 is still zero", DirectionToRotation({1e-5f, 0, 0}), Quaternion::Identity},
        {"angles of a direction", DirectionToAngles(Vector3::Right), Vector3(0, 90, 0)},
        {"angles lie in [0, 360)", DirectionToAngles(Vector3::Left), Vector3(0, 270, 0)},
        {"angles with an up", DirectionToAngles(Vector3::Forward, Vector3::Right), Vector3(0, 0, 270)},
        {"angles of no direction", DirectionToAngles(Vector3::Zero), Vector3::Zero},
        {"a turn against the normal is negative", Angle(Vector3::Right, Vector3::Forward, Vector3::Up), -90.f},
        {"a turn along the normal is positive", Angle(Vector3::Forward, Vector3::Right, Vector3::Up), 90.f},
        {"a normal across the turn counts as along it", Angle(Vector3::Right, Vector3::Forward, Vector3::Right), 90.f},
        {"opposite vectors have no turn axis", Angle(Vector3::Right, Vector3::Left, Vector3::Down), 180.f},
        {"lengths do not count", Angle(Vector3::Right, {3, 3, 0}, Vector3::Forward), 45.f},
        {"a zero vector has no angle", Angle(Vector3::Zero, Vector3::Right, Vector3::Up), 0.f},
        {"beyond the end", FreeLerp(2, 4, 1.5f), 5.f},
        {"before the start", FreeLerp(2, 4, -1), 0.f},
        {"vectors beyond the end", FreeLerp(Vector3::Zero, Vector3(2, 4, -2), 2), Vector3(4, 8, -4)},
        {"the furthest component of a colour", InverseLerp(black, Color::White, Color(0.25f, 0.5f, 0, 0)), 0.5f},
        {"alpha counts too", InverseLerp(black, Color::White, Color(0.25f, 0.5f, 0, 0.75f)), 0.75f},
        {"a colour beyond the end", InverseLerp(black, Color(0.5f, 0.5f, 0.5f, 0.5f), Color::White), 1.f},
        {"a colour before the start", InverseLerp(Color::White, black, Color(2, 2, 2, 2)), 0.f},
        {"a colour that spans nothing", InverseLerp(Color::White, Color::White, black), 0.f},
        {"vectors that span nothing", InverseLerp(v, v, Vector3::Zero), 0.f},
        {"a vector before the start", InverseLerp(Vector3::Zero, Vector3::One, -Vector3::One), 0.f},
        {"on the tolerance", Near(1, 1.5f, 0.5f), true},
        {"either way round", Near(1.5f, 1, 0.5f), true},
        {"past the tolerance", Near(1, 1.6f, 0.5f), false},
        {"differences do not cancel", Near(Vector2(1, 0), Vector2(0, 1)), false},
        {"small differences add up", Near(Vector4(0.0004f, 0, 0, 0.0004f), Vector4()), true},
        {"w counts", Near(Vector4(0, 0, 0, 0.002f), Vector4()), false},
        {"the whole difference within a delta", Near(v, Vector3::Zero, 6), true},
        {"the whole difference past a delta", Near(v, Vector3::Zero, 5.9f), false},
        {"each axis by itself", NearAxis({1, 0, 0}, {0.6f, 0.4f, 0}, 0.5f), true},
        {"one axis too far", NearAxis({1, 0, 0}, {0, 1, 0}, 0.5f), false},
        {"z too far", NearAxis({0, 0, 1}, Vector3::Zero, 0.5f), false},
        {"the smaller magnitude", AbsMin(-2, 3), -2.f},
        {"the smaller magnitude second", AbsMin(3, -2), -2.f},
        {"a tie gives the second", AbsMin(-2, 2), 2.f},
        {"zero is even", Even(0), true},
        {"negative even", Even(-2), true},
        {"negative odd", Even(-3), false},
        {"odd", Even(7), false},
        {"the lowest integer is even", Even(INT32_MIN), true},
        {"an index of a grid", GetIndex(3, 2, 4), 11},
        {"a negative column", GetIndex(-1, 0, 4), -1},
        {"the index wraps", GetIndex(1, INT32_MAX, 2), -1},
        {"x replaced", X(v, 9), Vector3(9, 2, 3)},
        {"y replaced", Y(v, 9), Vector3(1, 9, 3)},
        {"z replaced", Z(v, 9), Vector3(1, 2, 9)},
        {"x and y", XY(v), Vector2(1, 2)},
        {"y and z", YZ(v), Vector2(2, 3)},
        {"x and z", XZ(v), Vector2(1, 3)},
        {"each component into its range", Clamp({-1, 5, 0.5f}, Vector3::Zero, Vector3::One), Vector3(0, 1, 0.5f)},
        {"below a minimum above the maximum", Clamp({1.5f, 0, 0}, {2, 0, 0}, {1, 0, 0}), Vector3(2, 0, 0)},
        {"reciprocals of a 2-vector", InverseValues(Vector2(2, 0)), Vector2(0.5f, 0)},
        {"reciprocals of a 3-vector", InverseValues(Vector3(4, -0.5f, 0)), Vector3(0.25f, -2, 0)},
    };
    for (const auto& [what, actual, expected] : cases)
        EXPECT_TRUE(Close(actual, expected)) << what << ": " << actual.ToString();
}

TEST_F(MathAndTextTest, IntegerHelpersAreDefinedForEveryInput) {
    using namespace MathUtils;
    // The remainder keeps the sign of the index, which matches GetIndex giving -1 for column -1 in
    // row 0.
    EXPECT_EQ(GetCol(-1, 4), -1);
    // The true quotient, 2147483648, does not fit an int, and plain C++ division would be
    // undefined here. The helper has to wrap back to INT32_MIN.
    EXPECT_EQ(GetRow(INT32_MIN, -1), INT32_MIN);
    EXPECT_THROW(GetRow(1, 0), RangeError);
    // Only the low five bits of the index count: -1 becomes bit 31, the sign bit, and 33 becomes
    // bit 1, which is 2. A plain shift by these amounts would be undefined.
    EXPECT_EQ(IndexToFlag(-1), INT32_MIN);
    EXPECT_EQ(IndexToFlag(33), 2);
    // The lower bound can be drawn, the upper one cannot.
    for (int i = 0; i < 20; ++i, Step(20))
        EXPECT_THAT(RandomRange(-10, 10), testing::AllOf(testing::Ge(-10), testing::Lt(10)));
    // Equal bounds leave no number below the upper one, yet they give the bound itself; reversed
    // bounds throw.
    EXPECT_EQ(RandomRange(3, 3), 3);
    EXPECT_THROW(RandomRange(3, 2), RangeError);
}

TEST_F(MathAndTextTest, LargeNumbersGetASuffix) {
    using Packages::Quarnel::Utils::SwarmNumber;
    // The next suffix is taken once the scaled number reaches 10000. 1234567 is 1234.567 thousands
    // and stays "1235K", while 12345678 is 12345.678 thousands and becomes "12.35M". Trailing
    // zeros are dropped, so 99999 reads "100K". Without a suffix, halves go to the even number:
    // 0.5 gives "0" and 1.5 gives "2".
    const std::pair<float, const char*> cases[] = {
        {0, "0"},         {0.5f, "0"},          {1.5f, "2"},       {9999, "9999"},
        {10000, "10K"},   {12345, "12.34K"},    {99999, "100K"},   {1234567, "1235K"},
        {-15000, "-15K"}, {12345678, "12.35M"}, {3e38f, "300UDc"}, {Math::Infinity, "Infinity"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(std::string(SwarmNumber(number)), text);
    // The argument 1 moves the result one suffix past K: 15000 is 0.015 million, shown as 0.02.
    EXPECT_EQ(SwarmNumber(15000).ToString(1), "0.02M");
}

TEST_F(MathAndTextTest, ColoursTruncateAndOnlyDigitsParse) {
    using namespace ColorUtils;
    // Half of 255 is 127.5, which is cut to 127, or 7F; rounding would give 80. The alpha left out
    // of the colour is 1, hence the final FF.
    EXPECT_EQ(ColorToString({1, 0.5f, 0}, true), "FF7F00FF");
    EXPECT_EQ(ColorToString(Color::Red, false), "FF0000");
    // Red is the top byte and alpha the lowest: 0xFF0000FF read as a signed integer is -16776961.
    EXPECT_EQ(ColorToInt32(Color::Red), -16776961);
    EXPECT_EQ(Int32ToColor(-16776961), Color::Red);
    // A component without two hex digits becomes 1. Pairs are counted in characters, not bytes, so
    // "GЖ" is the red pair and the zeros stay green and blue. In "ABC" only AB, 171, is a full
    // pair, so green, blue and alpha are 1.
    EXPECT_EQ(StringToColor("GЖ0000"), Color::Red);
    EXPECT_EQ(StringToColor("ABC"), Color(171 / 255.f, 1, 1));
    EXPECT_EQ(TakeWarnings().size(), 1U);

    Random::Seed(7);
    // Elements of a braced list are evaluated from left to right, so drawn[0] is the first number
    // after the seed. Seeding again with 7 replays the same sequence for RandomColor.
    const float drawn[] = {Random::Unit(), Random::Unit(), Random::Unit()};
    Random::Seed(7);
    EXPECT_EQ(RandomColor(), Color(drawn[0], drawn[1], drawn[2], 1)) << "red, green and blue in that order; opaque";

    Color color;
    // Lower-case digits are accepted, and the last two of eight are alpha, here 0.
    EXPECT_TRUE(TryParse("00ff0000", color));
    EXPECT_EQ(color, Color::Green.WithAlpha(0));
    // A failed parse overwrites the output with white. The first row proves it, since the colour
    // is still a transparent green at that point.
    for (const char* text : {"", "12345", "GG0000", " 00FF0"})
        EXPECT_TRUE(!TryParse(text, color) && color == Color::White) << text;
}

TEST_F(MathAndTextTest, TextHelpersWorkOnCharacters) {
    using namespace StringUtils;
    const std::pair<std::string, const char*> cases[] = {
        {DecodeEncodedNonAsciiCharacters(R"(\u0416\\u0041 \ud83d\ude00)"), "Ж\\A 😀"},
        {DecodeEncodedNonAsciiCharacters(R"(C:\users\u12)"), R"(C:\users\u12)"},
        // An escape that the end of the text cuts short is plain text, whatever follows in memory.
        {DecodeEncodedNonAsciiCharacters(std::string_view(R"(\u0041)").substr(0, 4)), R"(\u00)"},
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
    // Ignoring case has to work for Cyrillic too, which a comparison of ASCII letters alone would
    // miss.
    EXPECT_TRUE(Equal("жук", "ЖУК", true) && !Equal("жук", "ЖУК", false));
    // The parts may lie apart in the text and differ in case; extra spaces in the mask do not stop
    // the match.
    EXPECT_TRUE(ContainsMaskParts("Red Sports Car", GetMaskParts("  red   car ")));
    EXPECT_FALSE(ContainsMask("", "red"));
    EXPECT_TRUE(ContainsMask("", ""));

    EXPECT_TRUE(IsNullOrEmpty(std::nullopt) && IsNullOrEmpty(""));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    const Member& isNullOrEmpty = *ReflectionUtils::FindMethodInfo(*Type::Find("Quarnel.StringUtils"), "IsNullOrEmpty");
    // A graph has no std::optional, so an empty Value has to arrive as the missing text.
    for (const auto& [text, expected] : {std::pair<Value, bool>{Value(), true}, {"", true}, {"x", false}}) {
        const Value arguments[] = {text};
        EXPECT_EQ(isNullOrEmpty.Invoke({}, arguments).As<bool>(), expected) << "for a graph: " << text.ToString();
    }
}

TEST_F(MathAndTextTest, GraphsFormatWithOneArgumentOrAnArrayOfThem) {
    const Member& format = *ReflectionUtils::FindMethodInfo(*Type::Find("Quarnel.StringUtils"), "Fmt");
    // Passes the argument as one boxed value, which leaves it to the registered method to decide
    // whether it stands for one argument or several.
    const auto call = [&](std::string_view pattern, const Value& arg) {
        const Value arguments[] = {std::string(pattern), arg};
        return format.Invoke({}, arguments).As<std::string>();
    };
    EXPECT_EQ(call("{0}!", 5), "5!");
    EXPECT_EQ(call("{0:F2}", 1.5), "1.50");
    // The array is spread over the placeholders, so {1} finds "b".
    EXPECT_EQ(call("{0}+{1}", List::ArrayOf({1, "b"})), "1+b");
    EXPECT_ANY_THROW(call("{0}", List::ArrayOf({}))) << "an empty array is no arguments";
    // Only an array of objects stands for several arguments; any other list is one.
    EXPECT_ANY_THROW(call("{1}", List::Of({1, 2})));
}

TEST_F(MathAndTextTest, GraphsCallTheShortFormsOfTheTextHelpers) {
    // The overload is chosen by the number of arguments alone, so each call reaches the form that
    // takes exactly that many. The empty first argument of Invoke stands for no object, as these
    // are static methods.
    const auto call = [](std::string_view type, std::string_view name, std::vector<Value> arguments) {
        return Type::Find(type)->FindMethod(name, arguments.size())->Invoke({}, arguments);
    };
    EXPECT_EQ(call("Quarnel.StringUtils", "ClearText", {" a\t\n b "}), Value("a b"));
    const auto list = List::Of({1, "b"});
    // Without a separator, items are joined by a semicolon and a tab.
    EXPECT_EQ(call("Quarnel.PrintUtils", "PrintAll", {list}).ToString(), "[1;\tb]");
    EXPECT_EQ(call("Quarnel.PrintUtils", "PrintAll", {list, "|"}).ToString(), "[1|b]");
    const Value number = call("Packages.Quarnel.Utils.SwarmNumber", "Create", {12345.f});
    const Type& swarm = *Type::Find("Packages.Quarnel.Utils.SwarmNumber");
    EXPECT_EQ(swarm.FindMember("F")->Get(number), Value(12345.f));
    EXPECT_EQ(swarm.FindMethod("ToString", 0)->Invoke(number, {}).As<std::string>(), "12.34K");
    // Each suffix stands for another factor of 1000, so index 12 is 10^36. That is why 3e38 reads
    // "300UDc" in the table of large numbers.
    EXPECT_EQ(swarm.FindMember("SUFFIXES")->Get({}).As<std::vector<std::string>>().at(12), "UDc");
    EXPECT_EQ(number.As<Packages::Quarnel::Utils::SwarmNumber>(), Packages::Quarnel::Utils::SwarmNumber(12345));
    EXPECT_NE(number.As<Packages::Quarnel::Utils::SwarmNumber>(), Packages::Quarnel::Utils::SwarmNumber(12346));

    // Without an up or a tolerance, the math helpers take the world's up and their own tolerance.
    const Vector3 ahead(1, 0, 1);
    EXPECT_EQ(call("Quarnel.MathUtils", "DirectionToRotation", {ahead}), Value(MathUtils::DirectionToRotation(ahead)));
    EXPECT_EQ(call("Quarnel.MathUtils", "DirectionToAngles", {ahead}), Value(Vector3(0, 45, 0)));
    // The short form stands for Right as the second argument, not for the world's up.
    EXPECT_EQ(call("Quarnel.MathUtils", "GetRotationFromAngle", {90.f}),
              Value(MathUtils::GetRotationFromAngle(90, Vector3::Right)));
    EXPECT_EQ(call("Quarnel.MathUtils", "GetAngle", {ahead, Vector3::Up}).As<float>(),
              MathUtils::GetAngle(ahead, Vector3::Up));
    // The last components differ by 0.0009 here and by 0.002 below, which places the default
    // tolerance between the two.
    EXPECT_TRUE(call("Quarnel.MathUtils", "Near", {Vector3(1, 2, 3), Vector3(1, 2, 3.0009f)}).As<bool>());
    EXPECT_FALSE(call("Quarnel.MathUtils", "Near", {Vector3(1, 2, 3), Vector3(1, 2, 3.002f)}).As<bool>());
}

TEST_F(MathAndTextTest, EnumsParseAndTestFlags) {
    using namespace EnumUtils;
    EXPECT_THAT(GetNames<Gear>(), ElementsAre("None", "Low", "High", "Reverse"));
    EXPECT_EQ(GetValues<Gear>().back(), Gear::Reverse);
    // Names separated by commas are combined as bits: 1 | 2 = 3, a value that has no name of its
    // own.
    EXPECT_EQ(EnumFromName<Gear>("low, HIGH", true), Gear{3});
    EXPECT_EQ(EnumFromName<Gear>("2"), Gear::High);
    EXPECT_THROW(EnumFromName<Gear>("low"), ArgumentError);
    Gear gear = Gear::High;
    // Number text is refused here, although EnumFromName accepts "2" above. The variable starts as
    // High, so None proves that a failure resets it.
    EXPECT_TRUE(!TryParseEnum("1", true, gear) && gear == Gear::None);
    EXPECT_TRUE(TryParseEnum("low", true, gear) && gear == Gear::Low);
    // For two enum values, None counts as contained in anything; the form that takes an integer
    // says no for None.
    EXPECT_TRUE(IsFlag(Gear::Low, Gear::None));
    EXPECT_FALSE(IsFlag(1, Gear::None));
    // Reverse is the sign bit: it counts as set.
    EXPECT_TRUE(IsFlag(SetFlag(0, Gear::Reverse, true), Gear::Reverse));
    // Masking leaves INT32_MIN, which is negative, so a check for a result above zero would miss
    // this flag.
    EXPECT_TRUE(IsFlag(Gear::Reverse, Gear::Reverse));
}

TEST_F(MathAndTextTest, RecordsBecomeBytesWithinBounds) {
    using namespace ConvertUtils;
    // The second argument is the size of one record in bytes, which must fit the type: 4 suits an
    // int, while 5 is refused below. The expected bytes have the lowest one first.
    const auto bytes = ArrayToBytes<int>({1, 2}, 4);
    EXPECT_THAT(bytes, ElementsAre(1, 0, 0, 0, 2, 0, 0, 0));
    EXPECT_THAT(ArrayFromBytes<int>(bytes, 4), ElementsAre(1, 2));
    // Seven bytes are not a whole number of 4-byte records, so they are refused instead of
    // dropping the last three.
    EXPECT_THROW(ArrayFromBytes<int>(std::span(bytes).first(7), 4), ArgumentError);
    // A zero size is refused before it can be used to work out the number of records.
    EXPECT_THROW(ArrayFromBytes<int>(bytes, 0), ArgumentError);
    EXPECT_THROW(ArrayToBytes<int>({1}, 5), ArgumentError);
}

} // namespace
} // namespace Quarnel
