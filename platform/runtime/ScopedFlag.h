#pragma once

namespace platform {

// Sets a flag for the length of a scope and puts back the value it had, however the scope is
// left (return or exception). Re-entry guards and "inside X" markers use it instead of
// try/catch blocks that reset the flag by hand.
//
//   ScopedFlag inside(_drawing);          // _drawing is true until the end of the block
//   ScopedFlag quiet(_logging, false);    // or any other value
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true) noexcept : _flag(flag), _previous(flag) {
        _flag = value;
    }
    ~ScopedFlag() { _flag = _previous; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
    const bool _previous;
};

}  // namespace platform
