#pragma once
// Answering the real program in a pseudo-terminal one line at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/pty_session.h"

// Types a line and waits, up to timeout, for the screen that follows it to show text.
inline void answer(PtySession& session, const std::string& line, const std::string& nextText,
                   std::chrono::milliseconds timeout = DEFAULT_WAIT) {
    session.send(line + keys::ENTER);
    ASSERT_TRUE(session.waitForText(nextText, timeout)) << session.screenText();
    session.settle(std::chrono::milliseconds{100});
}
