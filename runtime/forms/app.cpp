/*
 * Keeps the program's forms and the stack of shown forms, and hands waiting to the backend.
 */
#include "runtime/forms/app.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/forms/form.h"

namespace rt {

App::App(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {}

App::~App() = default;

void App::End() {
  ended_ = true;
  // ended_ is set before the throw, so ended() already reads true while handlers unwind.
  throw ProgramEnd{};
}

void App::runUntil(const std::function<bool()>& done) {
  if (!backend_) throw std::logic_error("a wait with no backend to run events and ticks");
  backend_->runUntil(*this, done);
}

Form* App::findForm(const std::string& name) const {
  for (Form* f : forms_)
    if (f->name() == name) return f;
  return nullptr;
}

void App::removeForm(Form* form) { std::erase(forms_, form); }

void App::pushShown(Form* form) {
  // Erasing first keeps each form at most once, so showing a form again moves it to the top.
  std::erase(shown_, form);
  shown_.push_back(form);
}

void App::popShown(Form* form) { std::erase(shown_, form); }

}  // namespace rt
