#pragma once

namespace engine {

/// What a renderer keeps for one texture (a GL texture name, say). The texture owns it and
/// destroys it with itself; a renderer that is gone must leave its handles harmless.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

} // namespace engine
