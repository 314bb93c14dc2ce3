#pragma once

#include "engine/ui/pointer_events.h"
#include "ui/lists/list_item_view_toggle.h"

namespace Ostwick::UI {

class IImageClickerForToggle3DSystem {
public:
    virtual ~IImageClickerForToggle3DSystem() = default;
    virtual Callback<>& PointerDownEvent() = 0;
    virtual Callback<>& PointerClickEvent() = 0;
    virtual Callback<>& PointerUpEvent() = 0;
};

/// Flips the `Toggle3D` under the pointer when an image clicker is clicked. Its object exists while toggles are
/// registered; the hit test needs neither.
class Toggle3DSystem final : public Scriptlet {
public:
    static void StaticInitialization();
    static Ref<Toggle3DSystem> Instance();

    static void RegisterToggle(Ref<Toggle3D> toggle);
    static void UnregisterToggle(const Ref<Toggle3D>& toggle);
    static void RegisterImageClicker(const Ref<IImageClickerForToggle3DSystem>& imageClicker);
    static void UnregisterImageClicker(const Ref<IImageClickerForToggle3DSystem>& imageClicker);

    /// The toggle on the very object of the nearest collider under the pointer, if it has one.
    static Ref<Toggle3D> DetectRaycast();
    static void OnPointerClick();

private:
    static PerBoot<Ref<Toggle3DSystem>> _instance;
    static PerBoot<std::vector<Ref<Toggle3D>>> _toggles;
};

/// An interface element through which clicks reach the toggles of the scene, while it is enabled.
class ImageClickerForToggle3DSystem final : public Scriptlet,
                                            public IImageClickerForToggle3DSystem,
                                            public IPressListener {
public:
    Callback<>& PointerDownEvent() override { return _onPointerDown; }
    Callback<>& PointerClickEvent() override { return _onPointerClick; }
    Callback<>& PointerUpEvent() override { return _onPointerUp; }

    void OnPointerDown(const PointerEvent& /*event*/) override { _onPointerDown(); }
    void OnPointerClick(const PointerEvent& /*event*/) override { _onPointerClick(); }
    void OnPointerUp(const PointerEvent& /*event*/) override { _onPointerUp(); }

private:
    static const Registration registered;

    void OnEnable() override { Toggle3DSystem::RegisterImageClicker(this); }
    void OnDisable() override { Toggle3DSystem::UnregisterImageClicker(this); }

    Callback<> _onPointerDown;
    Callback<> _onPointerClick;
    Callback<> _onPointerUp;
};

} // namespace Ostwick::UI
