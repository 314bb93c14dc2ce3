/*
 * Keeps audio sources for reuse in two lists, free and in use. An item's IntoPool and OutPool flip
 * its flag and raise a callback, and the pool, which subscribed when it made the item, then moves
 * it to the other list. Flag and list must agree, so items change lists only through these two
 * calls. An item taken for an asset stays bound to that asset.
 */
#include "appcore/audio/audio_source_pool.h"

namespace Ostwick::ApplicationCore {
namespace {

void Move(const Ref<AudioSourceInPool>& item, AudioSourcePool::Items& from, AudioSourcePool::Items& to) {
    // Adds the item only if it was really in the first list, so it cannot end up in a list twice.
    if (std::erase(from, item) > 0)
        to.push_back(item);
}

} // namespace

const Registration AudioSourceInPool::registered = Class<AudioSourceInPool>("Ostwick.ApplicationCore.AudioSourceInPool")
                                                       .State("_audioSource", &AudioSourceInPool::_audioSource)
                                                       .State("audioAsset", &AudioSourceInPool::audioAsset)
                                                       .State("autoPlayOnEnable", &AudioSourceInPool::autoPlayOnEnable)
                                                       .State("audioTag", &AudioSourceInPool::audioTag)
                                                       .State("playMode", &AudioSourceInPool::playMode)
                                                       .State("_inPool", &AudioSourceInPool::_inPool)
                                                       .State("OnIntoPool", &AudioSourceInPool::OnIntoPool)
                                                       .State("OnOutPool", &AudioSourceInPool::OnOutPool)
                                                       .Property("AudioSource", &AudioSourceInPool::GetAudioSource)
                                                       .Property("isReleased", &AudioSourceInPool::IsReleased)
                                                       .Method("IntoPool", &AudioSourceInPool::IntoPool)
                                                       .Method("OutPool", &AudioSourceInPool::OutPool);

const Registration AudioSourcePool::registered =
    Class<AudioSourcePool>("Ostwick.ApplicationCore.AudioSourcePool")
        .State("_itemsInPool", &AudioSourcePool::_itemsInPool)
        .State("_itemsOutPool", &AudioSourcePool::_itemsOutPool)
        .State("_dict", &AudioSourcePool::_dict)
        .Property("ItemsInPool", &AudioSourcePool::ItemsInPool)
        .Property("ItemsOutPool", &AudioSourcePool::ItemsOutPool)
        .Method("Get", static_cast<Ref<AudioSourceInPool> (AudioSourcePool::*)(const Ref<AudioAsset>&)>(
                           &AudioSourcePool::Get));

void AudioSourceInPool::IntoPool() {
    // The flag is set before anything else because stopping the asset below leads through
    // AudioSystem::Stop back into this method; the second entry must return here.
    if (std::exchange(_inPool, true))
        return;
    if (audioAsset)
        audioAsset->Stop();
    OnIntoPool();
}

void AudioSourceInPool::OutPool() {
    // Does nothing for an item already in use, so a caller may take an item out without asking
    // first.
    if (std::exchange(_inPool, false))
        OnOutPool();
}

Ref<AudioSourceInPool> AudioSourcePool::Get(std::string_view name) {
    // Items bound to an asset are passed over even when free, because their asset will come back
    // for them.
    const auto spare = std::ranges::find_if(_itemsInPool, [](const auto& item) { return !item->_belongsToAsset; });
    if (spare != _itemsInPool.end()) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): OutPool takes it out of the list
        const Ref<AudioSourceInPool> item = *spare;
        item->OutPool();
        return item;
    }

    const Ref<GameObject> object = GameObject::Create(fmt::format("AudioSourceInPool for : {}", name));
    object->GetTransform()->SetParent(GetTransform());
    // A new item's flag says it is in use, which is why it goes straight into the list of items
    // out of the pool.
    const auto item = New<AudioSourceInPool>(object->AddComponent<AudioSource>());
    // Unmuting enables the source, which must not start its last clip again.
    item->GetAudioSource()->playOnAwake = false;
    // The callbacks are stored in the item itself; a strong reference in them would make the item
    // keep itself alive.
    const Weak<AudioSourceInPool> weak = item;
    item->OnIntoPool += {this, [this, weak] { Move(weak.Lock(), _itemsOutPool, _itemsInPool); }};
    item->OnOutPool += {this, [this, weak] { Move(weak.Lock(), _itemsInPool, _itemsOutPool); }};
    _itemsOutPool.push_back(item);
    return item;
}

Ref<AudioSourceInPool> AudioSourcePool::Get(const Ref<AudioAsset>& asset) {
    // The item may be free at this point. Whoever wants to play on it calls OutPool, as
    // AudioSystem::PlayOnOwnSource does.
    if (const auto own = _dict.find(asset); own != _dict.end())
        return own->second;
    // This may hand over a spare item, whose object then keeps the name it was created with.
    const Ref<AudioSourceInPool> item = Get(asset->Name());
    // From here on the search by name skips this item, so no other asset can be given the same
    // source.
    item->_belongsToAsset = true;
    return _dict[asset] = item;
}

} // namespace Ostwick::ApplicationCore
