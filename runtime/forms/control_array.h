#pragma once
// Control arrays: controls of one kind and role under one name.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/values/values.h"

namespace rt {

class Form;

// Controls of one kind and role sharing one name, told apart by index. One
// handler serves all members and receives the index.
template <class T>
class ControlArray {
 public:
  template <class... Args>
  ControlArray(Form& form, const std::string& name, int count, Args... args) {
    for (int i = 0; i < count; ++i) byIndex_.push_back(&members_.emplace_back(form, name, i, args...));
  }
  T& operator[](int i) { return *byIndex_.at(static_cast<std::size_t>(i)); }
  const T& operator[](int i) const { return *byIndex_.at(static_cast<std::size_t>(i)); }
  int size() const { return static_cast<int>(members_.size()); }
  auto begin() { return members_.begin(); }
  auto end() { return members_.end(); }

  void onTimer(std::function<void(Integer)> handler) {
    for (auto& m : members_) {
      Integer i = static_cast<Integer>(m.index());
      m.onTimer = [handler, i] { handler(i); };
    }
  }
  void onClick(std::function<void(Integer)> handler) {
    for (auto& m : members_) {
      Integer i = static_cast<Integer>(m.index());
      m.onClick = [handler, i] { handler(i); };
    }
  }

 private:
  std::deque<T> members_;  // stable addresses: controls never move
  // Each member by index: the battle's rules index arrays in their hottest
  // loops, where a deque's own lookup cost more than the rule.
  std::vector<T*> byIndex_;
};

}  // namespace rt
