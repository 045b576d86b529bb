#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

/// Parses an XML property list (dict, array, key, string, integer, real, true, false; date and
/// data are kept as their text). Returns the root value, or nothing with `error` set to what
/// went wrong and on which line. Never throws; safe on any input. Thread-safe.
std::optional<Value> parsePropertyList(std::string_view xml, std::string& error);

/// Formats `root` as an XML property list, keys sorted so that the output is stable. Values
/// with no property-list form (null) are left out and reported to the assertion log.
std::string formatPropertyList(const Value& root);

} // namespace engine
