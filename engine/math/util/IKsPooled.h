#pragma once

#include "engine/math/util/IKsDestroyable.h"

namespace kestrel {

// An object that lives in a pool of its class and knows how to go back there. The pooled classes
// keep their own `_inPool` flag so that giving a value back twice is harmless and costs no search.
class IKsPooled : public virtual IKsDestroyable {
public:
    virtual void put() = 0;
};

}  // namespace kestrel
