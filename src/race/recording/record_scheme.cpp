/*
 * Builds the layout of a recorded frame from the components in a scene hierarchy, and keeps a flat
 * list of its fields for visits. OfHierarchy sorts the components, has them make their fields and
 * wraps each field in an entry; the resulting order decides where a value lies in the frame.
 * SetFields raises a revision counter shared by all entries, and a scheme compares it with the one
 * it last saw to tell whether its flat list is stale.
 */
#include "race/recording/record_scheme.h"

namespace Quarnel::Recording {
namespace {

const Registration registeredRecords[] = {
    Class<FieldRecordData>("Quarnel.Recording.FieldRecordData")
        .State("NamePath", &FieldRecordData::NamePath)
        .Property("Type", &FieldRecordData::FieldType)
        .Property("Size", &FieldRecordData::Size)
        .Method("Copy_ToData_To_FromData", &FieldRecordData::Copy_ToData_To_FromData)
        .Method("SetTargetConcrete", &FieldRecordData::SetTargetConcrete)
        .Method("SetSavedEulerAngles", &FieldRecordData::SetSavedEulerAngles)
        .Method("SetInterpolated", &FieldRecordData::SetInterpolated)
        .Method("Get", &FieldRecordData::Get),
    Class<GameObjectRecordData>("Quarnel.Recording.GameObjectRecordData")
        .State("NamePath", &GameObjectRecordData::NamePath)
        .Property("Fields", &GameObjectRecordData::Fields, &GameObjectRecordData::SetFields)
        .Property("Size", &GameObjectRecordData::Size)
        .Method("Get", &GameObjectRecordData::Get)
        .Method("Copy_ToData_To_FromData", &GameObjectRecordData::Copy_ToData_To_FromData)
        .Method("SetInterpolated", &GameObjectRecordData::SetInterpolated),
    Class<RecordScheme>("Quarnel.Recording.RecordScheme")
        .Property("Items", &RecordScheme::Items)
        .Property("Size", &RecordScheme::Size),
};

} // namespace

const Registration GameObjectRecordDataComponent::registered =
    Class<GameObjectRecordDataComponent>("Quarnel.Recording.GameObjectRecordDataComponent")
        .State("_fieldRecordData", &GameObjectRecordDataComponent::_fieldRecordData)
        .Property("FieldRecordData", &GameObjectRecordDataComponent::GetFieldRecordData)
        .Method("CompareTo", &GameObjectRecordDataComponent::CompareTo)
        .Method("Init", &GameObjectRecordDataComponent::Init)
        .Method("CopyTo", &GameObjectRecordDataComponent::CopyTo);

void GameObjectRecordData::SetFields(std::vector<Ref<FieldRecordData>> fields) {
    // The counter is shared, so each scheme regathers its flat fields at its next outermost visit,
    // even one that does not hold this entry.
    ++*fieldsRevision;
    _fields = std::move(fields);
    // The path is copied now; a later change to this entry's NamePath does not reach the fields.
    for (const Ref<FieldRecordData>& field : _fields)
        field->NamePath = NamePath;
}

int GameObjectRecordData::Size() const {
    int size = 0;
    for (const Ref<FieldRecordData>& field : _fields)
        size += field->Size();
    return size;
}

Ref<RecordScheme> RecordScheme::OfHierarchy(const Ref<Transform>& root) {
    auto components = root->GetComponentsInChildren<GameObjectRecordDataComponent>();
    // Stable, since the order of equal names also fixes the byte layout.
    std::ranges::stable_sort(components, [](const auto& a, const auto& b) { return a->CompareTo(b) < 0; });
    std::vector<Ref<GameObjectRecordData>> items;
    for (const Ref<GameObjectRecordDataComponent>& component : components) {
        // Init makes the field, so it must run before the field is taken below.
        component->Init(false);
        items.push_back(New<GameObjectRecordData>(std::vector{component->GetFieldRecordData()}));
    }
    return New<RecordScheme>(std::move(items));
}

int RecordScheme::Size() {
    // Zero stands for not yet counted, so a sum of zero is worked out again on each call.
    if (_size == 0) {
        for (const Ref<GameObjectRecordData>& item : _items)
            _size += item->Size();
    }
    return _size;
}

void RecordScheme::RefreshFlatFields() {
    // The stored revision is empty before the first gathering, so the first call never returns
    // here.
    if (_flatRevision == GameObjectRecordData::FieldsRevision())
        return;
    _flatFields.clear();
    _entryEnds.clear();
    for (const Ref<GameObjectRecordData>& item : _items) {
        for (const Ref<FieldRecordData>& field : item->Fields())
            _flatFields.push_back(field);
        // Entries with 2, 0 and 3 fields give the ends 2, 2 and 5, so the second entry's span is
        // empty.
        _entryEnds.push_back(_flatFields.size());
    }
    _flatRevision = GameObjectRecordData::FieldsRevision();
}

int GameObjectRecordDataComponent::CompareTo(const Ref<GameObjectRecordDataComponent>& other) const {
    return Text::Collate(Name(), other->Name());
}

void GameObjectRecordDataComponent::SetField(Ref<FieldRecordData> field, bool isTest) {
    if (!isTest)
        field->SetTargetConcrete(GetTransform());
    _fieldRecordData = std::move(field);
}

} // namespace Quarnel::Recording
