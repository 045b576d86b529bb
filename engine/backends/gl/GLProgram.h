#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

namespace engine {

/// A linked GLSL ES program with the attribute slots the renderer's vertices use. Needs the
/// GL context current while it lives.
class GLProgram {
public:
    static constexpr GLuint POSITION = 0;
    static constexpr GLuint TEX_COORD = 1;
    static constexpr GLuint COLOR = 2;

    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram();

    /// Compiles and links; on failure logs the compiler's words under `name` and returns false.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(_program); }
    /// Sets the vec4 `u_projection`, unless it holds these values already; the program in use.
    void setProjection(float sx, float sy, float tx, float ty);
    /// The location of `uniformName`, looked up once (-1 when the program has none).
    GLint uniform(const std::string& uniformName) const;
    bool isBuilt() const { return _program != 0; }
    /// Lets go of the program without deleting it: its context is gone and took it along.
    void forget();

private:
    GLuint compile(const std::string& name, GLenum type, const char* source);

    GLuint _program = 0;
    GLint _projectionLocation = -1;
    float _projection[4] = {0, 0, 0, 0};
    // Draw calls ask for the same few names every time; GL's lookup is by string.
    mutable std::unordered_map<std::string, GLint> _uniforms;
};

} // namespace engine
