// A fake panel host for native module tests: a variable store behind lookup_var, and
// a log of every service call the module makes.
#ifndef ORVANE_TESTS_MODULE_FAKE_HOST_H
#define ORVANE_TESTS_MODULE_FAKE_HOST_H

#include <map>
#include <string>
#include <vector>

#include "frame/panels.h"

namespace orvane::test {

// One call the module made to the host.
struct HostCall {
    std::string service;                     // "lookup_var", "element_list_install", ...,
                                             // "unserved" for any other slot of the table
    UINT32 token = 0;                        // lookup_var: the variable's token
    const ELEMENT_HEADER* element = nullptr; // element-list services: the element
    UINT32 value = 0;                        // install, generate, key events: the value;
                                             // unserved: the slot's offset
};

// Installs itself into ImportTable for its lifetime; one at a time.
class FakeHost {
  public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void set(UINT32 token, double value) { values_[token] = value; }
    // A token the host delivers as an unsigned 32-bit integer (43, TO/FROM).
    void set_integer(UINT32 token, UINT32 value) { integers_[token] = value; }
    const std::vector<HostCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

    static FakeHost& current();
    void record(HostCall call) { calls_.push_back(std::move(call)); }
    double value(UINT32 token) const;
    const UINT32* integer(UINT32 token) const;

  private:
    std::map<UINT32, double> values_;
    std::map<UINT32, UINT32> integers_;
    std::vector<HostCall> calls_;
    PANELS* previous_ = nullptr;
};

} // namespace orvane::test

#endif // ORVANE_TESTS_MODULE_FAKE_HOST_H
