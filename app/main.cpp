// korvanth: the game in a full-screen window. It takes no command line and
// reads no file; everything it shows is built in.
#include "battle/program.h"
#include "runtime/sdl_backend.h"

int main() { return rt::runInWindow("Korvanth", korvanth::runGame); }
