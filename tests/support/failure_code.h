#pragma once
// The failure stop seen from a test: the code an operation stopped with, if it stopped.
#include <optional>
#include <utility>

#include "base/failure.h"

// Runs operation; returns the code of the IoFailure it stops with, or nothing when it returns.
template <typename Operation>
std::optional<int> failureCode(Operation&& operation) {
    try {
        std::forward<Operation>(operation)();
    } catch (const varnok::IoFailure& failure) {
        return failure.code;
    }
    return std::nullopt;
}
