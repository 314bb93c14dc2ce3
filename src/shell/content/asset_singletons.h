#pragma once

#include "engine/content/content.h"
#include "foundation/prelude.h"

namespace Ostwick {

/// A data asset that is found among the built-in resources by the short name of its type.
template <class TType>
class AssetformSingleton : public Asset {
public:
    /// Absent when there is none; the next read looks again.
    static Ref<TType> Instance() {
        if (!*_instance)
            *_instance = Content::LoadResource<TType>(TypeOf<TType>().ShortName());
        return *_instance;
    }

private:
    static inline PerBoot<Ref<TType>> _instance;
};

class AsyncLoadedAssetformSingletonBase : public Asset {
public:
    virtual void Constructor() {}
};

/// A data asset that whoever loads it registers by calling `Constructor`.
template <class TType>
class AsyncLoadedAssetformSingleton : public AsyncLoadedAssetformSingletonBase {
public:
    static Ref<TType> Instance() { return *_instance; }

    void Constructor() override {
        *_instance = Ref<Asset>(this).As<TType>();
        OnCreate();
    }

protected:
    virtual void OnCreate() {}

private:
    static inline PerBoot<Ref<TType>> _instance;
};

class IEnumItem {
public:
    virtual ~IEnumItem() = default;
    virtual const std::string& Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    virtual int Index() const = 0;
    virtual void SetIndex(int index) = 0;
};

class EnumItem : public Object, public IEnumItem {
public:
    const std::string& Key() const final { return _key; }
    void SetKey(std::string key) final { _key = std::move(key); }
    int Index() const final { return _index; }
    void SetIndex(int index) final { _index = index; }

private:
    static const Registration registered;

    std::string _key;
    int _index = 0;
};

/// An enumeration whose members are the items of a singleton asset.
template <class Singleton, std::derived_from<IEnumItem> TEnumItem>
class AssetEnumeration : public Singleton {
public:
    /// Null unless a derived asset gives its items; the lookups then fail.
    virtual const std::vector<Ref<TEnumItem>>* Items() const { return nullptr; }

    /// The first item whose index shares a bit with `value`.
    Ref<TEnumItem> GetOnce(int value) const {
        return First([value](const TEnumItem& item) { return (item.Index() & value) != 0; });
    }
    Ref<TEnumItem> GetOnce(std::string_view key) const {
        return First([key](const TEnumItem& item) { return item.Key() == key; });
    }

    /// Those that have a key.
    std::vector<Ref<TEnumItem>> GetListSortByIndex() const {
        std::vector<Ref<TEnumItem>> items = RequiredItems();
        std::erase_if(items, [](const Ref<TEnumItem>& item) { return !item || item->Key().empty(); });
        std::ranges::stable_sort(items, {}, [](const Ref<TEnumItem>& item) { return item->Index(); });
        return items;
    }

private:
    const std::vector<Ref<TEnumItem>>& RequiredItems() const {
        const auto* items = Items();
        if (!items)
            ThrowNullReference();
        return *items;
    }

    template <class Matches>
    Ref<TEnumItem> First(Matches matches) const {
        for (const Ref<TEnumItem>& item : RequiredItems()) {
            if (matches(*item))
                return item;
        }
        return nullptr;
    }
};

template <class TType, class TEnumItem>
using EnumBase = AssetEnumeration<AssetformSingleton<TType>, TEnumItem>;

template <class TType, class TEnumItem>
using AsyncLoadedEnumBase = AssetEnumeration<AsyncLoadedAssetformSingleton<TType>, TEnumItem>;

class PrimaryAssetsList final : public Asset {
public:
    /// Absent: nothing registers a list.
    static Ref<PrimaryAssetsList> Instance() { return *_instance; }
    const std::vector<Ref<AssetReference>>& AssetReferenceList() const { return _assetReferenceList; }

private:
    static const Registration registered;
    static inline PerBoot<Ref<PrimaryAssetsList>> _instance;

    std::vector<Ref<AssetReference>> _assetReferenceList;
};

namespace PrimaryAssetsListInit {

/// A start-up hook that loads nothing.
inline void Init() {}

} // namespace PrimaryAssetsListInit

class AddressableSingletonScriptableAsset : public Object {};

} // namespace Ostwick
