#include "Ball.h"

#include <algorithm>
#include <cmath>

double ballX = BALL_START_X;
double ballY = BALL_START_Y;
double ballVX = BALL_START_VX;
double ballVY = BALL_START_VY;

namespace {

/// Grey of the ball on the bottom edge is (-1 + 1.5) * 0.5; the offset keeps
/// it visible against the black background.
constexpr double BALL_GREY_OFFSET = 1.5;
constexpr double BALL_GREY_SCALE = 0.5;
/// The canvas centre as a fraction of its width or height, and the width of
/// the canvas in ball units (from -1 to +1).
constexpr double CANVAS_CENTRE_FRACTION = 0.5;
constexpr double CANVAS_SPAN = 2.0;

/// A frame moves the ball with the vertical velocity after gravity (ballVY);
/// adding half a frame of gravity gives its velocity at the frame's end. With
/// that velocity u, a free flight keeps u * u / 2 - g * y exactly.
constexpr double HALF_FRAME_GRAVITY = ballGravity * ballDt / 2.0;
/// Directions a bounce sends the ball: up from the floor, down from the ceiling.
constexpr double UPWARD = 1.0;
constexpr double DOWNWARD = -1.0;

// The vertical velocity that leaves the floor or ceiling at wallY without loss,
// for a ball that crossed it during this frame and stopped at y: the velocity
// at the frame's end, reversed, with the speed gravity gives or takes over the
// way back onto the wall. Plain reversal here drains the height of every bounce.
double bouncedVelocity(double vy, double y, double wallY, double direction) {
    const double atEnd = vy + HALF_FRAME_GRAVITY;
    const double squared = atEnd * atEnd + 2.0 * ballGravity * (wallY - y);
    return direction * std::sqrt(std::max(squared, 0.0)) - HALF_FRAME_GRAVITY;
}

}  // namespace

// Gravity first, then both positions, then each wall it may have crossed. A
// ball already beyond a wall before the frame (let go there) is put onto it
// with that component simply reversed.
void advanceBall() {
    const double yBefore = ballY;
    ballVY = ballVY + ballGravity * ballDt;
    ballY = ballY + ballVY * ballDt;
    ballX = ballX + ballVX * ballDt;
    if (ballX < -BALL_WALL) {
        ballVX = -ballVX;
        ballX = -BALL_WALL;
    }
    if (ballY < -BALL_WALL) {
        ballVY = yBefore < -BALL_WALL ? -ballVY : bouncedVelocity(ballVY, ballY, -BALL_WALL, UPWARD);
        ballY = -BALL_WALL;
    }
    if (ballX > BALL_WALL) {
        ballVX = -ballVX;
        ballX = BALL_WALL;
    }
    if (ballY > BALL_WALL) {
        ballVY = yBefore > BALL_WALL ? -ballVY : bouncedVelocity(ballVY, ballY, BALL_WALL, DOWNWARD);
        ballY = BALL_WALL;
    }
}

// Pixel rows count downward, the ball's y upward; the divisions are in double.
void placeBallAt(int winX, int winY, int width, int height) {
    // Dividing by a zero size would leave the ball at infinity or NaN, where no
    // wall ever catches it again.
    if (width <= 0 || height <= 0) return;
    ballX = (static_cast<double>(winX) / width - CANVAS_CENTRE_FRACTION) * CANVAS_SPAN;
    ballY = (CANVAS_CENTRE_FRACTION - static_cast<double>(winY) / height) * CANVAS_SPAN;
    ballVX = BALL_THROW_VX;
    ballVY = BALL_THROW_VY;
}

// Higher is lighter; OpenGL clamps the level at 1.
float ballGrey() {
    return static_cast<float>((ballY + BALL_GREY_OFFSET) * BALL_GREY_SCALE);
}

// Start values, as at program start.
void resetBall() {
    ballX = BALL_START_X;
    ballY = BALL_START_Y;
    ballVX = BALL_START_VX;
    ballVY = BALL_START_VY;
}
