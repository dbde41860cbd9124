#pragma once

#include <stdexcept>
#include <string>

// An entry of an opening suite that gives no position to start from: an EPD
// line cut short or that is no position, a PGN game whose moves cannot be
// played. Its text names the entry for the user: its number in the suite,
// where it is and why it cannot be set up.
class SuiteEntryError : public std::runtime_error {
public:
    explicit SuiteEntryError(const std::string& what) : std::runtime_error(what) {}
};
