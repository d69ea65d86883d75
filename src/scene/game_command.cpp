/*
 * Decides whether a posted command runs at once, waits or is dropped. Its state is two
 * process-wide lists, the waiting commands and the blocked names, which PostGameCommand consults
 * by name before it hands a command to the handler or appends it to the queue. Queued commands
 * leave when the host calls TakeDueGameCommands with the current tick. Nothing here locks, so the
 * callers must share one thread.
 */
#include "scene/game_command.h"

#include <SDL_timer.h>

#include <algorithm>

#include "core/log.h"
#include "scene/engine_context.h"
#include "scene/objects/object.h"

namespace {
std::vector<TGameCommand>& Queue() {
    static std::vector<TGameCommand> queue;
    return queue;
}
std::vector<std::string>& BlockedNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

TGameCommand::TGameCommand(const std::string& commandName, int32_t delayMs, const std::string& firstParameter)
    : name(commandName), param1(firstParameter), created(SDL_GetTicks()), delay(delayMs) {}

void TGameCommand::SetSender(const TObject* object) { sender = object != nullptr ? object->GetFullName() : ""; }

void PostGameCommand(TGameCommand command, bool force) {
    // A command waiting under the same name also turns away an immediate one, and the caller is
    // not told.
    if (!force && (IsGameCommandBlocked(command.name) || IsGameCommandQueued(command.name))) return;
    if (command.delay != 0) {
        std::vector<TGameCommand>& queue = Queue();
        if (queue.size() >= kMaxQueuedGameCommands) {
            LogPrintf(GetLog(), "game command queue full, dropping %s", queue.front().name.c_str());
            queue.erase(queue.begin());
        }
        queue.push_back(std::move(command));
        return;
    }
    if (TGameCommandHandler* handler = GetEngineContext().commandHandler) {
        // The name is copied first: once the command is moved into the first argument, its name
        // can no longer be relied on.
        std::string name = command.name;
        handler->OnGameCommand(std::move(command), std::move(name));
    }
}

bool IsGameCommandQueued(const std::string& name) {
    const std::vector<TGameCommand>& queue = Queue();
    return std::any_of(queue.begin(), queue.end(), [&](const TGameCommand& c) { return c.name == name; });
}

const std::vector<TGameCommand>& QueuedGameCommands() { return Queue(); }

std::vector<TGameCommand> TakeDueGameCommands(uint32_t nowMs) {
    std::vector<TGameCommand> due;
    std::vector<TGameCommand> waiting;
    for (TGameCommand& command : Queue()) {
        // Unsigned subtraction survives the wrap of the tick counter: created at 4294967290 and
        // taken at 10 gives 16 ms.
        const bool ready = command.delay < 0 || nowMs - command.created >= static_cast<uint32_t>(command.delay);
        (ready ? due : waiting).push_back(std::move(command));
    }
    Queue() = std::move(waiting);
    return due;
}

void BlockGameCommandName(const std::string& name) {
    if (!IsGameCommandBlocked(name)) BlockedNames().push_back(name);
}

void UnblockGameCommandName(const std::string& name) {
    std::vector<std::string>& names = BlockedNames();
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

bool IsGameCommandBlocked(const std::string& name) {
    const std::vector<std::string>& names = BlockedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ClearGameCommands() {
    // Swapping with a temporary also gives the memory back, which clear() need not do.
    std::vector<TGameCommand>().swap(Queue());
    std::vector<std::string>().swap(BlockedNames());
}
