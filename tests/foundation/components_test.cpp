/*
 * Exercises the ready-made scene components and their helpers in small scenes spawned from JSON:
 * following, hit sounds, fog per camera, saved screens, clip posing and self-removing mirrors.
 * Tests load or spawn objects, let the engine step or render, and then read transforms, settings
 * or files. Private fields are reached by name through reflection. Content such as sounds and
 * animation clips is added before the objects that refer to it.
 */
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/files.h"
#include "engine/render/display.h"
#include "engine/render/render_settings.h"
#include "foundation/collections/array_utils.h"
#include "foundation/components/command.h"
#include "foundation/components/following.h"
#include "foundation/math/math_utils.h"
#include "foundation/reflection/reflection_utils.h"
#include "foundation/scene/animation_utils.h"
#include "foundation/scene/component_utils.h"
#include "support/sound_test.h"

namespace Quarnel {
namespace {

using Following::Degree;
using testing::ElementsAre;
using testing::Pair;

class ComponentsTest : public Testing::EngineTest {
protected:
    static Ref<Transform> Part(std::string_view path) { return SceneManager::FindObject(path)->GetTransform(); }
};

TEST_F(ComponentsTest, MarkedPartsFollowTheirNamesakesAndSkipTheDestroyed) {
    LoadScene(R"([
        {"name": "Body", "position": [0, 7, 0], "children": [{"name": "Fork", "position": [5, 5, 5]},
            {"name": "Wheel", "position": [9, 9, 9]}, {"name": "Wheel", "position": [1, 2, 3], "rotation": [140, 0, 0]}]},
        {"name": "View", "components": [{"type": "Quarnel.Following.DegreeFilter", "axes": "PosAll"},
            {"type": "Quarnel.Following.Following", "root": {"object": "View"}}], "children": [
            {"name": "Fork", "components": [{"type": "Quarnel.Following.DegreeFilter", "axes": "PosAll"}]},
            {"name": "Wheel", "components": [{"type": "Quarnel.Following.DegreeFilter", "axes": 18}]}]}])");
    // The view has no source yet, so following must leave it where it is.
    Step();
    EXPECT_EQ(Part("View")->Position(), Vector3::Zero);

    Part("View")->GetComponent<Following::Following>()->SetSource(Part("Body"));
    // The fork is destroyed after the source was set, so its follower meets a dead target and has
    // to stay at zero rather than fail.
    DestroyImmediate(Part("Body/Fork")->GetGameObject());
    Step();
    EXPECT_EQ(Part("View")->Position(), Vector3(0, 7, 0));
    EXPECT_EQ(Part("View/Fork")->LocalPosition(), Vector3::Zero);
    // Of two children named Wheel the later one counts. Its position (1, 2, 3) arrives as (1, 0,
    // 0), because this part takes only x and the turn about x.
    EXPECT_EQ(Part("View/Wheel")->LocalPosition(), Vector3(1, 0, 0));
    // A turn of 140 about x can also be read as 40 about x with 180 about y and z. Copying x alone
    // from that reading would give 40, so the rotation is compared as a whole.
    EXPECT_TRUE(Quaternion::Approximately(Part("View/Wheel")->LocalRotation(), Quaternion::Euler(140, 0, 0)));
}

TEST_F(ComponentsTest, APoseStoresOnlyItsFlaggedComponents) {
    const Degree::Axis axes = Degree::Axis::PosZ | Degree::Axis::RotY;
    const Degree pose(Spawn(R"({"position": [1, 2, 3], "rotation": [10, 20, 30]})")->GetTransform());
    ByteWriter writer(64);
    pose.Write(writer, axes);
    // Two flagged components make two floats of 4 bytes, position before rotation, so z = 3 is
    // read first.
    ASSERT_EQ(writer.Bytes().size(), 8U);
    EXPECT_EQ(ByteReader(writer.Bytes()).ReadFloat(), 3);

    Degree read;
    ByteReader reader(writer.Bytes());
    // Three floats need 12 bytes and only 8 are there. The failed read must not use any up, since
    // the same reader serves the next call.
    EXPECT_THROW(read.Read(reader, Degree::Axis::PosAll), IoError);
    read.Read(reader, axes);
    const auto target = Spawn(R"({"position": [4, 4, 4]})")->GetTransform();
    read.AssignTo(axes, target);
    // Unflagged components keep the target's own values, here 4 and 4.
    EXPECT_EQ(target->LocalPosition(), Vector3(4, 4, 3));
    EXPECT_TRUE(MathUtils::Near(target->LocalEulerAngles(), Vector3(0, 20, 0)));
    // A factor of 2 is clamped to 1 and ends at the second pose instead of going beyond it.
    EXPECT_TRUE(MathUtils::Near(Degree::Lerp(read, pose, 2).euler, pose.euler));
}

TEST_F(ComponentsTest, APoseTakesOnlyTheFlaggedComponentsOfAPart) {
    using Axis = Degree::Axis;
    const auto part = Spawn(R"({"position": [1, 2, 3], "rotation": [10, 20, 30]})")->GetTransform();
    const struct {
        Axis axes;
        Vector3 position;
        Vector3 euler;
    } cases[] = {
        {Axis::None, {7, 7, 7}, {5, 5, 5}},
        {Axis::PosX, {1, 7, 7}, {5, 5, 5}},
        {Axis::PosY | Axis::RotX, {7, 2, 7}, {10, 5, 5}},
        {Axis::PosAll | Axis::RotZ, {1, 2, 3}, {5, 5, 30}},
        {Axis::RotAll, {7, 7, 7}, {10, 20, 30}},
        {Axis::RotY | Axis::PosZ, {7, 7, 3}, {5, 20, 5}},
    };
    for (const auto& [axes, position, euler] : cases) {
        Degree pose;
        // The presets differ from all the values of the part, so a component that was not flagged
        // shows up as 7 or 5.
        pose.position = {7, 7, 7};
        pose.euler = {5, 5, 5};
        pose.AssignFrom(axes, part);
        EXPECT_EQ(pose.position, position) << static_cast<int>(axes);
        // The angles come back from a rotation and carry rounding errors, so they are compared
        // with a tolerance.
        EXPECT_TRUE(MathUtils::NearAxis(pose.euler, euler, 1e-3f)) << static_cast<int>(axes);
    }
}

TEST_F(ComponentsTest, OnlyAHardHitSoundsAndABusySourceDropsTheSound) {
    AddContent("Thud", Testing::ToneFile(220, 1), ".wav");
    // The speed doubles as the x position, which keeps the balls apart and later tells which of
    // them made the sound. Doubled braces are literal ones for the formatter.
    const auto drop = [this](int speed) {
        return Spawn(fmt::format(R"({{"position": [{0}, 1.2, 0], "components": [{{"type": "Zendra.SphereCollider"}},
            {{"type": "Zendra.Rigidbody", "useGravity": false, "velocity": [0, -{0}, 0]}},
            {{"type": "Quarnel.Utils.SfxSource", "_clips": [{{"asset": "Thud"}}]}},
            {{"type": "Quarnel.Utils.Hit", "action": {{"object": "Ball"}}}}], "name": "Ball"}})",
                                 speed));
    };
    Spawn(R"({"components": [{"type": "Zendra.BoxCollider", "size": [50, 1, 50]}]})");
    const auto gentle = drop(3);
    drop(5);
    StepSeconds(0.3f);
    const auto sounding = SceneManager::FindComponents<AudioSource>();
    // Only one source exists, at x = 5: the ball at speed 3 hit too gently to create one.
    ASSERT_EQ(sounding.size(), 1U);
    EXPECT_NEAR(sounding[0]->GetTransform()->Position().x, 5, 0.1f);

    const auto source = gentle->AddComponent<AudioSource>();
    const auto command = gentle->GetComponent<Utils::Command>();
    ReflectionUtils::SetFieldValue(command, "_source", source);
    command->Execute(nullptr);
    StepSeconds(0.2f);
    // The clip is still playing, so the second call is dropped. A restart would have set the time
    // back to about 0 instead of leaving it past 0.1.
    command->Execute(nullptr);
    EXPECT_GT(source->Time(), 0.1f);

    // Without clips there is nothing to play, and the source keeps what it had.
    const size_t sources = SceneManager::FindComponents<AudioSource>().size();
    // With no clips and no source of its own, the command must not even create one, so the count
    // stays the same.
    const auto silent =
        Spawn(R"({"components": [{"type": "Quarnel.Utils.SfxSource"}]})")->GetComponent<Utils::Command>();
    silent->Execute(silent->GetTransform());
    Step();
    EXPECT_EQ(SceneManager::FindComponents<AudioSource>().size(), sources);
    const auto kept = silent->GetGameObject()->AddComponent<AudioSource>();
    kept->SetClip(source->Clip());
    ReflectionUtils::SetFieldValue(silent, "_source", kept);
    silent->Execute(silent->GetTransform());
    // A given source keeps its clip and stays silent, rather than being cleared or started.
    EXPECT_TRUE(kept->Clip() == source->Clip() && !kept->IsPlaying());
}

TEST_F(ComponentsTest, FogSwitchesActAroundTheirOwnCamera) {
    LoadScene(R"([{"components": [{"type": "Zendra.Camera", "depth": 1}, {"type": "DisableFogOnCamera"}]},
        {"name": "Far", "components": [{"type": "Zendra.Camera", "depth": 2}, {"type": "IgnoringFogCamera"}]},
        {"components": [{"type": "Zendra.Camera", "depth": 3}]}])");
    std::vector<std::pair<bool, float>> seen;
    // Records the settings in force as each camera begins to render, which shows what the scripts
    // on the cameras changed and what they put back.
    const Callback<Ref<Camera>> record = [&](const Ref<Camera>&) {
        seen.emplace_back(RenderSettings::Current().fog, RenderSettings::Current().fogDensity);
    };
    Camera::OnAnyBeginRendering() += record;
    RenderSettings::Current() = {.fog = true, .fogDensity = 0.5f};
    Display::Capture();
    // Cameras render by rising depth. Fog is off for the first only. The second sees density
    // 0.001, and the third finds 0.003 rather than the initial 0.5, which is why the density is
    // set again below. The exchange empties the record for the next capture.
    EXPECT_THAT(std::exchange(seen, {}), ElementsAre(Pair(false, 0.5f), Pair(true, 0.001f), Pair(true, 0.003f)));

    Part("Far")->GetGameObject()->SetActive(false);
    RenderSettings::Current().fogDensity = 0.5f;
    Display::Capture();
    // With the second camera inactive, nothing touches the density, and it stays at 0.5.
    EXPECT_THAT(seen, ElementsAre(Pair(false, 0.5f), Pair(true, 0.5f)));
}

TEST_F(ComponentsTest, ACameraScreenIsSavedOnceAndOnlyInsideTheProject) {
    AddContent("Shot", R"({"asset": {"type": "Zendra.RenderTexture", "width": 4, "height": 2}})");
    const auto object = Spawn(R"({"components": [
        {"type": "Zendra.Camera", "backgroundColor": [1, 0, 0, 1], "targetTexture": {"asset": "Shot"}},
        {"type": "SaveCameraScreen", "_renderTexture": {"asset": "Shot"}, "_saveButton": true}]})");
    // The ticked button acts as a one-time trigger: validation saves the image and clears the
    // tick, as read back below.
    object->SendMessage("OnValidate");
    const auto saved = Texture::Decode(Files::Read(ContentFolder() / "CameraScreens/CameraScreen.png"));
    EXPECT_EQ(saved->Size(), Vector2(4, 2));
    EXPECT_EQ(saved->GetPixel(0, 0), Color32(Color::Red));

    const Value saver = object->Components().back();
    EXPECT_EQ(ReflectionUtils::GetFieldValue(saver, "_saveButton"), Value(false));
    // The file is removed first, so that finding it again would prove a second save.
    std::filesystem::remove(ContentFolder() / "CameraScreens/CameraScreen.png");
    object->SendMessage("OnValidate");
    EXPECT_FALSE(std::filesystem::exists(ContentFolder() / "CameraScreens/CameraScreen.png"))
        << "only a ticked button saves";
    // A folder of ".." leads out of the project, so the save is refused with one logged failure.
    ReflectionUtils::SetFieldValue(saver, "_pathDir", "..");
    ReflectionUtils::SetFieldValue(saver, "_saveButton", true);
    object->SendMessage("OnValidate");
    EXPECT_EQ(TakeFailures().size(), 1U);
}

TEST_F(ComponentsTest, ClipProgressPosesAndStops) {
    AddContent("Slide", R"({"asset": {"type": "Zendra.AnimationClip", "name": "Slide",
        "tracks": [{"property": "localPosition", "x": [[0, 0], [2, 10]]}]}})");
    const auto object = Spawn(R"({"components": [{"type": "Zendra.ClipPlayer", "clips": [{"asset": "Slide"}]}]})");
    const auto player = object->GetComponent<ClipPlayer>();
    // The clip runs 2 seconds from x = 0 to 10, so half of it poses at 5. The steps that follow
    // would move the object on if the clip were still playing.
    AnimationUtils::SetClipProgress(player, player->GetState("Slide")->Clip(), 0.5f);
    Step(5);
    EXPECT_FLOAT_EQ(object->GetTransform()->LocalPosition().x, 5);
    // The player has no state for this clip, so there is nothing to pose.
    EXPECT_THROW(AnimationUtils::SetClipProgress(player, New<AnimationClip>(), 0), NullReferenceError);
}

TEST_F(ComponentsTest, StatesComeInTheOrderOfTheClips) {
    for (const char* name : {"Slide", "Lift"})
        AddContent(name, fmt::format(R"({{"asset": {{"type": "Zendra.AnimationClip", "name": "{}",
            "tracks": [{{"property": "localPosition", "x": [[0, 0], [1, 1]]}}]}}}})",
                                     name));
    const auto object = Spawn(R"({"components": [{"type": "Zendra.ClipPlayer",
        "clips": [{"asset": "Lift"}, {"asset": "Slide"}]}]})");
    const auto player = object->GetComponent<ClipPlayer>();
    // The clips were added as Slide, then Lift, but the player lists Lift first, and its list
    // decides.
    EXPECT_THAT(ArrayUtils::SelectArray(ComponentUtils::GetStates(player),
                                        [](const Ref<ClipState>& state) { return state->Clip()->Name(); }),
                ElementsAre("Lift", "Slide"));
}

TEST_F(ComponentsTest, GraphsPoseByAStateOrByAClip) {
    AddContent("Slide", R"({"asset": {"type": "Zendra.AnimationClip", "name": "Slide",
        "tracks": [{"property": "localPosition", "x": [[0, 0], [2, 10]]}]}})");
    const auto object = Spawn(R"({"components": [{"type": "Zendra.ClipPlayer", "clips": [{"asset": "Slide"}]}]})");
    const auto player = object->GetComponent<ClipPlayer>();
    const Member& setProgress =
        *ReflectionUtils::FindMethodInfo(*Type::Find("Quarnel.AnimationUtils"), "SetClipProgress");
    // The reflected method takes an untyped second argument and must accept a state as well as its
    // clip. Progress 0.25 gives x = 2.5 and 0.75 gives 7.5.
    const std::pair<Value, float> cases[] = {{player->GetState("Slide"), 0.25f},
                                             {player->GetState("Slide")->Clip(), 0.75f}};
    for (const auto& [clipOrState, time] : cases) {
        const Value arguments[] = {player, clipOrState, time};
        setProgress.Invoke({}, arguments);
        Step(5);
        EXPECT_FLOAT_EQ(object->GetTransform()->LocalPosition().x, 10 * time);
    }
}

TEST_F(ComponentsTest, MirrorsRemoveThemselves) {
    const auto object =
        Spawn(R"({"components": [{"type": "Quarnel.Utils.PointMirror"}, {"type": "Quarnel.Utils.SuperPointMirror"}]})");
    // The removal has taken effect after one step, leaving the transform as the only component.
    Step();
    EXPECT_THAT(object->Components(), ElementsAre(object->GetTransform()));
}

} // namespace
} // namespace Quarnel
