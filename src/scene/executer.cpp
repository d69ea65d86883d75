#include "scene/executer.h"

#include <map>

namespace {
std::map<std::string, TExecuter*>& Registry() {
    static std::map<std::string, TExecuter*> registry;
    return registry;
}
}  // namespace

void RegisterExecuter(const std::string& name, TExecuter* executer) { Registry()[name] = executer; }

TExecuter* FindExecuter(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void ClearExecuters() { Registry().clear(); }
