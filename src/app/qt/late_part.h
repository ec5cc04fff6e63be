#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velunara {

// A part of the window the first paint does not show (a dialog, a window of its own), built the
// first time it is needed instead of with the window. Until then the calls meant for it wait and
// are made, in their order, right after it is built, so that it ends up as if it had been built
// at once. A call given a key replaces an earlier waiting call of that key: the key names a
// setting that does not depend on the other calls and whose last value is all that counts.
template <typename T>
class LatePart {
  public:
    // `build` makes the part; its parent widget owns it.
    explicit LatePart(std::function<T*()> build) : build_(std::move(build)) {}
    LatePart(const LatePart&) = delete;
    LatePart& operator=(const LatePart&) = delete;

    // The part, built now when it was not.
    T& Get() {
        if (part_ == nullptr) {
            part_ = build_();
            std::vector<Waiting> waiting = std::move(waiting_);
            waiting_.clear();
            for (Waiting& call : waiting) {
                call.call(*part_);
            }
        }
        return *part_;
    }
    bool IsBuilt() const { return part_ != nullptr; }

    // Makes the call at once when the part is built, otherwise right after it is.
    void Apply(std::function<void(T&)> call) { Apply(std::string(), std::move(call)); }
    void Apply(const std::string& key, std::function<void(T&)> call) {
        if (part_ != nullptr) {
            call(*part_);
            return;
        }
        if (!key.empty()) {
            std::erase_if(waiting_, [&key](const Waiting& earlier) { return earlier.key == key; });
        }
        waiting_.push_back({key, std::move(call)});
    }

  private:
    struct Waiting {
        std::string key;
        std::function<void(T&)> call;
    };

    std::function<T*()> build_;
    T* part_ = nullptr;
    std::vector<Waiting> waiting_;
};

}  // namespace velunara
