#pragma once

#include "process/message_sink.h"

#include <optional>
#include <string>
#include <vector>

// The command line of a tool, read in order: "--help" and "-h" ask for its
// usage; "--" ends its options, so that every word after it is an operand,
// one that begins with "-" too; any other word that begins with "-" before
// it is an option the tool does not know. The first option decides; the
// words that are no option are the operands.
struct ToolArguments {
    bool help = false;
    // The first unknown option, where one came before "--help"; "" when none.
    std::string unknown_option;
    std::vector<std::string> operands;
};

ToolArguments read_tool_arguments(int argc, const char* const* argv);

// The exit status of a tool that its options end, none where it goes on.
// Asked for its usage, it prints it on standard output: 0, or 74 when it
// could not be written (a full disk), which messages say. Given an unknown
// option, messages say so with the usage: 2.
std::optional<int> status_of_options(const ToolArguments& arguments, const std::string& usage,
                                     MessageSink& messages);
