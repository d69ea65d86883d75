#pragma once
// Click executers: stateless strategies, registered by name, to which scene objects hand
// their clicks and hint requests ("exe" and "hintexe" of an object element). An object
// whose name finds no executer runs without one.

#include <string>

class TExecuter {
public:
    virtual ~TExecuter() = default;
};

// Registered, held executers; a later registration of a name replaces the earlier one.
void RegisterExecuter(const std::string& name, TExecuter* executer);
// Null for a name nobody registered.
TExecuter* FindExecuter(const std::string& name);
void ClearExecuters();
