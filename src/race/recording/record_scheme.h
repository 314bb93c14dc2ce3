#pragma once

#include "engine/core/byte_stream.h"
#include "foundation/prelude.h"

namespace Quarnel::Recording {

/// One recorded value of a scene object. Recording samples it into "from"; a replay blends from "from" to "to".
class FieldRecordData : public Object {
public:
    std::string NamePath;

    virtual int FieldType() const { return 0; }
    /// Bytes in each frame.
    virtual int Size() const = 0;
    /// With the flag, "to" first takes the target's present values.
    virtual void Copy_ToData_To_FromData(bool fromCurrentTransformValues) = 0;
    virtual void SetTargetConcrete(const Ref<Transform>& transform) = 0;
    virtual void SetSavedEulerAngles(Vector3 /*angles*/) {}
    virtual void Deserialize(ByteReader& /*reader*/) {}
    virtual void DeserializeTo(ByteReader& reader) = 0;
    virtual void DeserializeFrom(ByteReader& reader) = 0;
    /// Writes "from".
    virtual void Serialize(ByteWriter& writer) const = 0;
    virtual void SetInterpolated(float progressInFrame) = 0;
    /// Samples the target into "from".
    virtual void Get() = 0;
};

/// An entry of a scheme. Each operation goes to its fields in order.
class GameObjectRecordData final : public Object {
public:
    explicit GameObjectRecordData(std::vector<Ref<FieldRecordData>> fields = {}) { SetFields(std::move(fields)); }

    std::string NamePath;

    const std::vector<Ref<FieldRecordData>>& Fields() const { return _fields; }
    /// Gives them this entry's `NamePath`.
    void SetFields(std::vector<Ref<FieldRecordData>> fields);
    /// Grows whenever the fields of any entry are set.
    static uint64_t FieldsRevision() { return *fieldsRevision; }
    int Size() const;

    void Get() { ForEachField(&FieldRecordData::Get); }
    void Serialize(ByteWriter& writer) { ForEachField(&FieldRecordData::Serialize, writer); }
    void DeserializeTo(ByteReader& reader) { ForEachField(&FieldRecordData::DeserializeTo, reader); }
    void DeserializeFrom(ByteReader& reader) { ForEachField(&FieldRecordData::DeserializeFrom, reader); }
    void Copy_ToData_To_FromData(bool fromCurrentTransformValues) {
        ForEachField(&FieldRecordData::Copy_ToData_To_FromData, fromCurrentTransformValues);
    }
    void SetInterpolated(float progressInFrame) { ForEachField(&FieldRecordData::SetInterpolated, progressInFrame); }

private:
    template <class Operation, class... Args>
    void ForEachField(Operation operation, Args&... arguments) {
        for (const Ref<FieldRecordData>& field : _fields)
            (*field.*operation)(arguments...);
    }

    static inline PerBoot<uint64_t> fieldsRevision;

    std::vector<Ref<FieldRecordData>> _fields;
};

/// Which values a frame holds, and in which order.
class RecordScheme final : public Object {
public:
    explicit RecordScheme(std::vector<Ref<GameObjectRecordData>> items) : _items(std::move(items)) {}

    /// One entry for each recording component on the active objects of a hierarchy, ordered by `CompareTo` and, among
    /// equal names, as they stand in the hierarchy. Each component makes a new field.
    static Ref<RecordScheme> OfHierarchy(const Ref<Transform>& root);

    const std::vector<Ref<GameObjectRecordData>>& Items() const { return _items; }
    /// The length of every frame.
    int Size();

    /// Calls `visit(fields)` with the fields of each entry in turn. The fields of all entries lie side by side, so
    /// that a replay's step reads none of the entries. A visit made during another sees the same fields.
    template <class Visit>
    void ForEachEntry(const Visit& visit) {
        if (_visits == 0)
            RefreshFlatFields();
        ++_visits;
        try {
            size_t begin = 0;
            for (const size_t end : _entryEnds) {
                visit(std::span<const Ref<FieldRecordData>>(_flatFields.data() + begin, end - begin));
                begin = end;
            }
        } catch (...) {
            --_visits;
            throw;
        }
        --_visits;
    }

private:
    void RefreshFlatFields();

    std::vector<Ref<GameObjectRecordData>> _items;
    int _size = 0;
    std::vector<Ref<FieldRecordData>> _flatFields;
    std::vector<size_t> _entryEnds;
    /// That of `GameObjectRecordData::FieldsRevision` when the flat fields were gathered.
    std::optional<uint64_t> _flatRevision;
    int _visits = 0;
};

/// Puts a recorded field on its object.
class GameObjectRecordDataComponent : public Scriptlet {
public:
    const Ref<FieldRecordData>& GetFieldRecordData() const { return _fieldRecordData; }

    /// By object name in the fixed en-US collation, so that every machine lays a frame out alike.
    virtual int CompareTo(const Ref<GameObjectRecordDataComponent>& other) const;
    /// Makes the field; in a test it gets no target.
    virtual void Init(bool /*isTest*/) {}
    /// Copies the settings into a component of the same kind.
    virtual void CopyTo(const Ref<GameObjectRecordDataComponent>& /*other*/) const {}

protected:
    /// For `Init`: takes the field and, unless in a test, binds it to this object's transform.
    void SetField(Ref<FieldRecordData> field, bool isTest);

private:
    static const Registration registered;

    Ref<FieldRecordData> _fieldRecordData;
};

} // namespace Quarnel::Recording
