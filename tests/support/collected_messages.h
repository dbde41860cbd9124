#pragma once

#include "process/message_sink.h"

#include <mutex>
#include <string>

namespace torvane_test {

// The messages said to it, each followed by a line end, in the order they came.
class CollectedMessages : public MessageSink {
public:
    void say(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_text += text + "\n";
    }
    std::string text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

}
