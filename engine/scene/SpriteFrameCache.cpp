/*
 * Turns sprite sheets into a table of named frames and hands these out by name. Loading goes from
 * the parsed dictionary to the picture, through the texture cache, then to one SpriteFrame per
 * entry, and the sheet counts as loaded only once all of that has worked. A second map remembers
 * which sheet gave each name, so that one sheet can be dropped without touching the others. A
 * lookup is either silent or logs a missing name once.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Reads "{x,y}" and "{{x,y},{w,h}}" as sheets write them; missing numbers read as 0.
Vec2 parsePoint(const std::string& text) {
    float x = 0, y = 0;
    // Blanks in the pattern match any amount of white space, none included. A number that fails to
    // parse ends the scan and leaves the rest at 0, so "{3,x}" gives (3, 0).
    std::sscanf(text.c_str(), " { %f , %f }", &x, &y);
    return {x, y};
}

Rect parseRect(const std::string& text) {
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h);
    return {x, y, w, h};
}

std::string value(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

bool flag(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

std::string textureFileFor(const std::string& plist, const ValueMap& sheet) {
    const ValueMap& metadata = sheet.count("metadata") ? sheet.at("metadata").asValueMap() : ValueMap();
    std::string name = value(metadata, "textureFileName");
    if (name.empty()) {
        name = value(metadata, "realTextureFileName");
    }
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the folder is empty;
    // "ui/a.plist" gives "ui/".
    std::string folder = plist.substr(0, plist.find_last_of('/') + 1);
    if (name.empty()) {
        std::string base = plist.substr(0, plist.find_last_of('.'));
        return base + ".png";
    }
    return folder + name;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    std::unique_ptr<SpriteFrameCache>& slot = EngineContext::current()._spriteFrames;
    if (!slot) {
        // The constructor is private, so std::make_unique could not call it.
        slot.reset(new SpriteFrameCache);
    }
    return slot.get();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (_loadedSheets.count(plist)) {
        return true;
    }
    FileUtils* files = FileUtils::getInstance();
    ValueMap sheet = files->getValueMapFromFile(plist);
    if (!sheet.count("frames")) {
        // Says nothing more when the file could not be read at all: that was reported.
        files->reportResourceFault(plist, "sprite sheet '" + plist + "' has no frames");
        return false;
    }
    // A missing picture is reported by the texture cache; its frames would show nothing.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFileFor(plist, sheet));
    if (texture == nullptr) {
        return false;
    }
    if (!addFramesFromDictionary(sheet, texture, plist)) {
        return false;
    }
    // Marked last: a sheet that failed on the way is read again by the next call.
    _loadedSheets[plist] = true;
    return true;
}

bool SpriteFrameCache::addFramesFromDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& plist) {
    const ValueMap& metadata = sheet.count("metadata") ? sheet.at("metadata").asValueMap() : ValueMap();
    // A sheet that names no format is read as format 2.
    int format = metadata.count("format") ? metadata.at("format").asInt() : 2;
    if (format != 2 && format != 3) {
        FileUtils::getInstance()->reportResourceFault(plist, "sprite sheet '" + plist + "' has unknown format " +
                                                                 std::to_string(format));
        return false;
    }
    for (const auto& [name, entry] : sheet.at("frames").asValueMap()) {
        const ValueMap& frame = entry.asValueMap();
        SpriteFrame* sprite = nullptr;
        if (format == 2) {
            // Sizes are written like points, so "{64,32}" parses to (64, 32) and becomes width 64,
            // height 32.
            Vec2 source = parsePoint(value(frame, "sourceSize"));
            sprite = SpriteFrame::create(texture, parseRect(value(frame, "frame")), flag(frame, "rotated"),
                                         parsePoint(value(frame, "offset")), Size(source.x, source.y));
        } else {
            Vec2 source = parsePoint(value(frame, "spriteSourceSize"));
            sprite = SpriteFrame::create(texture, parseRect(value(frame, "textureRect")), flag(frame, "textureRotated"),
                                         parsePoint(value(frame, "spriteOffset")), Size(source.x, source.y));
        }
        if (sprite) {
            addSpriteFrame(sprite, name);
            // When two sheets hold the same name, the one loaded later owns it: removing the
            // earlier sheet then leaves the frame in place.
            _sheetOfFrame[name] = plist;
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    _frames[name] = frame;
    // A name that is added and later removed again is worth a new log line, so its report is
    // forgotten here.
    _reportedMissing.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.get();
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) {
    SpriteFrame* frame = getSpriteFrameByName(name);
    // The insert succeeds only for a name not yet in the set, which limits the log to one line per
    // name.
    if (frame == nullptr && _reportedMissing.insert(name).second) {
        logMessage(LogLevel::Error, LogCategory::Render, "no sprite frame named '%s'", name.c_str());
    }
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    for (auto it = _sheetOfFrame.begin(); it != _sheetOfFrame.end();) {
        if (it->second == plist) {
            // The frame goes first, since its name is read from the entry erased next.
            _frames.erase(it->first);
            it = _sheetOfFrame.erase(it);
        } else {
            ++it;
        }
    }
    // Lets addSpriteFramesWithFile read this sheet again.
    _loadedSheets.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _sheetOfFrame.clear();
    _loadedSheets.clear();
}

} // namespace engine
