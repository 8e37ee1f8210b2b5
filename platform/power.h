#pragma once

namespace platform {

// Hands a power action to the operating system. Returns at once; the outcome is not reported
// to the caller. May be asked many times within one second.
class Power {
public:
    // The power actions, by the numbers that name them.
    enum class Code : int { PowerOff = 1, Reboot = 2, LogOff = 3, Suspend = 4, Hibernate = 5 };

    virtual ~Power() = default;
    virtual void request(Code code) = 0;
};

} // namespace platform
