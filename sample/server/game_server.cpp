/*
 * Answers the game's HTTP requests from setup files and a saved profile, and can spoil the answers
 * on purpose. The listener posts each request to the main thread, where Respond routes it to the
 * login, the content files or a command; a refusal thrown on the way becomes an error answer. A
 * command checks its input, changes `_profile` and sometimes `_ghosts`, saves, and returns the
 * items that it touched. All clients share that one profile. JSON nodes act as handles, so setting
 * a field through a local node changes the stored tree.
 */
#include "server/game_server.h"

#include "engine/core/date_time.h"
#include "engine/core/encoding.h"
#include "engine/core/files.h"
#include "engine/core/scheduler.h"

#include <random>

namespace Karvo::Server {
namespace {

constexpr int GhostsKeptPerLevel = 5;
constexpr int MinimumReward = 10;
constexpr int RewardBeforeSeconds = 100;
// Counted in bytes, not characters: a name in two-byte UTF-8 letters may have at most 50 of them.
constexpr size_t MaxLevelNameBytes = 100;
/// A day of riding.
constexpr double MaxRaceSeconds = 24 * 60 * 60;
constexpr int TokenBytes = 16;

/// A request that the server turns down; the message is the client's to read.
struct Refusal {
    int status;
    std::string message;
};

// Never returns, so a function that ends in a Refuse needs no return after it. Refusal derives
// from no exception class, so a handler for std::exception would not catch it.
[[noreturn]] void Refuse(std::string message, int status = GameServer::BadRequest) {
    throw Refusal{status, std::move(message)};
}

std::string ErrorBody(std::string_view message) {
    return JsonNode::NewObject({{"error", message}}).ToString();
}

JsonNode ReadJsonFile(const std::filesystem::path& path) {
    try {
        return JsonNode::Parse(Files::Read(path));
    } catch (const FormatError& error) {
        // The path goes before the parser's message, so that the error tells which file is
        // malformed.
        throw FormatError(fmt::format("{}: {}", path.string(), error.what()));
    }
}

/// Absent when there is no such file.
JsonNode ReadStoredFile(const std::filesystem::path& path) {
    // Only a missing file counts as absent. Malformed text still throws, which stops the
    // constructor instead of letting it start from defaults and later save over the file.
    return std::filesystem::exists(path) ? ReadJsonFile(path) : JsonNode();
}

std::string ServerTime() {
    return DateTime::UtcNow().ToString("s") + "Z";
}

// Sixteen bytes become 32 hex digits. The format keeps a leading zero, so a byte of 5 gives "05"
// and the length never varies.
std::string NewToken() {
    std::random_device device;
    std::string token;
    for (int byte = 0; byte < TokenBytes; ++byte)
        token += fmt::format("{:02x}", device() & 0xFF);
    return token;
}

JsonNode Command() {
    return JsonNode::NewObject({{"type", "Command"}});
}

/// A copy of the stored fields, typed, with the commands after them.
JsonNode Item(std::string_view type, const JsonNode& fields, std::initializer_list<std::string_view> commands = {}) {
    JsonNode item = JsonNode::NewObject({{"type", type}});
    // Values are cloned, so that the reply shares no nodes with the stored tree. Order matters: a
    // stored field named "type" replaces the one set above, and a command replaces a field of the
    // same name.
    for (const auto& [key, value] : fields.Members())
        item.Set(key, value.Clone());
    for (const std::string_view command : commands)
        item.Set(command, Command());
    return item;
}

std::string TextField(const JsonNode& request, std::string_view field) {
    const JsonNode value = request.Find(field);
    // A missing field, another kind of value and "" are refused alike, so callers get at least one
    // character; a lone space passes.
    if (!value.IsString() || value.AsText().empty())
        Refuse(fmt::format("\"{}\" must be a text that is not empty.", field));
    return value.AsText();
}

bool IsBase64(std::string_view text) {
    try {
        // Text that decodes to no bytes fails too, so an empty recording is refused. The decoded
        // bytes are dropped; Finish stores the text as it came.
        return !FromBase64(text).empty();
    } catch (const FormatError&) {
        return false;
    }
}

/// The stored value where it has the default's kind, else the default.
void KeepStoredFields(const JsonNode& defaults, const JsonNode& stored) {
    // Walks the defaults, not the stored fields: a stored key that the defaults lack is dropped,
    // and a field that is new in the defaults keeps its default. A stored text "12" does not
    // replace a default number. The result is written into `defaults` itself.
    for (const auto& [key, value] : defaults.Members()) {
        const JsonNode kept = stored.Find(key);
        if (!kept.IsAbsent() && kept.Kind() == value.Kind())
            defaults.Set(key, kept.Clone());
    }
}

} // namespace

GameServer::GameServer(std::filesystem::path setupFolder, std::filesystem::path dataFolder)
    : _setupFolder(std::move(setupFolder)),
      _dataFolder(std::move(dataFolder)),
      _game(ReadJsonFile(_setupFolder / "game.json")) {
    std::filesystem::create_directories(_dataFolder);
    // Cloned, so that changes to the profile leave the setup in `_game` as it was read.
    _profile = _game["newProfile"].Clone();
    if (const JsonNode stored = ReadStoredFile(_dataFolder / "profile.json"); stored.IsObject()) {
        for (const std::string_view item : {"User", "Bike"}) {
            if (const JsonNode fields = stored.Find(item); fields.IsObject())
                KeepStoredFields(_profile[item], fields);
        }
        // Taken whole, unlike the two items above, whose fields are each matched against a
        // default.
        if (const JsonNode lastRace = stored.Find("LastRace"); lastRace.IsObject())
            _profile.Set("LastRace", lastRace.Clone());
    }

    _ghosts = ReadStoredFile(_dataFolder / "ghosts.json");
    // Without stored ghosts the numbering starts at 1, so the first run becomes "ghost-1".
    if (!_ghosts.IsObject())
        _ghosts = JsonNode::NewObject({{"next", 1}, {"ghosts", JsonNode::NewObject()}});
}

Answer GameServer::Respond(std::string_view method, std::string_view path, std::string_view body) {
    // A query or fragment plays no part in routing: "/content/a.json?v=2" asks for "a.json". With
    // neither, the search gives npos and the whole path stays.
    path = path.substr(0, path.find_first_of("?#"));
    const bool isContent = path.starts_with("/content/");
    try {
        // The path is checked before the method, so an unknown path is NotFound whatever the
        // method, while a GET of /game/login is MethodNotAllowed.
        if (path != "/game/login" && path != "/game/flow" && !isContent)
            Refuse(fmt::format("There is nothing at {}.", path), NotFound);
        if (method != (isContent ? "GET" : "POST"))
            Refuse(fmt::format("{} takes only {}.", path, isContent ? "GET" : "POST"), MethodNotAllowed);
        if (isContent)
            return Content(path.substr(std::string_view("/content/").size()));
        return path == "/game/login" ? Login() : Flow(body);
    } catch (const Refusal& refusal) {
        // Only refusals turn into answers here. Other exceptions pass on to the listener, which
        // answers 500.
        return {refusal.status, ErrorBody(refusal.message)};
    }
}

Answer GameServer::Login() {
    const std::string token = NewToken();
    // A new login leaves earlier tokens valid. Neither save writes the tokens, so clients must log
    // in again after the server restarts.
    _tokens.insert(token);
    // "all" marks the data as the whole profile; the replies of Flow leave it out, as they carry
    // only some items.
    const JsonNode reply =
        JsonNode::NewObject({{"token", token},
                             {"serverTime", ServerTime()},
                             {"meta", JsonNode::NewObject({{"all", true}, {"data", WholeProfile()}})}});
    return {200, reply.ToString()};
}

Answer GameServer::Flow(std::string_view body) {
    JsonNode request;
    try {
        request = JsonNode::Parse(body);
    } catch (const FormatError&) {
        Refuse("The request is not JSON.");
    }
    if (!request.IsObject())
        Refuse("The request must be a JSON object.");
    const JsonNode token = request.Find("token");
    // Both token refusals use Unauthorized instead of the default status, so a client can tell
    // that it must log in from a request that is wrong in itself.
    if (token.IsNull())
        Refuse("The request has no token: log in first.", Unauthorized);
    if (!token.IsString() || !_tokens.contains(token.AsText()))
        Refuse("The token is not one that this server gave: log in again.", Unauthorized);

    const std::string item = request["item"].AsText();
    const std::string command = request["command"].AsText();
    using Handler = JsonNode (GameServer::*)(const JsonNode&);
    // A new command needs a row here, and also its name in the command list of its item (UserItem,
    // BikeItem, or "Race" in WholeProfile), which is how clients are told of it.
    const std::tuple<std::string_view, std::string_view, Handler> commands[] = {
        {"User", "changeLocale", &GameServer::ChangeLocale},
        {"User", "selectRider", &GameServer::SelectRider},
        {"Bike", "selectPart", &GameServer::SelectPart},
        {"Race", "finish", &GameServer::Finish},
    };
    for (const auto& [owner, name, handler] : commands) {
        if (owner == item && name == command) {
            const JsonNode changes = (this->*handler)(request);
            const JsonNode reply =
                JsonNode::NewObject({{"serverTime", ServerTime()}, {"meta", JsonNode::NewObject({{"data", changes}})}});
            return {200, reply.ToString()};
        }
    }
    Refuse(fmt::format("There is no command \"{}\" of the item \"{}\".", command, item));
}

Answer GameServer::Content(std::string_view name) const {
    const JsonNode files = _game["content"];
    if (name == "catalog.json") {
        const JsonNode entries = JsonNode::NewObject();
        for (const auto& [key, file] : files.Members()) {
            // Read anew for each catalog request, so size and hash match the bytes on disk at that
            // moment. The list of files itself comes from game.json, which is read once at
            // construction.
            const std::string bytes = Files::Read(_setupFolder / "content" / file.AsText());
            entries.Set(key, JsonNode::NewObject({{"file", file.AsText()},
                                                  {"size", static_cast<int64_t>(bytes.size())},
                                                  {"sha256", Sha256Hex(bytes)}}));
        }
        return {200, JsonNode::NewObject({{"entries", entries}}).ToString()};
    }
    // The name must equal a listed file value, not its key, before anything is read from disk;
    // "../game.json" is refused unless the list holds exactly that.
    for (const JsonNode& file : files.Elements()) {
        if (file.AsText() == name)
            return {200, Files::Read(_setupFolder / "content" / file.AsText())};
    }
    Refuse(fmt::format("The catalog lists no file \"{}\".", name), NotFound);
}

JsonNode GameServer::ChangeLocale(const JsonNode& request) {
    const std::string locale = TextField(request, "locale");
    if (!_game["strings"].Has(locale))
        Refuse(fmt::format("There are no texts in \"{}\".", locale));
    _profile["User"].Set("locale", locale);
    SaveProfile();
    // Both items are built from the profile as it is now, so this must follow the change of
    // locale; otherwise the client would get the texts of the old one.
    return Changes({{"User", UserItem()}, {"Localization", LocalizationItem()}});
}

JsonNode GameServer::SelectRider(const JsonNode& request) {
    const std::string rider = TextField(request, "rider");
    if (!_game["riders"].Has(rider))
        Refuse(fmt::format("There is no rider \"{}\".", rider));
    _profile["User"].Set("rider", rider);
    SaveProfile();
    return Changes({{"User", UserItem()}});
}

JsonNode GameServer::SelectPart(const JsonNode& request) {
    const std::string slot = TextField(request, "slot");
    const std::string part = TextField(request, "part");
    // Only a slot that the bike already has can be set, so a request cannot add new fields to it.
    if (!_profile["Bike"].Has(slot))
        Refuse(fmt::format("The bike has no slot \"{}\".", slot));
    // The part must be made for the slot that was named: a part whose slot is "wheel" is refused
    // for "frame".
    if (_game["parts"][part]["slot"].AsText() != slot)
        Refuse(fmt::format("There is no part \"{}\" for the slot \"{}\".", part, slot));
    _profile["Bike"].Set(slot, part);
    SaveProfile();
    return Changes({{"Bike", BikeItem()}});
}

JsonNode GameServer::Finish(const JsonNode& request) {
    // Every check in this method comes before the first change, so a refused run leaves coins,
    // last race and ghosts as they were.
    const std::string level = TextField(request, "level");
    if (level.size() > MaxLevelNameBytes)
        Refuse(fmt::format("\"level\" may hold at most {} bytes.", MaxLevelNameBytes));
    const std::string record = TextField(request, "record");
    if (!IsBase64(record))
        Refuse("\"record\" must be Base64.");
    const JsonNode version = request.Find("recordVersion");
    if (!version.IsInteger())
        Refuse("\"recordVersion\" must be a whole number.");
    const JsonNode elapsed = request.Find("recordElapsedTime");
    const double time = elapsed.AsDouble();
    // The range is tested as a negated whole because comparisons with NaN are false, so NaN is
    // refused too. The upper bound also keeps the cast to int below within range.
    if (!elapsed.IsNumber() || !(time > 0 && time <= MaxRaceSeconds))
        Refuse(fmt::format("\"recordElapsedTime\" must be a number of seconds above 0 and up to {}.", MaxRaceSeconds));

    // The cast drops the fraction: 42.9 seconds earn 100 - 42 = 58 coins. From 90 seconds on, the
    // reward stays at the minimum of 10.
    const int reward = std::max(MinimumReward, RewardBeforeSeconds - static_cast<int>(time));
    const JsonNode user = _profile["User"];
    user.Set("coins", user["coins"].AsInt64() + reward);
    _profile.Set("LastRace", JsonNode::NewObject({{"level", level}, {"time", time}, {"reward", reward}}));

    const int64_t number = _ghosts["next"].AsInt64();
    const std::string id = fmt::format("ghost-{}", number);
    // The counter only grows, so the id of a removed ghost is not given out again: with 7 stored,
    // this run is "ghost-7" and 8 is kept for the next.
    _ghosts.Set("next", number + 1);
    const JsonNode ghosts = _ghosts["ghosts"];
    ghosts.Set(id, JsonNode::NewObject({{"name", user["name"].AsText()},
                                        {"time", time},
                                        {"record", record},
                                        {"recordVersion", version.AsInt64()},
                                        {"rider", user["rider"].AsText()},
                                        {"level", level}}));
    // The newest run always stays, so that the next race has it; the slowest of the others go.
    while (true) {
        // Each pass counts this level's ghosts afresh and removes at most one, so a stored file
        // with too many shrinks to the limit as well. With runs of 50, 60, 70, 80 and 90 seconds
        // and a new one of 95, the count is six: the 90 goes, and the next pass counts five and
        // ends.
        std::string slowest;
        double slowestTime = -1;
        int count = 0;
        for (const auto& [key, ghost] : ghosts.Members()) {
            if (ghost["level"].AsText() != level)
                continue;
            ++count;
            // Of equal times, the first one met is removed, as a later one must be strictly slower
            // to take its place.
            if (key != id && ghost["time"].AsDouble() > slowestTime) {
                slowest = key;
                slowestTime = ghost["time"].AsDouble();
            }
        }
        if (count <= GhostsKeptPerLevel)
            break;
        ghosts.Remove(slowest);
    }
    SaveGhosts();
    SaveProfile();
    return Changes({{"User", UserItem()}, {"LastRace", LastRaceItem()}, {"Ghosts", GhostsItem()}});
}

JsonNode GameServer::UserItem() const {
    return Item("User", _profile["User"], {"changeLocale", "selectRider"});
}

JsonNode GameServer::BikeItem() const {
    return Item("Bike", _profile["Bike"], {"selectPart"});
}

JsonNode GameServer::LocalizationItem() const {
    const JsonNode strings = _game["strings"][_profile["User"]["locale"].AsText()];
    return Item("Localization", JsonNode::NewObject({{"localizedStrings", strings}}));
}

JsonNode GameServer::GhostsItem() const {
    const JsonNode item = JsonNode::NewObject({{"type", "Ghosts"}});
    // Holds the ghosts of every level, not only those of the race just finished.
    for (const auto& [id, ghost] : _ghosts["ghosts"].Members())
        item.Set(id, Item("Ghost", ghost));
    return item;
}

JsonNode GameServer::LastRaceItem() const {
    return Item("LastRace", _profile["LastRace"]);
}

JsonNode GameServer::WholeProfile() const {
    const JsonNode riders = JsonNode::NewObject({{"type", "Riders"}});
    for (const auto& [key, rider] : _game["riders"].Members())
        riders.Set(key, Item("Rider", rider));
    const JsonNode parts = JsonNode::NewObject({{"type", "Parts"}});
    for (const auto& [key, part] : _game["parts"].Members())
        parts.Set(key, Item("Part", part));
    const JsonNode profile = Changes({{"User", UserItem()},
                                      {"Bike", BikeItem()},
                                      {"Race", Item("Race", JsonNode::NewObject(), {"finish"})},
                                      {"Riders", riders},
                                      {"Parts", parts},
                                      {"Localization", LocalizationItem()},
                                      {"Ghosts", GhostsItem()}});
    // The profile may hold no finished race yet, and then the item is left out.
    if (_profile.Has("LastRace"))
        profile.Set("LastRace", LastRaceItem());
    return profile;
}

JsonNode GameServer::Changes(std::initializer_list<std::pair<std::string_view, JsonNode>> items) const {
    const JsonNode changes = JsonNode::NewObject();
    for (const auto& [key, item] : items)
        changes.Set(key, item);
    return changes;
}

void GameServer::SaveProfile() const {
    Files::Replace(_dataFolder / "profile.json", _profile.ToString(1));
}

void GameServer::SaveGhosts() const {
    Files::Replace(_dataFolder / "ghosts.json", _ghosts.ToString(1));
}

std::string_view Describe(Mischief mischief) {
    switch (mischief) {
    case Mischief::None: return "answered";
    case Mischief::Close: return "closed without a reply";
    case Mischief::Stall: return "stalled";
    case Mischief::Truncate: return "cut short";
    case Mischief::Garble: return "garbled";
    case Mischief::WrongStatus: return "a wrong status";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

Mischief Chaos::Next() {
    // Seven requests in ten are answered as they should be, so that a client gets through now and then.
    constexpr int Faces = 10;
    // Of the ten faces, 0 closes, 1 stalls and 2 draws again among three spoils, so each spoil
    // comes about once in thirty requests; 3 to 9 leave the answer alone.
    switch (std::uniform_int_distribution(0, Faces - 1)(_draw)) {
    case 0: return Mischief::Close;
    case 1: return Mischief::Stall;
    case 2: {
        constexpr Mischief Spoils[] = {Mischief::Truncate, Mischief::Garble, Mischief::WrongStatus};
        return Spoils[std::uniform_int_distribution<size_t>(0, std::size(Spoils) - 1)(_draw)];
    }
    default: return Mischief::None;
    }
}

Answer Chaos::Spoil(Mischief mischief, Answer answer) {
    switch (mischief) {
    case Mischief::Truncate:
        // Keeps at most half of the body: 100 bytes are cut to between 0 and 50.
        answer.body.resize(std::uniform_int_distribution<size_t>(0, answer.body.size() / 2)(_draw));
        break;
    case Mischief::Garble: {
        // The status stays, so garbage can arrive under a 200. The last entry needs its explicit
        // length, as it holds a zero byte at which a plain literal would end.
        static constexpr std::string_view Garbage[] = {"<html><body>502 Bad Gateway</body></html>", "null", "[1, 2",
                                                       "{\"meta\": 7}", std::string_view("\xff\xfe\0{", 4)};
        answer.body = Garbage[std::uniform_int_distribution<size_t>(0, std::size(Garbage) - 1)(_draw)];
        break;
    }
    case Mischief::WrongStatus: {
        // The body stays. As 200 is among these, the error body of a refusal can arrive as a
        // success.
        static constexpr int Statuses[] = {200, 401, 404, 500, 503};
        answer.status = Statuses[std::uniform_int_distribution<size_t>(0, std::size(Statuses) - 1)(_draw)];
        break;
    }
    default: break;
    }
    return answer;
}

GameServerListener::GameServerListener(GameServer& server, uint16_t port, std::optional<uint32_t> chaos)
    : _chaos(chaos ? std::optional<Chaos>(*chaos) : std::nullopt), _listener(port, true) {
    // The listener calls on its own thread; the server and the chaos are the main thread's.
    _listener.Start([this, &server](const Ref<HttpListenerContext>& context) {
        // The captured reference keeps `context` alive until the main thread gets to it. Nothing
        // does so for `this` and `server`, which must outlast the posted calls.
        MainThread::Post([this, &server, context] {
            const HttpListenerRequest& request = context->Request();
            // Drawn before the answer, but the request is carried out all the same: a "finish"
            // whose connection is then closed has already added its coins, and sending it again
            // adds more.
            const Mischief mischief = _chaos ? _chaos->Next() : Mischief::None;
            Answer answer;
            try {
                answer = server.Respond(request.method, request.url, request.BodyText());
            } catch (...) {
                // An exception must not leave the posted call without a reply, so whatever Respond
                // lets through is logged in full here, and the client gets only a general message.
                Log::Error(DescribeError());
                answer = {500, ErrorBody("The server failed; its log tells why.")};
            }
            if (mischief != Mischief::None)
                Log::Info(fmt::format("chaos: {} {}: {}", request.method, request.url, Describe(mischief)));
            // Neither case sends the answer; they differ in the time passed to Drop, which is zero
            // for a close.
            if (mischief == Mischief::Close || mischief == Mischief::Stall)
                context->Drop(mischief == Mischief::Stall ? Chaos::StallTime : std::chrono::milliseconds());
            else {
                // Called for Mischief::None as well, which Spoil hands back unchanged.
                if (_chaos)
                    answer = _chaos->Spoil(mischief, std::move(answer));
                context->Respond(std::move(answer.body), answer.status);
            }
        });
    });
}

std::string GameServerListener::Url() const {
    return fmt::format("http://127.0.0.1:{}", Port());
}

} // namespace Karvo::Server
