#pragma once
// Named requests that scene objects and spaces make of the game around them (close a
// pocket, go back, run a mini-game, open a dialog...). An immediate command (delay 0) is
// handed at once to the host's command handler, when one is installed, and dropped
// otherwise; a delayed one waits in a queue until the host takes it out. A name that
// waits in the queue, or that the host blocked, keeps further commands of that name from
// being posted unless the post is forced.
//
// A command outlives the room that posted it, so it names its sender by the sender's
// full name (space names and the object id joined by "."), never by pointer. The queue
// is bounded: with nobody taking commands out, forced posts would otherwise grow it for
// the whole run; the oldest command gives way, with a log line.

#include <cstdint>
#include <string>
#include <vector>

class TObject;

struct TGameCommand {
    // Kind -1, the first parameter set, created now (the tick counter in milliseconds).
    TGameCommand(const std::string& commandName, int32_t delayMs, const std::string& firstParameter);
    // Remembers the object's full name; null clears it.
    void SetSender(const TObject* object);

    std::string name;
    int32_t kind = -1;
    std::string param1;
    std::string param2;
    std::string param3;
    std::string sender;
    uint32_t created = 0;
    // Milliseconds; 0 makes the command immediate, any other value (-1 too) delayed.
    int32_t delay = 0;
};

// The host's receiver of immediate commands.
class TGameCommandHandler {
public:
    virtual ~TGameCommandHandler() = default;
    virtual void OnGameCommand(TGameCommand command, std::string name) = 0;
};

constexpr size_t kMaxQueuedGameCommands = 256;

void PostGameCommand(TGameCommand command, bool force);
// Exact, case-sensitive.
bool IsGameCommandQueued(const std::string& name);
const std::vector<TGameCommand>& QueuedGameCommands();
// The host's side of the queue: takes out, in posting order, every command whose delay
// has passed at `nowMs` (a negative delay is due at once).
std::vector<TGameCommand> TakeDueGameCommands(uint32_t nowMs);

// Names whose commands are only posted when forced; the flag lists of spaces and objects
// post nothing for them either.
void BlockGameCommandName(const std::string& name);
void UnblockGameCommandName(const std::string& name);
bool IsGameCommandBlocked(const std::string& name);

// Empties the queue and the blocked names.
void ClearGameCommands();
