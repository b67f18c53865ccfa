#pragma once

namespace kestrel {

// An object that can release what it holds: references are dropped and pooled members go back
// to their pools. Memory is never freed here; the reference count does that.
class IKsDestroyable {
public:
    virtual ~IKsDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace kestrel
