/*
 * Collects the messages of expected asserts in a single state shared by the process, which lets
 * the static take() reach them from whichever thread logs. The constructor opens the collection
 * and the destructor closes it; one mutex guards the flag and the list together.
 */
#include "engine/testing/ExpectedAsserts.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine::testing {

namespace {

struct Expected {
    std::mutex mutex;
    bool alive = false;
    std::vector<std::string> messages;
};

Expected& expected() {
    static Expected state;
    return state;
}

} // namespace

ExpectedAsserts::ExpectedAsserts() {
    std::lock_guard<std::mutex> lock(expected().mutex);
    expected().alive = true;
    // The destructor leaves the messages behind, so without this the counts would include those of
    // an earlier object.
    expected().messages.clear();
}

ExpectedAsserts::~ExpectedAsserts() {
    std::lock_guard<std::mutex> lock(expected().mutex);
    expected().alive = false;
}

std::size_t ExpectedAsserts::count() const {
    std::lock_guard<std::mutex> lock(expected().mutex);
    return expected().messages.size();
}

std::size_t ExpectedAsserts::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(expected().mutex);
    const auto& messages = expected().messages;
    return static_cast<std::size_t>(std::count_if(
        messages.begin(), messages.end(), [&text](const std::string& m) { return m.find(text) != std::string::npos; }));
}

bool ExpectedAsserts::take(const std::string& message) {
    std::lock_guard<std::mutex> lock(expected().mutex);
    if (!expected().alive) {
        return false;
    }
    expected().messages.push_back(message);
    return true;
}

} // namespace engine::testing
