/*
 * Reproduces the flat view's camera as a projective map between grid cells and screen pixels, and
 * uses it to score wave patterns from either a screenshot or a simulated screen. View folds the
 * renderer's point layout, look-at and perspective into one 3×3 matrix on (i, j, 1) and inverts
 * it, so each canvas pixel can be traced back to the cell whose square covers it. Reading totals
 * per-cell activity, the red channel's distance from calm water. It reads it either from a Picture
 * inside the canvas that findCanvas locates, or from a Screen that colours cells straight from a
 * WaveField through Screen::show. The measures split water cells into two regions and compare
 * their mean activity, and Expectation parses a measure's words, a chosen value and a bound, then
 * checks a Reading against them.
 */
#include "FlatView.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace flat {

namespace {

// The flat view's camera and point layout, as render/Views2D.cpp draws it.
constexpr double EYE_X = 5.0, EYE_Z = 90.0;
constexpr double FIELD_OF_VIEW_DEGREES = 30.0;
constexpr double SCALE = 25.0;
// For a 700-pixel-high canvas a point is 700 × 0.014285714 × 2 ≈ 20 pixels.
constexpr float CELL_FRACTION = 0.014285714f;  // a point is two of these of the canvas height
constexpr double PI = 3.141592653589793;
/// A cell's square reaches this far (in cells) right of and below its position
/// before its neighbours' cover it (half its size less the spacing, in the middle).
constexpr double SHOWN_REACH = 0.04;

/// Wavelength of a source's rings in cells, measured with the field library
/// (zero crossings of steady rings; period 45 steps).
constexpr double WAVELENGTH = 7.4;
/// Half-width of the bands along predicted lines, in wavelengths of path difference.
constexpr double BAND = 0.1;
/// Red of calm water: 0.2 of full (the flat view's colour at rest).
constexpr double CALM_RED = 51.0;
/// A wall's colour (0.8, 0.6, 0.4); water shows it only at a displacement of
/// 0.03 exactly, so pixels this close to it are taken for wall.
constexpr probe::Rgb WALL = {204, 153, 102};
// A pixel within 2 levels of the wall colour in every channel counts as wall.
constexpr int WALL_TOLERANCE = 2;
/// The water's colour: (20 m, 15 m, 10 m) with m the displacement plus 0.01.
constexpr double COLOUR_OFFSET = 0.01;
constexpr double RED_SCALE = 20.0, GREEN_SCALE = 15.0, BLUE_SCALE = 10.0;
/// Colour levels of a full channel.
constexpr double LEVELS = 255.0;
/// The water the measures look at: cells clear of the border strip that the
/// step holds at rest (indices 0 ... 2 and 68 ... 70).
constexpr double WATER_FIRST = 4.0, WATER_LAST = 66.0;
/// Directions behind an opening, in degrees from straight on.
constexpr double FRONT_DEGREES = 20.0, SIDE_FIRST_DEGREES = 45.0, SIDE_LAST_DEGREES = 70.0;
/// Samples along a ray, in cells.
constexpr double RAY_STEP = 0.25;
/// The lit cone and the shadow keep these margins from the cone's edge, in cells.
constexpr double LIT_INSET = 3.0, SHADOW_OUTSET = 4.0, SHADOW_CLEARANCE = 2.0;

using Vec3 = double[3];

double dot(const Vec3 a, const Vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Computes the inverse as the adjugate over the determinant; only an exactly zero determinant is
// rejected.
void invert(const double a[3][3], double out[3][3]) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (det == 0.0) throw std::runtime_error("flat view: singular camera");
    out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
}

bool inWater(const Cell& c) {
    // Both indices must lie in 4 ... 66 inclusive.
    return c.i >= WATER_FIRST && c.i <= WATER_LAST && c.j >= WATER_FIRST && c.j <= WATER_LAST;
}

double distance(const Cell& a, const Cell& b) { return std::hypot(a.i - b.i, a.j - b.j); }

// Adds the water pixels of every cell to the part `part` assigns the cell to
// (0 first, 1 second, else none).
template <typename Part>
Contrast contrast(const Reading& reading, Part part) {
    double sum[2] = {0, 0};
    long count[2] = {0, 0};
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j) {
            const Cell cell{static_cast<double>(i), static_cast<double>(j)};
            // Cells with no pixels or outside the water are skipped; each mean weights cells by
            // pixels, dividing summed activity by summed pixel counts rather than averaging per
            // cell.
            if (!reading.pixelsOf(i, j) || !inWater(cell)) continue;
            const int k = part(cell);
            if (k != 0 && k != 1) continue;
            sum[k] += reading.activitySumOf(i, j);
            count[k] += reading.pixelsOf(i, j);
        }
    Contrast result;
    result.firstPixels = count[0];
    result.secondPixels = count[1];
    // Throws when either region collected no pixels, which also keeps the divisions below from
    // dividing by zero.
    if (!count[0] || !count[1]) throw std::runtime_error("flat view: a region has no pixels");
    result.first = sum[0] / count[0];
    result.second = sum[1] / count[1];
    return result;
}

// The flat cell index of a whole cell position, or -1 outside the field.
int indexOf(const Cell& c) {
    // Positions are truncated to whole cells; negative positions and those past GRID_LAST yield
    // -1.
    if (c.i < 0 || c.j < 0 || c.i > GRID_LAST || c.j > GRID_LAST) return -1;
    return ::cellAt(static_cast<int>(c.i), static_cast<int>(c.j));
}

// A non-positive denominator gives HUGE_VAL instead of a quotient.
double ratio(double over, double under) { return under > 0 ? over / under : HUGE_VAL; }

}  // namespace

View::View(const probe::Region& canvas) : area(canvas) {
    const double w = canvas.width, h = canvas.height;
    if (canvas.width <= 0 || canvas.height <= 0) throw std::invalid_argument("flat view: empty canvas");
    // The renderer's point size and steps, in its float arithmetic.
    const float point = static_cast<float>(h * static_cast<double>(CELL_FRACTION) * 2.0);
    // Steps are rounded through float as the renderer does; a 700 × 700 canvas gives dx = dy = 20
    // / 700 ≈ 0.0286.
    const double dx = static_cast<float>(static_cast<double>(point) / canvas.width);
    const double dy = static_cast<float>(static_cast<double>(point) / canvas.height);
    const double aspect = std::max(canvas.width / canvas.height, 1);
    // Scene point of cell (i, j): X = 25 (-1 + i dx), Y = 25 (-1 + (j - 1) dy), as
    // linear forms in (i, j, 1).
    const double X[3] = {SCALE * dx, 0, -SCALE};
    // Expanding 25 (-1 + (j - 1) dy) gives 25 dy j - 25 (1 + dy), hence this constant term.
    const double Y[3] = {0, SCALE * dy, -SCALE * (1 + dy)};
    // gluLookAt from (5, 0, 90) at the origin, y up.
    const double length = std::hypot(EYE_X, EYE_Z);
    const double f[3] = {-EYE_X / length, 0, -EYE_Z / length};
    // s is f crossed with up (0, 1, 0), and u is s crossed with f: the orthonormal frame gluLookAt
    // builds.
    const double s[3] = {-f[2], 0, f[0]};
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double eye[3] = {EYE_X, 0, EYE_Z};
    // Eye coordinates v . (P - eye) as linear forms in (i, j, 1).
    auto eyeForm = [&](const double v[3], double out[3]) {
        for (int k = 0; k < 3; ++k) out[k] = v[0] * X[k] + v[1] * Y[k];
        // Subtracting v · eye turns v · P into v · (P - eye) for every cell.
        out[2] -= dot(v, eye);
    };
    double xe[3], ye[3], fe[3];
    eyeForm(s, xe);
    eyeForm(u, ye);
    eyeForm(f, fe);  // -z in eye space: the clip w
    // g = cot(15°) ≈ 3.732, the focal factor gluPerspective uses for a 30° field of view.
    const double g = 1.0 / std::tan(FIELD_OF_VIEW_DEGREES / 2 * PI / 180);
    for (int k = 0; k < 3; ++k) {
        const double cx = g / aspect * xe[k], cy = g * ye[k], cw = fe[k];
        // Picture x = canvas.x + (ndc x + 1) w / 2; picture y = canvas.y + h - (ndc y + 1) h / 2.
        forward[0][k] = canvas.x * cw + w / 2 * (cx + cw);
        forward[1][k] = (canvas.y + h) * cw - h / 2 * (cy + cw);
        forward[2][k] = cw;
    }
    // The inverse takes homogeneous pixel coordinates back to (i, j, 1) up to scale; a singular
    // matrix throws.
    invert(forward, inverse);
}

void View::pixelOf(const Cell& cell, double& x, double& y) const {
    const double p[3] = {cell.i, cell.j, 1};
    const double w = dot(forward[2], p);
    x = dot(forward[0], p) / w;
    y = dot(forward[1], p) / w;
}

Cell View::cellAt(int x, int y) const {
    // Maps the pixel's centre, hence the half-pixel offsets.
    const double p[3] = {x + 0.5, y + 0.5, 1};
    const double w = dot(inverse[2], p);
    return {dot(inverse[0], p) / w, dot(inverse[1], p) / w};
}

Cell View::shownAt(int x, int y) const {
    const Cell at = cellAt(x, y);
    // A cell's square spans i - 0.96 ... i + 0.04 and j - 0.04 ... j + 0.96 in cell units; a pixel
    // mapping to (4.97, 6.98) gives ceil(4.93) = 5 and floor(7.02) = 7.
    return {std::ceil(at.i - SHOWN_REACH), std::floor(at.j + SHOWN_REACH)};
}

void View::pixelShowing(const Cell& cell, int& x, int& y) const {
    double px = 0, py = 0;
    // Offsetting the cell by -0.5 in i and +0.5 in j lands near the middle of the square that
    // shownAt assigns to it.
    pixelOf({cell.i - 0.5, cell.j + 0.5}, px, py);
    x = static_cast<int>(std::floor(px));
    y = static_cast<int>(std::floor(py));
}

// Walks the window tree depth first with an explicit stack and keeps the largest viewable leaf
// window below `window`, its origin translated into `window`'s coordinates; a later window
// replaces the best only when strictly larger.
probe::Region findCanvas(Display* display, Window window) {
    probe::Region best;
    long bestArea = 0;
    std::vector<Window> pending{window};
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        // A window whose tree cannot be queried is dropped along with its subtree.
        if (!XQueryTree(display, w, &root, &parent, &children, &n)) continue;
        for (unsigned int k = 0; k < n; ++k) pending.push_back(children[k]);
        if (children) XFree(children);
        XWindowAttributes a{};
        // Windows with children, the starting window itself and windows that are not viewable are
        // never candidates.
        if (n || w == window || !XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) continue;
        const long area = static_cast<long>(a.width) * a.height;
        if (area <= bestArea) continue;
        Window child = 0;
        probe::Region r;
        if (!XTranslateCoordinates(display, w, window, 0, 0, &r.x, &r.y, &child)) continue;
        r.width = a.width;
        r.height = a.height;
        best = r;
        bestArea = area;
    }
    if (!bestArea) throw std::runtime_error("flat view: no canvas in the window");
    return best;
}

double activity(const probe::Rgb& p) {
    // Wall-coloured pixels return -1 so callers can exclude them; otherwise a red of 71 gives
    // activity 20.
    if (std::abs(p.r - WALL.r) <= WALL_TOLERANCE && std::abs(p.g - WALL.g) <= WALL_TOLERANCE &&
        std::abs(p.b - WALL.b) <= WALL_TOLERANCE)
        return -1;
    return std::fabs(p.r - CALM_RED);
}

namespace {

// One channel of the water's colour: the renderer's float product, clamped by
// OpenGL and stored in 8 bits, rounded to nearest.
int level(double scale, float displacement) {
    // At rest m = 0.01, so red is 20 × 0.01 = 0.2 of full, 51 levels, which is CALM_RED; a
    // displacement of 0.04 or more saturates red at 255, and one below -0.01 clamps it to 0.
    const double m = static_cast<double>(displacement) + COLOUR_OFFSET;
    const float c = std::clamp(static_cast<float>(scale * m), 0.0f, 1.0f);
    return static_cast<int>(std::lround(static_cast<double>(c) * LEVELS));
}

}  // namespace

probe::Rgb cellColour(float displacement, bool wall) {
    if (wall) return WALL;
    return {level(RED_SCALE, displacement), level(GREEN_SCALE, displacement), level(BLUE_SCALE, displacement)};
}

// Gives the red channel alone, the same value as cellColour(...).r.
int cellRed(float displacement, bool wall) { return wall ? WALL.r : level(RED_SCALE, displacement); }

Reading::Reading(const probe::Picture& shot, const View& view) : lens(view), picture(&shot) {
    // Two passes over the canvas clipped to the picture: the first marks every cell that shows and
    // sums the activity of its non-wall pixels; wall pixels mark their cell shown but add nothing.
    std::array<bool, GRID_CELLS> shown{};
    const probe::Region& c = view.canvas();
    for (int y = std::max(c.y, 0); y < std::min(c.y + c.height, shot.height()); ++y)
        for (int x = std::max(c.x, 0); x < std::min(c.x + c.width, shot.width()); ++x) {
            const int k = indexOf(view.shownAt(x, y));
            if (k < 0) continue;
            shown[k] = true;
            const double a = activity(shot.at(x, y));
            if (a < 0) continue;
            sum[k] += a;
            ++count[k];
        }
    // The pixel in the middle of each cell's square, by the square's own
    // pixels: the mean of the pixels that show the cell, rounded.
    std::array<double, GRID_CELLS> sx{}, sy{};
    std::array<long, GRID_CELLS> n{};
    // Uses the same bounds and mapping as the first pass, so every cell marked shown has n[k] of
    // at least one.
    for (int y = std::max(c.y, 0); y < std::min(c.y + c.height, shot.height()); ++y)
        for (int x = std::max(c.x, 0); x < std::min(c.x + c.width, shot.width()); ++x) {
            const int k = indexOf(view.shownAt(x, y));
            if (k < 0) continue;
            sx[k] += x;
            sy[k] += y;
            ++n[k];
        }
    // Cells that show on no pixel keep centreRed -1.
    centreRed.fill(-1.0);
    for (int k = 0; k < GRID_CELLS; ++k)
        if (shown[k]) centreRed[k] = shot.at(static_cast<int>(sx[k] / n[k]), static_cast<int>(sy[k] / n[k])).r;
}

// Only the view and screen are set here; Screen::show fills the per-cell sums, counts and centre
// reds.
Reading::Reading(const Screen& layout) : lens(layout.view()), screen(&layout) {}

// Mean activity over the cell's non-wall pixels, or 0 when none was counted.
double Reading::activityOf(int i, int j) const {
    const int k = ::cellAt(i, j);
    return count[k] ? sum[k] / count[k] : 0.0;
}

int Reading::redAt(int x, int y) const {
    // Coordinates are window coordinates; a reading backed by a picture also checks the picture's
    // bounds.
    const probe::Region& c = lens.canvas();
    if (x < c.x || y < c.y || x >= c.x + c.width || y >= c.y + c.height ||
        (picture && (x < 0 || y < 0 || x >= picture->width() || y >= picture->height())))
        throw std::runtime_error("flat view: a pixel outside the canvas");
    if (picture) return picture->at(x, y).r;
    // Without a picture, red comes from the cell colour last stored by Screen::show, or 0 where no
    // cell shows.
    const int k = screen->cellShownAt(x, y);
    return k < 0 ? 0 : screen->red[k];
}

// Precomputes which cell each canvas pixel shows, row by row with stride width (-1 for none), and
// how many pixels each cell covers.
Screen::Screen(const View& view) : lens(view) {
    const probe::Region& c = view.canvas();
    shown.assign(static_cast<size_t>(c.width) * c.height, -1);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int k = indexOf(view.shownAt(c.x + x, c.y + y));
            shown[static_cast<size_t>(y) * c.width + x] = k;
            if (k >= 0) ++pixels[k];
        }
}

probe::Picture Screen::draw(const WaveField& field) const {
    const probe::Region& c = lens.canvas();
    // The picture uses canvas-local coordinates from (0, 0); pixels showing no cell are left as
    // Picture creates them.
    probe::Picture picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int k = shown[static_cast<size_t>(y) * c.width + x];
            if (k >= 0) picture.set(x, y, cellColour(field.displacement[k], (field.cellFlags[k] & CELL_WALL) != 0));
        }
    return picture;
}

int Screen::cellShownAt(int x, int y) const {
    const probe::Region& c = lens.canvas();
    if (x < c.x || y < c.y || x >= c.x + c.width || y >= c.y + c.height) return -1;
    // Converts window coordinates to the canvas-local index the constructor filled.
    return shown[static_cast<size_t>(y - c.y) * c.width + (x - c.x)];
}

// Fills a Reading as if the screen showed the field, without drawing: each cell's one colour
// counts once per pixel it covers, so sum is activity × pixels, as the picture constructor would
// total for a square of one colour.
Reading Screen::show(const WaveField& field) const {
    Reading r(*this);
    for (int k = 0; k < GRID_CELLS; ++k) {
        const probe::Rgb colour = cellColour(field.displacement[k], (field.cellFlags[k] & CELL_WALL) != 0);
        // The red is stored on the screen so that redAt on the returned reading can look it up by
        // pixel.
        red[k] = colour.r;
        r.centreRed[k] = pixels[k] ? colour.r : -1.0;
        const double a = activity(colour);
        // Wall cells and cells covering no pixels keep a zero count, so activityOf returns 0 for
        // them.
        if (a < 0 || !pixels[k]) continue;
        r.count[k] = pixels[k];
        r.sum[k] = a * pixels[k];
    }
    return r;
}

std::vector<double> cellActivity(const Reading& reading, const std::vector<Cell>& cells) {
    std::vector<double> result;
    for (const Cell& cell : cells) {
        // Positions are floored to the cell they fall in; any outside the field throws rather than
        // being skipped.
        const int k = indexOf({std::floor(cell.i), std::floor(cell.j)});
        if (k < 0) throw std::invalid_argument("flat view: a cell outside the field");
        result.push_back(reading.activityOf(k / GRID_N, k % GRID_N));
    }
    return result;
}

// Scores interference between sources a and b: cells inside the column and row spans, at distance
// rmin ... rmax from the midpoint and within the sector around the perpendicular bisector, are
// sorted by path difference in wavelengths.
Contrast nodalLines(const Reading& reading, Cell a, Cell b, Phase phase, double rmin, double rmax, Span columns,
                    Span rows, double sector) {
    const double offset = phase == Phase::OPPOSITE ? 0.5 : 0.0;  // of a period between the swings
    const Cell mid{(a.i + b.i) / 2, (a.j + b.j) / 2};
    const double length = distance(a, b);
    const double ui = (b.i - a.i) / length, uj = (b.j - a.j) / length;
    Contrast c = contrast(reading, [&](const Cell& p) {
        if (!columns.holds(p.i) || !rows.holds(p.j)) return -1;
        const double r = distance(p, mid);
        if (r < rmin || r > rmax) return -1;
        // The projection onto the a-to-b axis may be at most r × sector, which keeps cells within
        // asin(sector) of the bisector.
        if (std::fabs((p.i - mid.i) * ui + (p.j - mid.j) * uj) > r * sector) return -1;
        // With the same phase, a path difference of 3.7 cells is half a wavelength, frac 0.5, in
        // the first part; with opposite phase the 0.5 offset moves it to frac 0, in the second
        // part.
        const double delta = (distance(p, a) - distance(p, b)) / WAVELENGTH + offset;
        const double frac = delta - std::floor(delta);
        if (std::fabs(frac - 0.5) < BAND) return 0;
        if (frac < BAND || frac > 1 - BAND) return 1;
        return -1;
    });
    // ratio and difference put the second part over the first.
    c.ratio = ratio(c.second, c.first);
    c.difference = c.second - c.first;
    return c;
}

Contrast fan(const Reading& reading, Cell opening, double rmin, double rmax) {
    // Cells less than two rows past the opening are ignored; angles are measured from the +j
    // direction and folded to both sides.
    Contrast c = contrast(reading, [&](const Cell& p) {
        if (p.j < opening.j + 2) return -1;
        const double r = distance(p, opening);
        if (r < rmin || r > rmax) return -1;
        const double degrees = std::fabs(std::atan2(p.i - opening.i, p.j - opening.j)) * 180 / PI;
        if (degrees < FRONT_DEGREES) return 0;
        // A cell with equal i and j offsets lies at exactly 45° and falls in neither part, because
        // both bounds are strict.
        if (degrees > SIDE_FIRST_DEGREES && degrees < SIDE_LAST_DEGREES) return 1;
        return -1;
    });
    c.ratio = ratio(c.second, c.first);
    c.difference = c.second - c.first;
    return c;
}

// Samples red along three rays from the opening, one straight along +j and two at ±degrees, and
// returns the smaller Pearson correlation of the straight profile with either side profile.
double ringCorrelation(const Reading& reading, Cell opening, double degrees, double rmin, double rmax) {
    // The red's signed distance from calm water at a cell position.
    auto red = [&](const Cell& at) {
        // The pixel in the middle of the square where the cell nearest `at` shows.
        double x = 0, y = 0;
        // Uses the same square-centre offset as pixelShowing.
        reading.view().pixelOf({at.i - 0.5, at.j + 0.5}, x, y);
        return reading.redAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) - CALM_RED;
    };
    auto profile = [&](double radians) {
        std::vector<double> values;
        // Samples every 0.25 cells inclusive; rmin 5 and rmax 15 give 41 samples per ray, the same
        // count on all three rays.
        for (double r = rmin; r <= rmax; r += RAY_STEP)
            values.push_back(red({opening.i + r * std::sin(radians), opening.j + r * std::cos(radians)}));
        return values;
    };
    auto correlation = [](const std::vector<double>& a, const std::vector<double>& b) {
        double ma = 0, mb = 0;
        for (size_t k = 0; k < a.size(); ++k) ma += a[k], mb += b[k];
        ma /= a.size();
        mb /= b.size();
        double ab = 0, aa = 0, bb = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            ab += (a[k] - ma) * (b[k] - mb);
            aa += (a[k] - ma) * (a[k] - ma);
            bb += (b[k] - mb) * (b[k] - mb);
        }
        // A constant profile has no variance and yields a correlation of 0.
        return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
    };
    const std::vector<double> ahead = profile(0);
    const double side = degrees * PI / 180;
    return std::min(correlation(ahead, profile(-side)), correlation(ahead, profile(side)));
}

// Sorts cells behind the opening by their lateral offset from the cone of rays from the source
// through the gap, which widens in proportion to the distance from the source in j.
Contrast shadow(const Reading& reading, Cell source, Cell opening, double halfGap, double rmin, double rmax) {
    const double wallDistance = opening.j - source.j;
    Contrast c = contrast(reading, [&](const Cell& p) {
        if (p.j < opening.j + 2) return -1;
        const double rho = distance(p, source);
        // Radii are counted from the source and shifted by its distance to the wall.
        if (rho < wallDistance + rmin || rho > wallDistance + rmax) return -1;
        // Across the cone of rays from the source through the opening, from its axis.
        const double widening = (p.j - source.j) / wallDistance;
        const double off = std::fabs(p.i - (source.i + (opening.i - source.i) * widening));
        if (off < (halfGap - LIT_INSET) * widening) return 0;
        // Source at j 10, opening at j 30, halfGap 8, cell at j 50: widening is 2, so the cell is
        // lit if off < 10 and shadowed if off > 26.
        if (off > (halfGap + SHADOW_OUTSET) * widening + SHADOW_CLEARANCE) return 1;
        return -1;
    });
    // Here the ratio is lit over shadowed, first over second, the reverse of the other measures.
    c.ratio = ratio(c.first, c.second);
    c.difference = c.first - c.second;
    return c;
}

Cell parseCell(const std::string& text) {
    Cell c;
    char tail = 0;
    // The trailing %c raises the match count to 3 for any extra text, so 3,4 parses but 3,4x is
    // rejected.
    if (std::sscanf(text.c_str(), "%lf,%lf%c", &c.i, &c.j, &tail) != 2)
        throw std::invalid_argument("bad cell (want I,J): " + text);
    return c;
}

double parseNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Rejects text that holds no number or has characters after it.
    if (end == text.c_str() || *end) throw std::invalid_argument("bad number: " + text);
    return v;
}

Span parseSpan(const std::string& text) {
    Span s;
    char tail = 0;
    // Spans whose last lies below their first are rejected too.
    if (std::sscanf(text.c_str(), "%lf-%lf%c", &s.first, &s.last, &tail) != 2 || s.last < s.first)
        throw std::invalid_argument("bad span (want FIRST-LAST): " + text);
    return s;
}

namespace {

/// Each measure's name and the number of its arguments.
struct MeasureForm {
    const char* name;
    size_t arguments;
};
// Arities count the words after the measure's name.
constexpr MeasureForm MEASURES[] = {{"nodes", 8}, {"fan", 3}, {"rings", 4}, {"shadow", 5}};
constexpr const char* VALUE_NAMES[] = {"first", "second", "ratio", "levels"};

Phase phaseOf(const std::string& word) {
    if (word == "same") return Phase::SAME;
    if (word == "opposite") return Phase::OPPOSITE;
    throw std::invalid_argument("nodes: want same or opposite, not " + word);
}

}  // namespace

// Reads one expectation starting at args[at] and advances `at` past its words, so several can be
// read from one argument list.
Expectation Expectation::parse(const std::vector<std::string>& args, size_t& at) {
    if (at >= args.size()) throw std::invalid_argument("want a measure (nodes, fan, rings or shadow)");
    size_t arity = 0;
    for (const MeasureForm& form : MEASURES)
        if (args[at] == form.name) arity = form.arguments;
    if (!arity) throw std::invalid_argument("unknown measure: " + args[at]);
    // Needs the name, its arguments, then the value, operator and bound; fan takes 1 + 3 + 3 = 7
    // words.
    if (at + 1 + arity + 3 > args.size()) throw std::invalid_argument("measure " + args[at] + ": too few words");
    Expectation e;
    // words keeps the name and its arguments, which measure parses again on each call.
    e.words.assign(args.begin() + static_cast<long>(at), args.begin() + static_cast<long>(at + 1 + arity));
    at += 1 + arity;
    const std::string& value = args[at++];
    if (value == "first") e.value = FIRST;
    else if (value == "second") e.value = SECOND;
    else if (value == "ratio") e.value = RATIO;
    else if (value == "levels") e.value = LEVELS_APART;
    else throw std::invalid_argument("want first, second, ratio or levels, not " + value);
    const std::string& op = args[at++];
    if (op != ">=" && op != "<=") throw std::invalid_argument("want >= or <=, not " + op);
    e.atLeast = op == ">=";
    e.bound = parseNumber(args[at++]);
    // Called only to reject a bad phase word at parse time; the result is discarded.
    if (e.words[0] == "nodes") phaseOf(e.words[3]);
    if (e.words[0] == "rings" && e.value != RATIO) throw std::invalid_argument("rings: only its ratio is bounded");
    return e;
}

Contrast Expectation::measure(const Reading& reading) const {
    const std::vector<std::string>& w = words;
    auto n = [&](size_t k) { return parseNumber(w[k]); };
    if (w[0] == "nodes")
        return nodalLines(reading, parseCell(w[1]), parseCell(w[2]), phaseOf(w[3]), n(4), n(5), parseSpan(w[6]),
                          parseSpan(w[7]), n(8));
    if (w[0] == "fan") return fan(reading, parseCell(w[1]), n(2), n(3));
    if (w[0] == "shadow") return shadow(reading, parseCell(w[1]), parseCell(w[2]), n(3), n(4), n(5));
    // Any other name reaches here as rings, which sets only ratio; parse admits only the four
    // names.
    Contrast c;
    c.ratio = ringCorrelation(reading, parseCell(w[1]), n(2), n(3), n(4));
    return c;
}

double Expectation::valueOf(const Contrast& c) const {
    switch (value) {
    case FIRST: return c.first;
    case SECOND: return c.second;
    case RATIO: return c.ratio;
    case LEVELS_APART: return c.difference;
    }
    // Reached only for a value outside the four enumerators.
    return c.ratio;
}

bool Expectation::holds(const Contrast& c) const {
    const double v = valueOf(c);
    return atLeast ? v >= bound : v <= bound;
}

std::string Expectation::text() const {
    std::string t;
    for (const std::string& w : words) t += w + " ";
    char tail[64];
    // VALUE_NAMES is indexed by value, so its order must match the enumerators FIRST, SECOND,
    // RATIO, LEVELS_APART.
    std::snprintf(tail, sizeof tail, "%s %s %g", VALUE_NAMES[value], atLeast ? ">=" : "<=", bound);
    return t + tail;
}

}  // namespace flat
