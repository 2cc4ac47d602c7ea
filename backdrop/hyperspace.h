#pragma once
// Hyperspace: while on, every 10 ms the form's surface is cleared and filled
// with 1000 dots of random colour at random places; once switched off, the
// same timer draws 1000 white dots a tick and holds the star field still by
// stopping the star timer.
#include "runtime/forms/form.h"

namespace korvanth {

// One tick of the hyperspace timer: `hyperOn` 1 on, 0 off (any other value
// draws nothing); `stars` is the star field's timer.
void hyperspaceTick(rt::Form& form, rt::Integer hyperOn, rt::Timer& stars);

}  // namespace korvanth
