/*
 * Turns resource names into paths inside the resource root, reads them through PackageFiles as
 * bytes, text or property lists, and writes property lists into the writable folder. Every read by
 * name goes through fullPathForFilename first, so a refused name never reaches the package. Reads
 * that fail give an empty result and log one message per name. The context's mutex guards the
 * making of the instance, while the instance's own mutex guards the two folders and the set of
 * reported names.
 */
#include "engine/app/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <type_traits>

#include "engine/app/EngineContext.h"
#include "engine/app/PropertyList.h"
#include "engine/base/Log.h"
#include "engine/base/PackageFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolderName = "tuvik-bubble";

std::string withTrailingSlash(const fs::path& directory) {
    std::string text = directory.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

// Compares whole components, not characters: "/a/bc" is not inside "/a/b", though the text begins
// alike. For "/a/b/c" against "/a/b/" the mismatch falls on the directory's last, empty component,
// which still counts as inside. A path equal to the directory is inside too.
bool isInside(const fs::path& path, const fs::path& directory) {
    auto [pathPart, directoryPart] = std::mismatch(path.begin(), path.end(), directory.begin(), directory.end());
    // A trailing slash on the directory leaves one empty component unmatched.
    return directoryPart == directory.end() || (std::next(directoryPart) == directory.end() && directoryPart->empty());
}

// Resolves `name` against `root` with every symbolic link followed, and keeps it only when the
// result still lies inside the root.
std::optional<fs::path> resolveInside(const fs::path& root, const std::string& name, std::string& why) {
    // C file functions stop at the first NUL, so the name opened would be shorter than the name
    // checked.
    if (name.empty() || name.find('\0') != std::string::npos) {
        why = "it is empty or holds a NUL byte";
        return std::nullopt;
    }
    std::error_code error;
    // The root is resolved as well, since a root reached through a link would otherwise make its
    // own files look foreign. The weak form accepts parts that do not exist yet, which a file
    // about to be written needs.
    fs::path realRoot = fs::weakly_canonical(root, error);
    // Joining an absolute name replaces the root altogether, and the check below then judges that
    // name by itself. With the root "/g/Resources", "a/../b.png" gives "/g/Resources/b.png" and is
    // kept, while "../save" gives "/g/save" and is refused.
    fs::path resolved = error ? fs::path() : fs::weakly_canonical(root / name, error);
    if (error) {
        why = error.message();
        return std::nullopt;
    }
    if (!isInside(resolved, realRoot)) {
        why = "it leads outside " + realRoot.string();
        return std::nullopt;
    }
    return resolved;
}

// A package that is no folder (the APK's assets) has no links to follow: a name is kept when,
// taken as it stands, it stays inside.
std::optional<fs::path> resolveLexically(const std::string& name, std::string& why) {
    fs::path normal = fs::path(name).lexically_normal();
    if (name.empty() || name.find('\0') != std::string::npos) {
        why = "it is empty or holds a NUL byte";
        return std::nullopt;
    }
    // Normalizing moves any ".." that climbs out to the front, so the first component is enough to
    // look at: "a/../b" becomes "b", but "a/../../b" becomes "../b". The test for empty must
    // precede the look at the first component.
    if (normal.is_absolute() || normal.empty() || *normal.begin() == "..") {
        why = "it leads outside the package";
        return std::nullopt;
    }
    return normal;
}

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool writeWholeFileDurably(const fs::path& path, const std::string& text, std::string& why) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    // The order matters: fflush hands the C library's buffer to the kernel, and only then can
    // fsync push the whole text to the disk. The first step that fails stops the chain and leaves
    // its errno for the message, which is taken before the file closes.
    bool written = file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                   std::fflush(file.get()) == 0 && ::fsync(::fileno(file.get())) == 0;
    if (!written) {
        why = std::strerror(errno);
    }
    return written;
}

template <typename Bytes>
std::optional<Bytes> readResource(const FileUtils& files, const std::string& name) {
    std::string path = files.fullPathForFilename(name);
    // fullPathForFilename has already reported the refusal.
    if (path.empty()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!PackageFiles::current()->read(path, bytes, why)) {
        files.reportResourceFault(name, "cannot read '" + name + "': " + why);
        return std::nullopt;
    }
    if constexpr (std::is_same_v<Bytes, std::string>) {
        return std::string(bytes.begin(), bytes.end());
    } else {
        return bytes;
    }
}

using FaultReport = std::function<void(const std::string& message)>;

// The root of a property list when it parses and has the wanted type; otherwise reports and
// gives empty.
template <typename Container>
Container rootAs(std::string_view xml, Value::Type wanted, const std::string& origin, const FaultReport& report) {
    std::string why;
    std::optional<Value> root = parsePropertyList(xml, why);
    if (!root) {
        report("cannot read property list '" + origin + "': " + why);
        return {};
    }
    if (root->getType() != wanted) {
        report("property list '" + origin + "' does not hold " +
               (wanted == Value::Type::MAP ? "a dictionary" : "an array") + " at its root");
        return {};
    }
    // Container and `wanted` must name the same kind, because the type check above looks at
    // `wanted` and the accessor here follows Container.
    if constexpr (std::is_same_v<Container, ValueMap>) {
        return root->asValueMap();
    } else {
        return root->asValueVector();
    }
}

// With XDG_DATA_HOME "/d" the result lies directly under "/d"; with it unset or relative and HOME
// "/h", under "/h/.local/share". The current directory serves when neither is absolute.
std::string defaultWritablePath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an unset one.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) {
        return withTrailingSlash(fs::path(dataHome) / kDataFolderName);
    }
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) {
        return withTrailingSlash(fs::path(home) / ".local" / "share" / kDataFolderName);
    }
    std::error_code error;
    return withTrailingSlash(fs::current_path(error) / kDataFolderName);
}

} // namespace

FileUtils::FileUtils() : _resourceRoot((fs::path(getProgramDirectory()) / "Resources").string()) {}

std::string FileUtils::getProgramDirectory() {
    std::error_code error;
    // On Linux this link names the running executable, so the resources are found whatever
    // directory the program was started from.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::current_path(error) : executable.parent_path()).string();
}

FileUtils* FileUtils::getInstance() {
    EngineContext& context = EngineContext::current();
    // The picture loader's threads may ask for the files at the same moment as the main thread,
    // and without the lock two instances could be made. The lock covers only the lookup, so the
    // pointer must not be in use elsewhere when destroyInstance() runs.
    std::lock_guard<std::mutex> lock(context._filesCreation);
    if (!context._files) {
        context._files.reset(new FileUtils);
    }
    return context._files.get();
}

void FileUtils::destroyInstance() {
    EngineContext& context = EngineContext::current();
    std::lock_guard<std::mutex> lock(context._filesCreation);
    context._files.reset();
}

void FileUtils::setResourceRoot(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Made absolute at once, so a later change of the current directory does not move the root. An
    // empty root stays empty and makes fullPathForFilename judge names by their text alone.
    _resourceRoot = directory.empty() ? std::string() : fs::absolute(directory).lexically_normal().string();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Works on a copy, so the mutex is free again before the file system is asked and before
    // reportResourceFault locks it.
    std::string root = getResourceRoot();
    std::string why;
    std::optional<fs::path> resolved = root.empty() ? resolveLexically(name, why) : resolveInside(root, name, why);
    if (!resolved) {
        reportResourceFault(name, "refusing resource '" + name + "': " + why);
        return {};
    }
    return resolved->string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    return !path.empty() && PackageFiles::current()->exists(path);
}

bool FileUtils::isAbsent(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // A refused name counts as absent, just as isFileExist calls it not existing.
    return path.empty() || PackageFiles::current()->isAbsent(path);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    // An empty result can mean a failed read or an empty file; the caller cannot tell them apart.
    return readResource<std::vector<std::uint8_t>>(*this, name).value_or(std::vector<std::uint8_t>());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readResource<std::string>(*this, name).value_or(std::string());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    std::optional<std::string> xml = readResource<std::string>(*this, name);
    auto report = [this, &name](const std::string& message) { reportResourceFault(name, message); };
    // Without text the read has already reported its fault, so only parse and type faults are
    // reported here.
    return xml ? rootAs<ValueMap>(*xml, Value::Type::MAP, name, report) : ValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    std::optional<std::string> xml = readResource<std::string>(*this, name);
    auto report = [this, &name](const std::string& message) { reportResourceFault(name, message); };
    return xml ? rootAs<ValueVector>(*xml, Value::Type::VECTOR, name, report) : ValueVector();
}

ValueMap FileUtils::getValueMapFromData(std::string_view xml, const std::string& origin) const {
    // `origin` only labels the data in messages, so faults here are logged on every call instead
    // of once per name.
    auto report = [](const std::string& message) {
        logMessage(LogLevel::Error, LogCategory::Engine, "%s", message.c_str());
    };
    return rootAs<ValueMap>(xml, Value::Type::MAP, origin, report);
}

void FileUtils::reportResourceFault(const std::string& name, const std::string& message) const {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The first fault silences the name for good, even when a later one is of another kind.
        // The block ends before the logging, so the mutex is not held during it.
        if (!_reportedResources.insert(name).second) {
            return;
        }
    }
    logMessage(LogLevel::Error, LogCategory::Engine, "%s", message.c_str());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    std::string why;
    std::optional<fs::path> target = resolveInside(getWritablePath(), path, why);
    // Writing beside the target and renaming over it means a crash leaves the old file or the
    // new one, never half of one.
    fs::path temporary = target ? fs::path(target->string() + ".tmp") : fs::path();
    std::error_code error;
    // When the path was refused nothing is written, and `why` still holds the reason from
    // resolveInside.
    bool written = target && writeWholeFileDurably(temporary, formatPropertyList(Value(map)), why);
    if (written) {
        // The temporary file lies in the target's own folder, as a rename replaces a file in one
        // step only within one file system.
        fs::rename(temporary, *target, error);
        why = error.message();
    }
    if (!written || error) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot write property list '%s': %s", path.c_str(),
                   why.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The default is worked out anew on each call until setWritablePath names a folder.
        path = _writablePath.empty() ? defaultWritablePath() : _writablePath;
    }
    std::error_code error;
    // A folder that already exists is no error. After a failure the path is returned all the same,
    // and the write that follows fails and reports for itself.
    fs::create_directories(path, error);
    if (error) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot create the writable directory '%s': %s", path.c_str(),
                   error.message().c_str());
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only remembers the folder; getWritablePath creates it when it is next asked.
    _writablePath = withTrailingSlash(fs::absolute(directory).lexically_normal());
}

} // namespace engine
