#pragma once
// Room files never name a class: every `object` element is made by the object factory
// from its `type` key, and rooms by the room factory. Both are interfaces held in the
// engine context, so a host could install its own; this game installs TObjectFactory and
// TRoomFactory at start-up.
//
// The key table lives in object_factory.cpp, one line per key in the order keys are
// compared (exactly, with regard to case). Each line names the function that makes the
// object; a class that is not built yet makes its nearest built base there.

#include <memory>
#include <string>
#include <vector>

class TGameSpace;
class TObject;

class TBaseObjectFactory {
public:
    virtual ~TBaseObjectFactory() = default;
    // A new object for the key, or null for a key the factory does not know.
    virtual std::unique_ptr<TObject> Create(const std::string& typeKey) = 0;
};

class TObjectFactory : public TBaseObjectFactory {
public:
    // Stores a factory in the engine context's empty slot first.
    std::unique_ptr<TObject> Create(const std::string& typeKey) override;
};

// The keys of the table, in comparison order ("" first).
std::vector<std::string> ObjectFactoryKeys();

class TBaseRoomFactory {
public:
    virtual ~TBaseRoomFactory() = default;
    // A new empty room, not loaded; the caller loads it and owns it.
    virtual std::unique_ptr<TGameSpace> CreateRoom(int32_t first, int32_t second) = 0;
};

class TRoomFactory : public TBaseRoomFactory {
public:
    // Ignores both arguments; stores a factory in the empty slot first.
    std::unique_ptr<TGameSpace> CreateRoom(int32_t first, int32_t second) override;
};

// The object factory of the engine context (made when the slot is empty), then its object.
std::unique_ptr<TObject> CreateSceneObject(const std::string& typeKey);
