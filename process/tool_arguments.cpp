/*
 * Reads a tool's command line into a help request, the first unknown option and operands, then
 * turns them into an exit status, or none to go on.
 */
#include "process/tool_arguments.h"

#include "process/standard_output.h"

#include <iostream>

ToolArguments read_tool_arguments(int argc, const char* const* argv)
{
    ToolArguments arguments;
    bool options_over = false;
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        // After "--" every word is an operand, a second "--" too; a lone "-" counts as an option.
        if (options_over || !word.starts_with("-")) {
            arguments.operands.push_back(word);
        } else if (word == "--") {
            options_over = true;
        } else if (arguments.help || !arguments.unknown_option.empty()) {
            continue;
        } else if (word == "--help" || word == "-h") {
            arguments.help = true;
        } else {
            arguments.unknown_option = word;
        }
    }
    return arguments;
}

namespace {

int show_usage(const std::string& usage, MessageSink& messages)
{
    // Takes std::cout over for the usage alone; flush_all tells whether it was written.
    StandardOutput output;
    std::cout << usage << '\n';
    if (output.flush_all()) {
        return 0;
    }
    messages.say("standard output could not be written: " + output.failure());
    return StandardOutput::write_failure_status;
}

}

std::optional<int> status_of_options(const ToolArguments& arguments, const std::string& usage,
                                     MessageSink& messages)
{
    if (arguments.help) {
        return show_usage(usage, messages);
    }
    if (!arguments.unknown_option.empty()) {
        messages.say("unknown option \"" + arguments.unknown_option + "\"\n" + usage);
        return 2;
    }
    return std::nullopt;
}
