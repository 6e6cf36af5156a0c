// The lesson test's replay (tests/support/LessonField.h) and its reading of the
// flat view (FlatView.h), without a display: a demo laid out from map pixels
// as the map's handlers lay it, a field's reading made by the Screen the same
// as the reading of the picture it draws, and a drawn picture matched back to
// its step and start phase.
// GoogleTest first: the X headers that FlatView.h brings define None.
#include <gtest/gtest.h>

#include "FlatView.h"
#include "LessonField.h"

namespace {

/// The simulation view of the 595 x 470 window.
const probe::Region CANVAS{0, 0, 407, 396};

// Map pixel of column C / row R on the 140 x 140 map, as the test aims at them.
double mapX(int column) { return 2.0 * column - 1; }
double mapY(int row) { return 141.0 - 2 * row; }

lesson::SetUp twoSources() {
    lesson::SetUp s;
    s.actions.push_back({lesson::MapAction::SOURCE, mapX(27), mapY(35), 0, 0});
    s.actions.push_back({lesson::MapAction::SOURCE, mapX(43), mapY(35), 0, 0});
    return s;
}

TEST(LessonFieldTest, LaysWallsAndSourcesWhereTheMapsHandlersPutThem) {
    lesson::SetUp s;
    // From column 2 of row 52 to beyond the right edge: the end is clamped to the map.
    s.actions.push_back({lesson::MapAction::WALL, mapX(2), mapY(52), 146, mapY(52)});
    s.actions.push_back({lesson::MapAction::SOURCE, mapX(35), mapY(46), 0, 0});
    WaveField field;
    lesson::layOut(s, field);
    for (int i = 2; i <= GRID_LAST; ++i) EXPECT_TRUE(field.cellFlags[cellAt(i, 52)] & CELL_WALL) << i;
    EXPECT_FALSE(field.cellFlags[cellAt(1, 52)] & CELL_WALL);
    EXPECT_EQ(field.countFlag(CELL_WALL), GRID_LAST - 1);
    EXPECT_EQ(field.countFlag(CELL_SOURCE), 1);
    EXPECT_TRUE(field.cellFlags[cellAt(35, 46)] & CELL_SOURCE);
    EXPECT_EQ(field.countFlag(CELL_MARK), 0);
}

TEST(LessonFieldTest, AScreensReadingIsThatOfThePictureItDraws) {
    const flat::Screen screen{flat::View(CANVAS)};
    lesson::Run run(twoSources(), lesson::startPhase(7));
    for (int k = 0; k < 200; ++k) run.step();
    const probe::Picture picture = screen.draw(run.field());
    const flat::Reading made = screen.show(run.field());
    const flat::Reading read(picture, flat::View(CANVAS));
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j) {
            ASSERT_EQ(made.pixelsOf(i, j), read.pixelsOf(i, j)) << i << "," << j;
            ASSERT_DOUBLE_EQ(made.activitySumOf(i, j), read.activitySumOf(i, j)) << i << "," << j;
        }
    const flat::Contrast a = flat::nodalLines(made, {27, 35}, {43, 35}, flat::Phase::SAME, 7, 18, {3, 67}, {3, 67}, 0.866);
    const flat::Contrast b = flat::nodalLines(read, {27, 35}, {43, 35}, flat::Phase::SAME, 7, 18, {3, 67}, {3, 67}, 0.866);
    EXPECT_DOUBLE_EQ(a.ratio, b.ratio);
    EXPECT_GT(a.ratio, 1.6);  // the two sources' calm lines, 200 steps in
}

TEST(LessonFieldTest, APictureIsMatchedToItsStepAndStartPhase) {
    const flat::Screen screen{flat::View(CANVAS)};
    // A start phase off the 8-degree grid, as the program's clock drifts after thousands of steps.
    const float start = lesson::startPhase(20) + 0.05f;
    lesson::Run run(twoSources(), start);
    for (int k = 0; k < 180; ++k) run.step();
    const probe::Picture picture = screen.draw(run.field());
    const lesson::Match m = lesson::match(twoSources(), flat::Reading(picture, flat::View(CANVAS)), 400);
    EXPECT_EQ(m.step, 180);
    EXPECT_EQ(m.phase, 20);
    EXPECT_LT(m.rms, 0.5);
    EXPECT_NEAR(m.start, start, 0.006);
}

}  // namespace
