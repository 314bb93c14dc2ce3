/*
 * Keeps one slot for each kind of marker: waking writes the marker into its slot, replacing an
 * earlier one, and the static accessors read it back.
 */
#include "race/camera/camera_markers.h"

namespace Karvo::Track {
namespace {

// A template variable, so each marker type has a slot of its own and the waking of one kind leaves
// the others alone.
template <class Marker>
PerBoot<Ref<Marker>> latest;

const Registration markers[] = {
    Class<Track3DCamera>("Karvo.Track.Track3DCamera").Property("Instance", &Track3DCamera::Instance),
    Class<VistacamVirtualCameraNormalFollow>("Karvo.Track.VistacamVirtualCameraNormalFollow")
        .Property("Instance", &VistacamVirtualCameraNormalFollow::Instance),
};

} // namespace

// A static member, unlike the registrations above, because it names the private `_camera`.
const Registration TrackCameraComponent::registered = Class<TrackCameraComponent>("Karvo.Track.TrackCameraComponent")
                                                          .State("_camera", &TrackCameraComponent::_camera)
                                                          .Property("instance", &TrackCameraComponent::instance)
                                                          .Property("camera", &TrackCameraComponent::camera);

Ref<Track3DCamera> Track3DCamera::Instance() {
    return *latest<Track3DCamera>;
}

void Track3DCamera::Awake() {
    *latest<Track3DCamera> = this;
}

Ref<VistacamVirtualCameraNormalFollow> VistacamVirtualCameraNormalFollow::Instance() {
    return *latest<VistacamVirtualCameraNormalFollow>;
}

void VistacamVirtualCameraNormalFollow::Awake() {
    *latest<VistacamVirtualCameraNormalFollow> = this;
}

Ref<TrackCameraComponent> TrackCameraComponent::instance() {
    return *latest<TrackCameraComponent>;
}

const Ref<Camera>& TrackCameraComponent::camera() {
    // Looked up at the first call and kept. While the object has no camera the result stays empty
    // and each call looks again.
    if (!_camera)
        _camera = GetComponent<Camera>();
    return _camera;
}

void TrackCameraComponent::Awake() {
    *latest<TrackCameraComponent> = this;
}

} // namespace Karvo::Track
