/*
 * Gives visual scripts the nodes that load, copy, release and check addressable assets and that
 * load and unload scenes. The loading and copying nodes share one pattern: "enter" reads the
 * inputs while the flow is at hand, makes a listening point for that call and starts the
 * asynchronous work. The callback later stores the result in the node's fields, fires the point's
 * hook and unregisters the point. The fields belong to the node and not to the call, so they are
 * written just before the hook fires.
 */
#include "engine/render/texture.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "shell/content/asset_reference_ext.h"

namespace Ostwick::Addressables {
namespace {

using namespace VisualScripting;

// Makes a new reference on each "enter" and loads its asset if `autoLoad` is set; otherwise
// "onComplete" does not run.
class AssetReferenceNode final : public MultipleCustomEventUnit {
public:
    enum class AssetType { ZendraObject, GameObject, Texture2D, Sprite, Assetform };

    AssetType assetType = AssetType::ZendraObject;
    bool autoLoad = false;

private:
    void Definition() override {
        auto assetKey = ValueInput<std::string>("assetKey", "");
        auto transmittedVariable = ValueInput<Value>("transmittedVariable", {});
        ValueOutput("assetReference", _assetReference);
        // This port and the next read through `_assetReference`, which "enter" sets, so the node
        // must have been entered before either is read.
        ValueOutput("asset", [this](Flow&) { return _assetReference->GetAsset(); });
        ValueOutput("assetKey_", [this](Flow&) { return _assetReference->RuntimeKey(); });
        ValueOutput("transmittedVariable_", _transmittedVariable);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Kept in a local as well, because another "enter" may replace the field while this
            // load runs. Entered with key A and then with B, the field holds B; when A's load
            // ends, the callback puts A back before it fires, so "asset" gives A to what follows
            // "onComplete".
            const auto content = _assetReference = New<AssetReference>(flow.Get(assetKey));
            if (!autoLoad)
                return;
            // Read now, because the callback keeps only the flow's reference and has no flow to
            // read ports from.
            const Value transmitted = flow.Get(transmittedVariable);
            // Listens before the load starts, so that a loader that calls back at once finds the
            // point in place.
            const auto point = ListenPerCall(flow, "AssetReferenceCompleted_", _onComplete);
            Load(content, {this, [=, this, reference = flow.Reference()] {
                               _assetReference = content;
                               _transmittedVariable = transmitted;
                               Fire(reference, point->hook);
                               point->Unregister();
                           }});
        });
        // Setting it after the action is defined is enough: the action reads the field through
        // `this` when it runs, not when it is made.
        _onComplete = ControlOutput("onComplete");
    }

    /// Through the loader, as the kind that `assetType` names; `loaded` does not look at what came.
    void Load(const Ref<AssetReference>& content, const Callback<>& loaded) const {
        switch (assetType) {
        case AssetType::GameObject: return LoadAs<GameObject>(content, loaded);
        case AssetType::Texture2D: return LoadAs<Texture>(content, loaded);
        case AssetType::Sprite: return LoadAs<Sprite>(content, loaded);
        case AssetType::Assetform: return LoadAs<Asset>(content, loaded);
        // Takes `ZendraObject` as well as any number outside the enumeration.
        default: return LoadAs<EngineObject>(content, loaded);
        }
    }

    template <class T>
    static void LoadAs(const Ref<AssetReference>& content, const Callback<>& loaded) {
        // The loaded object is dropped here, since the "asset" port asks the reference for it.
        AssetReferenceExt::PerfectLoadAssetAsync<T>(content, [loaded](const Ref<T>&) { loaded(); });
    }

    ControlOut _onComplete = nullptr;
    Ref<AssetReference> _assetReference;
    Value _transmittedVariable;

    static const Registration registered;
};

class AssetReferenceInstantiateNode final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        auto assetReference = ValueInput<Ref<AssetReference>>("assetReference", nullptr);
        auto parent = ValueInput<Ref<Transform>>("parent", nullptr);
        auto inWorldSpace = ValueInput<bool>("instantiateInWorldSpace", false);
        ValueOutput("instance", _instance);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<AssetReference> source = flow.Get(assetReference);
            const bool worldSpace = flow.Get(inWorldSpace);
            const auto point = ListenPerCall(flow, "AssetReferenceInstantiateEvent_", _onComplete);
            const Ref<Transform> under = parent.IsConnected() ? flow.Get(parent) : nullptr;
            Copy(this, flow.Reference(), source, under, worldSpace, point).LogFaults();
        });
        _onComplete = ControlOutput("onComplete");
    }

    /// Nobody awaits it, so a failure to start or finish the copy is logged as such and reaches neither the graph nor
    /// "onComplete"; the point then waits for the end of the graph instance.
    static Task<> Copy(Ref<AssetReferenceInstantiateNode> node, GraphReference reference, Ref<AssetReference> source,
                       Ref<Transform> parent, bool inWorldSpace, Ref<EventPoint> point) {
        // The method is static and takes everything by value because the coroutine outlives the
        // action: `node` keeps the node alive across the wait. The result is stored before the
        // hook fires, so with two copies under way each "onComplete" starts with its own in
        // "instance".
        node->_instance = co_await Content::InstantiateAsync(source->RuntimeKey(), std::move(parent), inWorldSpace);
        node->Fire(reference, point->hook);
        point->Unregister();
    }

    ControlOut _onComplete = nullptr;
    Value _instance;
};

class AssetReferenceReleaseInstanceNode final : public Unit {
    void Definition() override {
        auto assetReference = ValueInput<Ref<AssetReference>>("assetReference", nullptr);
        auto gameObject = ValueInput<Ref<GameObject>>("gameObject", nullptr);
        Action("enter", "exit", [=](Flow& flow) {
            // Goes by what is connected, not by what the ports hold: one run may release a
            // reference, an instance, both or neither, the reference first.
            if (assetReference.IsConnected())
                flow.Get(assetReference)->ReleaseAsset();
            if (gameObject.IsConnected())
                Content::ReleaseInstance(flow.Get(gameObject));
        });
    }
};

class AssetReferenceRuntimeKeyIsValid final : public Unit {
    void Definition() override {
        auto assetKey = ValueInput<std::string>("assetKey", "");
        ValueOutput("result", [=](Flow& flow) { return AssetReference(flow.Get(assetKey)).RuntimeKeyIsValid(); });
    }
};

/// What the two scene nodes share. "onThrow" is for a failure of "onComplete" itself: a load that fails completes,
/// with no scene.
class SceneLoadNode : public MultipleCustomEventUnit {
public:
    bool autoLoad = false;
    LoadSceneMode loadSceneMode = LoadSceneMode::Single;

protected:
    void Definition() override {
        auto assetKey = ValueInput<std::string>("assetKey", "");
        ValueOutput("assetReference", _assetReference);
        ValueOutput("asset", _sceneInstance);
        ValueOutput("scene", _sceneInstance);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            _assetReference = New<AssetReference>(flow.Get(assetKey));
            // Without `autoLoad` only the reference is made: the scene ports keep their former
            // value and neither event output runs.
            if (autoLoad)
                Load(flow);
        });
        _onComplete = ControlOutput("onComplete");
        _onThrow = ControlOutput("onThrow");
    }

    /// Whatever points it adds go with `call`.
    virtual void StartLoad(const Flow&, const Ref<EventPoint>& /*call*/, const Callback<Ref<Scene>>& onLoaded) {
        // An override must pass `onLoaded` on to its loader, since that is what fires "onComplete"
        // and takes down the call's points after a load.
        AssetReferenceExt::PerfectLoadSceneAsync(_assetReference, loadSceneMode, onLoaded);
    }

    Ref<EventPoint> ListenBeside(const Flow& flow, const Ref<EventPoint>& call, std::string_view prefix,
                                 ControlOut output) {
        const auto point = ListenPerCall(flow, prefix, output);
        // Ties the two lifetimes: unregistering the main point of the call unregisters this one
        // too, so `Load` has just one point to clean up.
        call->OnUnregistered({point, &EventPoint::Unregister});
        return point;
    }

    /// Registers the settings and results that both scene nodes have.
    template <class T>
    static Node<T>& WithSceneMembers(Node<T>&& node) {
        // Has to stand in this class: a derived class may not form a pointer to a protected member
        // through the name `SceneLoadNode`. The reference returned is to the temporary passed in,
        // which lives until the end of the full expression, so the `Registration` must be built in
        // that same expression.
        return node.Field("autoLoad", &SceneLoadNode::autoLoad)
            .Label("Auto load")
            .Field("loadSceneMode", &SceneLoadNode::loadSceneMode)
            .Label("LoadSceneMode")
            .State("_sceneInstance", &SceneLoadNode::_sceneInstance)
            .State("_assetReference", &SceneLoadNode::_assetReference);
    }

    Ref<AssetReference> _assetReference;
    Ref<Scene> _sceneInstance;

private:
    void Load(const Flow& flow) {
        const auto completed = ListenPerCall(flow, "SceneAssetReferenceCompleted_", _onComplete);
        const auto failed = ListenBeside(flow, completed, "SceneAssetReferenceCompleted_Throw_", _onThrow);
        const auto fail = [=, this, reference = flow.Reference()](const std::exception_ptr& error) {
            // Fired before `completed` is unregistered, because that takes `failed` down with it;
            // the other way round "onThrow" would have no listener.
            Fire(reference, failed->hook);
            completed->Unregister();
            Report(reference, error);
        };
        const auto onLoaded = [=, this](const Ref<Scene>& scene) {
            // Stored before the trigger, so that "scene" already tells the graph whether the load
            // succeeded: it is null if not.
            _sceneInstance = scene;
            try {
                // An exception from the graph behind "onComplete" comes out here and skips the
                // next line, so `fail` is then the one that unregisters the call's points.
                EventBus::Trigger(completed->hook);
                completed->Unregister();
            } catch (...) {
                fail(std::current_exception());
            }
        };
        // Covers what is thrown while the load is being started; `onLoaded` deals with the
        // exceptions of "onComplete" itself.
        try {
            StartLoad(flow, completed, {this, onLoaded});
        } catch (...) {
            fail(std::current_exception());
        }
    }

    ControlOut _onComplete = nullptr;
    ControlOut _onThrow = nullptr;
};

class SceneAssetReferenceNode final : public SceneLoadNode {
    static const Registration registered;
};

class SceneAssetReferenceWithBundleDownloadProgress final : public SceneLoadNode {
    static const Registration registered;

    void Definition() override {
        SceneLoadNode::Definition();
        ValueOutput("downloadTotalBytes", _downloadTotalBytes);
        ValueOutput("downloadProgress", _downloadProgress);
        _onStartDownload = ControlOutput("onStartDownload");
        _onChangeDownloadProgress = ControlOutput("onChangeDownloadProgress");
    }

    void StartLoad(const Flow& flow, const Ref<EventPoint>& call, const Callback<Ref<Scene>>& onLoaded) override {
        // Used only within this method, so it may capture by reference. The callback it returns
        // outlives the method, which works because `field` refers to a member of the node and the
        // point is held by the callback itself.
        const auto reporter = [&](std::string_view prefix, ControlOut output, float& field) -> Callback<float> {
            return {this, [&field, point = ListenBeside(flow, call, prefix, output)](float value) {
                        field = value;
                        EventBus::Trigger(point->hook);
                    }};
        };
        const auto onProgress = reporter("SceneAssetReferenceCompleted_ChangeDownloadProgress_",
                                         _onChangeDownloadProgress, _downloadProgress);
        const auto onStart =
            reporter("SceneAssetReferenceCompleted_StartDownload_", _onStartDownload, _downloadTotalBytes);
        // Both reporters have the same type, so swapping them would compile and put the byte total
        // into "downloadProgress".
        AssetReferenceExt::PerfectLoadSceneWithBundleDownloadProgressAsync(_assetReference, loadSceneMode, onLoaded,
                                                                           onStart, onProgress);
    }

    ControlOut _onStartDownload = nullptr;
    ControlOut _onChangeDownloadProgress = nullptr;
    float _downloadTotalBytes = 0;
    float _downloadProgress = 0;
};

class UnloadSceneAsyncNode final : public CustomEventUnit {
public:
    UnloadSceneAsyncNode() : CustomEventUnit("UnloadSceneAsyncEvent_") {}

private:
    void Definition() override {
        auto sceneInstance = ValueInput<Value>("sceneInstance", {});
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto scene = flow.Get(sceneInstance).As<Ref<Scene>>();
            const Callback<> fire{this, [this, reference = flow.Reference()] { FireHook(reference); }};
            // A scene that is not loaded counts as done: the event fires at once, so a graph that
            // waits for it goes on either way.
            if (scene->IsLoaded())
                Content::UnloadScene(scene).OnCompleted(fire);
            else
                fire();
        });
        CustomEventUnit::Definition();
    }
};

template <class T>
Node<T> ContentNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/Addressables");
}

using AssetType = AssetReferenceNode::AssetType;

// A new enumerator needs an entry here and a case in `AssetReferenceNode::Load`; without the case
// it would load as `EngineObject`.
const Registration assetTypes =
    Enum<AssetType>("Ostwick.Addressables.AssetReferenceNode.AssetType", {{"ZendraObject", AssetType::ZendraObject},
                                                                          {"GameObject", AssetType::GameObject},
                                                                          {"Texture2D", AssetType::Texture2D},
                                                                          {"Sprite", AssetType::Sprite},
                                                                          {"Assetform", AssetType::Assetform}});

// A static member of the class, which gives it access to the private fields; the registrations
// from here down to the array rely on the same access to non-public members.
const Registration AssetReferenceNode::registered =
    ContentNode<AssetReferenceNode>("Ostwick.Addressables.AssetReferenceNode", "Addressables.AssetReference")
        .Field("assetType", &AssetReferenceNode::assetType)
        .Label("AssetType")
        .Field("autoLoad", &AssetReferenceNode::autoLoad)
        .Label("Auto load")
        .State("_assetReference", &AssetReferenceNode::_assetReference)
        .State("_transmittedVariable", &AssetReferenceNode::_transmittedVariable);

const Registration AssetReferenceInstantiateNode::registered =
    ContentNode<AssetReferenceInstantiateNode>("Ostwick.Addressables.AssetReferenceInstantiateNode",
                                               "Addressables.Instantiate")
        .State("_instance", &AssetReferenceInstantiateNode::_instance);

const Registration SceneAssetReferenceNode::registered = WithSceneMembers(ContentNode<SceneAssetReferenceNode>(
    "Ostwick.Addressables.SceneAssetReferenceNode", "Addressables.SceneAssetReference"));

const Registration SceneAssetReferenceWithBundleDownloadProgress::registered =
    WithSceneMembers(ContentNode<SceneAssetReferenceWithBundleDownloadProgress>(
                         "Ostwick.Addressables.SceneAssetReferenceWithBundleDownloadProgress",
                         "Addressables.SceneAssetReferenceWithBundleDownloadProgress"))
        .State("_downloadTotalBytes", &SceneAssetReferenceWithBundleDownloadProgress::_downloadTotalBytes)
        .State("_downloadProgress", &SceneAssetReferenceWithBundleDownloadProgress::_downloadProgress);

// These nodes have no fields to expose, so they are registered from outside their classes.
const Registration registered[] = {
    ContentNode<AssetReferenceReleaseInstanceNode>("Ostwick.Addressables.AssetReferenceReleaseInstanceNode",
                                                   "AssetReference.ReleaseInstance"),
    ContentNode<AssetReferenceRuntimeKeyIsValid>("Ostwick.Addressables.AssetReferenceRuntimeKeyIsValid",
                                                 "Addressables.AssetReference.RuntimeKeyIsValid"),
    ContentNode<UnloadSceneAsyncNode>("Ostwick.Addressables.UnloadSceneAsyncNode", "Addressables.UnloadSceneAsync"),
};

} // namespace
} // namespace Ostwick::Addressables
