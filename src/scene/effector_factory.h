#pragma once
// Every `effector` element names its kind in `type`; the effector factory makes it. The
// key table lives in effector_factory.cpp, one line per kind in comparison order (exact,
// with regard to case).

#include <memory>
#include <string>
#include <vector>

class TEffector;

class TBaseEffectorsFactory {
public:
    virtual ~TBaseEffectorsFactory() = default;
    // A new effector of the kind, or null for a kind the factory does not know.
    virtual std::unique_ptr<TEffector> Create(const std::string& type) = 0;
};

class TEffectorsFactory : public TBaseEffectorsFactory {
public:
    // Stores a factory in the engine context's empty slot first.
    std::unique_ptr<TEffector> Create(const std::string& type) override;
};

std::vector<std::string> EffectorFactoryKeys();

// The effector factory of the engine context (made when the slot is empty), then its effector.
std::unique_ptr<TEffector> CreateSceneEffector(const std::string& type);
