// The wave field: a 71 x 71 grid of cells, its built-in scene, the time step
// and the editing operations. No toolkit, no OpenGL.
#ifndef PLIMO_SIM_WAVEFIELD_H
#define PLIMO_SIM_WAVEFIELD_H

#include <cstdint>

/// Cells per side of the grid.
constexpr int GRID_N = 71;
/// Cells in the whole grid.
constexpr int GRID_CELLS = GRID_N * GRID_N;
/// Highest cell index on either axis.
constexpr int GRID_LAST = GRID_N - 1;

/// Flag bits of `WaveField::cellFlags`; all other bits stay 0.
constexpr std::int32_t CELL_WALL = 0x02;    ///< held at rest by the step
constexpr std::int32_t CELL_SOURCE = 0x04;  ///< driven by the step
constexpr std::int32_t CELL_MARK = 0x10;    ///< on the wall line being dragged

/// Returned by `mapCell` for a coordinate that addresses no cell (NaN).
constexpr int NO_CELL = -1;

/// Flat index of cell (i, j): i-major, so the cells of one i are contiguous.
constexpr int cellAt(int i, int j) { return i * GRID_N + j; }

/// The pick mapping from a map coordinate (float in [-1, 1]) to a cell index:
/// 1 - trunc((c + 1) * 0.5 * -70), giving 1 at -1, 70 just below 1 and 71 at
/// exactly 1. Defined for finite c in [-1, 1] only; use `mapCell` to address
/// the arrays.
int pickIndex(float c);

/// The cell index under a map coordinate, safe for any float: coordinates
/// outside [-1, 1] are clamped to it, the 71 that exactly 1 gives is clamped
/// to 70 (so the right and top edges of the map reach the edge cells), and NaN
/// gives `NO_CELL`. Always 1 ... 70 or `NO_CELL`.
int mapCell(float c);

/// The whole state of the simulation. Construction lays the built-in scene:
/// a wall with one slit at j = 30, a wall with two slits at j = 55, and a
/// 2 x 2 source in front of the single slit. Not thread-safe: the grid walks
/// share the cursors `curI` and `curJ`.
struct WaveField {
    std::int32_t curI;               ///< first index of the grid walk in progress
    std::int32_t curJ;               ///< second index of the grid walk in progress
    float displacement[GRID_CELLS];  ///< surface height per cell; 0 is rest
    float velocity[GRID_CELLS];      ///< rate of change of the displacement
    std::int32_t cellFlags[GRID_CELLS];  ///< CELL_* bits per cell
    float scratchPoint[3];           ///< running vertex (x, y, z); z stays 0
    float scratchPoint2[3];          ///< second running vertex of the lines view

    /// Zeroes every value and lays the built-in scene.
    WaveField();

    /// Advances the field by one step: velocity, displacement, sources (only
    /// when `pulsation` is non-zero), walls, border. `phase` in radians,
    /// `dt` the time step, `spacing` the grid spacing.
    void stepField(float phase, float dt, float spacing, int pulsation);

    /// Clears CELL_SOURCE on the cells with i and j in 1 ... 69.
    void clearSources();
    /// Rest everywhere, no walls, then `clearSources`. Marks are kept.
    void clearScene();
    /// Sets CELL_MARK along the segment between two map points.
    void markLine(float x1, float y1, float x2, float y2);
    /// Clears CELL_MARK on every cell.
    void clearMarks();
    /// Sets CELL_WALL along the segment between two map points.
    void addWallLine(float x1, float y1, float x2, float y2);
    /// Toggles CELL_SOURCE on the cell under a map point.
    void toggleSource(float x, float y);

    /// Number of cells that carry every bit of `flag`.
    int countFlag(std::int32_t flag) const;

private:
    void setAlongLine(float x1, float y1, float x2, float y2, std::int32_t flag);
    void restCell(int at);
};

/// Time step of the simulation.
extern float timeStep;
/// Phase of the sources in radians, advanced before every step; taken back by
/// whole turns only once it is large (see `nextSourcePhase`).
extern float sourcePhase;
/// Grid spacing: the 600-unit square times 1/70, as a single-precision product.
extern float cellSpacingX;

/// The phase after one more step: phase + dt * 10 degrees, in radians. Once
/// that reaches 2^13 rad it is reduced modulo a whole turn, so the float keeps
/// the 8-degree step accurate in runs of any length; below that it is exactly
/// the unreduced sum.
float nextSourcePhase(float phase, float dt);

/// The one field of the process; it holds the built-in scene before main runs.
extern WaveField waveField;

#endif
