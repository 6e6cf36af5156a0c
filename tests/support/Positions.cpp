/*
 * Reads a text table of NAME=VALUE lines into a name-to-text map once, then parses each value on
 * lookup into a point, a region or an integer. Every typed accessor goes through `value`, so a
 * missing name throws std::out_of_range before any parsing, and a value that does not parse throws
 * its own error.
 */
#include "Positions.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// Trims blanks at both ends.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The first non-blank was found, so the last one exists too; for example "  a b \t" becomes "a
    // b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// NAME=VALUE lines; a # outside a value's parentheses starts a comment.
Positions::Positions(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Text from the first '#' on is dropped before trimming, so a line holding only a comment
        // or blanks ends up empty and is skipped.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": want NAME=VALUE");
        // The name is kept exactly as written before '=', and a later line with the same name
        // replaces the earlier value.
        values[line.substr(0, equals)] = trimmed(line.substr(equals + 1));
    }
}

const Positions& Positions::standard() {
    // A function-local static, so the file is read on the first call and every later call shares
    // that table; if reading throws, the next call tries again.
    static const Positions table(PLIMO_POSITIONS_FILE);
    return table;
}

const std::string& Positions::value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) throw std::out_of_range("no " + name + " in the table of positions");
    return found->second;
}

Point Positions::point(const std::string& name) const {
    Point p;
    char tail = 0;
    // Trailing text after ')' is caught by `%c`, which makes sscanf return 3 and the value is
    // refused; "(10 20)" returns 2.
    if (std::sscanf(value(name).c_str(), "(%d %d)%c", &p.x, &p.y, &tail) != 2)
        throw std::runtime_error(name + " is not a point (X Y)");
    return p;
}

probe::Region Positions::region(const std::string& name) const {
    return probe::parseRegion(value(name));
}

int Positions::number(const std::string& name) const {
    size_t used = 0;
    const int n = std::stoi(value(name), &used);
    // std::stoi throws on its own when no digits lead the value; `used` refuses a number with text
    // after it, such as "12px".
    if (used != value(name).size()) throw std::runtime_error(name + " is not a number");
    return n;
}
