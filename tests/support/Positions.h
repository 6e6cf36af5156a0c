// The table of control positions in the main window (tests/support/positions.txt),
// shared with the shell tests, for the C++ drivers.
#ifndef PLIMO_TESTS_POSITIONS_H
#define PLIMO_TESTS_POSITIONS_H

#include "ScreenProbe.h"

#include <map>
#include <string>

/// A point in window pixels.
struct Point {
    int x = 0, y = 0;
};

/// The table, read once; every lookup of a name it lacks throws std::out_of_range.
class Positions {
public:
    /// The table in `path`; throws std::runtime_error if it cannot be read or parsed.
    explicit Positions(const std::string& path);
    /// The table the tests were built with (PLIMO_POSITIONS_FILE).
    static const Positions& standard();

    Point point(const std::string& name) const;          ///< NAME=(X Y)
    probe::Region region(const std::string& name) const;  ///< NAME=WxH+X+Y
    int number(const std::string& name) const;           ///< NAME=N

private:
    const std::string& value(const std::string& name) const;
    std::map<std::string, std::string> values;
};

#endif
