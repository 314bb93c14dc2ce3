/*
 * Registers a few small types under "Test." names and checks what the reflection helpers answer
 * about them: type lookup, base walks, member search, attributes, delegates, cloning, comparison
 * and printing. Most answers depend on the registrations near the top, where names, order,
 * attributes and parameter counts differ on purpose between a base and its derived type. Cloning,
 * comparing and pretty-printing follow fields recursively, so their tests also build long chains,
 * nested lists and a self-reference to reach the depth limits. Printing queries are checked for
 * when they read their source, since the text is fixed at the first request.
 */
#include "foundation/collections/array_utils.h"
#include "foundation/reflection/reflection_utils.h"
#include "foundation/text/print_utils.h"
#include "support/engine_test.h"

namespace Quarnel::ReflectionUtils {
namespace {

using testing::ElementsAre;
using testing::ThrowsMessage;
using ReflectionTest = Testing::EngineTest;

// Serves as an attribute. Its 7 differs from the 0 that the tests pass as the fallback, so a found
// attribute can be told from a missing one.
struct Mark : Object {
    int number = 7;
};

struct ITagged {
    virtual ~ITagged() = default;
};

// The base type of the tests. As next is a plain Value, a link can hold another link, a list,
// nothing or itself, which is how the deep and cyclic graphs below are made.
struct Link : Object, ITagged {
    int Twice(int n) const { return 2 * n; }
    int Scale(int n) const { return 5 * n; }
    int Doubled() const { return 2 * hidden; }

    int hidden = 1;
    Value next;
};

// Scale is not virtual here, it merely hides the base's. It counts as an override through its
// registration, which has the same name and the same single int parameter.
struct NamedLink : Link {
    int Scale(int n) const { return 3 * n; }

    std::string name = "t";
    Callback<int> onChanged;
};

// An Attribute call applies to what was registered just before it: the first Mark belongs to the
// class Link, the later two to Scale and Measure, and Twice has none. NamedLink registers Scale
// with matching parameters but Measure without any, so one replaces the base's method and the
// other stands beside it.
const Registration registered[] = {
    Class<Link>("Test.Link")
        .Attribute(New<Mark>())
        .Field("_hidden", &Link::hidden)
        .Field("next", &Link::next)
        .Method("Twice", &Link::Twice)
        .Method("Scale", &Link::Scale)
        .Attribute(New<Mark>())
        .Method("Measure", &Link::Scale)
        .Attribute(New<Mark>())
        .Property("doubled", &Link::Doubled),
    Class<NamedLink>("Test.NamedLink")
        .Field("name", &NamedLink::name)
        .State("onChanged", &NamedLink::onChanged)
        .Method("Twice", &NamedLink::Doubled)
        .NonPublic()
        .Property("_secret", &NamedLink::Doubled)
        .Method("Scale", &NamedLink::Scale)
        .Method("Measure", &NamedLink::Doubled),
};

enum class Shade : int32_t { Light = 1, Dark = 4 };
const Enum<Shade> shades("Test.Shade", {{"Light", Shade::Light}, {"Dark", Shade::Dark}});

// Its one field carries two attributes of the same type, so a request for a single Mark has no
// unique answer.
struct Twin : Object {
    int n = 0;
};
const Registration twinRegistered =
    Class<Twin>("Test.Twin").Field("n", &Twin::n).Attribute(New<Mark>()).Attribute(New<Mark>());

TEST_F(ReflectionTest, FindsTypesAndTheirBases) {
    const Type& link = TypeOf<Link>();
    const Type& named = TypeOf<NamedLink>();
    EXPECT_EQ(DeserializeType(SerializeTypeName(named)), &named);
    EXPECT_EQ(LoadType("NamedLink"), &named);
    EXPECT_EQ(LoadType(""), nullptr);
    EXPECT_THAT([] { LoadType("Nothing", true); }, ThrowsMessage<ArgumentError>("Can't load type for Nothing"));
    EXPECT_THAT(ToVector(GetChildrenTypes(link)), ElementsAre(&named));
    // The second argument ends the walk before that type, but it does not apply to the type the
    // walk starts from. Starting at Link with Link as the end therefore runs up to Value, while
    // starting at NamedLink yields NamedLink alone.
    EXPECT_THAT(ToVector(GetTypesHierarchy(link, &link)), ElementsAre(&link, &TypeOf<Object>(), &TypeOf<Value>()));
    EXPECT_THAT(ToVector(GetTypesHierarchy(named, &link)), ElementsAre(&named));
    EXPECT_THAT(ToVector(GetAllInterfaces(named)), ElementsAre(&TypeOf<Ref<ITagged>>()));
    EXPECT_THAT(ToVector(GetTypesHierarchy(TypeOf<Ref<ITagged>>())), ElementsAre(&TypeOf<Ref<ITagged>>()));
    EXPECT_TRUE(GetDefaultValue(link).IsNone());
    EXPECT_TRUE(GetDefaultValue(TypeOf<std::string>()).IsNone());
    EXPECT_TRUE(GetDefaultValue(TypeOf<Callback<>>()).IsNone());
    EXPECT_EQ(GetDefaultValue(TypeOf<Vector2>()), Value(Vector2::Zero));
    EXPECT_THROW(GetDefaultValue(TypeOf<Ref<ITagged>>()), NotSupportedError);
    // The Mark sits on Link and is found through the base. With false, as in the next check,
    // inherited attributes are left out.
    EXPECT_EQ(GetAttributeValue<Mark>(named, &Mark::number, 0), 7);
    EXPECT_TRUE(GetAttributes<Mark>(named, false).empty());
}

TEST_F(ReflectionTest, AnswersWhatATypeIsAndWhatItHolds) {
    const Type& named = TypeOf<NamedLink>();
    const Type& link = TypeOf<Link>();
    const Type& ints = Type::ListOf(TypeOf<int>(), true);
    const Type& texts = Type::ListOf(TypeOf<std::string>());
    const std::string universal = TypeOf<Value>().Name();
    const auto name = [](const Type* type) { return type ? type->Name() : "none"; };
    // Writes the owner in front of the name, so a case shows whether a member came from the type
    // itself or from its base.
    const auto member = [](const Member* found) { return found ? found->owner->Name() + "." + found->name : "none"; };
    const auto methods = [](const LazySequence<const Member*>& found) {
        return fmt::format("{}", fmt::join(ArrayUtils::SelectArray(found,
                                                                   [](const Member* method) {
                                                                       return fmt::format("{}({})",
                                                                                          method->owner->Name(),
                                                                                          method->parameters.size());
                                                                   }),
                                           " "));
    };
    const std::pair<std::string, std::string> cases[] = {
        {LoadTypeOrDefault("NamedLink").Name(), "Test.NamedLink"},
        {LoadTypeOrDefault("Test.Link").Name(), "Test.Link"},
        {LoadTypeOrDefault("Nothing").Name(), universal},
        {LoadTypeOrDefault("").Name(), universal},
        {fmt::format("{}", IsStatic(*Type::Find("Quarnel.MathUtils"))), "true"},
        {fmt::format("{}", IsStatic(link)), "false"},
        {fmt::format("{}", IsStatic(TypeOf<Ref<ITagged>>())), "false"},
        {fmt::format("{} {}", IsZendraArray(ints), name(GetZendraArrayElementType(ints))), "true int32"},
        {fmt::format("{} {}", IsZendraArray(texts), name(GetZendraArrayElementType(texts))), "true string"},
        {fmt::format("{} {}", IsZendraArray(link), name(GetZendraArrayElementType(link))), "false none"},
        {fmt::format("{}", IsZendraArray(TypeOf<std::string>())), "false"},
        {member(FindPropertyInfo(named, "doubled")), "Test.Link.doubled"},
        {member(FindPropertyInfo(named, "_secret")), "none"},
        {member(FindPropertyInfo(named, "name")), "none"},
        {member(FindPropertyInfo(*Type::Find("Zendra.Transform"), "position")), "Zendra.Transform.position"},
        {methods(FindMethods(named, "Twice")), "Test.Link(1) Test.NamedLink(0)"},
        {methods(FindMethods(link, "Twice")), "Test.Link(1)"},
        {methods(FindMethods(named, "Thrice")), ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.first, entry.second) << "case " << &entry - cases;
    // The property is declared by Link but read from a NamedLink: hidden starts at 1, so Doubled
    // gives 2.
    EXPECT_EQ(FindPropertyInfo(named, "doubled")->Get(New<NamedLink>()), Value(2));

    ASSERT_EQ(GetAssemblies().size(), 1U);
    const ReflectionUtils::Assembly& program = GetAssemblies().front();
    EXPECT_THAT(program.types, testing::Contains(&named));
    const std::vector<std::string>& namespaces = GetNamespaces(program);
    EXPECT_THAT(namespaces, testing::IsSupersetOf({"Test", "Quarnel.Following", "Zendra"}));
    EXPECT_EQ(ArrayUtils::ToHashSet(namespaces).size(), namespaces.size()) << "each namespace once";
    // Comparing addresses shows that a second request returns the same vector, not a newly built
    // one.
    EXPECT_EQ(&GetNamespaces(program), &namespaces);
}

TEST_F(ReflectionTest, ATypeConvertsToAnyOfItsOwnTypeItsBasesOrTheUniversalOne) {
    const Type& named = TypeOf<NamedLink>();
    // Null entries are passed over wherever they stand, and an empty list offers nothing to
    // convert to.
    const std::pair<std::vector<const Type*>, bool> cases[] = {
        {{}, false},
        {{&TypeOf<int>(), nullptr, &TypeOf<Mark>()}, false},
        {{&TypeOf<int>(), &TypeOf<Link>(), nullptr}, true},
        {{&named}, true},
        {{&TypeOf<Value>()}, true},
    };
    for (const auto& [to, expected] : cases)
        EXPECT_EQ(CanConvertToAny(named, to), expected) << to.size();
    // Conversion goes from a derived type to its base, not back.
    EXPECT_FALSE(CanConvertToAny(TypeOf<Link>(), {&named}));
}

TEST_F(ReflectionTest, ReachesMembersThroughTheBases) {
    const Type& type = TypeOf<NamedLink>();
    const auto link = New<NamedLink>();
    // Fields of the type itself come before those of its base. Within Link, next precedes _hidden
    // although it was registered after it.
    EXPECT_THAT(ArrayUtils::SelectArray(GetInstanceFields(type), &Member::name),
                ElementsAre("name", "onChanged", "next", "_hidden"));
    // The lookup does not report _hidden, yet setting and getting a value by that name reach it.
    EXPECT_EQ(FindFieldInfo(type, "_hidden"), nullptr);
    EXPECT_TRUE(SetFieldValue(link, "_hidden", 5));
    EXPECT_EQ(GetFieldValue(link, "_hidden"), Value(5));
    EXPECT_FALSE(SetFieldValue(link, "nothing", 5));
    // What a graph reaches of a value's fields and its copies.
    const Type& forGraphs = *Type::Find("Quarnel.ReflectionUtils");
    // Picks the registered form by its number of arguments, so the depth 0 has to be passed
    // explicitly to CloneField and FieldEquals. The target is empty because these helpers belong
    // to no object.
    const auto call = [&](std::string_view name, std::vector<Value> arguments) {
        return forGraphs.FindMethod(name, arguments.size())->Invoke({}, arguments);
    };
    EXPECT_TRUE(call("SetFieldValue", {link, "_hidden", 6}).As<bool>());
    EXPECT_EQ(call("GetFieldValue", {link, "_hidden"}).As<int>(), 6);
    const Value copy = call("CloneField", {link, 0});
    EXPECT_FALSE(copy.IsSameAs(link));
    EXPECT_TRUE(call("FieldEquals", {copy, link, 0}).As<bool>());
    EXPECT_THAT(GetEventMethodInfo(*FindEventInfo(type, "onChanged"))->parameters, ElementsAre(&TypeOf<int>()));
    for (const char* noEvent : {"name", "nothing"})
        EXPECT_EQ(FindEventInfo(type, noEvent), nullptr) << noEvent;
    EXPECT_THROW(FindMethodInfo(*LoadType("MathUtils"), "ClampAngle"), InvalidOperationError);

    const Member& twice = *FindMethodInfo(type, "Twice");
    EXPECT_FALSE(IsAttributeDefined<Mark>(twice));
    // The delegate is bound to link, so calling it with 4 gives 2 * 4 = 8. With false as the last
    // argument, a signature that does not fit gives an empty delegate; with true, a missing target
    // throws.
    EXPECT_EQ(CreateDelegate<Delegate<int(int)>>(twice, link, true)(4), 8);
    EXPECT_FALSE(CreateDelegate<Callback<int>>(twice, link, false));
    EXPECT_THROW(CreateDelegate<Delegate<int(int)>>(twice, nullptr, true), ArgumentError);
}

TEST_F(ReflectionTest, AnOverrideInheritsTheAttributesOfTheMethodItReplaces) {
    const Member& scale = *FindMethodInfo(TypeOf<NamedLink>(), "Scale");
    // The derived Scale is the one called: 3 * 2 = 6, where the base's would give 10. Its
    // attribute still comes from the base's method.
    EXPECT_EQ(CreateDelegate<Delegate<int(int)>>(scale, New<NamedLink>(), true)(2), 6);
    EXPECT_TRUE(GetAttributes<Mark>(scale, false).empty());
    EXPECT_EQ(GetAttributeValue<Mark>(scale, &Mark::number, 0), 7);
    // A method of the same name with other parameters replaces nothing.
    EXPECT_TRUE(GetAttributes<Mark>(*TypeOf<NamedLink>().FindMethod("Measure", 0), true).empty());

    const Member& twinned = *FindFieldInfo(TypeOf<Twin>(), "n");
    EXPECT_EQ(GetAttributes<Mark>(twinned, true).size(), 2);
    EXPECT_THROW(GetAttribute<Mark>(twinned), InvalidOperationError);
}

TEST_F(ReflectionTest, ClonesAndComparesBySerializableFields) {
    const auto inner = New<Link>();
    const auto object = GameObject::Create();
    const auto source = New<NamedLink>();
    source->hidden = 3;
    // Callbacks take no part in cloning or comparing: the copy has none and still counts as equal
    // to its source.
    source->onChanged = [](int) {};
    source->next = List::Of({inner, object, Vector3(1, 2, 3), Value::Of(Rect(1, 2, 3, 4))});

    const auto copy = CloneSerializable(source);
    EXPECT_TRUE(IsSerializableEquals(source, copy));
    EXPECT_FALSE(copy->onChanged);
    // A game object in the list is shared with the copy, while the link beside it is cloned. That
    // is why changing inner afterwards makes source and copy differ.
    EXPECT_TRUE(copy->next.AsObject<List>()->Get(1).IsSameAs(object));
    inner->hidden = 2;
    EXPECT_FALSE(IsSerializableEquals(source, copy));

    // Values of different kinds are unequal without any conversion, and a null equals just another
    // null. Two objects of different types are an error instead, even when one type derives from
    // the other.
    EXPECT_FALSE(FieldEquals(1, "1", 0));
    EXPECT_FALSE(FieldEquals(Value(), inner, 0));
    EXPECT_FALSE(FieldEquals(inner, Value(), 0));
    EXPECT_TRUE(FieldEquals(Value(), Value(), 0));
    EXPECT_THAT([&] { FieldEquals(inner, source, 0); },
                ThrowsMessage<ArgumentError>("Different types: Test.Link/Test.NamedLink"));
    inner->next = inner;
    // A link that holds itself has no end, so the clone descends until the depth limit stops it.
    EXPECT_THROW(CloneField(inner, 0), StackOverflowError);
    inner->next = nullptr;

    // Each link is compared a level deeper than the one that holds it, and no comparison goes below level 1000.
    const auto chain = [](int links) {
        Value first;
        for (int link = 0; link < links; ++link) {
            const auto head = New<Link>();
            head->next = first;
            first = head;
        }
        return first;
    };
    EXPECT_TRUE(FieldEquals(chain(1000), chain(1000), 0));
    EXPECT_THROW(FieldEquals(chain(1001), chain(1001), 0), StackOverflowError);
    // A list's elements are cloned a level deeper too.
    const auto nested = [](int lists) {
        Value innermost = List::Of({1});
        for (int list = 1; list < lists; ++list)
            innermost = List::Of({innermost});
        return innermost;
    };
    EXPECT_NO_THROW(CloneField(nested(1000), 0));
    EXPECT_THROW(CloneField(nested(1001), 0), StackOverflowError);
}

TEST_F(ReflectionTest, PrintsListsOnceAndOnlyWhenAsked) {
    using namespace PrintUtils;
    const auto list = List::Of({"a", nullptr});
    // Nothing is read yet, so the "b" added next still appears. The first ToString fixes the text,
    // and clearing the list no longer changes it.
    const auto query = PrintAll(list, ", ");
    list->Add("b");
    EXPECT_EQ(query->ToString(), "[a,  element is null , b]");
    list->Clear();
    EXPECT_EQ(query->ToString(), "[a,  element is null , b]");
    EXPECT_EQ(PrintAll(Ref<List>())->ToString(), "[list is null]");
    EXPECT_EQ(PrintAll(std::vector{1, 2}, [](int n) { return n == 1 ? Value() : n; })->ToString(),
              "[ print is null ;\t2]");
}

TEST_F(ReflectionTest, AQueryOfATextReadsItWhenFirstAskedForIt) {
    const auto text = std::make_shared<std::string>("a");
    const auto query = New<PrintUtils::PrintQuery>(std::shared_ptr<const std::string>(text));
    *text += "b";
    EXPECT_EQ(query->ToString(), "ab");
    *text += "c";
    EXPECT_EQ(query->ToString(), "ab");
}

TEST_F(ReflectionTest, PrintsGraphsWithBackReferencesAndADepthLimit) {
    using namespace PrintUtils;
    auto link = New<Link>();
    // Numbers are given in the order of first visit: the list 0, the link 1, the vector 2. The
    // second occurrence of the link prints its number without its fields.
    EXPECT_EQ(PrettyPrint(List::Of({link, Vector2(1, 2), link}))->ToString(),
              "&0 [&1 { next = null _hidden = 1; } &2 { x = 1; y = 2; } &1 ]");
    for (int i = 0; i < 150; ++i) {
        const auto outer = New<Link>();
        // The old head moves into outer->next and outer becomes the new head, so the links end up
        // 151 deep.
        outer->next = std::exchange(link, outer);
    }
    // The head is &0, so &99 is the hundredth link down. There the field names are still printed
    // but their values are left out.
    EXPECT_THAT(PrettyPrint(link)->ToString(), testing::HasSubstr("&99 { next = _hidden = } "));
    // An enumeration value is a composite of its number, new at each occurrence.
    EXPECT_EQ(PrettyPrint(List::Of({Value(Shade::Dark), Value(Shade::Dark)}))->ToString(),
              "&0 [&1 { value = 4; } &2 { value = 4; } ]");
}

} // namespace
} // namespace Quarnel::ReflectionUtils
