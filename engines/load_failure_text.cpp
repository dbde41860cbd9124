/*
 * Builds the message shown when an engine fails to load.
 */
#include "engines/load_failure_text.h"

std::string load_failure_text(const std::string& name, const std::string& why)
{
    return "loading " + name + " failed: " + why;
}
