#pragma once

#include "engine/web/http_listener.h"
#include "engine/zendra.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace Karvo::Server {

using namespace Zendra;

/// What the server answers to one request.
struct Answer {
    int status = 200;
    std::string body;
};

/// The stand-in game server's rules and the one player's state: login, the commands of the flow channel and the content
/// catalog. Main thread only.
class GameServer {
public:
    static constexpr int BadRequest = 400;
    static constexpr int Unauthorized = 401;
    static constexpr int NotFound = 404;
    static constexpr int MethodNotAllowed = 405;

    /// `setupFolder` holds game.json and the files of the catalog; the state lives in `dataFolder`. An IoError or a
    /// FormatError names a file that cannot be read.
    GameServer(std::filesystem::path setupFolder, std::filesystem::path dataFolder);

    /// `path` is a request's target; its query is ignored.
    Answer Respond(std::string_view method, std::string_view path, std::string_view body);

private:
    Answer Login();
    Answer Flow(std::string_view body);
    Answer Content(std::string_view name) const;

    JsonNode ChangeLocale(const JsonNode& request);
    JsonNode SelectRider(const JsonNode& request);
    JsonNode SelectPart(const JsonNode& request);
    JsonNode Finish(const JsonNode& request);

    /// The items as the client sees them, commands and all.
    JsonNode UserItem() const;
    JsonNode BikeItem() const;
    JsonNode LocalizationItem() const;
    JsonNode GhostsItem() const;
    JsonNode LastRaceItem() const;
    JsonNode WholeProfile() const;
    JsonNode Changes(std::initializer_list<std::pair<std::string_view, JsonNode>> items) const;

    void SaveProfile() const;
    void SaveGhosts() const;

    std::filesystem::path _setupFolder;
    std::filesystem::path _dataFolder;
    JsonNode _game;
    /// "User", "Bike" and, after the first race, "LastRace", without their commands.
    JsonNode _profile;
    /// "next": the number of the next ghost; "ghosts": the ghosts by id, oldest first.
    JsonNode _ghosts;
    std::set<std::string> _tokens;
};

/// How the listener misbehaves on purpose, to test a client: a seeded draw for each request picks one.
enum class Mischief { None, Close, Stall, Truncate, Garble, WrongStatus };

std::string_view Describe(Mischief mischief);

/// A seeded draw of mischief: seven requests in ten are answered as they should be.
class Chaos {
public:
    /// How long a stalled request is held before its connection is closed.
    static constexpr std::chrono::milliseconds StallTime{3000};

    explicit Chaos(uint32_t seed) : _draw(seed) {}

    Mischief Next();
    /// The answer as the mischief spoils it; `Close` and `Stall` give it unchanged, as they send nothing.
    Answer Spoil(Mischief mischief, Answer answer);

private:
    std::mt19937 _draw;
};

/// Serves a game server on a port of the loopback address; port 0 takes a free one. With `chaos` it misbehaves.
class GameServerListener {
public:
    GameServerListener(GameServer& server, uint16_t port, std::optional<uint32_t> chaos = {});

    uint16_t Port() const { return _listener.Port(); }
    /// Such as "http://127.0.0.1:40123".
    std::string Url() const;

private:
    std::optional<Chaos> _chaos;
    Zendra::HttpListener _listener;
};

} // namespace Karvo::Server
