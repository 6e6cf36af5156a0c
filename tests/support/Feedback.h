// What a renderer emitted, captured with OpenGL's feedback mode: every point,
// line segment and polygon after transformation and clipping, each vertex in
// window coordinates with its colour.
#ifndef PLIMO_TESTS_FEEDBACK_H
#define PLIMO_TESTS_FEEDBACK_H

#include <array>
#include <functional>
#include <vector>

/// One vertex as feedback reports it: window x and y in pixels, depth z in
/// 0 ... 1, and the RGBA colour (clamped to 0 ... 1).
struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
};

/// Kinds of feedback primitive. A line strip or GL_LINES block reports one
/// segment each; `LineReset` marks a segment that starts a new line (stipple
/// reset). Polygons are reported as the implementation breaks them up (Mesa
/// sends triangles).
enum class FeedbackKind { Point, Line, LineReset, Polygon, Bitmap, Pixels, PassThrough };

struct FeedbackPrimitive {
    FeedbackKind kind;
    std::vector<FeedbackVertex> vertices;  ///< empty for PassThrough
};

/// Runs `draw` in feedback mode (GL_3D_COLOR) in the current context and
/// returns the primitives it emitted, in order. Nothing reaches the
/// framebuffer. `draw` is run again with a larger buffer if it overflows.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

/// True when a vertex's RGB colour is (r, g, b) within `tolerance`.
bool hasColour(const FeedbackVertex& v, float r, float g, float b, float tolerance = 1e-4f);

/// True when every vertex of the primitive has the colour.
bool allColour(const FeedbackPrimitive& p, float r, float g, float b, float tolerance = 1e-4f);

/// Maps between object coordinates and the window coordinates that feedback
/// reports, through a given object-to-eye matrix and the projection and
/// viewport current when it is constructed.
class ObjectSpace {
public:
    /// `modelview`: column-major object-to-eye matrix, as glGetDoublev gives it.
    explicit ObjectSpace(const std::array<double, 16>& modelview);
    /// The current modelview matrix, projection and viewport.
    static ObjectSpace current();

    /// Object coordinates of a feedback vertex.
    std::array<double, 3> toObject(const FeedbackVertex& v) const;
    /// Window coordinates (x, y, depth) of an object point.
    std::array<double, 3> toWindow(double x, double y, double z) const;

private:
    std::array<double, 16> modelview_;
    std::array<double, 16> projection_;
    std::array<int, 4> viewport_;
};

#endif
