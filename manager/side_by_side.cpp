#include "manager/side_by_side.h"

#include <future>
#include <system_error>

void side_by_side(const std::function<void()>& first, const std::function<void()>& second)
{
    std::future<void> other;
    try {
        other = std::async(std::launch::async, second);
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    // Should the first throw, the future's end waits for the second.
    first();
    other.get();
}
