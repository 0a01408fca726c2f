#pragma once
#include <algorithm>
#include <vector>

namespace cw {

// An ordered list of handlers (a receiver with one of its methods), as the game's event bus
// needs it:
// - subscribe appends, even a handler already in the list;
// - unsubscribe removes the most recent registration of that receiver and method, if any;
// - raise calls every handler in subscription order, over the list as it was when the raise
//   began: handlers that subscribe or unsubscribe during delivery change only later raises.
//   A handler may raise again; the nested raise is delivered completely first.
template <class... Args>
class HandlerList {
public:
    template <auto Method, class T>
    void subscribe(T* receiver) {
        entries_.push_back({receiver, key<Method>(),
                            [](void* r, Args... args) { (static_cast<T*>(r)->*Method)(args...); }});
    }

    template <auto Method, class T>
    void unsubscribe(T* receiver) {
        const void* k = key<Method>();
        auto it = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) {
            return e.receiver == receiver && e.method == k;
        });
        if (it != entries_.rend()) entries_.erase(std::next(it).base());
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    void raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.call(e.receiver, args...);
    }

private:
    struct Entry {
        void* receiver;
        const void* method;
        void (*call)(void*, Args...);
    };
    // One distinct address per method, to tell registrations apart.
    template <auto Method>
    static const void* key() {
        static const char tag = 0;
        return &tag;
    }
    std::vector<Entry> entries_;
};

}  // namespace cw
