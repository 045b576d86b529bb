/*
 * Streams vertices into one GL buffer and draws ranges of them as indexed quads or as lines.
 * create() has to come first, as it leaves both buffers bound for the calls that follow; upload()
 * then replaces the vertices that the draws read. Since 16-bit indices cannot number every vertex
 * of a large upload, both kinds of draw share _attributesStart, the vertex index 0 stands for, and
 * move it when a range cannot be reached from there.
 */
#include "engine/backends/gl/GLVertexStream.h"

#include <algorithm>
#include <cstddef>

#include "engine/backends/gl/GLProgram.h"

namespace engine {

namespace {

constexpr std::size_t VERTICES_PER_QUAD = 4;
constexpr std::size_t INDICES_PER_QUAD = 6;
// 16384 quads of four vertices make 65536, so the highest index is 65535, the last a GLushort can
// hold.
constexpr std::size_t VERTICES_INDEXED = GLVertexStream::QUADS_INDEXED * VERTICES_PER_QUAD;
static_assert(VERTICES_INDEXED - 1 <= 0xFFFF, "indices are 16 bits");

// GL takes offsets into the bound buffers as pointers.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

std::vector<GLushort> quadIndices(std::size_t quads) {
    std::vector<GLushort> indices;
    indices.reserve(quads * INDICES_PER_QUAD);
    for (std::size_t q = 0; q < quads; ++q) {
        auto base = static_cast<GLushort>(q * VERTICES_PER_QUAD);
        // Corners are bottom-left, bottom-right, top-left, top-right.
        for (GLushort corner : {0, 1, 2, 2, 1, 3}) {
            // Quad 1 has base 4 and gets 4, 5, 6, 6, 5, 7: two triangles sharing the bottom-right
            // to top-left diagonal.
            indices.push_back(static_cast<GLushort>(base + corner));
        }
    }
    return indices;
}

} // namespace

// The buffers stay bound, with one layout: set once, as each change of GL state costs Mesa's
// front end a revalidation on the next draw.
void GLVertexStream::create() {
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    std::vector<GLushort> indices = quadIndices(QUADS_INDEXED);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Bound before the attributes are described, as glVertexAttribPointer ties each to the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glEnableVertexAttribArray(GLProgram::POSITION);
    glEnableVertexAttribArray(GLProgram::TEX_COORD);
    glEnableVertexAttribArray(GLProgram::COLOR);
    startAttributesAt(0);
}

void GLVertexStream::forget() {
    _vertexBuffer = 0;
    _indexBuffer = 0;
    _attributesStart = 0;
}

void GLVertexStream::destroy() {
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    forget();
}

void GLVertexStream::upload(const std::vector<QuadVertex>& vertices) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    ++_submitted.uploads;
}

void GLVertexStream::drawQuads(std::size_t first, std::size_t count) {
    while (count > 0) {
        // The range is split at multiples of QUADS_INDEXED. For first 20000 and count 15000, the
        // attributes start at quad 16384, 12768 quads are drawn from index quad 3616, and the
        // other 2232 follow with the start moved to quad 32768.
        const std::size_t reachStart = first / QUADS_INDEXED * QUADS_INDEXED;
        if (_attributesStart != reachStart * VERTICES_PER_QUAD) {
            startAttributesAt(reachStart * VERTICES_PER_QUAD);
        }
        const std::size_t taken = std::min(count, reachStart + QUADS_INDEXED - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(taken * INDICES_PER_QUAD), GL_UNSIGNED_SHORT,
                       bufferOffset((first - reachStart) * INDICES_PER_QUAD * sizeof(GLushort)));
        ++_submitted.draws;
        first += taken;
        count -= taken;
    }
}

void GLVertexStream::drawLines(std::size_t first, std::size_t count) {
    // Lines use no indices, so a start at or before `first` serves; a later one would make the
    // subtraction below wrap around.
    if (first < _attributesStart) {
        startAttributesAt(first);
    }
    glDrawArrays(GL_LINES, static_cast<GLint>(first - _attributesStart), static_cast<GLsizei>(count));
    ++_submitted.draws;
}

void GLVertexStream::startAttributesAt(std::size_t vertex) {
    const std::size_t start = vertex * sizeof(QuadVertex);
    auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(start + offsetof(QuadVertex, position)));
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(start + offsetof(QuadVertex, texCoord)));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(start + offsetof(QuadVertex, color)));
    _attributesStart = vertex;
}

} // namespace engine
