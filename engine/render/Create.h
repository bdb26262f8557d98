// Internal: the create pattern for render nodes whose constructors are not public.
#pragma once

namespace engine::detail {

// Autoreleases and returns the object when `ok`, else releases it and returns null.
template <class T>
T* finishCreate(T* object, bool ok) {
    if (!ok) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine::detail
