// Reference counting with an autorelease pool drained at the end of every frame.
// An object starts with one reference, owned by whoever created it; `autorelease` hands that
// reference to the pool of the current engine context. `create` functions of engine classes return
// autoreleased objects (or null when init fails): retain what you keep past the frame.
// Depends on: nothing but the standard library (the pool lives in the engine context).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++references_; }
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current pool; returns this.
    Ref* autorelease();
    uint32_t referenceCount() const { return references_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    uint32_t references_ = 1;
};

// Holds the references handed to autorelease until the end of the frame.
class AutoreleasePool {
public:
    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool() { drain(); }
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every held reference; objects released during the drain are drained too.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// The create pattern: allocates T, runs init(args...), autoreleases and returns it; null when init fails.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// An owning handle that retains what it holds (RAII for engine objects kept past a frame).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset(T* object = nullptr) { *this = RefPtr(object); }

private:
    T* object_ = nullptr;
};

}  // namespace engine
