#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

/// The door to files: reads the application's resources (through PackageFiles), which are
/// resolved against one resource root and never outside it, and owns the per-user writable directory. All
/// functions are thread-safe (the texture loader reads on its worker thread).
class FileUtils {
public:
    /// The current run's instance, created on first use; never null.
    static FileUtils* getInstance();
    /// Destroys the instance so that the next getInstance() starts from the defaults (tests).
    static void destroyInstance();

    /// The folder of the running program.
    static std::string getProgramDirectory();

    /// Sets the folder that resource names are resolved against (default: "Resources" next to
    /// the executable). A relative folder is taken relative to the working directory. The
    /// empty root is a package that is no folder (the APK's assets, read through SDL): names
    /// are then read as they stand, and only those that stay inside taken as it stands.
    void setResourceRoot(const std::string& directory);
    /// The resource root as an absolute path; empty for a package that is no folder.
    std::string getResourceRoot() const;

    /// The absolute path of resource `name` (relative to the root, or absolute inside it),
    /// whether or not the file exists. A name that leads outside the root (through "..", an
    /// absolute path or a symbolic link) logs one error line and gives the empty string.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when resource `name` is a file inside the root that the package reader can read.
    bool isFileExist(const std::string& name) const;
    /// True when nothing at all is at resource `name`: no file, no folder, no other entry.
    bool isAbsent(const std::string& name) const;

    /// The bytes of resource `name`; empty when it cannot be read (reported once per name).
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    /// The text of resource `name`; empty when it cannot be read (reported once per name).
    std::string getStringFromFile(const std::string& name) const;

    /// The dictionary of the property list `name`; an empty map when the file is missing,
    /// malformed or its root is not a dictionary (reported once per name).
    ValueMap getValueMapFromFile(const std::string& name) const;
    /// The array of the property list `name`; empty, reported once, as above.
    ValueVector getValueVectorFromFile(const std::string& name) const;
    /// The dictionary of a property list held in memory; `origin` names it in log lines.
    ValueMap getValueMapFromData(std::string_view xml, const std::string& origin = "property list data") const;

    /// Writes `map` as a property list to `path`, absolute or relative to the writable
    /// directory, and inside it; replaces an existing file atomically. False, with one log
    /// line, on failure.
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

    /// Logs `message` as the error about resource `name`, unless a line about that resource
    /// was logged already: a broken file is reported once, however often it is used.
    void reportResourceFault(const std::string& name, const std::string& message) const;

    /// The per-user data directory, ending with "/", created when missing:
    /// `$XDG_DATA_HOME/tuvik-bubble/`, else `~/.local/share/tuvik-bubble/`, unless overridden.
    std::string getWritablePath() const;
    /// Overrides the writable directory (the desktop's --data-dir, tests).
    void setWritablePath(const std::string& directory);

private:
    FileUtils();

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::string _writablePath;
    mutable std::set<std::string> _reportedResources;
};

} // namespace engine
