/*
 * Test helper that turns the callbacks of a stream into a list of values and two counters.
 */
#pragma once

#include "platform/rx/Observable.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Rx::Testing {

// Collects what a stream delivered.
template <class T> struct Recorder {
    struct Log {
        std::vector<T> values;
        int errors = 0;
        int completions = 0;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();

    Observer<T> Observe() const
    {
        // The callbacks share ownership of the log and don't refer to the Recorder, so they stay
        // valid if it goes first. Copies of a Recorder write to the same log.
        auto l = log;
        return Observer<T> { [l](const T& v) { l->values.push_back(v); }, [l](const Error&) { ++l->errors; },
            [l] { ++l->completions; } };
    }
    const std::vector<T>& Values() const { return log->values; }
    int Errors() const { return log->errors; }
    int Completions() const { return log->completions; }
};

} // namespace Platform::Rx::Testing
