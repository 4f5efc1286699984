/*
 * Holds a callable of erased type, either inside a fixed aligned buffer or as a heap pointer kept
 * in that same buffer. The constructor chooses the storage and fills invoke_ and manage_ with
 * functions that know the real type; later calls, moves and destruction go through those two
 * pointers. They are set and cleared together, and null means empty.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity = 48>
class InlineFunction;

// A move-only callable that keeps callables of up to `Capacity` bytes inside itself, so tween and event
// callbacks and accessors do not touch the heap. Larger callables still work, on the heap.
template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: like std::function
    // The is_same_v test leaves moves to the move constructor; the other drops types that cannot
    // be called with this signature.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit, like std::function
        // A null function or member pointer produces an empty wrapper, so operator bool reports
        // false.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        // Moves here are noexcept, so a type whose move may throw goes to the heap. With 48 bytes,
        // a lambda capturing six 8-byte pointers fits inline and one with seven does not.
        if constexpr (sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            invoke_ = [](void* p, Args... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); };
            manage_ = [](Op op, void* self, void* other) {
                D* d = static_cast<D*>(self);
                // Move also falls through to the destructor, leaving the source buffer as raw
                // storage.
                if (op == Op::Move) ::new (other) D(std::move(*d));
                d->~D();
            };
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            invoke_ = [](void* p, Args... a) -> R {
                return (**static_cast<D**>(p))(std::forward<Args>(a)...);
            };
            manage_ = [](Op op, void* self, void* other) {
                D** d = static_cast<D**>(self);
                // Only the pointer changes hands; deleting here would free the callable its new
                // holder now uses.
                if (op == Op::Move) {
                    *static_cast<D**>(other) = *d;
                } else {
                    delete *d;
                }
            };
        }
    }
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // Must not be called while empty, since invoke_ is then null.
    R operator()(Args... a) const {
        return invoke_(const_cast<unsigned char*>(buf_), std::forward<Args>(a)...);
    }

    void Reset() {
        if (manage_) manage_(Op::Destroy, buf_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    enum class Op { Move, Destroy };
    // Overwrites buf_ without destroying its contents, so the target must be empty; assignment
    // calls Reset first. Clearing the source's pointers stops its destructor from destroying the
    // callable again.
    void MoveFrom(InlineFunction& o) {
        if (!o.invoke_) return;
        o.manage_(Op::Move, o.buf_, buf_);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(Op, void*, void*) = nullptr;
};

}  // namespace engine
