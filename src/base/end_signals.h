#pragma once
// The signals that would end the program: held back while work must finish whole, and, for the
// roster commands, turned into one line on standard error and an exit status of 128 + the signal.
#include <csignal>
#include <string_view>
#include <vector>

#include "base/interruption.h"

namespace varnok {

// Every signal whose default action ends the program, but for those that report a fault of the
// program itself, SIGPIPE and SIGKILL.
std::vector<int> endSignals();
sigset_t signalSet(const std::vector<int>& signalNumbers);

// Holds the end signals back while it lives: one sent meanwhile stays pending and acts as soon as
// it goes, so that the work it spans is never left half done. before is the signal mask it found,
// which it puts back.
struct EndSignalsHeld {
    sigset_t before{};
    EndSignalsHeld();
    // The hold passes to the new owner; the one moved from lets nothing through.
    EndSignalsHeld(EndSignalsHeld&& other) noexcept;
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(EndSignalsHeld&&) = delete;

private:
    bool holding = true;
};

// SIGINT held back while it lives, and taken when asked as the player's wish to stop: for work
// done once the terminal is the shell's again, where Ctrl-C is SIGINT, that stops between two of its
// steps rather than in the middle of one. A SIGINT ignored at the start (a background job) stops
// nothing.
struct InterruptSignalHeld final : InterruptSource {
    InterruptSignalHeld();
    ~InterruptSignalHeld();
    InterruptSignalHeld(const InterruptSignalHeld&) = delete;
    InterruptSignalHeld& operator=(const InterruptSignalHeld&) = delete;
    // Throws Interrupted when a SIGINT has come, which it takes.
    void checkInterrupt() override;

private:
    sigset_t before{};
    bool ignored = false;
};

// From now on SIGINT and SIGTERM end the program at once, with status 128 + the signal's number,
// once interruptedLine (SIGINT) or terminatedLine (SIGTERM) has been written to standard error.
// For a program with no terminal to give back: what must not stop half way holds them back with
// EndSignalsHeld. A signal that was ignored when the program started (SIGINT in a background job)
// stays ignored.
void endOnStopSignals(std::string_view interruptedLine, std::string_view terminatedLine);

// Ends the program by SIGPIPE, its default action put back and the signal let through whatever the
// program started with, as a pipeline's writer ends whose reader has gone: the shell sees 141 and
// nothing is printed. For a command, once what it holds (a roster write, its lock) is let go.
[[noreturn]] void endByBrokenPipe();

}  // namespace varnok
