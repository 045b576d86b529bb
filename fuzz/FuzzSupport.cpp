/*
 * Manages the temporary folder and resets the engine's singletons between inputs. The folder comes
 * into being on the first call that needs it, and the engine's resource and data paths lie inside
 * it. A target starts the director once, and can then write or copy files, load them and forget
 * the caches before the next input.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/SpriteFrameCache.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
void removeScratchFolder() {
    // The error_code overload reports failure without throwing, which matters in an exit handler.
    std::error_code ignored;
    fs::remove_all(scratchFolder(), ignored);
}
} // namespace

const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // real path.
        std::string pattern = (fs::temp_directory_path() / "tuvik-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return fs::path(pattern);
    }();
    // Registered after `folder` is built. Exit handlers and static destructors run in reverse
    // order, so the removal still finds the path alive.
    static const bool cleanedAtExit = std::atexit(removeScratchFolder) == 0;
    (void)cleanedAtExit;
    return folder;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void silenceLog() {
    engine::setLogSink([](const engine::LogRecord&) {});
}

void startHeadlessDirector() {
    // Static because the director is given its address and goes on using it after this function
    // returns.
    static engine::NullRenderer renderer;
    fs::create_directories(scratchFolder() / "resources");
    engine::FileUtils::getInstance()->setResourceRoot((scratchFolder() / "resources").string());
    engine::FileUtils::getInstance()->setWritablePath((scratchFolder() / "data").string());
    engine::GLView* view = engine::GLView::createWithFrameSize("fuzz", engine::Size(1080, 1920));
    view->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FIXED_WIDTH);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Director::getInstance()->setRenderer(&renderer);
    engine::Director::getInstance()->startAnimation();
}

void forgetCachedResources() {
    // Emptied first, so that pooled objects let go of their textures and frames before the caches
    // are cleared.
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::BMFont::purgeCache();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    // A new instance forgets which files it reported.
    const std::string root = engine::FileUtils::getInstance()->getResourceRoot();
    // Both paths are read before the instance is destroyed, since the new one has to be given them
    // again.
    const std::string data = engine::FileUtils::getInstance()->getWritablePath();
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setResourceRoot(root);
    engine::FileUtils::getInstance()->setWritablePath(data);
}

void copyPackageFile(const std::string& name) {
    const fs::path target = scratchFolder() / "resources" / name;
    fs::create_directories(target.parent_path());
    // Overwriting restores the packaged content if an earlier input replaced the file. A missing
    // source throws.
    fs::copy_file(fs::path(TUVIK_RESOURCES_DIR) / name, target, fs::copy_options::overwrite_existing);
}

} // namespace fuzz
