#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/render/Quad.h"

namespace engine {

/// The renderer's one vertex buffer and its quad indices. The vertices of a frame go up in one
/// piece and every draw takes a range of them: quads four vertices each through a fixed index
/// buffer that numbers QUADS_INDEXED of them, lines two. A range beyond those the indices reach
/// moves where the vertex attributes start. Needs its context current; main thread.
class GLVertexStream {
public:
    /// Quads the 16-bit indices reach from where the attributes start.
    static constexpr std::size_t QUADS_INDEXED = 16384;

    GLVertexStream() = default;
    GLVertexStream(const GLVertexStream&) = delete;
    GLVertexStream& operator=(const GLVertexStream&) = delete;

    /// Makes the buffers in the current context, binds them and describes the vertices.
    void create();
    /// The context is gone with the buffers: forgets their names.
    void forget();
    /// Deletes the buffers.
    void destroy();

    /// Replaces the buffer's vertices with `vertices`: one upload.
    void upload(const std::vector<QuadVertex>& vertices);
    /// Draws quads `first` to `first + count` of the uploaded vertices.
    void drawQuads(std::size_t first, std::size_t count);
    /// Draws lines between the uploaded vertices `first` to `first + count`, in pairs.
    void drawLines(std::size_t first, std::size_t count);

    /// Uploads and draw calls since the last call, which starts counting afresh.
    struct Submissions {
        unsigned uploads = 0;
        unsigned draws = 0;
    };
    Submissions takeSubmissions() { return std::exchange(_submitted, Submissions{}); }

private:
    void startAttributesAt(std::size_t vertex);

    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::size_t _attributesStart = 0; // the vertex that index 0 names
    Submissions _submitted;
};

} // namespace engine
