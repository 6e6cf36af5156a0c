/*
 * Captures, through OpenGL feedback mode, what a drawing callback emits, and turns the raw float
 * token stream into typed primitives whose vertices are in window space; it also offers colour
 * checks and coordinate mapping for those vertices. captureFeedback points GL at a buffer,
 * switches to GL_FEEDBACK and runs the callback. It then switches back to GL_RENDER and passes the
 * count of floats written to parseFeedback, which reads each token and its vertices through
 * readVertex. ObjectSpace copies the projection and viewport when it is built, so build it while
 * the state that drew is still current.
 */
#include "Feedback.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Floats per vertex in GL_3D_COLOR with an RGBA visual: x, y, z, r, g, b, a.
constexpr size_t VERTEX_FLOATS = 7;
/// First buffer size in floats; doubled on overflow up to the limit.
constexpr size_t FIRST_CAPACITY = size_t{1} << 18;
// Capacity doubles from 2^18 to 2^26 floats, so there are at most nine attempts, and each one runs
// the callback again.
constexpr size_t MAX_CAPACITY = size_t{1} << 26;

// Copies seven consecutive floats from `at` into a vertex and moves `at` past them, so repeated
// calls walk the buffer in order.
FeedbackVertex readVertex(const std::vector<GLfloat>& buffer, size_t& at) {
    FeedbackVertex v{buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3],
                     buffer[at + 4], buffer[at + 5], buffer[at + 6]};
    at += VERTEX_FLOATS;
    return v;
}

// Walks the token stream; an unknown token ends the parse with a test failure.
std::vector<FeedbackPrimitive> parseFeedback(const std::vector<GLfloat>& buffer, size_t used) {
    std::vector<FeedbackPrimitive> primitives;
    size_t at = 0;
    auto take = [&](FeedbackKind kind, size_t count) {
        FeedbackPrimitive p{kind, {}};
        for (size_t k = 0; k < count; ++k) p.vertices.push_back(readVertex(buffer, at));
        primitives.push_back(std::move(p));
    };
    while (at < used) {
        // Tokens are written into the float buffer as values, so each is read back by converting
        // the float to GLenum.
        const auto token = static_cast<GLenum>(buffer[at++]);
        switch (token) {
        case GL_POINT_TOKEN: take(FeedbackKind::Point, 1); break;
        case GL_LINE_TOKEN: take(FeedbackKind::Line, 2); break;
        case GL_LINE_RESET_TOKEN: take(FeedbackKind::LineReset, 2); break;
        case GL_POLYGON_TOKEN: {
            // A polygon token is followed by its vertex count; a triangle takes 1 + 1 + 3 × 7 = 23
            // floats.
            const auto count = static_cast<size_t>(buffer[at++]);
            take(FeedbackKind::Polygon, count);
            break;
        }
        case GL_BITMAP_TOKEN: take(FeedbackKind::Bitmap, 1); break;
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: take(FeedbackKind::Pixels, 1); break;
        case GL_PASS_THROUGH_TOKEN:
            // The pass-through token carries one value, which is skipped; the empty primitive
            // still keeps its place in the sequence.
            ++at;
            primitives.push_back(FeedbackPrimitive{FeedbackKind::PassThrough, {}});
            break;
        default:
            // at - 1 is the index of the unrecognised token, because `at` was already advanced
            // past it.
            ADD_FAILURE() << "unknown feedback token " << token << " at " << at - 1;
            return primitives;
        }
    }
    return primitives;
}

}  // namespace

// Feedback, then back to render mode; a negative count means the buffer was too small.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    for (size_t capacity = FIRST_CAPACITY; capacity <= MAX_CAPACITY; capacity *= 2) {
        std::vector<GLfloat> buffer(capacity);
        glFeedbackBuffer(static_cast<GLsizei>(capacity), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of floats written, or a negative value on
        // overflow, which leads to another pass with double the capacity.
        const GLint used = glRenderMode(GL_RENDER);
        if (used >= 0) return parseFeedback(buffer, static_cast<size_t>(used));
    }
    ADD_FAILURE() << "feedback needs more than " << MAX_CAPACITY << " floats";
    return {};
}

bool hasColour(const FeedbackVertex& v, float r, float g, float b, float tolerance) {
    return std::fabs(v.r - r) <= tolerance && std::fabs(v.g - g) <= tolerance && std::fabs(v.b - b) <= tolerance;
}

bool allColour(const FeedbackPrimitive& p, float r, float g, float b, float tolerance) {
    for (const FeedbackVertex& v : p.vertices)
        if (!hasColour(v, r, g, b, tolerance)) return false;
    // A primitive with no vertices, such as PassThrough, never matches a colour.
    return !p.vertices.empty();
}

ObjectSpace::ObjectSpace(const std::array<double, 16>& modelview) : modelview_(modelview) {
    // Projection and viewport are copied here; later changes to GL state do not affect this
    // mapping.
    glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
}

ObjectSpace ObjectSpace::current() {
    std::array<double, 16> modelview{};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    return ObjectSpace(modelview);
}

std::array<double, 3> ObjectSpace::toObject(const FeedbackVertex& v) const {
    std::array<double, 3> p{};
    gluUnProject(v.x, v.y, v.z, modelview_.data(), projection_.data(), viewport_.data(), &p[0], &p[1], &p[2]);
    return p;
}

std::array<double, 3> ObjectSpace::toWindow(double x, double y, double z) const {
    std::array<double, 3> w{};
    gluProject(x, y, z, modelview_.data(), projection_.data(), viewport_.data(), &w[0], &w[1], &w[2]);
    return w;
}
