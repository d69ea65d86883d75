#pragma once
// The few pointers and flags that every subsystem reaches.

#include <cstdint>

class TiXmlDocument;
class TAppEnvironment;
class TLog;
class TRenderer;

struct TGlobalContext {
    TiXmlDocument* currentDocument = nullptr;  // last document of LoadXmlFile
    int32_t drawOffsetY = 0;
    int32_t drawOffsetX = 0;
    bool portrait = false;
    TAppEnvironment* environment = nullptr;
    TLog* logger = nullptr;
    TRenderer* renderer = nullptr;
    bool textureOption = false;
    bool cheats = false;
};

extern TGlobalContext gGlobalContext;
