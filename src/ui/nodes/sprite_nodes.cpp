/*
 * Two graph nodes that pass a sprite on through a stored member. One starts a download coroutine
 * for a URL and fires OnComplete when the sprite arrives; the other casts the object it is given.
 * In both, the output port is tied to `_sprite`, so entries of the same node share one slot and
 * the latest to write it wins.
 */
#include "scripting/events/multiple_custom_event_unit.h"
#include "ui/widgets/sprite_ext.h"

namespace Ostwick::UI {
namespace {

/// Delivers at most once for each entry; a failed download delivers nothing.
class DownloadSpriteByUrlNode final : public VisualScripting::MultipleCustomEventUnit {
public:
    bool withWriteSpriteToCache = true;

private:
    void Definition() override {
        auto url = ValueInput<std::string>("url");
        ValueOutput("sprite", _sprite);
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Download(flow, flow.Get(url)); });
        // This may follow the action that uses it: the lambda captures `this` and reads the member
        // on entry, by which time Definition has finished.
        _onComplete = ControlOutput("OnComplete");
    }

    void Download(const Flow& flow, const std::string& url) {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenPerCall(flow, "DownloadSpriteByUrlEvent_", _onComplete);
        // Capturing by copy stores the graph reference itself, although `reference` is declared as
        // a C++ reference, so the callback does not depend on the flow outliving the download.
        const auto deliver = [=, this](const Ref<Sprite>& sprite) {
            // Stored before firing, so that whatever OnComplete runs can read this sprite from the
            // port.
            _sprite = sprite;
            Fire(reference, point->hook);
            point->Unregister();
        };
        reference->GetMachine()->StartCoroutine(
            SpriteExt::DownloadSprite(url, {this, deliver}, withWriteSpriteToCache));
    }

    ControlOut _onComplete = nullptr;
    Ref<Sprite> _sprite;

    static const Registration registered;
};

/// Gives none for any other value.
class ObjectAsSpriteNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto object = ValueInput<Value>("object");
        ValueOutput("sprite", _sprite);
        // The cast is made on entry, not when the port is read, so a changed input shows only
        // after the node is entered again.
        Action("enter", "exit", [=, this](Flow& flow) { _sprite = flow.Get(object).AsObject<Sprite>(); });
    }

    Ref<Sprite> _sprite;
};

const Registration DownloadSpriteByUrlNode::registered =
    Node<DownloadSpriteByUrlNode>("Ostwick.UI.DownloadSpriteByUrlNode")
        .Title("DownloadSpriteByUrl")
        .Category("_Ostwick/UI/Sprite")
        .Field("withWriteSpriteToCache", &DownloadSpriteByUrlNode::withWriteSpriteToCache)
        .Label("With write sprite to cache")
        .State("_sprite", &DownloadSpriteByUrlNode::_sprite);

const Registration ObjectAsSpriteNode::registered =
    Node<ObjectAsSpriteNode>("Ostwick.VisualScripting.ObjectAsSpriteNode")
        .Title("ObjectAsSprite")
        .Category("_Ostwick/UI")
        .State("_sprite", &ObjectAsSpriteNode::_sprite);

} // namespace
} // namespace Ostwick::UI
