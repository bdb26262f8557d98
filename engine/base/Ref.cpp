#include "engine/base/Ref.h"

#include "engine/base/Current.h"

namespace engine {

namespace {
AutoreleasePool* currentPool = nullptr;
}

void setCurrentPool(AutoreleasePool* pool) {
    currentPool = pool;
}

void Ref::release() {
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    if (currentPool) currentPool->add(this);
    // Without a context nothing would ever drain the reference; it stays with the caller.
    return this;
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others: swap and loop until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
