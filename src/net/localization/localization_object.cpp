/*
 * Shows loaded texts on screen: each element reads the table from the localization system, which
 * must hold it before UpdateLocalization runs, and sets the text of its key on a label it looks up
 * itself.
 */
#include "net/localization/localization_object.h"

#include "net/common/json_fields.h"
#include "net/localization/localization_system.h"

namespace Quarnel::Localization {
namespace {

const auto registeredBase = Class<LocalizationObject>("Quarnel.Localization.LocalizationObject")
                                .Method("UpdateLocalization", &LocalizationObject::UpdateLocalization);

} // namespace

const Registration LocalizationTextOld::registered =
    Class<LocalizationTextOld>("Quarnel.Localization.LocalizationTextOld")
        .Field("_key", &LocalizationTextOld::_key)
        .State("_text", &LocalizationTextOld::_text)
        .Property("key", &LocalizationTextOld::Key, &LocalizationTextOld::SetKey);

void LocalizationTextOld::UpdateLocalization() {
    const JsonNode table = LocalizationSystem::Data();
    Log::Info(Format("text UpdateLocalization = LocalizationSystem.data = {0}", table));
    // LettraText is tried first and Label only if that finds nothing; the found component is kept,
    // so later updates skip the search.
    if (!_text)
        _text = GetComponent<LettraText>();
    if (!_text)
        _text = GetComponent<Label>();
    if (_text)
        _text->SetText(Karvo::Net::TextOf(table, _key));
}

} // namespace Quarnel::Localization
