#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// Sprite frames by name, read from sprite sheets in the XML property-list format (format 2
/// and 3: trimmed frames with offsets, rotated frames). Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Loads every frame of the sheet `plist`; its texture is the metadata's file name (next
    /// to the plist) or the plist's name with ".png". A sheet already loaded is not read again.
    /// False, with one log line, when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame called `name`, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The frame called `name`; null, with one log line the first time a name is missing.
    SpriteFrame* findSpriteFrame(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addFramesFromDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& plist);

    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::map<std::string, std::string> _sheetOfFrame;
    std::map<std::string, bool> _loadedSheets;
    std::set<std::string> _reportedMissing;
};

} // namespace engine
