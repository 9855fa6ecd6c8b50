// Work shared among a few threads, in contiguous parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace morcel {

// Runs work(from, to) over 0..count in `parts` contiguous ranges, each on a thread of its own
// but the first, which runs here; the first exception any part throws is thrown again here.
template <typename Work>
void RunInParts(std::size_t count, std::size_t parts, const Work& work) {
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(count, 1));
    if (parts == 1) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(parts);
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    const auto run = [&](std::size_t part) {
        try {
            work(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    try {
        for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(run, part);
    } catch (...) {
        // No thread to spare: what was not started runs here.
        for (std::size_t part = helpers.size() + 1; part < parts; ++part) run(part);
    }
    run(0);
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

// The threads a cut may use.
inline std::size_t CutThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

}  // namespace morcel
