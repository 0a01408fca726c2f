#pragma once
#include <memory>

namespace cw {

// Something a Ref can point at. Its life token dies with it, so every Ref to it reads as
// none from then on: destroyed objects vanish at the end of the frame, and so do references.
class Tracked {
public:
    Tracked() : token_(std::make_shared<Tracked*>(this)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<Tracked*> token_;
};

// A weak reference to a scene object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) {        // NOLINT: a raw pointer converts, as a field assignment would
        if (target) token_ = static_cast<const Tracked*>(target)->token_;
    }
    T* get() const {
        auto alive = token_.lock();
        return alive ? static_cast<T*>(*alive) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<Tracked*> token_;
};

}  // namespace cw
