// The program's default error report: a failure escaping a game handler is shown and play goes on.
#pragma once

#include <exception>
#include <utility>

namespace morcel {

// Shows the message in a box titled with the program's name, over the active window.
void ReportError(const char* what);
// Shows the exception's message; the standard library's own failures, whose texts are technical,
// get the game's own message in the player's language.
void ReportError(const std::exception& e);

// Runs f; a std::exception escaping it is reported and swallowed, so the event loop goes on.
template <class F>
void Guarded(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

}  // namespace morcel
