#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

constexpr std::uint64_t ANY_FILE_SIZE = std::numeric_limits<std::uint64_t>::max();

/// Reads the regular file at `path` whole into `bytes`. False, with `why` set, when it cannot
/// be opened, is no regular file (a folder), holds more than `limit` bytes or changes while
/// being read. Never throws. Any thread.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why, std::uint64_t limit = ANY_FILE_SIZE);
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                   std::uint64_t limit = ANY_FILE_SIZE);

} // namespace engine
