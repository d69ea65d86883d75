/*
 * Keeps the name-to-executer map and owns the built-in kinds separately, so that executers
 * registered from outside are looked up the same way but not deleted here.
 */
#include "scene/executer.h"

#include <map>
#include <memory>
#include <vector>

#include "scene/executers.h"

namespace {
struct TRegistry {
    std::map<std::string, TExecuter*> byName;
    // The registry's own kinds; held entries point into them or elsewhere.
    std::vector<std::unique_ptr<TExecuter>> owned;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

template <typename T>
void Own(const char* name) {
    TRegistry& r = Registry();
    r.owned.push_back(std::make_unique<T>());
    // The raw pointer stays valid when the vector grows, since only the owning pointers move.
    r.byName[name] = r.owned.back().get();
}
}  // namespace

void RegisterExecuters() {
    // This drops outside registrations as well, so they have to be made after this call.
    ClearExecuters();
    Own<TXOExecuter>("xo");
    Own<TXOMissExecuter>("xomiss");
    Own<TXODoubleScoresExecuter>("xodouble");
    Own<TGiveTool>("tool");
    Own<TGiveToolAfterTool>("toolaftertool");
    Own<TToolToolExecuter>("tooltool");
    Own<THintExecuter>("hint");
    Own<TIteractionExecuter>("iteraction");
}

void RegisterExecuter(const std::string& name, TExecuter* executer) { Registry().byName[name] = executer; }

TExecuter* FindExecuter(const std::string& name) {
    auto it = Registry().byName.find(name);
    return it == Registry().byName.end() ? nullptr : it->second;
}

void ClearExecuters() {
    // Names go first, so none is left pointing at a deleted executer.
    Registry().byName.clear();
    Registry().owned.clear();
}
