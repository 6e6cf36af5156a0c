// The About window's ball on its own: one free frame, the walls, and the
// mapping of pointer pixels to ball coordinates.
#include "Ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct BallState {
    double x, y, vx, vy;
};

void setBall(const BallState& s) {
    ballX = s.x;
    ballY = s.y;
    ballVX = s.vx;
    ballVY = s.vy;
}

void expectBall(const BallState& want, const char* what) {
    EXPECT_EQ(ballX, want.x) << what;
    EXPECT_EQ(ballY, want.y) << what;
    EXPECT_EQ(ballVX, want.vx) << what;
    EXPECT_EQ(ballVY, want.vy) << what;
}

class BallTest : public ::testing::Test {
protected:
    void SetUp() override { resetBall(); }
    void TearDown() override { resetBall(); }
};

// The vertical velocity takes gravity before the height moves (the height
// uses the new velocity), and x moves at constant speed.
TEST_F(BallTest, FreeFrameAppliesGravityBeforeMoving) {
    EXPECT_EQ(ballX, 0.0);
    EXPECT_EQ(ballY, 0.4);
    EXPECT_EQ(ballVX, 1.0);
    EXPECT_EQ(ballVY, 1.0);
    advanceBall();
    const double vy = 1.0 + -9.8 * 0.01;
    expectBall({0.0 + 1.0 * 0.01, 0.4 + vy * 0.01, 1.0, vy}, "first frame from the start");
    EXPECT_NEAR(ballVY, 0.902, 1e-15);
    EXPECT_NEAR(ballY, 0.40902, 1e-15);
}

/// What a free flight keeps exactly: with u the vertical velocity at a frame's
/// end (ballVY plus half a frame of gravity), u * u / 2 - g * y.
double flightEnergy() {
    const double u = ballVY + -9.8 * 0.01 / 2.0;
    return u * u / 2.0 - -9.8 * ballY;
}

// A wall reverses only the component that crossed it and puts the ball back
// onto that wall; beyond a corner both flip, also for a ball let go far off.
// A ball let go beyond a wall has its component simply reversed.
TEST_F(BallTest, WallsReflectOntoTheWallCrossed) {
    const double g = -9.8 * 0.01;  // velocity change per frame
    const struct {
        const char* what;
        BallState before, after;
    } cases[] = {
        {"left", {-0.995, 0.0, -1.0, 0.0}, {-1.0, 0.0 + g * 0.01, 1.0, g}},
        {"right", {0.995, 0.0, 1.0, 0.0}, {1.0, 0.0 + g * 0.01, -1.0, g}},
        {"top right corner", {1.4, 1.4, 1.0, 1.0}, {1.0, 1.0, -1.0, -(1.0 + g)}},
        {"far beyond bottom left", {-3.0, -2.0, 1.0, 1.0}, {-1.0, -1.0, -1.0, -(1.0 + g)}},
        {"let go above the top", {0.2, 1.5, 1.0, 1.0}, {0.2 + 0.01, 1.0, 1.0, -(1.0 + g)}},
        {"inside, no wall", {0.2, -0.3, -1.0, 0.5}, {0.2 - 0.01, -0.3 + (0.5 + g) * 0.01, -1.0, 0.5 + g}},
    };
    for (const auto& c : cases) {
        setBall(c.before);
        advanceBall();
        expectBall(c.after, c.what);
    }
}

// Crossing the floor or the ceiling in flight, the ball is put onto it and
// sent back the other way with the energy of its flight: what gravity gave
// on the way beyond the wall it takes back on the way onto it.
TEST_F(BallTest, FloorAndCeilingBounceWithoutLoss) {
    const struct {
        const char* what;
        BallState before;
        double wall;
    } cases[] = {
        {"floor, fast", {0.0, -0.999, 1.0, -1.0}, -1.0},
        {"floor, grazing", {0.0, -0.9999, 1.0, -0.05}, -1.0},
        {"floor, steep", {0.3, -0.98, -1.0, -6.0}, -1.0},
        {"ceiling", {0.5, 0.999, -1.0, 2.0}, 1.0},
        {"ceiling, fast", {0.5, 0.97, -1.0, 5.0}, 1.0},
    };
    for (const auto& c : cases) {
        setBall(c.before);
        const double energy = flightEnergy();
        advanceBall();
        EXPECT_EQ(ballY, c.wall) << c.what;
        EXPECT_EQ(ballVX, c.before.vx) << c.what;
        EXPECT_GT(ballVY * -c.wall, 0.0) << c.what << ": sent back from the wall";
        EXPECT_NEAR(flightEnergy(), energy, 1e-12) << c.what;
    }
}

// Over a long free flight the ball stays inside the canvas after every frame,
// its horizontal speed never changes, its vertical velocity changes only by
// gravity except at the floor and ceiling, where it turns round, and the
// energy of the flight never changes.
TEST_F(BallTest, FreeFlightStaysInsideAndKeepsItsSpeed) {
    int floorBounces = 0;
    const double energy = flightEnergy();
    for (int frame = 0; frame < 20000; ++frame) {
        const double vyBefore = ballVY;
        advanceBall();
        ASSERT_LE(std::fabs(ballX), 1.0) << frame;
        ASSERT_LE(std::fabs(ballY), 1.0) << frame;
        ASSERT_EQ(std::fabs(ballVX), 1.0) << frame;
        ASSERT_NEAR(flightEnergy(), energy, 1e-9) << frame;
        const double fallen = vyBefore + -9.8 * 0.01;
        if (ballVY != fallen) {
            ASSERT_EQ(ballY, -1.0) << frame;
            ASSERT_LT(fallen, 0.0) << frame;
            ASSERT_GT(ballVY, 0.0) << frame;
            ++floorBounces;
        }
    }
    EXPECT_GT(floorBounces, 10);
}

// Ten minutes of frames from the start: the top of every bounce stays within
// 0.15 of the first one's (0.445); the ball never comes to rest on the floor.
TEST_F(BallTest, EveryBounceReachesTheFirstOnesHeight) {
    constexpr int TEN_MINUTES = 60000;  // frames of 10 ms
    constexpr double FIRST_TOP = 0.445, TOLERANCE = 0.15;
    std::vector<double> tops;
    double top = ballY;
    for (int frame = 0; frame < TEN_MINUTES; ++frame) {
        const double vyBefore = ballVY;
        advanceBall();
        if (ballY == -1.0 && vyBefore < 0.0 && ballVY > 0.0) {
            tops.push_back(top);
            top = ballY;
        }
        top = std::max(top, ballY);
    }
    ASSERT_FALSE(tops.empty());
    EXPECT_NEAR(tops.front(), FIRST_TOP, 0.002);
    for (size_t n = 0; n < tops.size(); ++n)
        ASSERT_NEAR(tops[n], tops.front(), TOLERANCE) << "bounce " << n << " of " << tops.size();
    EXPECT_GT(tops.size(), 500u) << "a bounce about every 1.1 s";
}

// Pointer pixels map to ball coordinates with real (not integer) division, y
// flipped, nothing clamped; the velocity becomes the throw velocity (1, 1).
TEST_F(BallTest, PointerPixelsMapToBallCoordinates) {
    const struct {
        int winX, winY, width, height;
        double x, y;
    } cases[] = {
        {25, 25, 50, 50, 0.0, 0.0},     {0, 0, 50, 50, -1.0, 1.0},      {50, 50, 50, 50, 1.0, -1.0},
        {37, 13, 50, 50, 0.48, 0.48},   {1, 49, 50, 50, -0.96, -0.96},  {15, 10, 60, 30, -0.5, 1.0 / 3.0},
        {-25, 75, 50, 50, -2.0, -2.0},  {120, -50, 50, 50, 3.8, 3.0},
    };
    for (const auto& c : cases) {
        setBall({0.3, 0.3, -4.0, 7.0});
        placeBallAt(c.winX, c.winY, c.width, c.height);
        EXPECT_NEAR(ballX, c.x, 1e-15) << c.winX << "," << c.winY;
        EXPECT_NEAR(ballY, c.y, 1e-15) << c.winX << "," << c.winY;
        EXPECT_EQ(ballVX, 1.0);
        EXPECT_EQ(ballVY, 1.0);
    }
}

// A canvas without pixels cannot place the ball: dividing by its size would
// put the ball at infinity or NaN, where no wall catches it again.
TEST_F(BallTest, ZeroSizedCanvasLeavesTheBallAlone) {
    const int sizes[][2] = {{0, 50}, {50, 0}, {0, 0}, {-3, 50}};
    for (const auto& s : sizes) {
        setBall({0.3, -0.2, -1.0, 2.5});
        placeBallAt(0, 0, s[0], s[1]);
        expectBall({0.3, -0.2, -1.0, 2.5}, "zero-sized canvas");
    }
}

// A caught ball let go flies off from the pointer up and to the right.
TEST_F(BallTest, ThrownBallLeavesThePointerUpAndRight) {
    placeBallAt(10, 40, 50, 50);
    const double x0 = ballX, y0 = ballY;
    advanceBall();
    EXPECT_EQ(ballVX, 1.0);
    EXPECT_EQ(ballVY, 1.0 + -9.8 * 0.01);
    EXPECT_EQ(ballX, x0 + 0.01);
    EXPECT_EQ(ballY, y0 + (1.0 + -9.8 * 0.01) * 0.01);
    EXPECT_GT(ballX, x0);
    EXPECT_GT(ballY, y0);
}

// The grey level follows the height: dark at the floor, brighter upward,
// computed in double and stored as float.
TEST_F(BallTest, GreyLevelFollowsTheHeight) {
    const struct {
        double y;
        float grey;
    } cases[] = {{-1.0, 0.25f}, {0.0, 0.75f}, {0.5, 1.0f}, {1.0, 1.25f}};
    for (const auto& c : cases) {
        ballY = c.y;
        EXPECT_EQ(ballGrey(), c.grey) << c.y;
    }
}

}  // namespace
