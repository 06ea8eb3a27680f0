#pragma once

#include "engine/Behaviour.h"

// An empty scene object of the prototypes; it does nothing.
class TestCompression : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TestCompression";
};
