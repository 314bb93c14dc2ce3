#include "ui/layout/rect_transform_extensions.h"

namespace Ostwick::UI {
namespace {

/// Takes something over from another rectangle, late in every frame.
class RectFollower : public Scriptlet {
    static const Registration registered;

    virtual void Follow(const Ref<RectTransform>& own, const RectTransform& target) const = 0;

    void LateUpdate() final {
        if (!_target)
            return;
        if (!_rt)
            _rt = RectTransform::Of(*this);
        Follow(_rt, *_target);
    }

    Ref<RectTransform> _target;
    Ref<RectTransform> _rt;
};

class CopyAnchoredPositionXFromTarget final : public RectFollower {
    void Follow(const Ref<RectTransform>& own, const RectTransform& target) const override {
        own->SetAnchoredPosition({target.AnchoredPosition().x, own->AnchoredPosition().y});
    }
};

class CopyWidthFromTarget final : public RectFollower {
    void Follow(const Ref<RectTransform>& own, const RectTransform& target) const override {
        RectTransformExtensions::SetWidth(own, target.GetRect().width);
    }
};

const Registration RectFollower::registered =
    Class<RectFollower>().Field("_target", &RectFollower::_target).State("_rt", &RectFollower::_rt);

const Registration registered[] = {
    Class<CopyAnchoredPositionXFromTarget>("Ostwick.UI.CopyAnchoredPositionXFromTarget"),
    Class<CopyWidthFromTarget>("Ostwick.UI.CopyWidthFromTarget"),
};

} // namespace
} // namespace Ostwick::UI
