#pragma once

#include <string>
#include <string_view>

namespace tracking {

// The one thing the game rules need of a display field: its text, read and written.
// The field is the counter's only store, so there is nothing else to hand over.
class TextField
{
public:
    virtual std::string readText() const = 0;
    virtual void writeText(std::string_view text) = 0;

protected:
    ~TextField() = default;
};

} // namespace tracking
