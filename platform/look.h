#pragma once

namespace platform {

// The themed look of the controls.
class Look {
public:
    enum StyleCode : int { Themed = 3 };

    virtual ~Look() = default;
    virtual void apply(StyleCode styleCode) = 0;
};

} // namespace platform
