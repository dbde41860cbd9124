/*
 * Words the comment of an engine's failure loss, adding how it ended when that is known.
 */
#include "manager/engine_failure_comment.h"

#include "manager/engine_words.h"

std::string engine_failure_comment(const std::string& how_it_ended)
{
    if (how_it_ended.empty()) {
        return "engine failure";
    }
    return "engine failure: " + engine_words_for_comment(how_it_ended);
}
