// The About window's bouncing ball: its process-wide state, one free frame of
// motion, and the mapping from pointer pixels to ball coordinates. Plain C++,
// no toolkit and no OpenGL.
#ifndef PLIMO_ABOUT_BALL_H
#define PLIMO_ABOUT_BALL_H

/// Where the ball starts when the program starts (canvas units, see `ballX`).
constexpr double BALL_START_X = 0.0;
constexpr double BALL_START_Y = 0.4;
/// Velocity at program start, and the velocity a caught ball is thrown with
/// (up and to the right).
constexpr double BALL_START_VX = 1.0;
constexpr double BALL_START_VY = 1.0;
constexpr double BALL_THROW_VX = 1.0;
constexpr double BALL_THROW_VY = 1.0;
/// The canvas edges: the ball's coordinates run from -1 to +1 on both axes.
constexpr double BALL_WALL = 1.0;

/// Vertical acceleration, canvas units per unit of time squared.
constexpr double ballGravity = -9.8;
/// Time advanced per frame.
constexpr double ballDt = 0.01;

/// Ball position: -1 at the left/bottom edge of the canvas to +1 at the
/// right/top edge (the canvas's normalised device coordinates). Shared by
/// every About window for the life of the process; construction of a window
/// does not reset it.
extern double ballX;
extern double ballY;
/// Ball velocity, canvas units per unit of time.
extern double ballVX;
extern double ballVY;

/// Advances the free ball by one frame of `ballDt`: vertical velocity, height,
/// horizontal position, then the walls in the order left, bottom, right, top.
/// A wall puts the ball back onto itself and reverses the matching velocity
/// component without loss: a bounce off the floor or ceiling keeps the energy
/// of the flight, so every bounce reaches the same height. A ball that was
/// already beyond a wall (let go there) has that component simply reversed.
void advanceBall();

/// Puts a caught ball under the pointer: (winX, winY) in pixels from the
/// canvas's top-left corner, width and height the canvas size in pixels.
/// Sets the throw velocity. Positions beyond the canvas are kept as they are.
/// A canvas without pixels (width or height 0 or less) leaves the ball alone.
void placeBallAt(int winX, int winY, int width, int height);

/// The ball's grey level, (ballY + 1.5) * 0.5: 0.25 at the bottom edge, 0.75
/// on the centre line, above 1 (drawn white) from ballY = 0.5 upward.
float ballGrey();

/// Puts position and velocity back to their start values (for tests).
void resetBall();

#endif
