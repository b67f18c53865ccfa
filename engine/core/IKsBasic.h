#pragma once

#include <string>

namespace kestrel {

// The public members of an engine object that takes part in the update and draw passes, for
// classes (particles) that are handed around through the interface rather than the base class.
// A class that also derives from KsBasic answers these with one override each.
class IKsBasic {
public:
    virtual ~IKsBasic() = default;
    virtual void destroy() = 0;
    virtual int get_ID() const = 0;
    virtual bool get_active() const = 0;
    virtual bool get_visible() const = 0;
    virtual bool get_alive() const = 0;
    virtual bool get_exists() const = 0;
    virtual bool set_active(bool value) = 0;
    virtual bool set_visible(bool value) = 0;
    virtual bool set_alive(bool value) = 0;
    virtual bool set_exists(bool value) = 0;
    virtual void draw() = 0;
    virtual void update(double elapsed) = 0;
    virtual void kill() = 0;
    virtual void revive() = 0;
    virtual std::string toString() const = 0;
};

}  // namespace kestrel
