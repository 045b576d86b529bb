/*
 * Shaders are compiled and linked into one GL program, whose uniform locations and projection
 * values are then cached to spare GL calls. The caches describe the program held at the moment, so
 * forget() resets them along with its name, after which build() can run again in a new context.
 */
#include "engine/backends/gl/GLProgram.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The compiler's or linker's message for a shader or a program.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so that an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

} // namespace

GLProgram::~GLProgram() {
    // After forget() the name is 0, and nothing is deleted in a context that may have reused it.
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

void GLProgram::forget() {
    _program = 0;
    _projectionLocation = -1;
    // Uniforms start at zero in a newly linked program, so zeros here match what GL will hold.
    std::fill(std::begin(_projection), std::end(_projection), 0.0f);
    _uniforms.clear();
}

GLuint GLProgram::compile(const std::string& name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        logMessage(LogLevel::Error, LogCategory::Render, "shader '%s' (%s) does not compile: %s", name.c_str(),
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before this check, so one attempt logs the errors of both.
    // glDeleteShader ignores 0.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at the next link, so they must be bound before it.
    glBindAttribLocation(program, POSITION, "a_position");
    glBindAttribLocation(program, TEX_COORD, "a_texCoord");
    glBindAttribLocation(program, COLOR, "a_color");
    glLinkProgram(program);
    // An attached shader is only marked here and goes when the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        logMessage(LogLevel::Error, LogCategory::Render, "shader '%s' does not link: %s", name.c_str(),
                   infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _projectionLocation = glGetUniformLocation(program, "u_projection");
    // Pictures are always read from texture unit 0.
    glUseProgram(program);
    // glUniform1i writes to the program in use, hence the call before it; this program is still in
    // use when build() returns.
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

void GLProgram::setProjection(float sx, float sy, float tx, float ty) {
    const float values[4] = {sx, sy, tx, ty};
    // The values belong to the program and outlast a switch to another one. Were another in use
    // here, the cache would record values this program never received.
    if (std::equal(values, values + 4, _projection)) {
        return;
    }
    std::copy(values, values + 4, _projection);
    glUniform4f(_projectionLocation, sx, sy, tx, ty);
}

GLint GLProgram::uniform(const std::string& uniformName) const {
    auto found = _uniforms.find(uniformName);
    if (found == _uniforms.end()) {
        // A missing name is cached as -1 too, which glUniform calls ignore.
        found = _uniforms.emplace(uniformName, glGetUniformLocation(_program, uniformName.c_str())).first;
    }
    return found->second;
}

} // namespace engine
