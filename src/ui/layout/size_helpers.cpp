#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "foundation/prelude.h"

namespace Quarnel::UI {
namespace {

/// Divides a height by the screen's aspect ratio, once.
class ChangeSizeByScreenHeight final : public Scriptlet {
public:
    void ChangeSize() {
        const Ref<RectTransform> rect = RectTransform::Of(*this);
        rect->Resize({rect->GetRect().width, _size / (Screen::Size().x / Screen::Size().y)});
    }

private:
    static const Registration registered;

    void Awake() override { ChangeSize(); }

    float _size = 0;
};

/// Keeps its rectangle a square whose side is a percentage of the target's width, or else of the screen's.
class ChangeSizeByTargetRectTransform final : public Scriptlet {
public:
    void ChangeSize() {
        const float width = _targetRectTransform ? std::trunc(_targetRectTransform->GetRect().width) : Screen::Size().x;
        RectTransform::Of(*this)->Resize(Vector2::One * (_size * (width / 100)));
    }

private:
    static const Registration registered;

    void Awake() override { ChangeSize(); }
    void Update() override { ChangeSize(); }

    Ref<RectTransform> _targetRectTransform;
    float _size = 0;
};

/// Content carries it, but it arranges nothing.
class SimpleVerticalLayoutGroup final : public Scriptlet {};

const Registration ChangeSizeByScreenHeight::registered =
    Class<ChangeSizeByScreenHeight>("Quarnel.UI.ChangeSizeByScreenHeight")
        .Field("_size", &ChangeSizeByScreenHeight::_size)
        .Method("ChangeSize", &ChangeSizeByScreenHeight::ChangeSize);

const Registration ChangeSizeByTargetRectTransform::registered =
    Class<ChangeSizeByTargetRectTransform>("Quarnel.UI.ChangeSizeByTargetRectTransform")
        .Field("_targetRectTransform", &ChangeSizeByTargetRectTransform::_targetRectTransform)
        .Field("_size", &ChangeSizeByTargetRectTransform::_size)
        .Method("ChangeSize", &ChangeSizeByTargetRectTransform::ChangeSize);

const auto registered = Class<SimpleVerticalLayoutGroup>("Quarnel.UI.SimpleVerticalLayoutGroup");

} // namespace
} // namespace Quarnel::UI
