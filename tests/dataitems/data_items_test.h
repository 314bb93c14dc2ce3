#pragma once

#include "appcore/variables/variables_storage_center.h"
#include "dataitems/tree/client_data.h"
#include "support/engine_test.h"

namespace Ostwick::DataItemSystem {

/// A root data item, stored as the global variable "ClientData".
class DataItemsTest : public Zendra::Testing::EngineTest {
protected:
    DataItemsTest() { ApplicationCore::VariablesStorageCenter::SetVariable("ClientData", root); }

    /// Merges a reply that holds this change set, and flushes.
    void Merge(std::string_view changes) { root->ReceiveData(fmt::format(R"({{"meta": {{"data": {}}}}})", changes)); }
    Ref<ItemData> Item(std::string_view keyPath) const { return root->GetItemDataByKeyPath(keyPath); }

    /// A graph whose custom event "go" leads to `first`, with its argument at "go.argument_0".
    /// "~" in a type stands for the data item namespace.
    Ref<GameObject> Graph(std::string_view first, std::string_view nodes, Ref<GameObject> host = nullptr) {
        const std::string graph =
            fmt::format(R"({{"go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}},
            "inputs": {{"name": "go"}}, "next": {{"trigger": "{}"}}}}, {}}})",
                        first, Text::Replace(nodes, "~", "Ostwick.DataItemSystem."));
        return RunGraph(graph, std::move(host))->GetGameObject();
    }
    static void Go(const Ref<GameObject>& graph, const Value& argument) { SendCustomEvent(graph, "go", {argument}); }

    Ref<ClientData> root = New<ClientData>("", nullptr);
};

} // namespace Ostwick::DataItemSystem
