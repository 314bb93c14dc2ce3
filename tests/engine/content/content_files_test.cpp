/*
 * Feeds JSON scenes, templates, graphs and catalogs to the content loader. One test reads a scene
 * that uses many kinds of value and compares the resulting fields; the others pass broken input
 * and check that the error names the file and the place within it. A registered Sampler component
 * provides the fields to fill. Loading has to be complete or have no effect, so the failure cases
 * also look at the scenes afterwards.
 */
#include "support/engine_test.h"

namespace Zendra {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

using ContentFilesTest = Testing::EngineTest;

// Has a field for each kind of value the loader is asked to convert. The non-zero defaults of area
// show which parts a file left unchanged.
class Sampler final : public Component {
public:
    int count = 1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Color color;
    Rect area{1, 2, 3, 4};
    LayerMask mask;
    Ref<TextAsset> note;
    Ref<Sampler> other;
    std::vector<Value> things;
};

// Registered during static initialization, so the type name is known before a test loads it. Range
// applies to the field named just before it, which bounds count to 0 through 10.
const auto registered = Class<Sampler>("Test.Sampler")
                            .Field("count", &Sampler::count)
                            .Range(0, 10)
                            .Field("mode", &Sampler::mode)
                            .Field("color", &Sampler::color)
                            .Field("area", &Sampler::area)
                            .Field("mask", &Sampler::mask)
                            .Field("note", &Sampler::note)
                            .Field("other", &Sampler::other)
                            .Field("things", &Sampler::things);

TEST_F(ContentFilesTest, ReadsEveryKindOfValue) {
    AddContent("Note", "as\r\nis", ".txt");
    AddContent("Model", R"({"template": {"name": "Model", "components": [{"type": "Test.Sampler", "count": 7}]}})");
    // The reference to B/C points forward to an object listed later, which is itself a copy of a
    // template, so references can only be settled once the objects exist.
    const auto scene = LoadScene(R"([{"name": "A", "layer": "UI", "rotation": [0, 90, 0], "components": [
        {"type": "Test.Sampler", "count": 99, "mode": "Additive", "color": "#FF000000", "area": {"width": 9},
         "mask": ["Default", "Water"], "note": {"asset": "Note"}, "other": {"object": "B/C"},
         "things": [1, 1.5, "x", null, {"json": {"k": 1}}]}]},
        {"name": "B", "children": [{"name": "C", "copyOf": {"asset": "Model"},
                                    "components": [{"type": "Test.Sampler", "mode": 1}]}]}])");
    const auto object = scene->RootObjects().front();
    const auto sampler = object->GetComponent<Sampler>();
    EXPECT_EQ(object->Layer(), 5);
    EXPECT_TRUE(Vector3::Approximately(object->GetTransform()->Forward(), Vector3::Right));
    // 99 is brought down to the upper bound of the range rather than refused.
    EXPECT_EQ(sampler->count, 10);
    EXPECT_EQ(sampler->mode, LoadSceneMode::Additive);
    // The last two digits are the alpha, so this is a fully transparent red.
    EXPECT_EQ(sampler->color, Color(1, 0, 0, 0));
    // Only width was given; the other three numbers come from the defaults.
    EXPECT_EQ(sampler->area, Rect(1, 2, 9, 4));
    // Default is layer 0 and Water layer 4, so the mask is 1 + 16.
    EXPECT_EQ(sampler->mask.value, 17);
    EXPECT_EQ(sampler->note->text, "as\r\nis");
    // Loading the key again must return the very asset the field refers to, not a second copy.
    EXPECT_EQ(sampler->note, Content::LoadNow("Note"));
    // The copy keeps the template's count of 7 and takes mode from the scene, where the number 1
    // serves as well as the name.
    EXPECT_EQ(sampler->other->count, 7);
    EXPECT_EQ(sampler->other->mode, LoadSceneMode::Additive);
    EXPECT_THAT(sampler->things, testing::ElementsAre(Value(1), Value(1.5f), Value("x"), Value(), testing::_));
    EXPECT_EQ(sampler->things.back().ToString(), R"({"k":1})");
}

TEST_F(ContentFilesTest, MalformedContentNamesFileAndPlaceAndLeavesNothing) {
    // Yin copies Yang, and Yang's component refers back to Yin, so loading either would never end
    // unless the cycle is noticed.
    AddContent("Yin", R"({"template": {"children": [{"copyOf": {"asset": "Yang"}}]}})");
    AddContent("Yang", R"({"template": {"components": [{"type": "Test.Sampler", "other": {"asset": "Yin"}}]}})");
    // Puts the component in the second root object, so its path starts with scene[1], and leaves
    // an object A for references to find.
    const auto sampler = [](std::string_view fields) {
        return fmt::format(R"({{"scene": [{{"name": "A"}}, {{"components": [{{"type": "Test.Sampler", {}}}]}}]}})",
                           fields);
    };
    // Wraps one node, named n, in a script machine; a case can therefore point at the node itself
    // or at a missing one.
    const auto graph = [](std::string_view node) {
        return fmt::format(
            R"({{"scene": [{{"components": [{{"type": "Zendra.ScriptMachine", "graph": {{"nodes": {{"n": {}}}}}}}]}}]}})",
            node);
    };
    // Each text is paired with a part of the message it must cause. In the first, the stray brace
    // is the eleventh character of the second line. A count of 1e30 is refused rather than clamped
    // like 99, because it does not fit a whole number of the field's type.
    const std::pair<std::string, std::string> cases[] = {
        {"{\n\"scene\": [}", "line 2, column 11"},
        {"", "top level"},
        {R"({"template": {}})", "Expected a \"scene\""},
        {R"({"scene": [{"nmae": "A"}]})", "scene[0].nmae: Unknown key"},
        {R"({"scene": [{"layer": "Nowhere"}]})", "scene[0].layer"},
        {R"({"scene": [{"children": [{"position": [1, 2]}]}]})", "scene[0].children[0].position: Expected"},
        {R"({"scene": [{"components": [{"type": "Nope"}]}]})", "components[0].type: Unknown type \"Nope\""},
        {R"({"scene": [{"components": [{"type": "Zendra.If"}]}]})", "is no Zendra.Component"},
        {R"({"scene": [{"copyOf": {"asset": "Yin"}}]})", "Yin > Yang > Yin"},
        {sampler(R"("cuont": 1)"), "scene[1].components[0].cuont: Test.Sampler has no field"},
        {sampler(R"("count": "1")"), "count: Expected a whole number"},
        {sampler(R"("count": 1e30)"), "count: "},
        {sampler(R"("mode": "Both")"), "no member \"Both\""},
        {sampler(R"("note": {"asset": "Missing"})"), "note: No catalog has the key \"Missing\""},
        {sampler(R"("other": {"object": "A/B"})"), "no object \"A/B\""},
        {sampler(R"("other": {"object": "A"})"), "has no Test.Sampler"},
        {graph(R"({"type": "Zendra.If", "inputs": {"nope": 1}})"), "nodes.n.inputs.nope: If \"n\" has no value input"},
        {graph(R"({"type": "Zendra.If", "inputs": {"condition": 1}})"), "condition: Expected true or false"},
        {graph(R"({"type": "Zendra.If", "inputs": {"condition": {"from": "n.x"}}})"), "no value output \"x\""},
        {graph(R"({"type": "Zendra.If", "next": {"ifTrue": "gone.enter"}})"), "next.ifTrue: There is no node"},
        {graph(R"({"type": "Zendra.GetMember", "settings": {"member": "Zendra.Time.x"}})"),
         "n.settings: There is no member"},
    };
    const auto before = SceneManager::ActiveScene();
    for (const auto& [text, message] : cases) {
        AddContent("Bad", text);
        EXPECT_THAT([] { Content::LoadSceneNow("Bad", LoadSceneMode::Single); },
                    ThrowsMessage<ContentError>(AllOf(HasSubstr("Bad.json: "), HasSubstr(message))));
        // Single mode would replace the active scene, so a failed load must give up before
        // unloading it. Half-built objects must not be left in the dormant scene either.
        EXPECT_TRUE(before);
        EXPECT_THAT(SceneManager::DormantScene()->RootObjects(), testing::IsEmpty()) << text;
    }
}

TEST_F(ContentFilesTest, ACatalogCannotLeaveItsFolder) {
    const Testing::TempFolder folder;
    // One path climbs out of the folder and the other is absolute. Both are refused as the catalog
    // is opened, before the key is ever asked for, and the message names the entry.
    for (const char* name : {"../secret.txt", "/etc/passwd"}) {
        folder.Write("catalog.json", fmt::format(R"({{"entries": {{"Key": "{}"}}}})", name));
        EXPECT_THAT([&] { Content::Open(folder.Path()); },
                    ThrowsMessage<ContentError>(HasSubstr("catalog.json: entries.Key")));
    }
}

} // namespace
} // namespace Zendra
