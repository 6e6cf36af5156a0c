#include "WaveField.h"

#include <cmath>

namespace {

/// Side of the simulated square in length units.
constexpr float TANK_SIDE = 600.0f;
/// 1/70 as a float (0.014285714): the spacing is formed in single precision on purpose.
constexpr float INV_CELLS_PER_SIDE = 1.0f / GRID_LAST;
/// The pick mapping scales (c + 1) * 0.5 by this; the map spans 70 cells.
constexpr double PICK_SCALE = -static_cast<double>(GRID_LAST);

// Nine-point Laplacian and wave speed; decimal weights, not 2/3 and 1/3,
// because they fix the wave speed the class sees.
constexpr double EDGE_WEIGHT = 0.667;
constexpr double DIAGONAL_WEIGHT = 0.333;
constexpr double CENTRE_FACTOR = 4.0;
constexpr double PROPAGATION = 2.5;
/// Height a driven source cell is set to, times sin(phase).
constexpr double SOURCE_AMPLITUDE = 0.1;

/// Cells this close to an edge are forced to rest after each step.
constexpr int BORDER_WIDTH = 3;
/// Interior: the cells that the step advances and drives.
constexpr int INTERIOR_FIRST = 1;
constexpr int INTERIOR_LAST = GRID_N - 2;

/// Line sampling: a float step of 0.01 accumulated in double gives 101 samples.
constexpr float LINE_STEP = 0.01f;
/// Phase advance: dt * 10 degrees, in radians.
constexpr double PHASE_DEGREES_PER_DT = 10.0;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
/// One whole turn of the source oscillation, in radians.
constexpr double FULL_TURN_RADIANS = 6.283185307179586;
/// The phase is taken back by whole turns once it reaches this (2^13 rad, after
/// 58,663 steps of 8 degrees). A float phase this large still advances by 8
/// degrees to 0.02 %, while above it the rounding grows until the sources drift
/// and then freeze; every run shorter than that keeps the phases it always had.
constexpr double PHASE_WRAP_RADIANS = 8192.0;

bool inBorder(int k) { return k < BORDER_WIDTH || k > GRID_LAST - BORDER_WIDTH; }

}  // namespace

float timeStep = 0.8f;
float sourcePhase = 0.0f;
float cellSpacingX = TANK_SIDE * INV_CELLS_PER_SIDE;
WaveField waveField;

int pickIndex(float c) {
    return 1 - static_cast<int>(std::trunc((static_cast<double>(c) + 1.0) * 0.5 * PICK_SCALE));
}

int mapCell(float c) {
    if (std::isnan(c)) return NO_CELL;
    const float onMap = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    const int index = pickIndex(onMap);
    return index > GRID_LAST ? GRID_LAST : index;
}

// Advance by dt * 10 degrees; reduce in double, before rounding to float, so a
// wrap loses no more than the rounding of a small value.
float nextSourcePhase(float phase, float dt) {
    double next = static_cast<double>(phase) +
                  static_cast<double>(dt) * PHASE_DEGREES_PER_DT * RADIANS_PER_DEGREE;
    if (next >= PHASE_WRAP_RADIANS) next = std::fmod(next, FULL_TURN_RADIANS);
    return static_cast<float>(next);
}

// A wall run along i at a fixed j: (j, first i, last i).
namespace {
struct WallRun {
    int j, iFirst, iLast;
};
constexpr WallRun BUILT_IN_WALLS[] = {
    {30, 0, 33},  {30, 37, GRID_LAST},                // single slit at i = 34 ... 36
    {55, 0, 25},  {55, 28, 42}, {55, 45, GRID_LAST},  // double slit at 26 ... 27 and 43 ... 44
};
constexpr int SOURCE_I_FIRST = 34, SOURCE_I_LAST = 35;
constexpr int SOURCE_J_FIRST = 16, SOURCE_J_LAST = 17;
}  // namespace

// Zero everything, then lay the walls and the source of the built-in scene.
WaveField::WaveField()
    : curI(0), curJ(0), displacement{}, velocity{}, cellFlags{}, scratchPoint{}, scratchPoint2{} {
    for (const WallRun& run : BUILT_IN_WALLS)
        for (int i = run.iFirst; i <= run.iLast; ++i) cellFlags[cellAt(i, run.j)] |= CELL_WALL;
    for (int i = SOURCE_I_FIRST; i <= SOURCE_I_LAST; ++i)
        for (int j = SOURCE_J_FIRST; j <= SOURCE_J_LAST; ++j) cellFlags[cellAt(i, j)] |= CELL_SOURCE;
}

// Semi-implicit Euler on the nine-point Laplacian, then sources, walls, border.
void WaveField::stepField(float phase, float dt, float spacing, int pulsation) {
    const double h2 = static_cast<double>(spacing) * static_cast<double>(spacing);
    const double step = dt;
    const float* u = displacement;

    for (curI = INTERIOR_FIRST; curI <= INTERIOR_LAST; ++curI) {
        for (curJ = INTERIOR_FIRST; curJ <= INTERIOR_LAST; ++curJ) {
            const int at = cellAt(curI, curJ);
            const double c = u[at];
            const double edges = static_cast<double>(u[at + GRID_N]) + u[at - GRID_N] + u[at + 1] + u[at - 1];
            const double diagonals =
                static_cast<double>(u[at + GRID_N + 1]) + u[at + GRID_N - 1] + u[at - GRID_N - 1] + u[at - GRID_N + 1];
            const double laplacian = (edges - CENTRE_FACTOR * c) * EDGE_WEIGHT + (diagonals - CENTRE_FACTOR * c) * DIAGONAL_WEIGHT;
            velocity[at] = static_cast<float>(velocity[at] + ((laplacian * PROPAGATION) * step) / h2);
        }
    }

    for (curI = INTERIOR_FIRST; curI <= INTERIOR_LAST; ++curI)
        for (curJ = INTERIOR_FIRST; curJ <= INTERIOR_LAST; ++curJ) {
            const int at = cellAt(curI, curJ);
            displacement[at] = static_cast<float>(displacement[at] + step * velocity[at]);
        }

    if (pulsation) {
        const float driven = static_cast<float>(SOURCE_AMPLITUDE * std::sin(static_cast<double>(phase)));
        for (curI = INTERIOR_FIRST; curI <= INTERIOR_LAST; ++curI)
            for (curJ = INTERIOR_FIRST; curJ <= INTERIOR_LAST; ++curJ)
                if (cellFlags[cellAt(curI, curJ)] & CELL_SOURCE) displacement[cellAt(curI, curJ)] = driven;
    }

    for (curI = 0; curI < GRID_N; ++curI)
        for (curJ = 0; curJ < GRID_N; ++curJ)
            if (cellFlags[cellAt(curI, curJ)] & CELL_WALL) restCell(cellAt(curI, curJ));

    for (curI = 0; curI < GRID_N; ++curI)
        for (curJ = 0; curJ < GRID_N; ++curJ)
            if (inBorder(curI) || inBorder(curJ)) restCell(cellAt(curI, curJ));
}

void WaveField::restCell(int at) {
    displacement[at] = 0.0f;
    velocity[at] = 0.0f;
}

// Edge cells (index 0 or GRID_LAST) keep their source bit on purpose.
void WaveField::clearSources() {
    for (int i = INTERIOR_FIRST; i <= INTERIOR_LAST; ++i)
        for (int j = INTERIOR_FIRST; j <= INTERIOR_LAST; ++j) cellFlags[cellAt(i, j)] &= ~CELL_SOURCE;
}

void WaveField::clearScene() {
    for (int at = 0; at < GRID_CELLS; ++at) restCell(at);
    for (int at = 0; at < GRID_CELLS; ++at) cellFlags[at] &= ~CELL_WALL;
    clearSources();
}

void WaveField::markLine(float x1, float y1, float x2, float y2) { setAlongLine(x1, y1, x2, y2, CELL_MARK); }

void WaveField::clearMarks() {
    for (int at = 0; at < GRID_CELLS; ++at) cellFlags[at] &= ~CELL_MARK;
}

void WaveField::addWallLine(float x1, float y1, float x2, float y2) { setAlongLine(x1, y1, x2, y2, CELL_WALL); }

// 101 samples whatever the length: successive samples differ by at most
// 0.02 map units, under one cell, so the cells set form an unbroken chain.
void WaveField::setAlongLine(float x1, float y1, float x2, float y2, std::int32_t flag) {
    for (double t = 0.0; t <= 1.0; t += LINE_STEP) {
        scratchPoint[0] = static_cast<float>((1.0 - t) * x1 + t * x2);
        scratchPoint[1] = static_cast<float>((1.0 - t) * y1 + t * y2);
        const int i = mapCell(scratchPoint[0]);
        const int j = mapCell(scratchPoint[1]);
        if (i != NO_CELL && j != NO_CELL) cellFlags[cellAt(i, j)] |= flag;
    }
}

void WaveField::toggleSource(float x, float y) {
    const int i = mapCell(x);
    const int j = mapCell(y);
    if (i != NO_CELL && j != NO_CELL) cellFlags[cellAt(i, j)] ^= CELL_SOURCE;
}

int WaveField::countFlag(std::int32_t flag) const {
    int count = 0;
    for (int at = 0; at < GRID_CELLS; ++at)
        if ((cellFlags[at] & flag) == flag) ++count;
    return count;
}
