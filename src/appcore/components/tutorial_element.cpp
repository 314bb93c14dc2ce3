#include "appcore/variables/variables_storage_center.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Publishes its object as a global variable, under the dotted keys of the elements above it and its own. A system
/// element is no level of such a path, but can lend its key to those below.
class TutorialElement final : public Scriptlet {
public:
    const std::string& Key() const { return _key; }

    std::string KeyPath() const {
        std::vector<std::string> keys{_key};
        for (auto element = _parentTutorialElement; element; element = element->_parentTutorialElement) {
            if (std::ssize(keys) > Transform::MaxDepth)
                throw StackOverflowError("The parents of a tutorial element form a circle.");
            keys.push_back(element->_key);
        }
        std::string path;
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            path += path.empty() ? *key : "." + *key;
        return path;
    }

    static Ref<TutorialElement> GetFirstNormalParentTutorialElement(const Ref<GameObject>& object) {
        return FindAbove(object, false);
    }
    static Ref<TutorialElement> GetFirstSystemParentTutorialElement(const Ref<GameObject>& object) {
        return FindAbove(object, true);
    }

private:
    static const Registration registered;

    static Ref<TutorialElement> FindAbove(const Ref<GameObject>& object, bool system) {
        for (auto above = object->GetTransform()->Parent(); above; above = above->Parent()) {
            if (auto element = above->GetComponent<TutorialElement>(); element && element->_system == system)
                return element;
        }
        return nullptr;
    }

    void Awake() override {
        if (_needFindParent)
            _parentTutorialElement = GetFirstNormalParentTutorialElement(GetGameObject());
        if (_copyKeyFromSystemParentTutorialElement) {
            if (const auto lender = GetFirstSystemParentTutorialElement(GetGameObject()))
                _key = lender->_key;
        }
        if (const std::string path = KeyPath(); !path.empty())
            VariablesStorageCenter::SetVariable(path, GetGameObject());
    }

    bool _system = false;
    bool _needFindParent = false;
    bool _copyKeyFromSystemParentTutorialElement = false;
    std::string _key;
    Ref<TutorialElement> _parentTutorialElement;
};

const Registration TutorialElement::registered =
    Class<TutorialElement>("Ostwick.ApplicationCore.TutorialElement")
        .Field("_system", &TutorialElement::_system)
        .Field("_needFindParent", &TutorialElement::_needFindParent)
        .Field("_copyKeyFromSystemParentTutorialElement", &TutorialElement::_copyKeyFromSystemParentTutorialElement)
        .Field("_key", &TutorialElement::_key)
        .Field("_parentTutorialElement", &TutorialElement::_parentTutorialElement)
        .Property("key", &TutorialElement::Key)
        .Property("keyPath", &TutorialElement::KeyPath)
        .Method("GetFirstNormalParentTutorialElement", &TutorialElement::GetFirstNormalParentTutorialElement)
        .Method("GetFirstSystemParentTutorialElement", &TutorialElement::GetFirstSystemParentTutorialElement);

} // namespace
} // namespace Ostwick::ApplicationCore
