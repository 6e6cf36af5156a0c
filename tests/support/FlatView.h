// The flat view ("Prosty 2D") as the screen shows it: where each cell of the
// field lands in the simulation canvas, what each cell looks like (read from a
// screenshot, or from a field drawn as the program draws it), and the measures
// the lesson test takes of that picture (how far the water's colour is from
// calm water, along the lines theory predicts). Used by lesson_probe.
#ifndef PLIMO_TESTS_FLATVIEW_H
#define PLIMO_TESTS_FLATVIEW_H

#include "ScreenProbe.h"
#include "WaveField.h"

#include <array>
#include <vector>

namespace flat {

/// A position in cell units: cell (i, j) of the field is drawn centred on (i, j).
struct Cell {
    double i = 0, j = 0;
};

/// The flat view's camera for a simulation canvas at `canvas` of the picture.
class View {
public:
    explicit View(const probe::Region& canvas);
    /// The pixel (x right, y down, in the picture) on which the centre of `cell` lands.
    void pixelOf(const Cell& cell, double& x, double& y) const;
    /// The cell position (continuous) at the centre of pixel (x, y) of the picture.
    Cell cellAt(int x, int y) const;
    /// The cell whose colour pixel (x, y) shows (whole indices). Each cell is a
    /// square point twice its spacing, centred on its position; where points
    /// overlap, the one nearer the camera stays (the eye is right of the middle,
    /// so the right neighbour), or at equal depth the one drawn first (the row
    /// below). So a cell shows in the square left of and above its position.
    Cell shownAt(int x, int y) const;
    /// A pixel in the middle of the square where `cell` (whole indices) shows.
    void pixelShowing(const Cell& cell, int& x, int& y) const;
    const probe::Region& canvas() const { return area; }

private:
    probe::Region area;
    double forward[3][3];  // picture position (homogeneous) of the cell position (i, j, 1)
    double inverse[3][3];  // cell position (homogeneous) of a picture position
};

/// The simulation canvas of main window `window`: its largest mapped window
/// without children, relative to the window's own picture.
probe::Region findCanvas(Display* display, Window window);

/// How far a pixel is from calm water: the distance of its red from the calm
/// dark brown's (0 ... 204; crests go up to white, troughs down to black).
/// Negative for pixels of a wall or of no water at all.
double activity(const probe::Rgb& pixel);

/// The colour the flat view gives a cell of `displacement` (or a wall), as the
/// screen stores it: the renderer's float colour clamped and rounded to 8 bits.
probe::Rgb cellColour(float displacement, bool wall);
/// Its red alone.
int cellRed(float displacement, bool wall);

class Screen;

/// What the flat view shows of each cell: how many pixels show it (those of a
/// wall's colour left out) and their summed activity; and the red of any
/// pixel. Read from a screenshot, or made by a `Screen` from a field.
class Reading {
public:
    /// The cells as `picture` shows them; `view` places the canvas in it. The
    /// picture must outlive the reading.
    Reading(const probe::Picture& picture, const View& view);

    const View& view() const { return lens; }
    /// Mean activity of the pixels that show cell (i, j); 0 where none do.
    double activityOf(int i, int j) const;
    /// Pixels that show cell (i, j) in a water colour, and their summed activity.
    long pixelsOf(int i, int j) const { return count[cellAt(i, j)]; }
    double activitySumOf(int i, int j) const { return sum[cellAt(i, j)]; }
    /// Red of pixel (x, y) of the picture (0 ... 255).
    int redAt(int x, int y) const;
    /// Red of the pixel in the middle of the square where cell (i, j) shows,
    /// clear of the edges where a pixel may take a neighbour's colour; -1
    /// where no pixel shows the cell.
    double redOf(int i, int j) const { return centreRed[cellAt(i, j)]; }

private:
    friend class Screen;
    explicit Reading(const Screen& screen);

    View lens;
    const probe::Picture* picture = nullptr;  // the screenshot; null for a made reading
    const Screen* screen = nullptr;           // the layout of a made reading
    std::array<long, GRID_CELLS> count{};
    std::array<double, GRID_CELLS> sum{};
    std::array<double, GRID_CELLS> centreRed{};
};

/// The flat view of one canvas size, laid out once: which cell every pixel
/// shows. Makes the reading a screenshot of a field would give, thousands of
/// times faster than drawing it.
class Screen {
public:
    explicit Screen(const View& view);
    /// The reading of `field` as the flat view would draw it on this canvas.
    Reading show(const WaveField& field) const;
    /// `field` drawn as the flat view draws it: the canvas alone, black where
    /// no cell shows.
    probe::Picture draw(const WaveField& field) const;
    /// The cell (flat index) pixel (x, y) of the picture shows; -1 for none.
    int cellShownAt(int x, int y) const;
    const View& view() const { return lens; }

private:
    friend class Reading;
    View lens;
    std::vector<int> shown;                 // flat cell index per canvas pixel, -1 outside the field
    std::array<long, GRID_CELLS> pixels{};  // pixels showing each cell
    mutable std::array<int, GRID_CELLS> red{};  // red of each cell in the last `show`
};

/// Mean activity of the pixels that show each cell.
std::vector<double> cellActivity(const Reading& reading, const std::vector<Cell>& cells);

/// Mean activities in two parts of the water, their ratio and how many colour
/// levels apart they are (the brighter part's less the calmer's: a picture
/// reads on a projector by the difference, not by the ratio). The ring
/// correlation gives only a ratio (the rest stays 0).
struct Contrast {
    double first = 0, second = 0, ratio = 0, difference = 0;
    long firstPixels = 0, secondPixels = 0;
};

/// A span of cell indices, both ends included.
struct Span {
    double first = 0, last = 0;
    bool holds(double k) const { return k >= first && k <= last; }
};

/// How two sources swing: alike, or oppositely (a source and its mirror image).
enum class Phase { SAME, OPPOSITE };

/// Two sources `a` and `b` that swing as `phase` says: pixels within `rmin`
/// ... `rmax` cells of their midpoint, in the columns and rows given, at most
/// `sector` × r from the perpendicular bisector along the line joining them.
/// First: along the lines where their path difference (with the swings'
/// offset) is a whole number of wavelengths and a half (the predicted nodal
/// lines); second: a whole number. The ratio is second / first: bright
/// between the lines against calm on them.
Contrast nodalLines(const Reading& reading, Cell a, Cell b, Phase phase, double rmin, double rmax, Span columns,
                    Span rows, double sector);

/// Behind an opening centred at `opening` (its wall along the row): within 20
/// degrees of straight on (first) and at 45 to 70 degrees (second), `rmin` ...
/// `rmax` cells away. The ratio is second / first: how far the wave spreads sideways.
Contrast fan(const Reading& reading, Cell opening, double rmin, double rmax);

/// Behind an opening centred at `opening`: how alike the water looks along the
/// ray straight on and along the rays `degrees` to either side, `rmin` ...
/// `rmax` cells out (the red's signed distance from calm water, every quarter
/// cell). The lower of the two correlations: near 1 where the fronts are circles
/// around the opening (the same crests at the same distances in every
/// direction), near 0 or below where they are not.
double ringCorrelation(const Reading& reading, Cell opening, double degrees, double rmin, double rmax);

/// Behind an opening of half-width `halfGap` cells centred at `opening` (its
/// wall along the row), lit by `source` below it: pixels `rmin` ... `rmax` cells farther from the
/// source than the wall is, inside the cone of the source's rays through the
/// opening (first, 3 cells in from its edges) and well outside it (second, 4
/// cells out plus 2). The ratio is first / second: lit against shadow.
Contrast shadow(const Reading& reading, Cell source, Cell opening, double halfGap, double rmin, double rmax);

/// Reads "I,J"; throws std::invalid_argument.
Cell parseCell(const std::string& text);

/// Reads a number; throws std::invalid_argument.
double parseNumber(const std::string& text);

/// Reads "FIRST-LAST" (cell indices, e.g. 3-52); throws std::invalid_argument.
Span parseSpan(const std::string& text);

/// One of the measures above with its arguments, as the lesson test names it:
/// `nodes I,J I,J same|opposite RMIN RMAX COLUMNS ROWS SECTOR`, `fan I,J RMIN
/// RMAX`, `rings I,J DEGREES RMIN RMAX` or `shadow I,J I,J HALFGAP RMIN RMAX`,
/// then which of its values is bounded (`first`, `second` or `levels`, in
/// colour levels, or the plain number `ratio`), `>=` or `<=`, and the bound.
struct Expectation {
    std::vector<std::string> words;  // the measure's name and arguments
    enum Value { FIRST, SECOND, RATIO, LEVELS_APART } value = RATIO;
    bool atLeast = true;
    double bound = 0;

    /// Takes one expectation from `args` at `at`, moving `at` past it; throws
    /// std::invalid_argument.
    static Expectation parse(const std::vector<std::string>& args, size_t& at);
    /// The measure of `reading`.
    Contrast measure(const Reading& reading) const;
    /// The bounded value of a measure.
    double valueOf(const Contrast& c) const;
    bool holds(const Contrast& c) const;
    /// The expectation as written, e.g. "nodes 27,35 43,35 same 7 18 3 67 0.866 ratio >= 1.6".
    std::string text() const;
};

}  // namespace flat

#endif
