#pragma once

#include <vector>

#include "platform/runtime/Assert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// A stack of free objects of one class. Entries below `_count` are free, the most recently
// returned last; entries above are stale references to objects handed out again, overwritten by
// later returns. There is no capacity limit, and an empty pool makes a new object with its
// constructor defaults.
template <typename T>
class KsPool : public platform::Object {
public:
    using Element = platform::Ref<T>;

    // A free object, or a new one when none is free (the new one is not recorded anywhere).
    virtual Element get() {
        if (_count == 0) return platform::make<T>();
        KS_ASSERT(static_cast<std::size_t>(_count) <= _pool.size());
        --_count;
        return _pool[_count];
    }

    // Gives an object back, ignoring null and an object that is already free.
    virtual void put(const Element& object) {
        if (!object) return;
        for (std::size_t i = 0; i < _pool.size(); ++i) {
            if (_pool[i].get() == object.get()) {
                if (static_cast<int>(i) < _count) return;
                break;
            }
        }
        putUnsafe(object);
    }

    // Gives an object back without the search; the caller knows it is not free already.
    virtual void putUnsafe(const Element& object) {
        if (!object) return;
        object->destroy();
        store(object);
    }

    // Creates `count` objects ahead of need and stores them as free (without destroying them).
    virtual void preAllocate(int count) {
        for (int i = 0; i < count; ++i) store(platform::make<T>());
    }

    // Empties the pool; the previous storage (with its free objects) is handed back.
    virtual std::vector<Element> clear() {
        _count = 0;
        std::vector<Element> old;
        old.swap(_pool);
        return old;
    }

    virtual int get_length() const { return _count; }

    // Makes this pool class known by name, e.g. "kestrel.util.KsPool_kestrel_math_KsPoint".
    static void registerClass(const std::string& dottedName) {
        platform::ClassInfo::define<KsPool>(dottedName)
            .method("get", &KsPool::get)
            .method("put", &KsPool::put)
            .method("putUnsafe", &KsPool::putUnsafe)
            .method("preAllocate", &KsPool::preAllocate)
            .method("clear", &KsPool::clear)
            .method("get_length", &KsPool::get_length)
            .property("length", &KsPool::get_length)
            .noFactory();
    }

private:
    void store(const Element& object) {
        KS_ASSERT(_count >= 0 && static_cast<std::size_t>(_count) <= _pool.size());
        if (static_cast<std::size_t>(_count) < _pool.size()) {
            _pool[_count] = object;
        } else {
            _pool.push_back(object);
        }
        ++_count;
    }

    std::vector<Element> _pool;
    int _count = 0;
};

}  // namespace kestrel
