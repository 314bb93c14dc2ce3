#pragma once

/// The server's clock: the time that its last reply told, and what has passed here since.
namespace Quarnel::Server::ServerTime {

/// Starts listening to the replies.
void Init();
/// In milliseconds.
double CurrentTime();

} // namespace Quarnel::Server::ServerTime
