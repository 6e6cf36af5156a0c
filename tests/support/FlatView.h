// The flat view ("Prosty 2D") as the screen shows it: where each cell of the
// field lands in the simulation canvas, and the measures the lesson test
// takes of a screenshot (how far the water's colour is from calm water, along
// the lines theory predicts). Used by plimo_probe's `flat` subcommand.
#ifndef PLIMO_TESTS_FLATVIEW_H
#define PLIMO_TESTS_FLATVIEW_H

#include "ScreenProbe.h"

#include <string>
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

/// Mean activity of the pixels that show each cell.
std::vector<double> cellActivity(const probe::Picture& picture, const View& view, const std::vector<Cell>& cells);

/// Mean activities in two parts of the water and their ratio (first / second).
struct Contrast {
    double first = 0, second = 0, ratio = 0;
    long firstPixels = 0, secondPixels = 0;
};

/// Two sources that swing alike (`opposite` false) or oppositely: pixels within
/// `rmin` ... `rmax` cells of their midpoint, rows `rowMin` ... `rowMax`, at most
/// `sector` × r from the perpendicular bisector along the line joining them. First:
/// along the lines where their path difference is a whole number of
/// wavelengths and a half (the predicted nodal lines); second: a whole number.
/// The ratio is second / first: bright between the lines against calm on them.
Contrast nodalLines(const probe::Picture& picture, const View& view, Cell a, Cell b, bool opposite, double rmin,
                    double rmax, double rowMin, double rowMax, double sector);

/// Behind an opening centred at `opening` (its wall along the row): within 20
/// degrees of straight on (first) and at 45 to 70 degrees (second), `rmin` ...
/// `rmax` cells away. The ratio is second / first: how far the wave spreads sideways.
Contrast fan(const probe::Picture& picture, const View& view, Cell opening, double rmin, double rmax);

/// Behind an opening centred at `opening`: how alike the water looks along the
/// ray straight on and along the rays `degrees` to either side, `rmin` ...
/// `rmax` cells out (the red's signed distance from calm water, every quarter
/// cell). The lower of the two correlations: near 1 where the fronts are circles
/// around the opening (the same crests at the same distances in every
/// direction), near 0 or below where they are not.
double ringCorrelation(const probe::Picture& picture, const View& view, Cell opening, double degrees, double rmin,
                       double rmax);

/// Behind an opening of half-width `halfGap` cells in the wall at row `wallRow`,
/// lit by `source` below it: pixels `rmin` ... `rmax` cells farther from the
/// source than the wall is, inside the cone of the source's rays through the
/// opening (first, 3 cells in from its edges) and well outside it (second, 4
/// cells out plus 2). The ratio is first / second: lit against shadow.
Contrast shadow(const probe::Picture& picture, const View& view, Cell source, double wallRow, double halfGap,
                double rmin, double rmax);

/// Runs `plimo_probe flat VERB ...` (see plimo_probe.cpp); prints the result.
int command(const std::vector<std::string>& args);

}  // namespace flat

#endif
