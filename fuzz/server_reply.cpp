// A server reply, as its text arrives: merged into a data item tree, and merged into the server client's profile and
// rewards as the client takes a reply that is a JSON object. Each input starts from an emptied tree and profile.
#include "dataitems/tree/client_data.h"
#include "net/server/profile2.h"
#include "support/fuzz_engine.h"

namespace {

using namespace Zendra;
using Ostwick::DataItemSystem::ClientData;
using Ostwick::DataItemSystem::ItemData;
namespace Profile2 = Quarnel::Server::Profile2;

constexpr int maxDepth = 8;

/// Makes an item of every typed entry, as the graphs do when they look one up.
void Visit(const Ref<ItemData>& item, int depth) {
    if (!item || depth > maxDepth)
        return;
    item->jsonNode.ToString();
    for (const JsonMember& member : item->jsonNode.Members()) {
        if (member.value.IsObject() && member.value.Has("type"))
            Visit(item->GetChildItemDataByKey(member.key), depth + 1);
    }
}

/// One root for the whole run, as the game has: a root and the items that it flushed hold each other until shutdown.
const Ref<ClientData>& Root() {
    static const Ref<ClientData> root = New<ClientData>("", nullptr);
    return root;
}

void MergeIntoTree(Karvo::Fuzzing::FuzzEngine& engine, std::string_view text) {
    const Ref<ClientData>& root = Root();
    root->ReceiveData(JsonNode(text));
    engine.Step();
    Visit(root, 0);
    // A reply that comes twice, as a resent request's does.
    root->ReceiveData(JsonNode(text));
    engine.Step();
    Visit(root, 0);
    root->Clear();
    engine.Step();
}

/// The records under "data" of one section, when they are an array.
JsonNode RecordsOf(const JsonNode& reply, std::string_view section) {
    const JsonNode sectionNode = reply.Find(section);
    if (sectionNode.IsAbsent() || !sectionNode.IsObject())
        return JsonNode::NewArray();
    return sectionNode["data"].AsArray();
}

void MergeIntoProfile(std::string_view text) {
    JsonNode reply;
    try {
        reply = JsonNode::Parse(text);
    } catch (const FormatError&) {
        return;
    }
    if (!reply.IsObject())
        return;
    Profile2::Initialize();
    if (const JsonNode changes = RecordsOf(reply, "meta"); !changes.IsAbsent())
        Profile2::ItemDataChanges(changes);
    if (const JsonNode rewards = RecordsOf(reply, "actions"); !rewards.IsAbsent())
        Profile2::RewardsItemDataChanges(rewards, false);
    for (const JsonNode& records : {Profile2::GetJsonNode(), Profile2::RewardsJsonArray()}) {
        for (const JsonNode& record : records.IsAbsent() ? std::vector<JsonNode>() : records.Elements()) {
            if (record.IsObject() && Profile2::Exists(record["key"].AsText()))
                Profile2::Get(record["key"].AsText());
            if (record.IsObject())
                Profile2::GetByTypeAllItems(record["type"].AsText());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = Karvo::Fuzzing::FuzzEngine::Get();
    const std::string_view text = Karvo::Fuzzing::AsText(data, size);
    MergeIntoTree(engine, text);
    MergeIntoProfile(text);
    return 0;
}
