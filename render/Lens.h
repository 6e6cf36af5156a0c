// The lens every view of the simulation canvas looks through.
#ifndef PLIMO_RENDER_LENS_H
#define PLIMO_RENDER_LENS_H

constexpr double FIELD_OF_VIEW = 30.0;  ///< vertical, degrees
constexpr double NEAR_PLANE = 1.0;
constexpr double FAR_PLANE = 100.0;

#endif
