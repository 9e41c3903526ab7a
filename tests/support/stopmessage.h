#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/stop.h"

// The diagnostic of the stop that `action` makes; a test failure, and an
// empty message, when it makes none.
template <typename Action>
std::string stopMessage(Action action) {
    try {
        action();
    } catch (const Stopped& stopped) {
        return stopped.message;
    }
    ADD_FAILURE() << "no stop";
    return std::string();
}
